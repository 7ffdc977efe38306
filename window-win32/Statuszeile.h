#pragma once

#include "system/windows/Griff.h"

#include <string>

namespace tanlisten {

// The status line: a label with an opaque background and its text centred,
// which paints itself in one piece from an off-screen bitmap and never
// erases itself to the background first, so that a text that follows
// another never flashes an empty line. Its text is its window text; its
// font is set with WM_SETFONT.
class Statuszeile {
public:
    Statuszeile(HWND eltern, int kennung, COLORREF hintergrund);
    Statuszeile(const Statuszeile&) = delete;
    Statuszeile& operator=(const Statuszeile&) = delete;

    HWND Handle() const { return Fenster; }

    // Sets the text and paints it at once, outside the message loop.
    void Setze(const std::wstring& text) const;
    // What assistive technology reads as the line's description besides
    // its text (the text is its name).
    void Beschreibe(std::wstring beschreibung);

private:
    static LRESULT CALLBACK Fensterprozedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l);
    void Male(HWND fenster) const;

    Gdigriff<HBRUSH> Hintergrund;
    HFONT Schrift = nullptr; // owned by the window that sets it
    HWND Fenster = nullptr;  // destroyed with its parent
    std::wstring Beschreibung;
};

} // namespace tanlisten
