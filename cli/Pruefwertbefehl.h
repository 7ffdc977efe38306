#pragma once

#include "generation/Pruefwerte.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tanlisten {

// tanlisten-cli verifier --dir D [--iterations N] [--pepper FILE]: what the
// command line asks for.
struct Pruefwertaufruf {
    std::string Verzeichnis;
    std::uint32_t Iterationen = PruefwertIterationenVorgabe;
    // The key file; none: the TAN digits are the PBKDF2 password.
    std::optional<std::string> Pfefferdatei;
};

// Checks the list in the folder as "check" does, then writes
// TAN_Pruefwerte.csv beside it. Returns the exit status: 0 when the file is
// in place; 1 when the list is broken, the key is unfit or the file could
// not be written (each reason on stderr; no file then).
int Pruefwertbefehl(const Pruefwertaufruf& aufruf);

// Reads the arguments after "verifier" (argv[0] is "verifier") and runs
// the command: --help, usage errors (status 2) and the run itself.
int Pruefwertprogramm(int argc, const char* const* argv, std::string_view vorgabeVerzeichnis);

// What --help shows for the command.
std::string Pruefwerthilfe(std::string_view vorgabeVerzeichnis);

} // namespace tanlisten
