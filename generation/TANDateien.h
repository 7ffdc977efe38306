#pragma once

#include "generation/Dateisystem.h"
#include "generation/Laufzustand.h"
#include "generation/Schreibfehler.h"
#include "generation/Statustakt.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tanlisten {

// File name of set j (1..99): "TANSet01.TAN" .. "TANSet99.TAN".
std::string SetDateiname(int set);
inline constexpr std::string_view AlleDateiname = "TAN_Alle.TAN";

// Temporary name and target of every file written so far.
using Neudateien = std::vector<std::pair<std::string, std::string>>;

// Removes every temporary file written (or the old files they stand for).
void EntferneAlle(Ausgabeordner& ordner, const Neudateien& neu);

// Puts every written, synced and closed temporary file in place under the
// folder's lock, all of them or none: a target that cannot be replaced is
// found before the first rename, and when a rename fails all the same, the
// files replaced before it are put back. Then the folder is synced and the
// old files go. Adds each failure to fehler.
void ErsetzeAlle(Ausgabeordner& ordner, const Neudateien& neu, std::vector<Schreibfehler>& fehler);

// Writes one file per set and the file with all TANs into the folder named
// by the Verzeichnis text, one status step per set. The list is replaced as
// a unit: every file goes to a temporary file first, written whole, and
// when all of them are written and synced they are renamed into place,
// under the folder's lock, and the folder synced. Otherwise every temporary
// file is removed and nothing is replaced. Returns every failure, each
// path with the system's reason; empty when the list is in place.
std::vector<Schreibfehler> SchreibeTANDateien(Statustakt& status, const Laufzustand& zustand,
                                              std::string_view verzeichnis, Dateisystem& system);

} // namespace tanlisten
