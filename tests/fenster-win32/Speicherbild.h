/*
 * Holds a 32-bit top-down DIB section selected into a memory DC. It is either made blank to be
 * painted into through Kontext, or filled with a copy of a window's client area as the screen
 * shows it. Farbe reads single pixels after flushing GDI, and Enthaelt and Tinte scan every pixel
 * through Farbe. The DC is made when the members are initialised, and the constructor body selects
 * the bitmap into it.
 */
#pragma once

#include "system/windows/Griff.h"
#include "tests/fenster-win32/Fensterkontext.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tanlisten::test {

// A picture in memory, 32 bits a pixel, to paint into and read back.
class Speicherbild {
public:
    Speicherbild(int breite, int hoehe) : Breite(breite), Hoehe(hoehe) {
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = Breite;
        format.bmiHeader.biHeight = -Hoehe; // top row first
        format.bmiHeader.biPlanes = 1;
        // At 32 bits a row needs no padding, so pixel (x, y) is the uint32 at y * Breite + x,
        // which is how Farbe indexes Bits.
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        Bild = Gdigriff<HBITMAP>(
            CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &Bits, nullptr, 0));
        // Alt keeps the DC's own bitmap so the destructor can put it back.
        Alt = SelectObject(Dc, Bild.get());
    }
    // The client area of a window as the screen shows it.
    explicit Speicherbild(HWND fenster)
        : Speicherbild(Flaeche(fenster).right, Flaeche(fenster).bottom) {
        const Fensterkontext quelle(fenster);
        // GetClientRect gives left and top as 0, so right and bottom are the size, and the copy
        // starts at the client area's corner.
        BitBlt(Dc, 0, 0, Breite, Hoehe, quelle.Get(), 0, 0, SRCCOPY);
    }
    ~Speicherbild() {
        // The DIB section is deselected before the DC goes.
        SelectObject(Dc, Alt);
        DeleteDC(Dc);
    }
    Speicherbild(const Speicherbild&) = delete;
    Speicherbild& operator=(const Speicherbild&) = delete;

    HDC Kontext() const { return Dc; }

    COLORREF Farbe(int x, int y) const {
        // Drawing still queued in GDI reaches Bits before the pixel is read.
        GdiFlush();
        const std::uint32_t p =
            static_cast<const std::uint32_t*>(Bits)[static_cast<std::size_t>(y) * Breite + x];
        // The DIB stores 0x00RRGGBB while COLORREF is 0x00BBGGRR, so the bytes are rearranged:
        // 0x00FF8000 becomes RGB(255, 128, 0).
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    bool Enthaelt(COLORREF farbe) const {
        for (int y = 0; y < Hoehe; ++y)
            for (int x = 0; x < Breite; ++x)
                if (Farbe(x, y) == farbe)
                    return true;
        return false;
    }
    // The smallest rectangle around every pixel not of the background;
    // empty where there is none.
    RECT Tinte(COLORREF hintergrund) const {
        // It starts inverted, left = Breite and right = 0, so with no ink left >= right, which
        // callers test with left < right. One ink pixel at (3, 5) gives {3, 5, 4, 6}.
        RECT r{Breite, Hoehe, 0, 0};
        for (int y = 0; y < Hoehe; ++y)
            for (int x = 0; x < Breite; ++x)
                if (Farbe(x, y) != hintergrund) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }

    const int Breite;
    const int Hoehe;

private:
    static RECT Flaeche(HWND fenster) {
        RECT flaeche;
        GetClientRect(fenster, &flaeche);
        return flaeche;
    }

    HDC Dc = CreateCompatibleDC(nullptr);
    void* Bits = nullptr;
    Gdigriff<HBITMAP> Bild;
    HGDIOBJ Alt = nullptr;
};

} // namespace tanlisten::test
