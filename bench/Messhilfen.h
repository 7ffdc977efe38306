#pragma once

#include <algorithm>
#include <filesystem>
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

} // namespace tanlisten::bench
