#pragma once

#include "cli/Befehlszeile.h"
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

// Adds the subcommand "verifier" to the command line: its options fill
// aufruf (which must outlive the reading; Verzeichnis holds the default
// folder text), --help shows Pruefwerthilfe, and when it is chosen it runs
// Pruefwertbefehl.
void RichtePruefwertbefehlEin(Befehlszeile& zeile, Pruefwertaufruf& aufruf);

// What --help shows for the command.
std::string Pruefwerthilfe(std::string_view vorgabeVerzeichnis);

} // namespace tanlisten
