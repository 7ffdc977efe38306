/*
 * Tests the whole generation run through a recording window that stands in for the front end: the
 * four texts (sets, TANs per set, digits, folder) go in, and the test checks the window's calls,
 * the status lines, the files written and the run's outcome. Each test builds a temporary folder,
 * a window and a fresh Laufzustand, then calls Generierungslauf, sometimes with a JederStatus that
 * carries a scripted or failing random source or a file system that fails on purpose.
 */
#include "generation/Generierungslauf.h"
#include "generation/Meldungstexte.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/FehlerDateisystem.h"
#include "tests/support/SkriptZufall.h"
#include "tests/support/TempVerzeichnis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <set>
#include <stdexcept>
#include <type_traits>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

// Splits file text at each CR LF. Text after the last CR LF is not returned, but it fails the
// check: "a\r\nb\r\n" ends with anfang 6, its size, while "a\r\nb" ends with anfang 3 against a
// size of 4.
std::vector<std::string> TeileZeilen(const std::string& inhalt) {
    std::vector<std::string> zeilen;
    std::size_t anfang = 0;
    for (auto ende = inhalt.find("\r\n"); ende != std::string::npos;
         anfang = ende + 2, ende = inhalt.find("\r\n", anfang))
        zeilen.push_back(inhalt.substr(anfang, ende - anfang));
    EXPECT_EQ(anfang, inhalt.size()) << "the last line must end with CR LF";
    return zeilen;
}

// With one set, both files hold the same hundred lines, and every TAN must be six digits and
// unique.
TEST(Generierungslauf, VoreinstellungenEinSetMitHundertSechsstelligenTANs) {
    TempVerzeichnis temp;
    AufzeichnendesFenster fenster("1", "100", "6", temp.Text() + "\\TAN\\");
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand, JederStatus());

    // Nothing to correct, the window repainted before the draw.
    EXPECT_EQ(fenster.Aufrufe.front(), "verberge Start");
    // No "setze" call means no field was rewritten, so nothing needed correcting.
    EXPECT_EQ(std::count_if(fenster.Aufrufe.begin(), fenster.Aufrufe.end(),
                            [](const std::string& a) { return a.rfind("setze", 0) == 0; }),
              0);
    const auto zeichne =
        std::find(fenster.Aufrufe.begin(), fenster.Aufrufe.end(), "zeichne Fenster");
    const auto ersterStatus =
        std::find(fenster.Aufrufe.begin(), fenster.Aufrufe.end(), "status Erzeuge TAN 1");
    // Compares positions in the call record. If "zeichne Fenster" were missing, find would return
    // end, and the check would fail.
    EXPECT_LT(zeichne, ersterStatus);
    EXPECT_EQ(zustand.GesamtAnzahl, 100);
    EXPECT_EQ(zustand.TANStellen, 6);

    std::vector<std::string> erwartet;
    for (int i = 1; i <= 100; ++i)
        erwartet.push_back("Erzeuge TAN " + std::to_string(i));
    erwartet.push_back("Schreibe Set 1");
    erwartet.push_back("  Fertig!");
    EXPECT_EQ(fenster.Status, erwartet);

    const fs::path ordner = temp.Ort() / "TAN";
    const auto set = LiesDatei(ordner / "TANSet01.TAN");
    // With a single set, the file of all TANs is byte for byte the set file.
    EXPECT_EQ(LiesDatei(ordner / "TAN_Alle.TAN"), set);
    const auto zeilen = TeileZeilen(set);
    ASSERT_EQ(zeilen.size(), 100u);
    std::set<std::string> verschieden(zeilen.begin(), zeilen.end());
    EXPECT_EQ(verschieden.size(), 100u);
    for (const std::string& zeile : zeilen) {
        ASSERT_EQ(zeile.size(), 6u) << zeile;
        ASSERT_TRUE(std::all_of(zeile.begin(), zeile.end(), [](char c) {
            return c >= '0' && c <= '9';
        })) << zeile;
        EXPECT_GE(std::stoi(zeile), 100000);
        EXPECT_LE(std::stoi(zeile), 999998);
    }
    // The files hold the list; the run keeps no copy of it.
    EXPECT_TRUE(zustand.TANListe.empty());
}

