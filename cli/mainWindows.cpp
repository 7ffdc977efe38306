// tanlisten-cli's entry on Windows.
#include "Konsolenprogramm.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <string>
#include <vector>

// Windows hands main its arguments in the ANSI code page; the run reads
// UTF-8, so the arguments are taken from the wide command line instead.
int main() {
    int anzahl = 0;
    wchar_t** breit = CommandLineToArgvW(GetCommandLineW(), &anzahl);
    if (breit == nullptr) {
        return tanlisten::AusgangAufruffehler;
    }
    std::vector<std::string> argumente;
    for (int i = 0; i < anzahl; ++i) {
        const int laenge =
            WideCharToMultiByte(CP_UTF8, 0, breit[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(laenge > 0 ? static_cast<std::size_t>(laenge) : 1, '\0');
        if (laenge > 0) {
            WideCharToMultiByte(CP_UTF8, 0, breit[i], -1, text.data(), laenge, nullptr, nullptr);
        }
        text.resize(text.size() - 1); // the closing NUL
        argumente.push_back(std::move(text));
    }
    LocalFree(breit);
    std::vector<const char*> zeiger;
    for (const std::string& argument : argumente) {
        zeiger.push_back(argument.c_str());
    }
    zeiger.push_back(nullptr);
    return tanlisten::Konsolenprogramm(anzahl, zeiger.data());
}
