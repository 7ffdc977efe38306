// stderr on a POSIX system: bytes as they are, the terminal reads UTF-8.
#include "Konsolenausgabe.h"

#include <cerrno>

#include <unistd.h>

namespace tanlisten {

namespace {

class PosixFehlerausgabe final : public Konsolenausgabe {
public:
    bool IstTerminal() const override { return ::isatty(STDERR_FILENO) == 1; }

    void Schreibe(std::string_view text) override {
        while (!text.empty()) {
            const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return; // nowhere left to report it
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }
};

} // namespace

const char* const VerzeichnisHilfe =
    "Output folder; \\ counts as /, a leading drive such as C: stands for $HOME";

Konsolenausgabe& Fehlerausgabe() {
    static PosixFehlerausgabe ausgabe;
    return ausgabe;
}

} // namespace tanlisten