// What a screen reader says after the final status: the corrected fields
// with what was typed, then each failure, in plain text.
TEST(Generierungslauf, BeschreibungNenntKorrekturenUndFehler) {
    TempVerzeichnis temp;
    // A plain file is put where the path needs a folder, so creating the output folder must fail.
    SchreibeDatei(temp.Ort() / "datei", "kein Ordner");
    const std::string ordner = (temp.Ort() / "datei" / "x").string();
    AufzeichnendesFenster fenster("150", "100", "3", ordner);
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    ASSERT_EQ(ergebnis.Fehlerliste.size(), 1u);
    // The set count is held to 99, and the test expects five digits for 99 sets of 100, which is
    // 9900 TANs. Corrections come first, then the failure as path and reason.
    EXPECT_EQ(ergebnis.Beschreibung(), "Anzahl der Sets: 150 \u2192 99\n"
                                       "Stellen je TAN: 3 \u2192 5\n" +
                                           ergebnis.Fehlerliste[0].Pfad + ": " +
                                           ergebnis.Fehlerliste[0].Grund);
    // Only the start of the path is checked: it lies under the plain file, and the rest of it and
    // the reason come from the run and the system.
    EXPECT_EQ(ergebnis.Fehlerliste[0].Pfad.rfind((temp.Ort() / "datei").string(), 0), 0u);
}

// Each field named as the window's sentence and the CLI's help name it,
// whichever is corrected.
TEST(Generierungslauf, BeschreibungNenntJedesFeldMitSeinemNamen) {
    TempVerzeichnis temp;
    // "0" TANs per set goes up to 1. That is the only change, so the description is that one line
    // and the run still succeeds.
    AufzeichnendesFenster fenster("1", "0", "6", temp.Text());
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    EXPECT_TRUE(ergebnis.Erfolgreich());
    EXPECT_EQ(ergebnis.Beschreibung(), "TANs je Set: 0 \u2192 1");
    EXPECT_EQ(Feldname(Feld::Verzeichnis), "Verzeichnis");
}

// The old files cannot be removed once the new list is in place: the run
// is Fertig all the same, since the new list is whole, and hands the front
// ends each file with the old TANs to name.
TEST(Generierungslauf, AlteDateienDieBleibenSindFertigUndGenannt) {
    TempVerzeichnis temp;
    for (const char* name : {"TANSet01.TAN", "TAN_Alle.TAN"})
        SchreibeDatei(temp.Ort() / name, "alt\r\n");
    // The fake file system fails the removals these two pairs name, while writing still works.
    FehlerDateisystem system(
        {{FehlerDateisystem::Vorgang::Entferne, 1}, {FehlerDateisystem::Vorgang::Entferne, 2}});
    AufzeichnendesFenster fenster("1", "10", "4", temp.Text());
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand, JederStatus(nullptr, &system));

    EXPECT_TRUE(ergebnis.Erfolgreich());
    EXPECT_EQ(fenster.Status.back(), "  Fertig!");
    const std::string grund = std::string(AlteTANsBleiben) + FehlerDateisystem::Grund;
    const std::vector<Schreibfehler> erwartet = {{(temp.Ort() / "TANSet01.TAN").string(), grund},
                                                 {(temp.Ort() / "TAN_Alle.TAN").string(), grund}};
    // Old files that stay are hints, not failures, so Erfolgreich stays true. Each hint's reason
    // is AlteTANsBleiben followed by the system's reason.
    EXPECT_EQ(ergebnis.Hinweise, erwartet);
    EXPECT_EQ(ergebnis.Meldungszeilen(),
              (std::vector<std::string>{erwartet[0].Pfad + ": " + grund,
                                        erwartet[1].Pfad + ": " + grund}));
}

