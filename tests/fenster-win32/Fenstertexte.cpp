// Prints, in UTF-8 one a line, the text of every visible top-level window
// whose caption holds the argument and of every visible window inside it:
// what a user reads on a page of the setup. Exit status 1 when no window
// matches. Built and run under Wine by scripts/windows-package-check.sh.
// Usage: Fenstertexte.exe PART_OF_CAPTION
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void Drucke(HWND fenster) {
    if (!IsWindowVisible(fenster))
        return;
    wchar_t text[4096] = {};
    SendMessageTimeoutW(fenster, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, nullptr);
    char utf8[16384] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    if (utf8[0] != '\0')
        std::printf("%s\n", utf8);
}

BOOL CALLBACK Kind(HWND fenster, LPARAM) {
    Drucke(fenster);
    return TRUE;
}

const wchar_t* Gesucht = nullptr;
int Gefunden = 0;

BOOL CALLBACK Oben(HWND fenster, LPARAM) {
    wchar_t titel[512] = {};
    GetWindowTextW(fenster, titel, 512);
    if (IsWindowVisible(fenster) && std::wstring(titel).find(Gesucht) != std::wstring::npos) {
        ++Gefunden;
        Drucke(fenster);
        EnumChildWindows(fenster, Kind, 0);
    }
    return TRUE;
}

} // namespace

int wmain(int anzahl, wchar_t** argumente) {
    if (anzahl != 2)
        return 2;
    Gesucht = argumente[1];
    EnumWindows(Oben, 0);
    return Gefunden > 0 ? 0 : 1;
}
