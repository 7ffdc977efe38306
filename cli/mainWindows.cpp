// tanlisten-cli's entry on Windows.
#include "cli/Konsolenprogramm.h"
#include "system/windows/Breittext.h"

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
        argumente.push_back(tanlisten::Utf8(breit[i]));
    }
    LocalFree(breit);
    std::vector<const char*> zeiger;
    for (const std::string& argument : argumente) {
        zeiger.push_back(argument.c_str());
    }
    zeiger.push_back(nullptr);
    return tanlisten::Konsolenprogramm(anzahl, zeiger.data());
}
