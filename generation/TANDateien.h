#pragma once

#include "Fensterschnittstelle.h"
#include "Laufzustand.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tanlisten {

inline constexpr std::string_view StatusSchreiben = "Schreibe Set";

// File name of set j (1..99): "TANSet01.TAN" .. "TANSet99.TAN".
std::string SetDateiname(int set);
inline constexpr std::string_view AlleDateiname = "TAN_Alle.TAN";

// Writes the TANs into a file, one line each: the digits, CR, LF. The file is
// written whole or not at all. Returns the failure, if any.
std::optional<Schreibfehler> SchreibeTANDatei(const std::string& pfad,
                                              std::span<const std::int32_t> tans, int stellen);

// Writes one file per set and the file with all TANs into the folder named
// in Verzeichnis, one status text per set, then the final status. A file that
// cannot be written is recorded in zustand.Fehlerliste and the run goes on
// with the next one.
void SchreibeTANDateien(Fensterschnittstelle& fenster, Laufzustand& zustand);

} // namespace tanlisten
