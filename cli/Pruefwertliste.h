#pragma once

#include "generation/Laufzustand.h"

#include <string>
#include <string_view>
#include <vector>

namespace tanlisten {

// A list folder read and checked for the verifier.
struct GepruefteListe {
    bool Ganz = false;
    // Each fault as "<path>:<line>: <reason>" or "<path>: <reason>".
    std::vector<std::string> Fehler;
    int Sets = 0;
    int TANsJeSet = 0;
    int Stellen = 0;
    TANFolge TANs; // every TAN, set after set; secret memory
};

// Reads and checks the list in the folder named by the Verzeichnis text.
GepruefteListe LiesGepruefteListe(std::string_view verzeichnis);

} // namespace tanlisten
