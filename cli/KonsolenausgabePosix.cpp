// stderr on a POSIX system: bytes as they are, read by the terminal in the
// character set of the user's locale.
#include "cli/Konsolenausgabe.h"

#include <cerrno>
#include <clocale>
#include <cstring>

#include <langinfo.h>

#include <unistd.h>

namespace tanlisten {

namespace {

// Set up once, on the first call of Fehlerausgabe, which reads the locale then.
class PosixFehlerausgabe final : public Konsolenausgabe {
public:
    PosixFehlerausgabe() {
        // Adopting the user's locale for character types is what lets nl_langinfo name its code
        // set; only the exact name "UTF-8" counts as UTF-8, any other gives Achtbit.
        std::setlocale(LC_CTYPE, "");
        ZeichenVonUtf8 = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
    }

    bool IstTerminal() const override { return ::isatty(STDERR_FILENO) == 1; }

    Zeichensatz Satz() const override {
        return ZeichenVonUtf8 ? Zeichensatz::Utf8 : Zeichensatz::Achtbit;
    }

    void Schreibe(std::string_view text) override {
        // write may take only part of the text, so the loop goes on from where it stopped; an
        // interrupted call is retried, and a failure or a write of nothing drops the rest without
        // a word.
        while (!text.empty()) {
            const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // nowhere left to report it
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }

private:
    bool ZeichenVonUtf8 = false;
};

} // namespace

const char* const VerzeichnisHilfe = "Ausgabeordner; \\ gilt als /, ein Laufwerk wie C: am Anfang\n"
                                     "                        steht für den Home-Ordner ($HOME)";

// Same loop as for stderr, but a failure is returned: the system's text for errno, or "nichts
// geschrieben" when write took nothing.
Fehlergrund SchreibeStandardausgabe(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::strerror(errno);
        if (n == 0)
            return "nichts geschrieben";
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

Konsolenausgabe& Fehlerausgabe() {
    static PosixFehlerausgabe ausgabe;
    return ausgabe;
}

} // namespace tanlisten
