// tanlisten-cli check and sheets on lists made by tanlisten-cli: a whole
// list, and the same list with one fault planted by hand.
#include "generation/Listenpruefung.h"
#include "tests/cli/Konsolentest.h"
#include "tests/cli/Systemprotokoll.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tanlisten {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ContainsRegex;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// A list file as its lines, each without CR LF.
std::vector<std::string> Listenzeilen(const fs::path& pfad) {
    std::vector<std::string> zeilen;
    const std::string inhalt = LiesDatei(pfad);
    for (std::size_t anfang = 0; anfang < inhalt.size();) {
        const std::size_t ende = inhalt.find("\r\n", anfang);
        zeilen.push_back(inhalt.substr(anfang, ende - anfang));
        anfang = ende == std::string::npos ? inhalt.size() : ende + 2;
    }
    return zeilen;
}

void SchreibeListenzeilen(const fs::path& pfad, const std::vector<std::string>& zeilen) {
    std::string inhalt;
    for (const std::string& zeile : zeilen)
        inhalt += zeile + "\r\n";
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << inhalt;
}

// Replaces line nr (from 1) of a file by text (CR LF added).
void SetzeZeile(const fs::path& pfad, std::size_t nr, const std::string& text) {
    std::vector<std::string> zeilen = Listenzeilen(pfad);
    zeilen.at(nr - 1) = text;
    SchreibeListenzeilen(pfad, zeilen);
}

// The same TAN replaced in a set file and in TAN_Alle.TAN, where it stands
// in the list of 3 sets of 100: so that only the planted fault is wrong.
void SetzeTAN(const fs::path& ordner, int set, std::size_t nr, const std::string& text) {
    SetzeZeile(ordner / SetDatei(set), nr, text);
    SetzeZeile(ordner / "TAN_Alle.TAN", static_cast<std::size_t>(set - 1) * 100 + nr, text);
}

// Takes one byte of the CR LF that ends line nr: the CR (0) or the LF (1).
void EntferneVomZeilenende(const fs::path& pfad, std::size_t nr, std::size_t welches) {
    std::string inhalt = LiesDatei(pfad);
    std::size_t ende = 0;
    for (std::size_t i = 0; i < nr; ++i)
        ende = inhalt.find("\r\n", i == 0 ? 0 : ende + 2);
    inhalt.erase(ende + welches, 1);
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << inhalt;
}

void EntferneCR(const fs::path& pfad, std::size_t nr) {
    EntferneVomZeilenende(pfad, nr, 0);
}

// Line nr then runs on into the next one after its CR.
void EntferneLF(const fs::path& pfad, std::size_t nr) {
    EntferneVomZeilenende(pfad, nr, 1);
}

// Each entry of a folder with its size and time of change, without reading
// it (a planted file may be 10 GB).
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>
Ordnerstand(const fs::path& ordner) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> stand;
    for (const fs::directory_entry& eintrag : fs::directory_iterator(ordner))
        stand[eintrag.path().filename().string()] = {
            eintrag.is_regular_file() ? eintrag.file_size() : 0,
            eintrag.symlink_status().type() == fs::file_type::symlink ? fs::file_time_type{}
                                                                      : eintrag.last_write_time()};
    return stand;
}

class Listenpruefung : public Konsolenprogramm {
protected:
    void SetUp() override {
        Konsolenprogramm::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_EQ(Mache(3, 100, 6), 0);
    }

    int Mache(int sets, int tans, int stellen) const {
        return Starte({"--sets", std::to_string(sets), "--tans", std::to_string(tans), "--digits",
                       std::to_string(stellen), "--dir", ordner_.string()})
            .Status;
    }

    Programmergebnis Pruefe() const { return Starte({"check", "--dir", ordner_.string()}); }

    // A line of the report naming a file of the list folder: "<folder>/<rest>".
    std::string Zeile(const std::string& rest) const { return (ordner_ / rest).string(); }
};

TEST_F(Listenpruefung, EineGanzeListeErgibtEineZeileMitSetsTANsUndStellen) {
    const auto vorher = Ordnerstand(ordner_);

    const Programmergebnis ergebnis = Pruefe();

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Ausgabe << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Ausgabe, "Liste in Ordnung: 3 Sets zu je 100 TANs mit 6 Stellen\n");
    EXPECT_EQ(ergebnis.Meldungen, "");
    EXPECT_TRUE(Ordnerstand(ordner_) == vorher) << "check changed the folder";
}

