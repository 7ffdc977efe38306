#pragma once

// What the two window benchmarks share: the largest run without a window,
// and the comparison of it with the same run through a window.

#include "bench/Messhilfen.h"
#include "bench/StillesFenster.h"
#include "generation/Generierungslauf.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tanlisten::bench {

constexpr int GroessteSets = 99;
constexpr int GroessteTANs = 99999;
constexpr double Fenstergrenze = 1.3; // window run / run without a window

using Uhr = std::chrono::steady_clock;

inline double SekundenSeit(Uhr::time_point anfang) {
    return std::chrono::duration<double>(Uhr::now() - anfang).count();
}

// The largest run with the given digits into the folder, whose text is given
// as a window's folder field would hold it; seconds. Ends the program when
// the run fails, since a failed run measures nothing.
inline double LaufOhneFenster(const std::string& ordnertext, int stellen) {
    StillesFenster fenster(std::to_string(GroessteSets), std::to_string(GroessteTANs),
                           std::to_string(stellen), ordnertext);
    Laufzustand zustand;
    const Uhr::time_point anfang = Uhr::now();
    const bool erfolgreich = Generierungslauf(fenster, zustand).Erfolgreich();
    const double s = SekundenSeit(anfang);
    if (!erfolgreich) {
        std::fprintf(stderr, "run without a window failed\n");
        std::exit(1);
    }
    return s;
}

// The largest runs (8 and 9 digits) through a window and without one into
// the same folder, alternating, each timed by the given function (seconds);
// prints the medians and returns whether the window run stayed within
// grenze times the run without a window every time.
inline bool VergleicheFensterlauf(const std::filesystem::path& ordner, int wiederholungen,
                                  double grenze,
                                  const std::function<double(int stellen)>& ohneFenster,
                                  const std::function<double(int stellen)>& mitFenster) {
    std::printf("%-34s %10s %10s\n", "measurement", "median s", "best s");
    bool allesGut = true;
    for (const int stellen : {8, 9}) {
        std::vector<double> ohne, mit;
        for (int r = 0; r < wiederholungen; ++r) {
            ohne.push_back(ohneFenster(stellen));
            LeereOrdner(ordner);
            mit.push_back(mitFenster(stellen));
            LeereOrdner(ordner);
        }
        const double verhaeltnis = Median(mit) / Median(ohne);
        char name[64];
        std::snprintf(name, sizeof name, "largest run, %d digits, no window", stellen);
        std::printf("%-34s %10.3f %10.3f\n", name, Median(ohne),
                    *std::min_element(ohne.begin(), ohne.end()));
        std::snprintf(name, sizeof name, "largest run, %d digits, window", stellen);
        std::printf("%-34s %10.3f %10.3f\n", name, Median(mit),
                    *std::min_element(mit.begin(), mit.end()));
        std::printf("  window / no window: %.2f x (target <= %.1f x)%s\n", verhaeltnis, grenze,
                    verhaeltnis <= grenze ? "" : "  OVER");
        std::fflush(stdout);
        allesGut = allesGut && verhaeltnis <= grenze;
    }
    std::printf("%s\n", allesGut ? "all targets met" : "some target missed");
    return allesGut;
}

} // namespace tanlisten::bench
