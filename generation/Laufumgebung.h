#pragma once

#include "Statustakt.h"

namespace tanlisten {

class Dateisystem;
class Zufallsquelle;

// What a run takes from outside: the random source, the file system and the
// clock that paces the status line. Left empty, each is the system's own;
// tests and benchmarks put in their own.
struct Laufumgebung {
    Zufallsquelle* Zufall = nullptr;
    Dateisystem* System = nullptr;
    Statustakt::Zeitgeber Uhr = nullptr;
};

} // namespace tanlisten
