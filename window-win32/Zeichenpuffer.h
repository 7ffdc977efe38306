#pragma once

#include "system/windows/Griff.h"

namespace tanlisten {

// An off-screen bitmap of a window's size to paint into, copied to the
// screen in one piece: the screen never shows a half-painted state.
class Zeichenpuffer {
public:
    Zeichenpuffer(HDC ziel, const RECT& flaeche);
    ~Zeichenpuffer();
    Zeichenpuffer(const Zeichenpuffer&) = delete;
    Zeichenpuffer& operator=(const Zeichenpuffer&) = delete;

    // Where to paint; valid while the object lives. Without memory for the
    // bitmap it is the target itself.
    HDC Dc() const { return Bereit ? Puffer : Ziel; }
    // Copies the painted area to the target.
    void Zeige() const;

private:
    HDC Ziel;
    RECT Flaeche;
    HDC Puffer;
    Gdigriff<HBITMAP> Bild;
    HGDIOBJ AltesBild = nullptr;
    bool Bereit = false;
};

} // namespace tanlisten
