#pragma once

#include "generation/Dateisystem.h"
#include "generation/Laufzustand.h"
#include "generation/Phasenzeiten.h"
#include "generation/Schreibfehler.h"
#include "generation/Statustakt.h"
#include "generation/TANZiehung.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tanlisten {

// File name of set j (1..99): "TANSet01.TAN" .. "TANSet99.TAN".
std::string SetDateiname(int set);
inline constexpr std::string_view AlleDateiname = "TAN_Alle.TAN";

// Whether name is a temporary name this program makes beside one of its
// files (a list file, a sheet or the verifier file: "TANSet07.TAN.tmp-",
// "TANSet07.html.tmp-", "TAN_Alle.TAN.tmp-" or "TAN_Pruefwerte.csv.tmp-"
// and twelve hexadecimal digits): a left-over of a run ended by force, if no
// run holds it.
bool IstEigenerTempname(std::string_view name);

// Writes one file per set and the file with all TANs into the folder named
// by the Verzeichnis text, one status step per set. The list is replaced as
// a unit: every file goes to a temporary file first, written whole, and
// when all of them are written and synced they are renamed into place,
// under the folder's lock, and the folder synced. Otherwise every temporary
// file is removed and nothing is replaced. While the run writes, the files
// written so far are synced on a thread of their own (Vorabgleich); before
// the renames the run syncs every file not synced after its last write.
// Returns every failure, each path with the system's reason; empty when the
// list is in place. What the run leaves in the folder besides the list, or
// finds there left over from a run ended by force, goes to hinweise, each
// path with what became of it.
// The time of each phase is added to zeiten, if given.
//
// With a vorlauf the list is still being drawn: each set is written as soon
// as it is drawn, while the status line shows the draw, and the status
// steps of the sets follow once the draw has ended. A draw that fails
// removes every file made and its reason is thrown on. The folder is
// opened once the first set is drawn.
std::vector<Schreibfehler> SchreibeTANDateien(Statustakt& status, const Laufzustand& zustand,
                                              std::string_view verzeichnis, Dateisystem& system,
                                              std::vector<Schreibfehler>& hinweise,
                                              Phasenzeiten* zeiten = nullptr,
                                              Ziehungsvorlauf* vorlauf = nullptr);

// Files of the folder written under temporary names (closed, on their way
// to the disk), each with its target: temporary name, target name.
using Neudateien = std::vector<std::pair<std::string, std::string>>;

// Puts the files in place the way the list's files are: waits until each
// is on the disk, then replaces all targets under the folder's lock, all of
// them or none, and syncs the folder. With faults already in fehler, or
// when one step fails, every temporary file is removed and nothing stays
// replaced. Adds each failure to fehler. What stays in the folder after
// the files are in place (an old file that could not be removed, with where
// it lies; a left-over of a run ended by force) goes to hinweise.
void SetzeDateienEin(Ausgabeordner& ordner, const Neudateien& neu,
                     std::vector<Schreibfehler>& fehler, std::vector<Schreibfehler>& hinweise);

} // namespace tanlisten
