#include "Ausgabepfad.h"

namespace tanlisten {

std::string Ausgabepfad(std::string_view verzeichnis) {
    const auto anfang = verzeichnis.find_first_not_of(' ');
    if (anfang == std::string_view::npos)
        verzeichnis = {};
    else
        verzeichnis = verzeichnis.substr(anfang, verzeichnis.find_last_not_of(' ') - anfang + 1);
    std::string p(verzeichnis);
    if (p.empty() || p.back() != '\\')
        p.push_back('\\');
    return p;
}

} // namespace tanlisten
