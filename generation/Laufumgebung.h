#pragma once

#include "generation/Statustakt.h"

namespace tanlisten {

class Dateisystem;
class Zufallsquelle;
struct Phasenzeiten;

// What a run takes from outside: the random source, the file system and the
// clock that paces the status line. Left empty, as programs leave it, each
// is the system's own: a new SystemZufall for each run (so no random word
// outlives it), Systemdateisystem() and the steady clock, all through the
// services the system announced (generation/Systemdienste.h). Tests and
// benchmarks put in their own.
struct Laufumgebung {
    Zufallsquelle* Zufall = nullptr;
    Dateisystem* System = nullptr;
    Statustakt::Zeitgeber Uhr = nullptr;
    // Where the run adds up the time of its phases; none: nothing is measured.
    Phasenzeiten* Zeiten = nullptr;
};

} // namespace tanlisten
