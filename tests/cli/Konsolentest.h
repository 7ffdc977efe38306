#pragma once

// What the tests of tanlisten-cli share: the fixture with its own HOME and
// output folder, and readers for the files and messages of a run.
#include "tests/cli/Programmlauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tanlisten {

namespace fs = std::filesystem;

// A good run says nothing on stderr when no person watches (a file, a pipe);
// a failed one starts with its status.
inline const std::string Fehler = "tanlisten-cli:   Fehler beim Schreiben!\n";

inline std::string LiesDatei(const fs::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

inline std::string SetDatei(int set) {
    return std::string("TANSet") + (set < 10 ? "0" : "") + std::to_string(set) + ".TAN";
}

inline std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> zeilen;
    std::istringstream strom(text);
    for (std::string zeile; std::getline(strom, zeile);) {
        zeilen.push_back(zeile);
    }
    return zeilen;
}

// Reads a TAN file: every line exactly `stellen` digits, no leading zero,
// at most 10^stellen - 2, ended by CR LF. Records a failure otherwise.
inline std::vector<std::int64_t> LiesTANs(const fs::path& pfad, int stellen) {
    const std::string inhalt = LiesDatei(pfad);
    const auto zeile = static_cast<std::size_t>(stellen) + 2;
    std::int64_t groesste = 1;
    for (int i = 0; i < stellen; ++i) {
        groesste *= 10;
    }
    groesste -= 2;
    std::vector<std::int64_t> tans;
    if (inhalt.size() % zeile != 0) {
        ADD_FAILURE() << pfad << ": " << inhalt.size() << " bytes, not whole lines of " << zeile;
        return tans;
    }
    for (std::size_t anfang = 0; anfang < inhalt.size(); anfang += zeile) {
        const std::string_view z(inhalt.data() + anfang, zeile);
        const std::string_view ziffern = z.substr(0, zeile - 2);
        const bool gut = z.substr(zeile - 2) == "\r\n" && ziffern.front() != '0' &&
                         std::all_of(ziffern.begin(), ziffern.end(),
                                     [](char c) { return c >= '0' && c <= '9'; });
        if (!gut) {
            ADD_FAILURE() << pfad << ": bad line at byte " << anfang << ": " << z;
            return tans;
        }
        tans.push_back(std::stoll(std::string(ziffern)));
        if (tans.back() > groesste) {
            ADD_FAILURE() << pfad << ": TAN " << tans.back() << " above " << groesste;
        }
    }
    return tans;
}

// Checks a finished run in `ordner`: the set files, nothing beyond them,
// TAN_Alle.TAN as the sets joined, and no TAN twice.
inline void PruefeDateien(const fs::path& ordner, int sets, int tans, int stellen) {
    std::vector<std::int64_t> alle;
    for (int set = 1; set <= sets; ++set) {
        const auto teil = LiesTANs(ordner / SetDatei(set), stellen);
        EXPECT_EQ(teil.size(), static_cast<std::size_t>(tans)) << SetDatei(set);
        alle.insert(alle.end(), teil.begin(), teil.end());
    }
    EXPECT_FALSE(fs::exists(ordner / SetDatei(sets + 1)));
    EXPECT_EQ(LiesTANs(ordner / "TAN_Alle.TAN", stellen), alle);
    EXPECT_EQ(std::set<std::int64_t>(alle.begin(), alle.end()).size(), alle.size())
        << "a TAN occurs twice";
}

class Konsolenprogramm : public ::testing::Test {
protected:
    void SetUp() override {
        std::string muster = (fs::temp_directory_path() / "tanlisten-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(muster.data()), nullptr);
        wurzel_ = muster;
        heim_ = wurzel_ / "home";
        ordner_ = wurzel_ / "out";
        fs::create_directory(heim_);
    }

    void TearDown() override {
        std::error_code egal;
        fs::remove_all(wurzel_, egal);
    }

    // A call of tanlisten-cli with the test's HOME, to adjust before it runs.
    Programmlauf Lauf(std::vector<std::string> argumente) const {
        Programmlauf lauf;
        lauf.Programm = TANLISTEN_CLI;
        lauf.Argumente = std::move(argumente);
        lauf.Heim = heim_;
        return lauf;
    }

    Programmergebnis Starte(std::vector<std::string> argumente,
                            std::optional<long> dateigrenze = std::nullopt,
                            bool amTerminal = false) const {
        Programmlauf lauf = Lauf(std::move(argumente));
        lauf.Dateigrenze = dateigrenze;
        lauf.AmTerminal = amTerminal;
        return lauf.Fuehreaus();
    }

    // Nothing was written anywhere: neither the output folder nor HOME.
    void PruefeNichtsGeschrieben() const {
        EXPECT_FALSE(fs::exists(ordner_));
        EXPECT_TRUE(fs::is_empty(heim_));
    }

    fs::path wurzel_;
    fs::path heim_;
    fs::path ordner_;
};

// The failure lines after the final status, as "tanlisten-cli: <path>: <reason>".
// Every entry of a folder with its bytes (a folder entry with none).
inline std::map<std::string, std::string> Ordnerinhalt(const fs::path& ordner) {
    std::map<std::string, std::string> inhalt;
    for (const fs::directory_entry& eintrag : fs::directory_iterator(ordner)) {
        inhalt[eintrag.path().filename().string()] =
            eintrag.is_regular_file() ? LiesDatei(eintrag.path()) : std::string();
    }
    return inhalt;
}

// The temporary files of a run in a folder: "<name>.tmp-<12 hex digits>".
inline std::vector<std::string> Tempdateien(const fs::path& ordner) {
    std::vector<std::string> namen;
    for (const fs::directory_entry& eintrag : fs::directory_iterator(ordner)) {
        const std::string name = eintrag.path().filename().string();
        if (name.find(".tmp-") != std::string::npos) {
            namen.push_back(name);
        }
    }
    return namen;
}

inline std::vector<std::string> Fehlerpfade(const std::string& meldungen) {
    std::vector<std::string> pfade;
    for (const std::string& zeile : Zeilen(meldungen)) {
        const std::string vorne = "tanlisten-cli: ";
        const auto trenner = zeile.rfind(": ");
        if (zeile.rfind(vorne, 0) != 0 || trenner <= vorne.size() || trenner + 2 >= zeile.size()) {
            continue;
        }
        // A correction, "tanlisten-cli: --<option>: <typed> -> <new>", names no path.
        if (zeile.compare(vorne.size(), 2, "--") == 0) {
            continue;
        }
        pfade.push_back(zeile.substr(vorne.size(), trenner - vorne.size()));
    }
    return pfade;
}

} // namespace tanlisten
