// The file writer against a file system that fails on purpose: whatever
// operation fails, the failure is reported with its path, no temporary file
// is left, and the list of the run before stays whole.
#include "AufzeichnendesFenster.h"
#include "FehlerDateisystem.h"
#include "TANDateien.h"
#include "TempVerzeichnis.h"
#include "Testliste.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;
using Vorgang = FehlerDateisystem::Vorgang;

const std::array<const char*, 4> Dateinamen = {"TANSet01.TAN", "TANSet02.TAN", "TANSet03.TAN",
                                               "TAN_Alle.TAN"};

struct Fehlerfall {
    const char* Name;
    Vorgang Fehlschlag;
    int NterAufruf;
    // The path reported: a file name, or nullptr for the folder itself.
    const char* Datei;
    // How many files (in the order of Dateinamen) are replaced regardless.
    int Ersetzt;
};

void PrintTo(const Fehlerfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

// Each file takes one write: sets 1 to 3, then the file with all TANs.
const Fehlerfall Faelle[] = {
    {"OrdnerOeffnen", Vorgang::OeffneOrdner, 1, nullptr, 0},
    {"ZweiteTempdatei", Vorgang::NeueTempdatei, 2, "TANSet02.TAN", 0},
    {"ErstesSchreiben", Vorgang::Schreibe, 1, "TANSet01.TAN", 0},
    {"SchreibenAllerTANs", Vorgang::Schreibe, 4, "TAN_Alle.TAN", 0},
    {"AbgleichZweiteDatei", Vorgang::BeginneAbgleich, 2, "TANSet02.TAN", 0},
    {"SyncDritteDatei", Vorgang::Synchronisiere, 3, "TANSet03.TAN", 0},
    {"SchliessenZweiteDatei", Vorgang::Schliesse, 2, "TANSet02.TAN", 0},
    {"Sperre", Vorgang::Sperre, 1, nullptr, 0},
    {"ZielPruefen", Vorgang::PruefeZiel, 4, "TAN_Alle.TAN", 0},
    {"ErstesUmbenennen", Vorgang::Ersetze, 1, "TANSet01.TAN", 0},
    // A rename that fails after others succeeded cannot take them back;
    // it is reported like any other failure.
    {"DrittesUmbenennen", Vorgang::Ersetze, 3, "TANSet03.TAN", 2},
    // Every file is in place but not known to be on the disk.
    {"OrdnerSync", Vorgang::OrdnerSynchronisiere, 1, nullptr, 4},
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
    FehlerDateisystem system(fall.Fehlschlag, fall.NterAufruf);

    const std::vector<Schreibfehler> fehler = Schreibe(system);

    const std::string pfad =
        fall.Datei != nullptr ? (temp.Ort() / fall.Datei).string() : temp.Text();
    EXPECT_EQ(fehler, (std::vector<Schreibfehler>{{pfad, FehlerDateisystem::Grund}}));
    EXPECT_EQ(DateienIn(temp.Ort()),
              std::vector<std::string>(Dateinamen.begin(), Dateinamen.end()));
    for (int i = 0; i < static_cast<int>(Dateinamen.size()); ++i) {
        const std::string alt = std::string("alt ") + Dateinamen[i] + "\r\n";
        if (i < fall.Ersetzt)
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
