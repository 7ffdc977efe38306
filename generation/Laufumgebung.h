#pragma once

#include "generation/Statustakt.h"

namespace tanlisten {

class Dateisystem;
class Zufallsquelle;

// What a run takes from outside: the random source, the file system and the
// clock that paces the status line. Programs hand in the system's
// (Systemumgebung() of the system library); tests and benchmarks put in
// their own. Left empty, each is the system's own: the core declares those
// (Systemdateisystem, SystemZufallsbytes) and the system library, which
// every program links, defines them.
struct Laufumgebung {
    Zufallsquelle* Zufall = nullptr;
    Dateisystem* System = nullptr;
    Statustakt::Zeitgeber Uhr = nullptr;
};

} // namespace tanlisten
