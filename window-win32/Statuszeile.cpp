/*
 * Creates the status line as a child window whose messages reach its Statuszeile through a pointer
 * kept in the window's user data. Setze and WM_SETFONT repaint at once. Male draws the background
 * and the centred text into a Zeichenpuffer and shows it in one copy. WM_GETOBJECT hands out a
 * Statuszugang carrying the current Beschreibung.
 */
#include "window-win32/Statuszeile.h"

#include "window-win32/Statuszugang.h"
#include "window-win32/Zeichenpuffer.h"

#include <iterator>
#include <string>
#include <utility>

namespace tanlisten {

namespace {

constexpr wchar_t Klassenname[] = L"TanlistenStatuszeile";

} // namespace

Statuszeile::Statuszeile(HWND eltern, int kennung, COLORREF hintergrund)
    : Hintergrund(CreateSolidBrush(hintergrund)) {
    const HINSTANCE modul = GetModuleHandleW(nullptr);
    WNDCLASSEXW klasse{};
    // The class is registered only when the module lacks it, so a second Statuszeile reuses the
    // first registration.
    if (!GetClassInfoExW(modul, Klassenname, &klasse)) {
        klasse.cbSize = sizeof klasse;
        klasse.lpfnWndProc = &Statuszeile::Fensterprozedur;
        klasse.hInstance = modul;
        klasse.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        klasse.lpszClassName = Klassenname;
        // No background brush: the line paints every pixel itself.
        RegisterClassExW(&klasse);
    }
    // Beneath its later siblings and clipped by them, and hidden while Start
    // lies on top, so that nobody is told of an empty line.
    Fenster = CreateWindowExW(0, Klassenname, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, eltern,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kennung)), modul, this);
}

void Statuszeile::Setze(const std::wstring& text) const {
    SetWindowTextW(Fenster, text.c_str());
    // Invalidated without erasing; painted before the call returns.
    RedrawWindow(Fenster, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
}

void Statuszeile::Beschreibe(std::wstring beschreibung) {
    Beschreibung = std::move(beschreibung);
    // Lets a client following the line know that the description changed, so it can read the new
    // Beschreibung.
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Fenster, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT CALLBACK Statuszeile::Fensterprozedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l) {
    // The Statuszeile pointer passed to CreateWindowExW is stored at WM_NCCREATE. Any message that
    // finds no pointer, whether before then or after WM_NCDESTROY, goes to the default procedure.
    if (nachricht == WM_NCCREATE) {
        const auto* anlage = reinterpret_cast<const CREATESTRUCTW*>(l);
        SetWindowLongPtrW(fenster, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(anlage->lpCreateParams));
    }
    auto* zeile = reinterpret_cast<Statuszeile*>(GetWindowLongPtrW(fenster, GWLP_USERDATA));
    if (zeile == nullptr)
        return DefWindowProcW(fenster, nachricht, w, l);

    switch (nachricht) {
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_PAINT:
        zeile->Male(fenster);
        return 0;
    case WM_SETFONT:
        // The font is only borrowed from whoever sends it; LOWORD(l) is the message's redraw flag.
        zeile->Schrift = reinterpret_cast<HFONT>(w);
        if (LOWORD(l) != 0)
            RedrawWindow(fenster, nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(zeile->Schrift);
    case WM_GETOBJECT:
        // Only the client object is replaced; other object ids go to the default procedure.
        // LresultFromObject takes its own reference, so the one from Erzeuge is released here.
        // Each object keeps its own copy of Beschreibung as it was at that moment.
        if (static_cast<LONG>(l) == OBJID_CLIENT) {
            if (Statuszugang* zugang = Statuszugang::Erzeuge(fenster, zeile->Beschreibung)) {
                const LRESULT ergebnis = LresultFromObject(__uuidof(IAccessible), w, zugang);
                zugang->Release();
                return ergebnis;
            }
        }
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(fenster, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcW(fenster, nachricht, w, l);
}

void Statuszeile::Male(HWND fenster) const {
    PAINTSTRUCT malen;
    const HDC dc = BeginPaint(fenster, &malen);
    RECT flaeche;
    GetClientRect(fenster, &flaeche);
    // A failed BeginPaint or a zero-sized line paints nothing, but EndPaint still follows.
    if (dc != nullptr && flaeche.right > 0 && flaeche.bottom > 0) {
        wchar_t text[256];
        // At most 255 characters are read; laenge is the count GetWindowTextW copied.
        const int laenge = GetWindowTextW(fenster, text, static_cast<int>(std::size(text)));

        const Zeichenpuffer puffer(dc, flaeche);
        const HDC ziel = puffer.Dc();
        FillRect(ziel, &flaeche, Hintergrund.get());
        // The old font goes back before the buffer's DC is deleted; with no font set, the DC keeps
        // its default.
        const HGDIOBJ alteSchrift = Schrift != nullptr ? SelectObject(ziel, Schrift) : nullptr;
        SetBkMode(ziel, TRANSPARENT);
        SetTextColor(ziel, GetSysColor(COLOR_WINDOWTEXT));
        DrawTextW(ziel, text, laenge, &flaeche,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (alteSchrift != nullptr)
            SelectObject(ziel, alteSchrift);
        puffer.Zeige();
    }
    EndPaint(fenster, &malen);
}

} // namespace tanlisten
