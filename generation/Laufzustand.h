#pragma once

#include "generation/Geheimspeicher.h"

#include <cstdint>
#include <vector>

namespace tanlisten {

// The TANs of a run in drawing order. Their memory is kept out of core dumps
// and wiped when the list lets go of it. Sized with resize, the list is not
// written: the draw stores every position before the files read it.
using TANFolge = std::vector<std::int32_t, Listenallokator<std::int32_t>>;

// The state of one run. Owned by the window for its whole life; set by the
// run, never saved. The list is emptied (and wiped) as soon as the files are
// written or the run failed: nothing reads it after that.
struct Laufzustand {
    std::int32_t SetAnzahl = 0;    // 1 .. 99 after correction
    std::int32_t TANAnzahl = 0;    // 1 .. 99999 after correction
    std::int32_t GesamtAnzahl = 0; // SetAnzahl * TANAnzahl
    std::int16_t TANStellen = 0;   // 2 .. 9 after correction
    TANFolge TANListe;             // every TAN in drawing order
};

} // namespace tanlisten
