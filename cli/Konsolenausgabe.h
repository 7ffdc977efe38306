#pragma once

#include "cli/Terminaltext.h"
#include "generation/Fehlergrund.h"

#include <string>
#include <string_view>

namespace tanlisten {

// Where tanlisten-cli's messages go: the process's stderr, written the way
// the system shows text there. Each system has its own file.
class Konsolenausgabe {
public:
    virtual ~Konsolenausgabe() = default;

    // Whether a person watches it: a terminal or console, not a file or pipe.
    virtual bool IstTerminal() const = 0;

    // How the terminal reads the bytes, for quoting texts from outside.
    virtual Zeichensatz Satz() const = 0;

    // Writes UTF-8 text at once, nothing held back.
    virtual void Schreibe(std::string_view text) = 0;
};

// The stderr of this process.
Konsolenausgabe& Fehlerausgabe();

// Writes UTF-8 text to the process's stdout (--help, --version), the way
// the system shows text there. Returns why it failed; empty when all of it
// was written.
Fehlergrund SchreibeStandardausgabe(std::string_view text);

// How --help describes --dir: the folder text is read by the system's rules.
extern const char* const VerzeichnisHilfe;

} // namespace tanlisten
