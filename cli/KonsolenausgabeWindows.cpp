// stderr and stdout on Windows: a console shows UTF-16, so text for a
// console goes through WriteConsoleW; redirected into a file or pipe it
// stays UTF-8 bytes.
#include "cli/Konsolenausgabe.h"
#include "system/windows/Breittext.h"

#include <windows.h>

#include <string>

namespace tanlisten {

namespace {

class WindowsKonsolenausgabe final : public Konsolenausgabe {
public:
    // welche: STD_ERROR_HANDLE or STD_OUTPUT_HANDLE.
    explicit WindowsKonsolenausgabe(DWORD welche) : Handle(GetStdHandle(welche)) {
        DWORD modus = 0;
        Konsole = Handle != nullptr && Handle != INVALID_HANDLE_VALUE &&
                  GetConsoleMode(Handle, &modus) != 0;
    }

    bool IstTerminal() const override { return Konsole; }

    // A console takes UTF-16 and a file or pipe gets UTF-8.
    Zeichensatz Satz() const override { return Zeichensatz::Utf8; }

    void Schreibe(std::string_view text) override { SchreibeGanz(text); }

    // Whether all of the text was written.
    bool SchreibeGanz(std::string_view text) const {
        if (text.empty())
            return true;
        if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE)
            return false;
        return Konsole ? SchreibeKonsole(text) : SchreibeBytes(text);
    }

private:
    bool SchreibeKonsole(std::string_view text) const {
        // A line ends in "\n" as on a terminal.
        const std::wstring breit = Breit(text);
        const wchar_t* rest = breit.data();
        DWORD offen = static_cast<DWORD>(breit.size());
        while (offen > 0) {
            DWORD geschrieben = 0;
            if (WriteConsoleW(Handle, rest, offen, &geschrieben, nullptr) == 0 || geschrieben == 0)
                return false;
            rest += geschrieben;
            offen -= geschrieben;
        }
        return true;
    }

    bool SchreibeBytes(std::string_view text) const {
        // Lines end in CR LF in a Windows text file.
        std::string bytes;
        bytes.reserve(text.size() + text.size() / 16);
        for (const char c : text) {
            if (c == '\n')
                bytes += '\r';
            bytes += c;
        }
        const char* rest = bytes.data();
        DWORD offen = static_cast<DWORD>(bytes.size());
        while (offen > 0) {
            DWORD geschrieben = 0;
            if (WriteFile(Handle, rest, offen, &geschrieben, nullptr) == 0 || geschrieben == 0)
                return false;
            rest += geschrieben;
            offen -= geschrieben;
        }
        return true;
    }

    HANDLE Handle;
    bool Konsole = false;
};

} // namespace

const char* const VerzeichnisHilfe = "Ausgabeordner, ein Windows-Pfad";

Konsolenausgabe& Fehlerausgabe() {
    static WindowsKonsolenausgabe ausgabe(STD_ERROR_HANDLE);
    return ausgabe;
}

Fehlergrund SchreibeStandardausgabe(std::string_view text) {
    static WindowsKonsolenausgabe ausgabe(STD_OUTPUT_HANDLE);
    if (ausgabe.SchreibeGanz(text))
        return std::nullopt;
    const DWORD code = GetLastError();
    wchar_t* meldung = nullptr;
    const DWORD laenge = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&meldung), 0, nullptr);
    std::string grund =
        laenge > 0 ? Utf8(std::wstring_view(meldung, laenge)) : "Fehler " + std::to_string(code);
    LocalFree(meldung);
    while (!grund.empty() && (grund.back() == '\n' || grund.back() == '\r' || grund.back() == '.'))
        grund.pop_back();
    return grund;
}

} // namespace tanlisten
