#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tanlisten::test {

// A fresh folder below the system's temporary folder, removed with everything
// in it when the object goes.
class TempVerzeichnis {
public:
    TempVerzeichnis() {
        std::random_device zufall;
        Pfad = std::filesystem::temp_directory_path() /
               ("tanlisten-test-" + std::to_string(zufall()) + std::to_string(zufall()));
        std::filesystem::create_directories(Pfad);
        // Owner only, whatever the umask: a folder others may change is refused.
        std::filesystem::permissions(Pfad, std::filesystem::perms::owner_all);
    }
    ~TempVerzeichnis() {
        std::error_code ignoriert;
        std::filesystem::remove_all(Pfad, ignoriert);
    }
    TempVerzeichnis(const TempVerzeichnis&) = delete;
    TempVerzeichnis& operator=(const TempVerzeichnis&) = delete;

    const std::filesystem::path& Ort() const { return Pfad; }
    std::string Text() const { return Pfad.string(); }

private:
    std::filesystem::path Pfad;
};

inline std::string LiesDatei(const std::filesystem::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

// The names in a folder, sorted.
inline std::vector<std::string> DateienIn(const std::filesystem::path& ordner) {
    std::vector<std::string> namen;
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner))
        namen.push_back(eintrag.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

inline void SchreibeDatei(const std::filesystem::path& pfad, const std::string& inhalt) {
    std::ofstream datei(pfad, std::ios::binary);
    datei << inhalt;
}

} // namespace tanlisten::test