// A list of 98 sets whose TAN_Alle.TAN goes on: the lines past the sets are
// named once, after the last set there is, and no 99th set is made up.
TEST_F(Listenpruefung, MehrZeilenNachDem98tenSetWerdenEinmalGenannt) {
    ASSERT_EQ(Mache(98, 2, 6), 0);
    std::vector<std::string> alle = Listenzeilen(ordner_ / "TAN_Alle.TAN");
    alle.push_back("123456");
    alle.push_back("234567");
    SchreibeListenzeilen(ordner_ / "TAN_Alle.TAN", alle);

    const Programmergebnis ergebnis = Pruefe();

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(Zeilen(ergebnis.Ausgabe),
                ::testing::Contains(Zeile("TAN_Alle.TAN:197: mehr Zeilen als die Sets zusammen, "
                                          "das letzte ist TANSet98.TAN")));
    EXPECT_THAT(ergebnis.Ausgabe, ::testing::Not(::testing::HasSubstr("TANSet99")));
}

// The last size: the largest set file there is (99999 lines of 9 digits),
// exactly as long as the check reads a set file at most.
TEST_F(Listenpruefung, JedeGroesseDieEinLaufMachtGiltAlsGanz) {
    for (const auto& [sets, tans, stellen] :
         {std::tuple{1, 1, 2}, {1, 9, 2}, {99, 9, 4}, {7, 1234, 5}, {2, 5000, 9}, {1, 99999, 9}}) {
        SCOPED_TRACE(std::to_string(sets) + " x " + std::to_string(tans) + ", " +
                     std::to_string(stellen) + " digits");
        fs::remove_all(ordner_);
        ASSERT_EQ(Mache(sets, tans, stellen), 0);
        const Programmergebnis ergebnis = Pruefe();
        EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Ausgabe;
        EXPECT_EQ(ergebnis.Ausgabe, "Liste in Ordnung: " + std::to_string(sets) + " Sets zu je " +
                                        std::to_string(tans) + " TANs mit " +
                                        std::to_string(stellen) + " Stellen\n");
        // Sheets and the verifier file are made from the TANs the check hands back.
        const Listenbefund befund = PruefeListe(ordner_.string(), true);
        EXPECT_TRUE(befund.Ganz) << ::testing::PrintToString(befund.Fehler);
        EXPECT_THAT(befund.TANs, SizeIs(static_cast<std::size_t>(sets * tans)));
        // Room for just the list's TANs, taken at once rather than grown
        // block by block; a check that hands back no TANs takes none.
        EXPECT_EQ(befund.TANs.capacity(), befund.TANs.size());
        EXPECT_EQ(PruefeListe(ordner_.string(), false).TANs.capacity(), 0U);
    }
}

// A line of a set that runs over the end of the block it is read in is
// compared with TAN_Alle.TAN by all its bytes, not only by those after the
// block's end. In sets of 99,999 nine-digit TANs, line 95,326 begins with
// the last byte of the first megabyte. That line of the second set lies
// whole in a block of TAN_Alle.TAN; there it is cut to the piece of the
// set's line after the block's end, and must be named all the same.
TEST_F(Listenpruefung, EineZeileUeberDemBlockendeWirdGanzVerglichen) {
    fs::remove_all(ordner_);
    ASSERT_EQ(Mache(2, 99999, 9), 0);
    constexpr std::size_t Geteilt = 95326;
    static_assert((Geteilt - 1) * 11 == (1U << 20) - 1);
    const std::size_t inAlle = 99999 + Geteilt;
    const std::string ganz = Listenzeilen(ordner_ / "TAN_Alle.TAN").at(inAlle - 1);
    ASSERT_EQ(ganz, Listenzeilen(ordner_ / SetDatei(2)).at(Geteilt - 1));
    SetzeZeile(ordner_ / "TAN_Alle.TAN", inAlle, ganz.substr(1));

    const Programmergebnis ergebnis = Pruefe();

    EXPECT_EQ(ergebnis.Status, 1) << ergebnis.Ausgabe;
    EXPECT_THAT(Zeilen(ergebnis.Ausgabe),
                Contains(Zeile("TAN_Alle.TAN:" + std::to_string(inAlle) + ": 8 Stellen statt 9")))
        << ergebnis.Ausgabe;
}

