/*
 * Paints through a memory DC holding a bitmap of the area's size, and Zeige copies it to the
 * target with one BitBlt. If either the DC or the bitmap cannot be made, Bereit stays false, Dc
 * hands out the target and Zeige does nothing.
 */
#include "window-win32/Zeichenpuffer.h"

namespace tanlisten {

Zeichenpuffer::Zeichenpuffer(HDC ziel, const RECT& flaeche)
    : Ziel(ziel), Flaeche(flaeche), Puffer(CreateCompatibleDC(ziel)),
      Bild(CreateCompatibleBitmap(ziel, flaeche.right - flaeche.left,
                                  flaeche.bottom - flaeche.top)) {
    if (Puffer == nullptr || !Bild)
        return;
    AltesBild = SelectObject(Puffer, Bild.get());
    // Painting goes on in the area's own coordinates.
    SetWindowOrgEx(Puffer, Flaeche.left, Flaeche.top, nullptr);
    Bereit = true;
}

Zeichenpuffer::~Zeichenpuffer() {
    // The bitmap is selected back out before DeleteDC, so it is no longer in a DC when Bild is
    // destroyed after this body.
    if (AltesBild != nullptr)
        SelectObject(Puffer, AltesBild);
    if (Puffer != nullptr)
        DeleteDC(Puffer);
}

void Zeichenpuffer::Zeige() const {
    if (!Bereit)
        return;
    BitBlt(Ziel, Flaeche.left, Flaeche.top, Flaeche.right - Flaeche.left,
           Flaeche.bottom - Flaeche.top, Puffer, Flaeche.left, Flaeche.top, SRCCOPY);
}

} // namespace tanlisten
