#pragma once

#include "generation/Fensterschnittstelle.h"
#include "generation/Schreibfehler.h"

#include <string>
#include <string_view>
#include <vector>

namespace tanlisten {

// A number field the run corrected: what was typed and what it holds now.
struct Korrektur {
    Feld Eingabefeld;
    std::string Getippt;
    std::string Neu;

    bool operator==(const Korrektur&) const = default;
};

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
    // What a run left in the folder besides the list, or found there left
    // over from a run before, each with what became of it: files of the old
    // list that could not be removed, temporary files of a run ended by
    // force. A run can be Fertig with these.
    std::vector<Schreibfehler> Hinweise;
    // NichtMoeglich: why.
    std::string Grund;
    // Every field the run corrected, in the order of the fields.
    std::vector<Korrektur> Korrekturen;

    bool Erfolgreich() const { return Art == Ausgang::Fertig; }

    // The final status text that belongs to the outcome.
    std::string_view Statustext() const;

    // What went wrong, one line each: "<path>: <reason>" per failure, or the
    // reason the run could not be made, then "<path>: <text>" per Hinweis.
    // Empty after a good run that left nothing behind.
    std::vector<std::string> Meldungszeilen() const;

    // All a person should hear besides the final status, in plain text, one
    // line each: the corrections ("Anzahl der Sets: 150 → 99"), then what
    // went wrong. For a screen reader, which does not see the fields change.
    std::string Beschreibung() const;
};

// A field as a sentence names it: "Anzahl der Sets".
std::string_view Feldname(Feld feld);

} // namespace tanlisten