TEST_F(Listenpruefung, NenntSetsEinesFrueherenGroesserenLaufsUndGibtDennoch0) {
    fs::remove_all(ordner_);
    ASSERT_EQ(Mache(5, 40, 6), 0);
    ASSERT_EQ(Mache(3, 40, 6), 0);

    const Programmergebnis ergebnis = Pruefe();

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Ausgabe;
    EXPECT_THAT(
        Zeilen(ergebnis.Ausgabe),
        ElementsAreArray({Zeile("TANSet04.TAN") +
                              ": gehört nicht zur Liste (übrig von einem früheren, größeren Lauf)",
                          Zeile("TANSet05.TAN") +
                              ": gehört nicht zur Liste (übrig von einem früheren, größeren Lauf)",
                          std::string("Liste in Ordnung: 3 Sets zu je 40 TANs mit 6 Stellen")}));

    // The sheets name them on stderr and make none for them.
    const Programmergebnis blaetter = Starte({"sheets", "--dir", ordner_.string()});
    EXPECT_EQ(blaetter.Status, 0) << blaetter.Meldungen;
    EXPECT_EQ(blaetter.Meldungen,
              "tanlisten-cli: " + Zeile("TANSet04.TAN") +
                  ": gehört nicht zur Liste (übrig von einem früheren, größeren Lauf)\n"
                  "tanlisten-cli: " +
                  Zeile("TANSet05.TAN") +
                  ": gehört nicht zur Liste (übrig von einem früheren, größeren Lauf)\n");
    EXPECT_TRUE(fs::exists(ordner_ / "TANSet03.html"));
    EXPECT_FALSE(fs::exists(ordner_ / "TANSet04.html"));
}

// --- One fault planted in the list of 3 sets of 100 six-digit TANs. ---

struct Fehlerfall {
    std::string Name;
    std::function<void(const fs::path& ordner)> Pflanze;
    // The line of the report that names it, after "<folder>/".
    std::string Meldung;
};

