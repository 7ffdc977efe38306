#pragma once

#include <windows.h>

namespace tanlisten::test {

// A window's device context for the length of a scope.
class Fensterkontext {
public:
    explicit Fensterkontext(HWND fenster) : Fenster(fenster), Dc(GetDC(fenster)) {}
    ~Fensterkontext() { ReleaseDC(Fenster, Dc); }
    Fensterkontext(const Fensterkontext&) = delete;
    Fensterkontext& operator=(const Fensterkontext&) = delete;

    HDC Get() const { return Dc; }

private:
    HWND Fenster;
    HDC Dc;
};

} // namespace tanlisten::test
