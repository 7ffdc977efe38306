#pragma once

#include <chrono>

namespace tanlisten {

// Where the time of a run goes, phase by phase, for the benchmark
// (tanlisten-bench --phasen); a run handed none measures nothing. Each
// figure is the time spent in that phase summed over the run. The list is
// drawn on a thread of its own while the run's thread formats and writes
// the sets drawn so far, so the figures can add up to more than the run's
// wall time.
struct Phasenzeiten {
    using Dauer = std::chrono::steady_clock::duration;
    Dauer Ziehen{};        // drawing the TANs
    Dauer Formatieren{};   // turning TANs into lines
    Dauer Schreiben{};     // handing the lines to the system
    Dauer Abgleichen{};    // waiting until every file is on the disk
    Dauer Ersetzen{};      // lock, names, renames, folder sync
    Dauer Warten{};        // the writer waiting for the draw
    Dauer Vorabgleichen{}; // files synced on a thread of their own meanwhile
};

// Adds the time from its creation to its end to one phase of zeiten; does
// nothing without zeiten.
class Phasenmessung {
public:
    Phasenmessung(Phasenzeiten* zeiten, Phasenzeiten::Dauer Phasenzeiten::*phase)
        : Ziel(zeiten != nullptr ? &(zeiten->*phase) : nullptr),
          Anfang(Ziel != nullptr ? std::chrono::steady_clock::now()
                                 : std::chrono::steady_clock::time_point{}) {}
    ~Phasenmessung() {
        if (Ziel != nullptr)
            *Ziel += std::chrono::steady_clock::now() - Anfang;
    }
    Phasenmessung(const Phasenmessung&) = delete;
    Phasenmessung& operator=(const Phasenmessung&) = delete;

private:
    Phasenzeiten::Dauer* Ziel;
    std::chrono::steady_clock::time_point Anfang;
};

} // namespace tanlisten