void PrintTo(const Fehlerfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class GepflanzterFehler : public Listenpruefung,
                          public ::testing::WithParamInterface<Fehlerfall> {};

TEST_P(GepflanzterFehler, WirdMitDateiUndZeileGemeldetUndGibt1) {
    GetParam().Pflanze(ordner_);
    const auto vorher = Ordnerstand(ordner_);

    const Programmergebnis ergebnis = Pruefe();

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(Zeilen(ergebnis.Ausgabe), Contains(Zeile(GetParam().Meldung))) << ergebnis.Ausgabe;
    EXPECT_THAT(ergebnis.Ausgabe, Not(HasSubstr("Liste in Ordnung")));
    // A few lines, not one per byte of a bad file.
    EXPECT_THAT(Zeilen(ergebnis.Ausgabe), SizeIs(::testing::Le(30u)));
    EXPECT_TRUE(Ordnerstand(ordner_) == vorher) << "check changed the folder";

    // No sheets for a list that fails the check.
    const Programmergebnis blaetter = Starte({"sheets", "--dir", ordner_.string()});
    EXPECT_EQ(blaetter.Status, 1);
    EXPECT_THAT(blaetter.Meldungen, HasSubstr(Zeile(GetParam().Meldung)));
    EXPECT_TRUE(Ordnerstand(ordner_) == vorher) << "sheets of a broken list were written";
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, GepflanzterFehler,
    ::testing::Values(
        Fehlerfall{
            "EineTANDoppelt",
            [](const fs::path& o) { SetzeTAN(o, 2, 7, Listenzeilen(o / SetDatei(1)).at(2)); },
            "TANSet02.TAN:7: diese TAN steht schon weiter vorn in der Liste"},
        Fehlerfall{
            "EineTANDoppeltImSelbenSet",
            [](const fs::path& o) { SetzeTAN(o, 3, 100, Listenzeilen(o / SetDatei(3)).at(0)); },
            "TANSet03.TAN:100: diese TAN steht schon weiter vorn in der Liste"},
        Fehlerfall{"WertUeberDemBereich", [](const fs::path& o) { SetzeTAN(o, 3, 5, "999999"); },
                   "TANSet03.TAN:5: außerhalb von 100000 bis 999998"},
        // The same fault in a set and in TAN_Alle.TAN: both lines are named.
        Fehlerfall{"WertUeberDemBereichAuchInAlle",
                   [](const fs::path& o) { SetzeTAN(o, 3, 5, "999999"); },
                   "TAN_Alle.TAN:205: außerhalb von 100000 bis 999998"},
        Fehlerfall{
            "LeerzeichenAuchInAlle",
            [](const fs::path& o) { SetzeTAN(o, 1, 8, Listenzeilen(o / SetDatei(1)).at(7) + " "); },
            "TAN_Alle.TAN:8: ein Zeichen, das keine Ziffer ist"},
        Fehlerfall{"FuehrendeNull", [](const fs::path& o) { SetzeTAN(o, 1, 3, "012345"); },
                   "TANSet01.TAN:3: außerhalb von 100000 bis 999998"},
        Fehlerfall{"EineZifferZuWenig",
                   [](const fs::path& o) {
                       SetzeTAN(o, 2, 50, Listenzeilen(o / SetDatei(2)).at(49).substr(1));
                   },
                   "TANSet02.TAN:50: 5 Stellen statt 6"},
        Fehlerfall{"EineZifferZuVielInAlle",
                   [](const fs::path& o) {
                       SetzeZeile(o / "TAN_Alle.TAN", 42,
                                  Listenzeilen(o / "TAN_Alle.TAN").at(41) + "1");
                   },
                   "TAN_Alle.TAN:42: 7 Stellen statt 6"},
        Fehlerfall{"LFOhneCRImSet", [](const fs::path& o) { EntferneCR(o / SetDatei(2), 10); },
                   "TANSet02.TAN:10: Zeilenende LF ohne CR davor"},
        Fehlerfall{"LFOhneCRInAlle", [](const fs::path& o) { EntferneCR(o / "TAN_Alle.TAN", 250); },
                   "TAN_Alle.TAN:250: Zeilenende LF ohne CR davor"},
        // A line of the list's length whose end is only half CR LF, amid
        // lines that are whole: another byte in place of the CR, or a CR
        // with the next line's digits right after it.
        Fehlerfall{"ZeichenStattCRImSet",
                   [](const fs::path& o) {
                       SetzeZeile(o / SetDatei(2), 30, Listenzeilen(o / SetDatei(2)).at(29) + " ");
                       EntferneCR(o / SetDatei(2), 30);
                   },
                   "TANSet02.TAN:30: ein Zeichen, das keine Ziffer ist"},
        Fehlerfall{"CROhneLFInAlle", [](const fs::path& o) { EntferneLF(o / "TAN_Alle.TAN", 150); },
                   "TAN_Alle.TAN:150: CR mitten in der Zeile"},
        Fehlerfall{"LetzteZeileOhneZeilenende",
                   [](const fs::path& o) {
                       std::string inhalt = LiesDatei(o / SetDatei(3));
                       inhalt.resize(inhalt.size() - 2);
                       std::ofstream(o / SetDatei(3), std::ios::binary | std::ios::trunc) << inhalt;
                   },
                   "TANSet03.TAN:100: die letzte Zeile endet nicht mit CR LF"},
        Fehlerfall{
            "LeerzeichenInDerZeile",
            [](const fs::path& o) { SetzeTAN(o, 1, 8, Listenzeilen(o / SetDatei(1)).at(7) + " "); },
            "TANSet01.TAN:8: ein Zeichen, das keine Ziffer ist"},
        // A character just outside the digits, in a line of the right length.
        Fehlerfall{"ZeichenVorDerNull",
                   [](const fs::path& o) {
                       std::string zeile = Listenzeilen(o / SetDatei(2)).at(20);
                       zeile[3] = '/';
                       SetzeTAN(o, 2, 21, zeile);
                   },
                   "TANSet02.TAN:21: ein Zeichen, das keine Ziffer ist"},
        Fehlerfall{"ZeichenNachDerNeun",
                   [](const fs::path& o) {
                       std::string zeile = Listenzeilen(o / SetDatei(3)).at(98);
                       zeile[5] = ':';
                       SetzeTAN(o, 3, 99, zeile);
                   },
                   "TANSet03.TAN:99: ein Zeichen, das keine Ziffer ist"},
        Fehlerfall{"AlleNichtDieSetsInDerReihenfolge",
                   [](const fs::path& o) {
                       std::ofstream(o / "TAN_Alle.TAN", std::ios::binary | std::ios::trunc)
                           << LiesDatei(o / SetDatei(2)) << LiesDatei(o / SetDatei(1))
                           << LiesDatei(o / SetDatei(3));
                   },
                   "TAN_Alle.TAN:1: weicht ab von TANSet01.TAN:1"},
        Fehlerfall{"AlleOhneDieLetzteZeile",
                   [](const fs::path& o) {
                       std::vector<std::string> alle = Listenzeilen(o / "TAN_Alle.TAN");
                       alle.pop_back();
                       SchreibeListenzeilen(o / "TAN_Alle.TAN", alle);
                   },
                   "TAN_Alle.TAN: endet vor Zeile 100 von TANSet03.TAN"},
        Fehlerfall{"AlleMitEinerZeileZuviel",
                   [](const fs::path& o) {
                       std::vector<std::string> alle = Listenzeilen(o / "TAN_Alle.TAN");
                       alle.push_back("123456");
                       SchreibeListenzeilen(o / "TAN_Alle.TAN", alle);
                   },
                   "TAN_Alle.TAN:301: mehr Zeilen als die Sets zusammen, das letzte ist "
                   "TANSet03.TAN"},
        Fehlerfall{"SetsUngleicherLaenge",
                   [](const fs::path& o) {
                       std::vector<std::string> set = Listenzeilen(o / SetDatei(2));
                       std::vector<std::string> alle = Listenzeilen(o / "TAN_Alle.TAN");
                       set.pop_back();
                       alle.erase(alle.begin() + 199);
                       SchreibeListenzeilen(o / SetDatei(2), set);
                       SchreibeListenzeilen(o / "TAN_Alle.TAN", alle);
                   },
                   "TANSet02.TAN: 99 TANs, TANSet01.TAN hat 100"},
        Fehlerfall{"ErstesSetFehlt", [](const fs::path& o) { fs::remove(o / SetDatei(1)); },
                   "TANSet01.TAN: fehlt"},
        Fehlerfall{"KeineListeImOrdner", [](const fs::path& o) { fs::remove(o / "TAN_Alle.TAN"); },
                   "TAN_Alle.TAN: fehlt: in diesem Ordner liegt keine TAN-Liste"},
        Fehlerfall{"SetAlsLink",
                   [](const fs::path& o) {
                       fs::rename(o / SetDatei(2), o / "echt");
                       fs::create_symlink("echt", o / SetDatei(2));
                   },
                   "TANSet02.TAN: ein symbolischer Link, dem nicht gefolgt wird"},
        Fehlerfall{"SetAlsFIFO",
                   [](const fs::path& o) {
                       fs::remove(o / SetDatei(1));
                       ASSERT_EQ(::mkfifo((o / SetDatei(1)).c_str(), 0600), 0);
                   },
                   "TANSet01.TAN: keine gewöhnliche Datei"},
        Fehlerfall{"SetAlsOrdner",
                   [](const fs::path& o) {
                       fs::remove(o / SetDatei(1));
                       fs::create_directory(o / SetDatei(1));
                   },
                   "TANSet01.TAN: keine gewöhnliche Datei"},
        Fehlerfall{"BinaereDatei",
                   [](const fs::path& o) {
                       std::mt19937 zufall(21);
                       std::string bytes(64 * 1024, '\0');
                       for (char& b : bytes)
                           b = static_cast<char>(zufall());
                       std::ofstream(o / SetDatei(2), std::ios::binary | std::ios::trunc) << bytes;
                   },
                   "TANSet02.TAN:1: ein Zeichen, das keine Ziffer ist"},
        // 10 GB without a byte on the disk: read no further than a list can be.
        Fehlerfall{"RiesigeDatei",
                   [](const fs::path& o) { fs::resize_file(o / SetDatei(3), 10'000'000'000); },
                   "TANSet03.TAN: größer als jede Datei einer Liste (mehr als 1099989 Bytes)"},
        // TAN_Alle.TAN read no further than the largest list: 99 sets of
        // 99999 TANs of 9 digits and CR LF; beyond the whole list, or in
        // place of its first line.
        Fehlerfall{"RiesigeAlleNachDerListe",
                   [](const fs::path& o) { fs::resize_file(o / "TAN_Alle.TAN", 10'000'000'000); },
                   "TAN_Alle.TAN: größer als jede Datei einer Liste (mehr als 108898911 Bytes)"},
        Fehlerfall{"RiesigeAlleOhneZeilenende",
                   [](const fs::path& o) {
                       fs::resize_file(o / "TAN_Alle.TAN", 0);
                       fs::resize_file(o / "TAN_Alle.TAN", 10'000'000'000);
                   },
                   "TAN_Alle.TAN: größer als jede Datei einer Liste (mehr als 108898911 Bytes)"}),
    [](const ::testing::TestParamInfo<Fehlerfall>& info) { return info.param.Name; });

// Lines that are not digits, in a set file and at the same place in
// TAN_Alle.TAN: each is named as such; two of them are not compared, so
// the same or another such line in both is no difference, but one beside a
// TAN is.
struct Nichtzifferfall {
    std::string Name;
    std::string ImSet;  // line 5 of set 2, empty: as it is
    std::string InAlle; // line 105 of TAN_Alle.TAN, empty: as it is
    std::vector<std::string> Meldungen;
};

void PrintTo(const Nichtzifferfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class Nichtziffern : public Listenpruefung,
                     public ::testing::WithParamInterface<Nichtzifferfall> {};

TEST_P(Nichtziffern, WerdenGenanntAberNichtMiteinanderVerglichen) {
    const Nichtzifferfall& fall = GetParam();
    if (!fall.ImSet.empty())
        SetzeZeile(ordner_ / SetDatei(2), 5, fall.ImSet);
    if (!fall.InAlle.empty())
        SetzeZeile(ordner_ / "TAN_Alle.TAN", 105, fall.InAlle);

    const Programmergebnis ergebnis = Pruefe();

    EXPECT_EQ(ergebnis.Status, 1);
    std::vector<std::string> erwartet;
    for (const std::string& meldung : fall.Meldungen)
        erwartet.push_back(Zeile(meldung));
    EXPECT_THAT(Zeilen(ergebnis.Ausgabe), ElementsAreArray(erwartet)) << ergebnis.Ausgabe;
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, Nichtziffern,
    ::testing::Values(Nichtzifferfall{"DieselbeInBeiden",
                                      "12a456",
                                      "12a456",
                                      {"TANSet02.TAN:5: ein Zeichen, das keine Ziffer ist",
                                       "TAN_Alle.TAN:105: ein Zeichen, das keine Ziffer ist"}},
                      Nichtzifferfall{"JeEineAndere",
                                      "12a456",
                                      "12b456",
                                      {"TANSet02.TAN:5: ein Zeichen, das keine Ziffer ist",
                                       "TAN_Alle.TAN:105: ein Zeichen, das keine Ziffer ist"}},
                      Nichtzifferfall{"NurImSet",
                                      "12a456",
                                      "",
                                      {"TANSet02.TAN:5: ein Zeichen, das keine Ziffer ist",
                                       "TAN_Alle.TAN:105: weicht ab von TANSet02.TAN:5"}},
                      Nichtzifferfall{"NurInAlle",
                                      "",
                                      "12a456",
                                      {"TAN_Alle.TAN:105: ein Zeichen, das keine Ziffer ist",
                                       "TAN_Alle.TAN:105: weicht ab von TANSet02.TAN:5"}}),
    [](const ::testing::TestParamInfo<Nichtzifferfall>& info) { return info.param.Name; });

// More faults of a kind than are shown: the first three of each kind in the
// order found, then one line per kind with the count of the rest, each kind
// counted on its own.
struct Begrenzungsfall {
    std::string Name;
    std::function<void(const fs::path& ordner)> Pflanze;
    // The report's lines; those with a path after "<folder>/".
    std::vector<std::string> Bericht;
};

void PrintTo(const Begrenzungsfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class VieleFehler : public Listenpruefung, public ::testing::WithParamInterface<Begrenzungsfall> {};

TEST_P(VieleFehler, ZeigenJeArtDieErstenDreiUndZaehlenDenRest) {
    GetParam().Pflanze(ordner_);

    const Programmergebnis ergebnis = Pruefe();

    EXPECT_EQ(ergebnis.Status, 1);
    std::vector<std::string> erwartet;
    for (const std::string& zeile : GetParam().Bericht)
        erwartet.push_back(zeile.rfind("… und ", 0) == 0 ? zeile : Zeile(zeile));
    EXPECT_THAT(Zeilen(ergebnis.Ausgabe), ElementsAreArray(erwartet));
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, VieleFehler,
    ::testing::Values(
        Begrenzungsfall{"LFOhneCR",
                        [](const fs::path& o) {
                            // Last first: EntferneCR counts the CR LFs before the line.
                            for (const std::size_t nr : {100, 99, 88, 70, 51, 50, 21, 20, 9, 3})
                                EntferneCR(o / SetDatei(1), nr);
                        },
                        {"TANSet01.TAN:3: Zeilenende LF ohne CR davor",
                         "TANSet01.TAN:9: Zeilenende LF ohne CR davor",
                         "TANSet01.TAN:20: Zeilenende LF ohne CR davor",
                         "… und 7 weitere Zeilen mit LF ohne CR"}},
        // A TAN of 1 or of 10 digits has no digit count a list may have; in
        // a set and in TAN_Alle.TAN alike, each is named twice.
        Begrenzungsfall{"StellenzahlEinerTANUeberhaupt",
                        [](const fs::path& o) {
                            for (const std::size_t nr : {2, 6, 8, 10})
                                SetzeTAN(o, 1, nr, "7");
                            SetzeTAN(o, 1, 4, "1234567890");
                        },
                        {"TANSet01.TAN:2: eine TAN hat 2 bis 9 Stellen, diese hat 1",
                         "TAN_Alle.TAN:2: eine TAN hat 2 bis 9 Stellen, diese hat 1",
                         "TANSet01.TAN:4: eine TAN hat 2 bis 9 Stellen, diese hat 10",
                         "… und 7 weitere TANs mit falscher Stellenzahl"}},
        // Out of range in the set only: two kinds, counted apart.
        Begrenzungsfall{"ZweiArtenNebeneinander",
                        [](const fs::path& o) {
                            for (const std::size_t nr : {5, 15, 25, 35})
                                SetzeZeile(o / SetDatei(1), nr, "999999");
                        },
                        {"TANSet01.TAN:5: außerhalb von 100000 bis 999998",
                         "TAN_Alle.TAN:5: weicht ab von TANSet01.TAN:5",
                         "TANSet01.TAN:15: außerhalb von 100000 bis 999998",
                         "TAN_Alle.TAN:15: weicht ab von TANSet01.TAN:15",
                         "TANSet01.TAN:25: außerhalb von 100000 bis 999998",
                         "TAN_Alle.TAN:25: weicht ab von TANSet01.TAN:25",
                         "… und 1 weitere TANs außerhalb des Bereichs",
                         "… und 1 weitere Abweichungen zwischen TAN_Alle.TAN und den Sets"}}),
    [](const ::testing::TestParamInfo<Begrenzungsfall>& info) { return info.param.Name; });

TEST_F(Listenpruefung, EinOrdnerOhneListeOderKeinOrdnerGibtEinenGrundUnd1) {
    const fs::path fehlt = wurzel_ / "fehlt";
    const Programmergebnis ohne = Starte({"check", "--dir", fehlt.string()});
    EXPECT_EQ(ohne.Status, 1);
    EXPECT_THAT(ohne.Ausgabe, ContainsRegex(std::string("^") + fehlt.string() + ": .+\n$"));
    EXPECT_FALSE(fs::exists(fehlt)) << "check created the folder";

    const Programmergebnis datei = Starte({"check", "--dir", (ordner_ / "TAN_Alle.TAN").string()});
    EXPECT_EQ(datei.Status, 1);
    EXPECT_THAT(datei.Ausgabe,
                ContainsRegex(std::string("^") + (ordner_ / "TAN_Alle.TAN").string() + ": .+\n$"));
}

TEST_F(Listenpruefung, AufruffehlerGeben2) {
    for (const std::vector<std::string>& argumente :
         {std::vector<std::string>{"check", "--gibtsnicht"},
          {"check", "--dir"},
          {"check", "--dir", ordner_.string(), "zusatz"},
          {"sheets", "-x"},
          // One command a line: another command's name after it is an operand.
          {"check", "sheets"},
          {"verifier", "--dir", ordner_.string(), "check"},
          {"sheets", "sheets"}}) {
        const Programmergebnis ergebnis = Starte(argumente);
        EXPECT_EQ(ergebnis.Status, 2) << argumente.back();
        EXPECT_THAT(ergebnis.Meldungen,
                    HasSubstr("Mehr Informationen mit »tanlisten-cli --help«."));
    }
}

TEST_F(Listenpruefung, HilfeJeBefehlAufDeutschMitVorgabe) {
    for (const std::string befehl : {"check", "sheets"}) {
        SCOPED_TRACE(befehl);
        const Programmergebnis ergebnis = Starte({befehl, "--help"});
        EXPECT_EQ(ergebnis.Status, 0);
        EXPECT_EQ(ergebnis.Meldungen, "");
        EXPECT_THAT(
            ergebnis.Ausgabe,
            AllOf(::testing::StartsWith("Aufruf: tanlisten-cli " + befehl + " [--dir TEXT]\n"),
                  HasSubstr("(Vorgabe: C:\\TAN\\)\n"),
                  HasSubstr("  -h, --help          diese Hilfe zeigen und beenden\n"),
                  HasSubstr("2 bei einem")));
    }
}

// What the verifier file is made from: the TANs of each set, handed back
// only for a whole list.
TEST_F(Listenpruefung, GibtDieTANsJeSetNurEinerGanzenListeZurueck) {
    const Listenbefund befund = PruefeListe(ordner_.string(), true);

    ASSERT_TRUE(befund.Ganz) << ::testing::PrintToString(befund.Fehler);
    EXPECT_EQ(befund.Angaben.Sets, 3);
    EXPECT_EQ(befund.Angaben.TANsJeSet, 100);
    EXPECT_EQ(befund.Angaben.Stellen, 6);
    for (int set = 1; set <= 3; ++set) {
        const std::vector<std::int64_t> erwartet = LiesTANs(ordner_ / SetDatei(set), 6);
        const auto tans = befund.Set(set);
        EXPECT_THAT(std::vector<std::int64_t>(tans.begin(), tans.end()), ElementsAreArray(erwartet))
            << SetDatei(set);
    }

    SetzeTAN(ordner_, 2, 7, Listenzeilen(ordner_ / SetDatei(1)).at(2));
    const Listenbefund kaputt = PruefeListe(ordner_.string(), true);
    EXPECT_FALSE(kaputt.Ganz);
    EXPECT_THAT(kaputt.TANs, IsEmpty());
}

// --- Sheets ---

TEST_F(Listenpruefung, BlaetterSindEigenstaendigNurFuerDenBesitzerUndTragenJedeTANIhresSets) {
    const Programmergebnis ergebnis = Starte({"sheets", "--dir", ordner_.string()});

    ASSERT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Meldungen, "");
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
    for (int set = 1; set <= 3; ++set) {
        const std::string name = "TANSet0" + std::to_string(set) + ".html";
        SCOPED_TRACE(name);
        struct stat info {};
        ASSERT_EQ(::stat((ordner_ / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        const std::string html = LiesDatei(ordner_ / name);
        EXPECT_THAT(html,
                    AllOf(HasSubstr("<meta charset=\"utf-8\">"), ContainsRegex("size: *A4"),
                          HasSubstr("TAN-Liste 0" + std::to_string(set)),
                          // The date line and the instruction, each a paragraph of its own.
                          ContainsRegex("<p><b>100 TANs, erstellt am "
                                        "[0-9]{2}\\.[0-9]{2}\\.20[0-9]{2}</b></p>"),
                          ContainsRegex("<p>Jede TAN gilt nur ein einziges Mal\\.[^<]*</p>")));
        for (const char* fremd : {"<script", "<link", "src=", "href=", "url(", "@import", "http"})
            EXPECT_THAT(html, Not(HasSubstr(fremd)));
        // Each TAN of the set with its number, grouped 123 456; none of another set.
        const std::vector<std::string> tans = Listenzeilen(ordner_ / SetDatei(set));
        for (std::size_t i = 0; i < tans.size(); ++i) {
            std::string paar(">");
            paar += std::to_string(i + 1);
            paar +=
                "</span> <span class=\"t\">" + tans[i].substr(0, 3) + " " + tans[i].substr(3) + "<";
            EXPECT_THAT(html, HasSubstr(paar));
        }
        for (int anderes = 1; anderes <= 3; ++anderes) {
            if (anderes == set)
                continue;
            for (const std::string& tan : Listenzeilen(ordner_ / SetDatei(anderes)))
                EXPECT_THAT(html, Not(HasSubstr(tan.substr(0, 3) + " " + tan.substr(3))));
        }
    }
}

// The sheets go in place as the list does: each synced, then renamed under
// the folder's lock, the folder synced after the last rename.
TEST_F(Listenpruefung, BlaetterGehenErstNachIhremAbgleichUnterDerSperreAnIhrenPlatz) {
    if (std::system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing (Debian package strace)";
    const fs::path protokoll = wurzel_ / "strace.log";
    Programmlauf lauf = Lauf({"sheets", "--dir", ordner_.string()});
    lauf.Vorprogramm = {"strace", "-f",
                        "-qq",    "-y",
                        "-o",     protokoll.string(),
                        "-e",     "trace=fdatasync,fsync,flock,rename,renameat,renameat2"};
    // LeakSanitizer cannot work under ptrace.
    lauf.Umgebung = {"ASAN_OPTIONS=detect_leaks=0"};
    ASSERT_EQ(lauf.Fuehreaus().Status, 0);

    const std::vector<Aufruf> aufrufe = LiesProtokoll(protokoll);
    const std::string o = ordner_.string();
    const std::string blatt = "TANSet0[123]\\.html";
    // A sheet's file is synced before it has a name (O_TMPFILE, shown as
    // "#inode (deleted)"), or by its temporary name where the folder's file
    // system makes no nameless files.
    const std::string abgleichbar = "(" + blatt + "|/#[0-9]+>\\(deleted\\))";
    const std::string auszug = Protokollauszug(aufrufe);
    const std::regex abgleich("fdatasync\\(.*" + abgleichbar + ".*\\) = 0");
    EXPECT_EQ(std::count_if(
                  aufrufe.begin(), aufrufe.end(),
                  [&](const Aufruf& aufruf) { return std::regex_search(aufruf.Zeile, abgleich); }),
              3)
        << auszug;
    const long letzterAbgleich = FindeLetzten(aufrufe, "fdatasync\\(.*" + abgleichbar);
    // The lock: the folder itself, or a lock file in it.
    const long sperre = Finde(aufrufe, "flock\\([0-9]+<" + o + "(/[^>]*)?>, LOCK_EX");
    const long ersteUmbenennung = Finde(aufrufe, "rename.*" + blatt);
    const long letzteUmbenennung = FindeLetzten(aufrufe, "rename.*" + blatt);
    const long ordnerAbgleich = FindeLetzten(aufrufe, "fsync\\([0-9]+<" + o + ">\\) = 0");
    ASSERT_GE(letzterAbgleich, 0) << auszug;
    EXPECT_GT(sperre, letzterAbgleich) << auszug;
    EXPECT_GT(ersteUmbenennung, sperre) << auszug;
    EXPECT_GT(ordnerAbgleich, letzteUmbenennung) << auszug;
}

} // namespace
} // namespace tanlisten
