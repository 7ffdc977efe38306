// stderr on Windows: a console shows UTF-16, so text for a console goes
// through WriteConsoleW; redirected into a file or pipe it stays UTF-8 bytes.
#include "Breittext.h"
#include "Konsolenausgabe.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace tanlisten {

namespace {

class WindowsFehlerausgabe final : public Konsolenausgabe {
public:
    WindowsFehlerausgabe() : Handle(GetStdHandle(STD_ERROR_HANDLE)) {
        DWORD modus = 0;
        Konsole = Handle != nullptr && Handle != INVALID_HANDLE_VALUE &&
                  GetConsoleMode(Handle, &modus) != 0;
    }

    bool IstTerminal() const override { return Konsole; }

    // A console takes UTF-16 and a file or pipe gets UTF-8.
    Zeichensatz Satz() const override { return Zeichensatz::Utf8; }

    void Schreibe(std::string_view text) override {
        if (text.empty() || Handle == nullptr || Handle == INVALID_HANDLE_VALUE)
            return;
        if (Konsole)
            SchreibeKonsole(text);
        else
            SchreibeBytes(text);
    }

private:
    void SchreibeKonsole(std::string_view text) const {
        // A line ends in "\n" as on a terminal.
        const std::wstring breit = Breit(text);
        const wchar_t* rest = breit.data();
        DWORD offen = static_cast<DWORD>(breit.size());
        while (offen > 0) {
            DWORD geschrieben = 0;
            if (WriteConsoleW(Handle, rest, offen, &geschrieben, nullptr) == 0 || geschrieben == 0)
                return;
            rest += geschrieben;
            offen -= geschrieben;
        }
    }

    void SchreibeBytes(std::string_view text) const {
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
                return;
            rest += geschrieben;
            offen -= geschrieben;
        }
    }

    HANDLE Handle;
    bool Konsole = false;
};

} // namespace

const char* const VerzeichnisHilfe = "Output folder, a Windows path";

Konsolenausgabe& Fehlerausgabe() {
    static WindowsFehlerausgabe ausgabe;
    return ausgabe;
}

} // namespace tanlisten
