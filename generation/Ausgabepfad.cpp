/*
 * Turns the Verzeichnis text into the folder path that file names are appended to, and tells
 * whether a path begins with a drive letter.
 */
#include "generation/Ausgabepfad.h"

namespace tanlisten {

std::string Ausgabepfad(std::string_view verzeichnis) {
    const auto anfang = verzeichnis.find_first_not_of(' ');
    // Only spaces are cut, not tabs; an all-space text trims to empty and so comes out as "\".
    if (anfang == std::string_view::npos)
        verzeichnis = {};
    else
        verzeichnis = verzeichnis.substr(anfang, verzeichnis.find_last_not_of(' ') - anfang + 1);
    std::string p(verzeichnis);
    if (p.empty() || p.back() != '\\')
        p.push_back('\\');
    return p;
}

bool BeginntMitLaufwerk(std::string_view pfad) {
    const auto c = static_cast<unsigned char>(pfad.size() >= 2 ? pfad[0] : 0);
    return pfad.size() >= 2 && pfad[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

} // namespace tanlisten
