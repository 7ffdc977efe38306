#pragma once

#include <cstdint>
#include <vector>

namespace tanlisten {

// The state of one run. Owned by the window for its whole life; set by the
// run, never saved or cleared.
struct Laufzustand {
    std::int32_t SetAnzahl = 0;         // 1 .. 99 after correction
    std::int32_t TANAnzahl = 0;         // 1 .. 99999 after correction
    std::int32_t GesamtAnzahl = 0;      // SetAnzahl * TANAnzahl
    std::int16_t TANStellen = 0;        // 2 .. 9 after correction
    std::vector<std::int32_t> TANListe; // every TAN in drawing order
};

} // namespace tanlisten
