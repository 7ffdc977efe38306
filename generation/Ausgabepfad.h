#pragma once

#include <string>
#include <string_view>

namespace tanlisten {

// The output folder as the program names it: the Verzeichnis text without
// leading and trailing spaces, with a closing backslash appended unless it
// has one ("D:\Listen" -> "D:\Listen\", "" -> "\"). File names are appended
// to it directly.
std::string Ausgabepfad(std::string_view verzeichnis);

// Whether the path begins with a drive: a letter and a colon ("C:", "d:\x").
bool BeginntMitLaufwerk(std::string_view pfad);

} // namespace tanlisten
