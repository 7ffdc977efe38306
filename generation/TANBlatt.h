#pragma once

#include "generation/Dateisystem.h"
#include "generation/Geheimspeicher.h"
#include "generation/Listenpruefung.h"
#include "generation/Schreibfehler.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tanlisten {

// The sheet of set j (1..99) beside its list file: "TANSet01.html".
std::string BlattDateiname(int set);

// Bytes that hold TANs, in secret memory.
using Geheimtext = std::vector<char, Geheimallokator<char>>;

// A TAN's digits grouped for reading: up to 4 digits as they are, from 5 on
// in groups of three from the right, a space between (12345 -> "12 345",
// 12345678 -> "12 345 678", 123456789 -> "123 456 789"). Removing the spaces
// gives the TAN back. Appended to ziel.
void HaengeGruppiertAn(Geheimtext& ziel, std::uint32_t tan, int stellen);

// The day of a point in time in local time, as "13.12.2026".
std::string Datumstext(std::chrono::system_clock::time_point zeit);

// The sheet of one set: a self-contained UTF-8 HTML page that prints on A4
// (no script, no link, nothing loaded from elsewhere): a heading with the
// list's number, its number of TANs and the date it was made, a short
// instruction, and the TANs numbered 1 .. N in four columns a page, each
// number beside its TAN and never parted from it by a page break. The
// digits are set in a monospaced typeface with a slashed zero.
Geheimtext TANBlatt(int set, std::span<const std::int32_t> tans, int stellen,
                    std::string_view datum);

// Writes the sheets of a whole list (befund with its TANs) into the folder
// named by the Verzeichnis text, the way the list files are written: each
// whole under a temporary name, synced, then all put in place under the
// folder's lock, or none. Returns every failure; empty when all are in
// place. What stays in the folder besides (a sheet of before that could not
// be removed, a left-over of a run ended by force) goes to hinweise.
std::vector<Schreibfehler> SchreibeTANBlaetter(const Listenbefund& befund,
                                               std::string_view verzeichnis, Dateisystem& system,
                                               std::vector<Schreibfehler>& hinweise);

} // namespace tanlisten