#if !defined(_WIN32)
TEST(Generierungslauf, LaufwerkImVerzeichnisStehtFuerDenHeimordner) {
    TempVerzeichnis heim;
    const char* altesHeim = std::getenv("HOME");
    const std::string gemerkt = altesHeim ? altesHeim : "";
    // HOME points to a temporary folder so the drive-letter path ends up there. The old value is
    // restored, or the variable unset, before the checks run.
    setenv("HOME", heim.Text().c_str(), 1);
    AufzeichnendesFenster fenster("1", "100", "6", "C:\\TAN\\");
    Laufzustand zustand;

    Generierungslauf(fenster, zustand);

    if (altesHeim)
        setenv("HOME", gemerkt.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_EQ(fenster.Status.back(), "  Fertig!");
    // 100 lines of six digits plus CR LF make 800 bytes.
    EXPECT_EQ(LiesDatei(heim.Ort() / "TAN" / "TANSet01.TAN").size(), 100u * 8u);
}
#endif

TEST(Generierungslauf, KorrigierteFelderSetsAusDerListeInZiehungsreihenfolge) {
    TempVerzeichnis temp;
    // 3 sets of 4 TANs need at least three digits: "1" becomes "3".
    AufzeichnendesFenster fenster("3", "4", "1", temp.Text());
    Laufzustand zustand;
    // The script repeats 100 as its third value. The repeat is dropped, so twelve TANs come from
    // thirteen values.
    SkriptZufall zufall({100, 101, 100, 998, 102, 103, 104, 105, 106, 107, 108, 109, 110}, 100);

    Generierungslauf(fenster, zustand, JederStatus(&zufall));

    EXPECT_EQ(fenster.Texte[Feld::StellenTANs], "3");
    EXPECT_EQ(fenster.Status.back(), "  Fertig!");
    // Sets are cut from the list in draw order, not sorted: 998 stays before 102.
    EXPECT_EQ(LiesDatei(temp.Ort() / "TANSet01.TAN"), "100\r\n101\r\n998\r\n102\r\n");
    EXPECT_EQ(LiesDatei(temp.Ort() / "TANSet02.TAN"), "103\r\n104\r\n105\r\n106\r\n");
    EXPECT_EQ(LiesDatei(temp.Ort() / "TANSet03.TAN"), "107\r\n108\r\n109\r\n110\r\n");
    EXPECT_EQ(
        LiesDatei(temp.Ort() / "TAN_Alle.TAN"),
        "100\r\n101\r\n998\r\n102\r\n103\r\n104\r\n105\r\n106\r\n107\r\n108\r\n109\r\n110\r\n");
}

} // namespace
} // namespace tanlisten::test

namespace tanlisten::test {
namespace {

// A random source that fails the way the system's or the memory can.
template <typename Ausnahme> class VersagenderZufall final : public Zufallsquelle {
public:
    // Fails on the first request for a number. std::bad_alloc takes no message, so it is thrown
    // plain, and the other type gets a reason text.
    std::uint32_t ZahlUnter(std::uint32_t) override {
        if constexpr (std::is_same_v<Ausnahme, std::bad_alloc>)
            throw std::bad_alloc();
        else
            throw Ausnahme("no random numbers from the system");
    }
};

template <typename Ausnahme> class NichtMoeglichTest : public ::testing::Test {};
using Ausnahmen = ::testing::Types<std::runtime_error, std::bad_alloc>;
// Each test below runs once for each exception type in Ausnahmen.
TYPED_TEST_SUITE(NichtMoeglichTest, Ausnahmen);

// The run catches what it cannot go on from, says so on the status line and
// in its outcome, and writes nothing.
TYPED_TEST(NichtMoeglichTest, EndetMitGrundStattAbzustuerzen) {
    TempVerzeichnis temp;
    AufzeichnendesFenster fenster("2", "10", "6", temp.Text() + "/Listen");
    Laufzustand zustand;
    VersagenderZufall<TypeParam> zufall;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand, JederStatus(&zufall));

    EXPECT_EQ(ergebnis.Art, Laufergebnis::Ausgang::NichtMoeglich);
    EXPECT_FALSE(ergebnis.Erfolgreich());
    // For running out of memory, the run gives its own fixed text. For the other exception, it
    // passes on the exception's message.
    const std::string grund = std::is_same_v<TypeParam, std::bad_alloc>
                                  ? "nicht genug Speicher für eine Liste dieser Größe"
                                  : "no random numbers from the system";
    EXPECT_EQ(ergebnis.Grund, grund);
    EXPECT_EQ(ergebnis.Meldungszeilen(), std::vector<std::string>{ergebnis.Grund});
    // The status stops at the first TAN and the error line, with nothing about writing.
    EXPECT_EQ(fenster.Status,
              (std::vector<std::string>{"Erzeuge TAN 1", "  Fehler beim Erzeugen!"}));
    // The output folder is never created when the draw fails.
    EXPECT_FALSE(fs::exists(temp.Ort() / "Listen"));
}

} // namespace
} // namespace tanlisten::test
