#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace tanlisten::bench {

// Removes everything in the folder, leaving the folder.
inline void LeereOrdner(const std::filesystem::path& ordner) {
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner))
        std::filesystem::remove_all(eintrag.path());
}

inline double Median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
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
