// The file writer against a file system that fails on purpose: whatever
// operation fails, the failure is reported with its path, no temporary file
// is left, and the list of the run before stays whole.
#include "generation/Meldungstexte.h"
#include "generation/TANDateien.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/FehlerDateisystem.h"
#include "tests/support/TempVerzeichnis.h"
#include "tests/support/Testliste.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;
using Vorgang = FehlerDateisystem::Vorgang;

const std::array<const char*, 4> Dateinamen = {"TANSet01.TAN", "TANSet02.TAN", "TANSet03.TAN",
                                               "TAN_Alle.TAN"};

struct Fehlerfall {
    const char* Name;
    std::vector<FehlerDateisystem::Fehlschlag> Fehlschlaege;
    // The failures reported, in order: a file name (nullptr for the folder
    // itself) and the text in front of the injected reason.
    std::vector<std::pair<const char*, std::string>> Gemeldet;
    // Which files (in the order of Dateinamen) hold the new list afterwards.
    const char* Neu = "----";
};

void PrintTo(const Fehlerfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

const std::string NichtZurueck = NichtZurueckgesetzt;

// Each file takes one write: sets 1 to 3, then the file with all TANs.
const Fehlerfall Faelle[] = {
    {"OrdnerOeffnen", {{Vorgang::OeffneOrdner, 1}}, {{nullptr, ""}}},
    {"ZweiteTempdatei", {{Vorgang::NeueTempdatei, 2}}, {{"TANSet02.TAN", ""}}},
    {"ErstesSchreiben", {{Vorgang::Schreibe, 1}}, {{"TANSet01.TAN", ""}}},
    {"SchreibenAllerTANs", {{Vorgang::Schreibe, 4}}, {{"TAN_Alle.TAN", ""}}},
    {"AbgleichZweiteDatei", {{Vorgang::BeginneAbgleich, 2}}, {{"TANSet02.TAN", ""}}},
    {"SyncDritteDatei", {{Vorgang::Synchronisiere, 3}}, {{"TANSet03.TAN", ""}}},
    {"SchliessenZweiteDatei", {{Vorgang::Schliesse, 2}}, {{"TANSet02.TAN", ""}}},
    {"Sperre", {{Vorgang::Sperre, 1}}, {{nullptr, ""}}},
    {"ZielPruefen", {{Vorgang::PruefeZiel, 4}}, {{"TAN_Alle.TAN", ""}}},
    {"ErstesUmbenennen", {{Vorgang::Ersetze, 1}}, {{"TANSet01.TAN", ""}}},
    // A rename that fails after others succeeded: those are put back.
    {"DrittesUmbenennen", {{Vorgang::Ersetze, 3}}, {{"TANSet03.TAN", ""}}},
    {"LetztesUmbenennen", {{Vorgang::Ersetze, 4}}, {{"TAN_Alle.TAN", ""}}},
    // Putting back fails too, for set 2 (the first put back): the one file
    // that stays new is named as such, set 1 still goes back.
    {"ZuruecknehmenScheitert",
     {{Vorgang::Ersetze, 3}, {Vorgang::NimmZurueck, 1}},
     {{"TANSet03.TAN", ""}, {"TANSet02.TAN", NichtZurueck}},
     "-N--"},
    // Every file is in place but not known to be on the disk, and says so.
    {"OrdnerSync", {{Vorgang::OrdnerSynchronisiere, 1}}, {{nullptr, NichtBestaetigt}}, "NNNN"},
};

class SchreibfehlerTest : public ::testing::TestWithParam<Fehlerfall> {
protected:
    void SetUp() override {
        for (const char* name : Dateinamen)
            SchreibeDatei(temp.Ort() / name, std::string("alt ") + name + "\r\n");
    }

    std::vector<Schreibfehler> Schreibe(Dateisystem& system) {
        AufzeichnendesFenster fenster("", "", "", "");
        Statustakt takt(fenster, &SekundeJeAblesung);
        return SchreibeTANDateien(takt, zustand, temp.Text(), system);
    }

    TempVerzeichnis temp;
    const Laufzustand zustand = DreiSetsZuVier();
};

TEST_P(SchreibfehlerTest, GemeldetNichtsHalbesUndKeineTempdatei) {
    const Fehlerfall& fall = GetParam();
    FehlerDateisystem system(fall.Fehlschlaege);

    const std::vector<Schreibfehler> fehler = Schreibe(system);

    std::vector<Schreibfehler> erwartet;
    for (const auto& [datei, vorn] : fall.Gemeldet)
        erwartet.push_back({datei != nullptr ? (temp.Ort() / datei).string() : temp.Text(),
                            vorn + FehlerDateisystem::Grund});
    EXPECT_EQ(fehler, erwartet);
    std::vector<std::string> namen = DateienIn(temp.Ort());
#if !defined(_WIN32)
    // The lock file, empty, stays once a run took the lock there.
    std::erase(namen, ".tanlisten-sperre");
#endif
    EXPECT_EQ(namen, std::vector<std::string>(Dateinamen.begin(), Dateinamen.end()));
    for (std::size_t i = 0; i < Dateinamen.size(); ++i) {
        const std::string alt = std::string("alt ") + Dateinamen[i] + "\r\n";
        if (fall.Neu[i] == 'N')
            EXPECT_NE(LiesDatei(temp.Ort() / Dateinamen[i]), alt) << Dateinamen[i];
        else
            EXPECT_EQ(LiesDatei(temp.Ort() / Dateinamen[i]), alt) << Dateinamen[i];
    }

    // The folder is free again: the next run puts its list in place at once.
    EXPECT_TRUE(Schreibe(Systemdateisystem()).empty());
    EXPECT_EQ(LiesDatei(temp.Ort() / "TANSet02.TAN"), "234567\r\n345678\r\n456789\r\n567890\r\n");
}

INSTANTIATE_TEST_SUITE_P(Faelle, SchreibfehlerTest, ::testing::ValuesIn(Faelle),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace tanlisten::test
