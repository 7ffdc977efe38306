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

// The same folder as a path of this system, ending in its separator. On
// Windows it is used as it stands. Elsewhere a backslash is a folder
// separator like '/', and a leading drive ("C:") stands for the user's home
// folder, so "C:\TAN\" becomes "<home>/TAN/". (Each system's own file.)
std::string Systempfad(std::string_view ausgabepfad);

} // namespace tanlisten
