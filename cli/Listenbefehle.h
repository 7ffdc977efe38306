#pragma once

#include <string>
#include <string_view>

namespace tanlisten {

// tanlisten-cli check --dir D: checks the list in the folder named by the
// Verzeichnis text D (read as a run reads it). Prints one summary line on
// stdout and returns 0 for a whole list; otherwise each fault on stdout and
// 1. Left-over set files of an earlier run are named either way.
int Pruefbefehl(std::string_view verzeichnis);

// tanlisten-cli sheets --dir D: checks the list as Pruefbefehl does and
// writes one sheet TANSetNN.html per set beside its list file. A list that
// fails the check gets none. Returns 0 when every sheet is in place.
int Blattbefehl(std::string_view verzeichnis);

// What --help shows for the commands.
std::string Pruefhilfe(std::string_view vorgabe);
std::string Blatthilfe(std::string_view vorgabe);

} // namespace tanlisten
