#pragma once

#include "Schreibfehler.h"

#include <string>
#include <string_view>
#include <vector>

namespace tanlisten {

// How a run ended. The front ends show it; they never work it out from the
// status text.
struct Laufergebnis {
    enum class Ausgang {
        Fertig,        // every file written, synced and in place
        Schreibfehler, // a file or folder failed: nothing was replaced
        NichtMoeglich, // no list could be made (memory, random numbers)
    };

    Ausgang Art = Ausgang::Fertig;
    // Schreibfehler: every path that failed, with the system's reason.
    std::vector<Schreibfehler> Fehlerliste;
    // NichtMoeglich: why.
    std::string Grund;

    bool Erfolgreich() const { return Art == Ausgang::Fertig; }

    // The final status text that belongs to the outcome.
    std::string_view Statustext() const;

    // What went wrong, one line each: "<path>: <reason>" per failure, or the
    // reason the run could not be made. Empty after a good run.
    std::vector<std::string> Meldungszeilen() const;
};

} // namespace tanlisten
