// tanlisten-cli as a user calls it: the built executable with options, its
// own HOME and stdout/stderr on pipes (or on a pseudo terminal).
#include "tests/cli/Konsolentest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tanlisten {
namespace {

TEST_F(Konsolenprogramm, OhneOptionenGiltWieImFensterEinSetVon100SechsstelligenTANsNachCTAN) {
    const Programmergebnis ergebnis = Starte({});

    EXPECT_EQ(ergebnis.Status, 0);
    EXPECT_EQ(ergebnis.Meldungen, "");
    EXPECT_EQ(ergebnis.Ausgabe, "");
    PruefeDateien(heim_ / "TAN", 1, 100, 6);
    EXPECT_EQ(LiesDatei(heim_ / "TAN" / "TANSet01.TAN"), LiesDatei(heim_ / "TAN" / "TAN_Alle.TAN"));
}

TEST_F(Konsolenprogramm, SchreibtJedesSetUndAlleTANsInDenOrdner) {
    const Programmergebnis ergebnis =
        Starte({"--sets", "12", "--tans", "40", "--digits", "5", "--dir", ordner_.string()});

    EXPECT_EQ(ergebnis.Status, 0);
    EXPECT_EQ(ergebnis.Meldungen, "");
    PruefeDateien(ordner_, 12, 40, 5);
}

// "--" ends the options; with nothing after it, it is no fault of its own.
TEST_F(Konsolenprogramm, EinDoppelstrichAmEndeIstKeinFehler) {
    const Programmergebnis ergebnis =
        Starte({"--sets", "2", "--tans", "3", "--dir", ordner_.string(), "--"});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    PruefeDateien(ordner_, 2, 3, 6);
}

TEST_F(Konsolenprogramm, UeberschreibtDieDateienEinesFrueherenLaufs) {
    ASSERT_EQ(Starte({"--sets", "2", "--tans", "50", "--dir", ordner_.string()}).Status, 0);
    const std::string frueher = LiesDatei(ordner_ / "TAN_Alle.TAN");

    const Programmergebnis ergebnis =
        Starte({"--sets", "2", "--tans", "30", "--digits", "7", "--dir", ordner_.string()});

    EXPECT_EQ(ergebnis.Status, 0);
    PruefeDateien(ordner_, 2, 30, 7);
    EXPECT_NE(LiesDatei(ordner_ / "TAN_Alle.TAN"), frueher);
}

// --- The folder text, read like the window's field. ---

struct Ordnerfall {
    std::string Name;
    std::string Text;    // as typed; {ordner} stands for the test's output folder
    std::string Relativ; // where the files land, below the test's HOME or root
    bool UnterHeim;
};

// Test names in the output show the case's name, not its bytes.
void PrintTo(const Ordnerfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class OrdnerAngabe : public Konsolenprogramm, public ::testing::WithParamInterface<Ordnerfall> {};

TEST_P(OrdnerAngabe, LandetImGemeintenOrdner) {
    std::string text = GetParam().Text;
    if (const auto stelle = text.find("{ordner}"); stelle != std::string::npos) {
        text.replace(stelle, 8, ordner_.string());
    }
    const fs::path ziel = (GetParam().UnterHeim ? heim_ : wurzel_) / GetParam().Relativ;

    const Programmergebnis ergebnis = Starte({"--tans", "20", "--dir", text});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    PruefeDateien(ziel, 1, 20, 6);
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, OrdnerAngabe,
    ::testing::Values(Ordnerfall{"Ordnerpfad", "{ordner}", "out", false},
                      Ordnerfall{"MitSchraegstrichAmEnde", "{ordner}/", "out", false},
                      Ordnerfall{"LeerzeichenDrumherum", "   {ordner}  ", "out", false},
                      Ordnerfall{"LaufwerkMitBackslashes", "C:\\Listen\\", "Listen", true},
                      Ordnerfall{"LaufwerkOhneBackslashAmEnde", "C:\\Listen", "Listen", true},
                      Ordnerfall{"KleinesLaufwerk", "c:\\Listen", "Listen", true}),
    [](const auto& info) { return info.param.Name; });

// --- Corrections, reported on stderr. ---

struct Korrekturfall {
    std::string Name;
    std::vector<std::string> Argumente;
    std::string Bericht; // the lines before the final status
    int Sets;
    int TANs;
    int Stellen;
};

// Test names in the output show the case's name, not its bytes.
void PrintTo(const Korrekturfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

// 1 and 300 zeros: above every bound.
const std::string Zahl301Stellen = std::string(1, '1').append(300, '0');

class Korrektur : public Konsolenprogramm, public ::testing::WithParamInterface<Korrekturfall> {};

TEST_P(Korrektur, WirdGemeldetUndGilt) {
    std::vector<std::string> argumente = GetParam().Argumente;
    argumente.insert(argumente.end(), {"--dir", ordner_.string()});

    const Programmergebnis ergebnis = Starte(argumente);

    EXPECT_EQ(ergebnis.Status, 0);
    EXPECT_EQ(ergebnis.Meldungen, GetParam().Bericht);
    EXPECT_EQ(ergebnis.Ausgabe, "");
    PruefeDateien(ordner_, GetParam().Sets, GetParam().TANs, GetParam().Stellen);
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, Korrektur,
    ::testing::Values(
        Korrekturfall{"ZuVieleSets",
                      {"--sets", "150", "--tans", "2"},
                      "tanlisten-cli: --sets: 150 -> 99\n",
                      99,
                      2,
                      6},
        Korrekturfall{"NullSets", {"--sets", "0"}, "tanlisten-cli: --sets: 0 -> 1\n", 1, 100, 6},
        Korrekturfall{
            "NegativeSets", {"--sets", "-5"}, "tanlisten-cli: --sets: -5 -> 1\n", 1, 100, 6},
        Korrekturfall{"ZuVieleTANs",
                      {"--tans", "100000"},
                      "tanlisten-cli: --tans: 100000 -> 99999\n",
                      1,
                      99999,
                      6},
        Korrekturfall{"NullTANs", {"--tans=0"}, "tanlisten-cli: --tans: 0 -> 1\n", 1, 1, 6},
        Korrekturfall{
            "ZuVieleStellen", {"--digits", "12"}, "tanlisten-cli: --digits: 12 -> 9\n", 1, 100, 9},
        Korrekturfall{"ZuWenigStellenFuer100TANs",
                      {"--digits", "3"},
                      "tanlisten-cli: --digits: 3 -> 4\n",
                      1,
                      100,
                      4},
        Korrekturfall{"EineStelleFuerNeunTANs",
                      {"--tans", "9", "--digits", "1"},
                      "tanlisten-cli: --digits: 1 -> 2\n",
                      1,
                      9,
                      2},
        Korrekturfall{"LeereFelder",
                      {"--sets", "", "--tans", "", "--digits", ""},
                      "tanlisten-cli: --sets: \"\" -> 1\ntanlisten-cli: --tans: \"\" -> "
                      "1\ntanlisten-cli: --digits: \"\" -> 2\n",
                      1,
                      1,
                      2},
        Korrekturfall{"AlleDrei",
                      {"--sets", "150", "--tans", "0", "--digits", "1"},
                      "tanlisten-cli: --sets: 150 -> 99\ntanlisten-cli: --tans: 0 -> "
                      "1\ntanlisten-cli: --digits: 1 -> 3\n",
                      99,
                      1,
                      3},
        Korrekturfall{
            "GetipptBleibtInDenGrenzen", {"--sets", "02", "--digits", "007"}, "", 2, 100, 7},
        Korrekturfall{"ZahlMit301Stellen",
                      {"--sets", Zahl301Stellen, "--tans", "2"},
                      "tanlisten-cli: --sets: " + Zahl301Stellen + " -> 99\n",
                      99,
                      2,
                      6}),
    [](const auto& info) { return info.param.Name; });

// --- Files that cannot be written: exit status 1, each path named. ---

TEST_F(Konsolenprogramm, EinOrdnerUnterEinerDateiScheitertGanzMitStatus1) {
    std::ofstream(wurzel_ / "datei") << "keine Ordner hier\n";
    const fs::path ordner = wurzel_ / "datei" / "sub";

    const Programmergebnis ergebnis =
        Starte({"--sets", "2", "--tans", "5", "--dir", ordner.string()});

    EXPECT_EQ(ergebnis.Status, 1);
    ASSERT_FALSE(Zeilen(ergebnis.Meldungen).empty());
    EXPECT_EQ(Zeilen(ergebnis.Meldungen).front() + "\n", Fehler);
    // The folder once: without it no file is tried.
    EXPECT_EQ(Fehlerpfade(ergebnis.Meldungen), std::vector<std::string>{ordner.string()})
        << ergebnis.Meldungen;
    EXPECT_EQ(Zeilen(ergebnis.Meldungen).size(), 2U) << ergebnis.Meldungen;
}

TEST_F(Konsolenprogramm, EinOrdnerStattDateiErsetztNichts) {
    fs::create_directories(ordner_ / "TANSet02.TAN");
    std::ofstream(ordner_ / "TAN_Alle.TAN") << "alt\r\n";

    const Programmergebnis ergebnis =
        Starte({"--sets", "3", "--tans", "10", "--dir", ordner_.string()});

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(Fehlerpfade(ergebnis.Meldungen),
              std::vector<std::string>{(ordner_ / "TANSet02.TAN").string()})
        << ergebnis.Meldungen;
    EXPECT_EQ(Zeilen(ergebnis.Meldungen).front() + "\n", Fehler);
    // The list is replaced as a whole or not at all.
    EXPECT_FALSE(fs::exists(ordner_ / "TANSet01.TAN"));
    EXPECT_FALSE(fs::exists(ordner_ / "TANSet03.TAN"));
    EXPECT_EQ(LiesDatei(ordner_ / "TAN_Alle.TAN"), "alt\r\n");
}

TEST_F(Konsolenprogramm, EineDateigroessengrenzeIstEinSchreibfehlerKeinAbbruch) {
    // 100 lines of 8 bytes exceed a limit of 500 bytes in every file.
    const Programmergebnis ergebnis = Starte({"--dir", ordner_.string()}, 500);

    EXPECT_EQ(ergebnis.Signal, 0) << "ended by a signal";
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(Fehlerpfade(ergebnis.Meldungen),
              (std::vector<std::string>{(ordner_ / "TANSet01.TAN").string(),
                                        (ordner_ / "TAN_Alle.TAN").string()}))
        << ergebnis.Meldungen;
}

TEST_F(Konsolenprogramm, ZuWenigSpeicherFuerDieListeIstEinFehlerMitGrund) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot start with a small address space";
#else
    // The largest 9-digit run needs about 38 MiB for the list and 57 MiB to
    // tell repeats, besides the program itself; 90 MiB of address space
    // leave it short.
    Programmlauf lauf =
        Lauf({"--sets", "99", "--tans", "99999", "--digits", "9", "--dir", ordner_.string()});
    lauf.Speichergrenze = 90L << 20;

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(ergebnis.Signal, 0) << "ended by a signal";
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(ergebnis.Meldungen,
              "tanlisten-cli:   Fehler beim Erzeugen!\n"
              "tanlisten-cli: nicht genug Speicher für eine Liste dieser Größe\n");
    PruefeNichtsGeschrieben();
#endif
}

// --- Usage errors: status 2, the fault and where to read more, nothing drawn or written. ---

struct Aufruffehler {
    std::string Name;
    std::vector<std::string> Argumente;
    std::string Fehler; // the first line, after "tanlisten-cli: "
};

// Test names in the output show the case's name, not its bytes.
void PrintTo(const Aufruffehler& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class FalscherAufruf : public Konsolenprogramm,
                       public ::testing::WithParamInterface<Aufruffehler> {};

TEST_P(FalscherAufruf, EndetMitStatus2OhneZuSchreiben) {
    std::vector<std::string> argumente{"--dir", ordner_.string()};
    argumente.insert(argumente.end(), GetParam().Argumente.begin(), GetParam().Argumente.end());

    const Programmergebnis ergebnis = Starte(argumente);

    EXPECT_EQ(ergebnis.Status, 2);
    EXPECT_EQ(ergebnis.Meldungen, "tanlisten-cli: " + GetParam().Fehler +
                                      "\nMehr Informationen mit »tanlisten-cli --help«.\n");
    EXPECT_EQ(ergebnis.Ausgabe, "");
    PruefeNichtsGeschrieben();
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, FalscherAufruf,
    ::testing::Values(
        Aufruffehler{"UnbekannteOption", {"--sets", "3", "--bogus"}, "unbekannte Option »--bogus«"},
        Aufruffehler{"UnbekannteKurzeOption", {"-x"}, "unbekannte Option »-x«"},
        Aufruffehler{"WertFehltAmEnde",
                     {"--tans"},
                     "Option »--tans« verlangt einen Wert (ein Wert kann nicht mit »--« "
                     "beginnen)"},
        Aufruffehler{"WertFehltVorOption",
                     {"--digits", "--sets", "2"},
                     "Option »--digits« verlangt einen Wert (ein Wert kann nicht mit »--« "
                     "beginnen)"},
        Aufruffehler{
            "UeberzaehligesArgument", {"ueberzaehlig"}, "zusätzlicher Operand »ueberzaehlig«"},
        Aufruffehler{"OperandNachDoppelstrich", {"--", "--sets"}, "zusätzlicher Operand »--sets«"},
        Aufruffehler{"WertFuerHilfe", {"--help=ja"}, "Option »--help« erlaubt keinen Wert"},
        // The first fault counts, as GNU getopt finds them.
        Aufruffehler{"ErsterFehlerZaehlt", {"eins", "--bogus"}, "zusätzlicher Operand »eins«"},
        // Shown escaped, as every text from outside.
        Aufruffehler{"SteuerzeichenImArgument",
                     {"ueber\x1b[2Jzaehlig"},
                     "zusätzlicher Operand »'ueber'$'\\033''[2Jzaehlig'«"},
        // A prefix of a long option names it only when it names no other.
        Aufruffehler{"MehrdeutigeAbkuerzung",
                     {"--di", "x"},
                     "Option »--di« ist mehrdeutig; Möglichkeiten: »--digits« »--dir«"},
        Aufruffehler{"MehrdeutigMitSchalter",
                     {"--s=3"},
                     "Option »--s« ist mehrdeutig; Möglichkeiten: »--sets« »--strict«"},
        Aufruffehler{"AbgekuerzteOptionOhneWert",
                     {"--ta"},
                     "Option »--tans« verlangt einen Wert (ein Wert kann nicht mit »--« "
                     "beginnen)"},
        Aufruffehler{
            "WertFuerAbgekuerzteVersion", {"--vers=1"}, "Option »--version« erlaubt keinen Wert"},
        Aufruffehler{"WertFuerLeise", {"--quiet=ja"}, "Option »--quiet« erlaubt keinen Wert"},
        // An empty value, or one that reads as "on", is a value all the same.
        Aufruffehler{"LeererWertFuerLeise", {"--quiet="}, "Option »--quiet« erlaubt keinen Wert"},
        Aufruffehler{
            "LeererWertFuerStreng", {"--strict="}, "Option »--strict« erlaubt keinen Wert"},
        Aufruffehler{"LeererWertFuerAbgekuerztenSchalter",
                     {"--st="},
                     "Option »--strict« erlaubt keinen Wert"},
        Aufruffehler{
            "WahrAlsWertFuerLeise", {"--quiet=true"}, "Option »--quiet« erlaubt keinen Wert"},
        Aufruffehler{"EinsAlsWertFuerLeise", {"--quiet=1"}, "Option »--quiet« erlaubt keinen Wert"},
        Aufruffehler{"WertFuerVersion", {"--version=x"}, "Option »--version« erlaubt keinen Wert"},
        // The help acts where it stands, but not with a value.
        Aufruffehler{
            "LeererWertFuerAbgekuerzteHilfe", {"--he="}, "Option »--help« erlaubt keinen Wert"},
        // "-q=" bundles -q with an option "=", as getopt reads it.
        Aufruffehler{"GleichheitszeichenNachKurzerOption", {"-q="}, "unbekannte Option »-=«"},
        // Bundled short options are read one by one.
        Aufruffehler{"GebuendeltMitUnbekannter", {"-qx"}, "unbekannte Option »-x«"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(Konsolenprogramm, EineLangeOptionDarfEindeutigAbgekuerztWerden) {
    const Programmergebnis ergebnis =
        Starte({"--se", "2", "--ta=7", "--dig", "5", "--stri", "--q", "--dir", ordner_.string()});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Meldungen, "");
    PruefeDateien(ordner_, 2, 7, 5);
}

// --- --strict: a value the run would correct is a usage error. ---

struct Strengfall {
    std::string Name;
    std::vector<std::string> Argumente;
    std::string Bericht; // every line before "Mehr Informationen …"
};

void PrintTo(const Strengfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class Streng : public Konsolenprogramm, public ::testing::WithParamInterface<Strengfall> {};

TEST_P(Streng, LehntJedeKorrekturAbUndSchreibtNichts) {
    std::vector<std::string> argumente = GetParam().Argumente;
    argumente.insert(argumente.end(), {"--strict", "--dir", ordner_.string()});

    const Programmergebnis ergebnis = Starte(argumente);

    EXPECT_EQ(ergebnis.Status, 2);
    EXPECT_EQ(ergebnis.Meldungen,
              GetParam().Bericht + "Mehr Informationen mit »tanlisten-cli --help«.\n");
    EXPECT_EQ(ergebnis.Ausgabe, "");
    PruefeNichtsGeschrieben();
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, Streng,
    ::testing::Values(
        Strengfall{"KeineZahl",
                   {"--tans", "abc"},
                   "tanlisten-cli: --tans: abc -> 1 wäre eine Korrektur, mit --strict nicht "
                   "erlaubt\n"},
        Strengfall{"ZuVieleSetsUndLeereTANs",
                   {"--sets", "150", "--tans="},
                   "tanlisten-cli: --sets: 150 -> 99 wäre eine Korrektur, mit --strict nicht "
                   "erlaubt\ntanlisten-cli: --tans: \"\" -> 1 wäre eine Korrektur, mit --strict "
                   "nicht erlaubt\n"},
        // The lowest digit count depends on the other two fields.
        Strengfall{"ZuWenigStellenFuer100TANs",
                   {"--digits", "3"},
                   "tanlisten-cli: --digits: 3 -> 4 wäre eine Korrektur, mit --strict nicht "
                   "erlaubt\n"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(Konsolenprogramm, StrengLaesstWerteInDenGrenzenGelten) {
    const Programmergebnis ergebnis = Starte({"--strict", "--sets", "02", "--tans", " 30 ",
                                              "--digits", "007", "--dir", ordner_.string()});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Meldungen, "");
    PruefeDateien(ordner_, 2, 30, 7);
}

// --- What a run says: nothing on success unless a person watches. ---

TEST_F(Konsolenprogramm, KorrekturenUndFehlerMeldetAuchDerLeiseLauf) {
    std::ofstream(wurzel_ / "datei") << "kein Ordner\n";
    const fs::path ordner = wurzel_ / "datei" / "x";

    const Programmergebnis ergebnis =
        Starte({"-q", "--sets", "0", "--tans", "5", "--dir", ordner.string()});

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(Zeilen(ergebnis.Meldungen),
              (std::vector<std::string>{"tanlisten-cli: --sets: 0 -> 1",
                                        "tanlisten-cli:   Fehler beim Schreiben!",
                                        "tanlisten-cli: " + ordner.string() + ": Not a directory"}))
        << ergebnis.Meldungen;
}

struct Terminalfall {
    std::string Name;
    std::vector<std::string> Argumente;
    int Status;
    std::string Bild; // what the terminal shows, "" for nothing at all
};

void PrintTo(const Terminalfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class AmTerminal : public Konsolenprogramm, public ::testing::WithParamInterface<Terminalfall> {};

TEST_P(AmTerminal, ZeigtMitQuietNurFehler) {
    std::ofstream(wurzel_ / "datei") << "kein Ordner\n";
    std::vector<std::string> argumente = GetParam().Argumente;
    for (std::string& argument : argumente) {
        if (argument == "{datei}") {
            argument = (wurzel_ / "datei" / "x").string();
        } else if (argument == "{ordner}") {
            argument = ordner_.string();
        }
    }

    const Programmergebnis ergebnis = Starte(argumente, std::nullopt, true);

    EXPECT_EQ(ergebnis.Status, GetParam().Status);
    std::string bild = GetParam().Bild;
    if (const auto stelle = bild.find("{datei}"); stelle != std::string::npos) {
        bild.replace(stelle, 7, (wurzel_ / "datei" / "x").string());
    }
    EXPECT_EQ(ergebnis.Meldungen, bild);
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, AmTerminal,
    ::testing::Values(
        Terminalfall{"LeiseGelungen", {"-q", "--tans", "5", "--dir", "{ordner}"}, 0, ""},
        Terminalfall{"LeiseGescheitert",
                     {"--quiet", "--tans", "5", "--dir", "{datei}"},
                     1,
                     "tanlisten-cli:   Fehler beim Schreiben!\r\ntanlisten-cli: {datei}: Not a "
                     "directory\r\n"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(Konsolenprogramm, EineWiederholteOptionGiltMitIhremLetztenWert) {
    const Programmergebnis ergebnis =
        Starte({"--sets", "1", "--tans", "7", "--sets=3", "--dir", "anderswo", "--digits", "5",
                "--dir", ordner_.string()});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Meldungen, "");
    PruefeDateien(ordner_, 3, 7, 5);
}

TEST_F(Konsolenprogramm, EinWertDarfMitMinusBeginnenUndLeerSein) {
    const Programmergebnis ergebnis =
        Starte({"--sets=", "--tans", "-3", "--digits=-", "--dir=" + ordner_.string()});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Meldungen, "tanlisten-cli: --sets: \"\" -> 1\n"
                                  "tanlisten-cli: --tans: -3 -> 1\n"
                                  "tanlisten-cli: --digits: - -> 2\n");
    PruefeDateien(ordner_, 1, 1, 2);
}

// The test names of the four ways to give an option that prints.
std::string Schreibweise(const ::testing::TestParamInfo<std::string>& info) {
    const std::array<const char*, 4> namen{"Lang", "Kurz", "Gebuendelt", "Abgekuerzt"};
    return namen.at(info.index);
}

class Hilfe : public Konsolenprogramm, public ::testing::WithParamInterface<std::string> {};

TEST_P(Hilfe, NenntJedeOptionMitIhremVorgabewertAufDeutsch) {
    const Programmergebnis ergebnis = Starte({"--sets", "3", GetParam(), "--bogus"});

    EXPECT_EQ(ergebnis.Status, 0);
    EXPECT_EQ(ergebnis.Ausgabe.rfind("Aufruf: tanlisten-cli [OPTION]…\n", 0), 0U)
        << ergebnis.Ausgabe;
    for (const char* text :
         {"      --sets TEXT     Anzahl der Sets, 1 bis 99 (Vorgabe: 1)\n",
          "      --tans TEXT     TANs je Set, 1 bis 99999 (Vorgabe: 100)\n", "(Vorgabe: 6)\n",
          "      --dir TEXT      ", "(Vorgabe: C:\\TAN\\)\n",
          "  -h, --help          diese Hilfe zeigen und beenden\n",
          "  -V, --version       Versionsnummer zeigen und beenden\n", "      --strict        ",
          "  -q, --quiet         ", "\nRückgabewert: 0, "}) {
        EXPECT_NE(ergebnis.Ausgabe.find(text), std::string::npos) << text << " in\n"
                                                                  << ergebnis.Ausgabe;
    }
    // As GNU tools end it: where to report bugs, then the home page.
    const std::vector<std::string> zeilen = Zeilen(ergebnis.Ausgabe);
    ASSERT_GE(zeilen.size(), 2U);
    EXPECT_THAT(
        std::vector<std::string>(zeilen.end() - 2, zeilen.end()),
        ::testing::ElementsAre("Fehler melden an: <https://example.invalid/tanlisten/issues>",
                               "Homepage von tanlisten: <https://example.invalid/tanlisten>"));
    EXPECT_EQ(ergebnis.Meldungen, "");
    PruefeNichtsGeschrieben();
}

// Short options bundle, and a long one may be abbreviated; the first that
// prints counts.
INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, Hilfe, ::testing::Values("--help", "-h", "-hV", "--he"),
                         Schreibweise);

class Version : public Konsolenprogramm, public ::testing::WithParamInterface<std::string> {};

// The copyright line of the licence that comes with the sources.
std::string Urheberzeile() {
    std::ifstream lizenz(TANLISTEN_LIZENZ);
    for (std::string zeile; std::getline(lizenz, zeile);) {
        if (zeile.rfind("Copyright ", 0) == 0) {
            return zeile;
        }
    }
    ADD_FAILURE() << "no copyright line in " << TANLISTEN_LIZENZ;
    return {};
}

TEST_P(Version, NenntProgrammVersionUrheberUndLizenz) {
    const Programmergebnis ergebnis = Starte({GetParam(), "--bogus"});

    EXPECT_EQ(ergebnis.Status, 0);
    // As GNU tools: the program and its version, the copyright, the licence.
    const std::vector<std::string> zeilen = Zeilen(ergebnis.Ausgabe);
    ASSERT_GE(zeilen.size(), 3U) << ergebnis.Ausgabe;
    EXPECT_EQ(zeilen.at(0), std::string("tanlisten-cli ") + TANLISTEN_VERSION);
    EXPECT_EQ(zeilen.at(1), Urheberzeile());
    EXPECT_THAT(zeilen.at(2), ::testing::StartsWith("Lizenz MIT"));
    EXPECT_EQ(ergebnis.Meldungen, "");
    PruefeNichtsGeschrieben();
}

INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, Version,
                         ::testing::Values("--version", "-V", "-Vh", "--vers"), Schreibweise);

// Like GNU tools, which check stdout before they exit: a help nobody got is
// no success, nor is a check whose report nobody got.
struct Ausgabefall {
    std::string Name;
    std::vector<std::string> Argumente;
};

void PrintTo(const Ausgabefall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class VolleAusgabe : public Konsolenprogramm, public ::testing::WithParamInterface<Ausgabefall> {};

TEST_P(VolleAusgabe, IstEinSchreibfehler) {
    Programmlauf lauf = Lauf(GetParam().Argumente);
    lauf.Vorprogramm = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(ergebnis.Meldungen, "tanlisten-cli: Schreibfehler: No space left on device\n");
    PruefeNichtsGeschrieben();
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, VolleAusgabe,
    ::testing::Values(Ausgabefall{"Hilfe", {"--help"}}, Ausgabefall{"Version", {"--version"}},
                      // The report that the folder is missing goes to stdout.
                      Ausgabefall{"Pruefbericht", {"check", "--dir", "C:\\fehlt\\"}}),
    [](const auto& info) { return info.param.Name; });

// A write to stdout or stderr that a signal interrupts before it wrote
// anything (EINTR, made by strace) is tried again: the text arrives whole and
// the call succeeds, as without the interruption.
struct Unterbrechungsfall {
    std::string Name;
    std::vector<std::string> Argumente;
    std::string Meldungen; // stderr, all of it
};

void PrintTo(const Unterbrechungsfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class UnterbrochenesSchreiben : public Konsolenprogramm,
                                public ::testing::WithParamInterface<Unterbrechungsfall> {};

TEST_P(UnterbrochenesSchreiben, WirdWiederholt) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is missing (Debian package strace)";
    }
    std::vector<std::string> argumente = GetParam().Argumente;
    argumente.insert(argumente.end(), {"--dir", ordner_.string()});
    const Programmergebnis ungestoert = Starte(argumente);
    ASSERT_EQ(ungestoert.Status, 0) << ungestoert.Meldungen;
    // The first write of the program is the one interrupted.
    Programmlauf lauf = Lauf(argumente);
    lauf.Vorprogramm = {"strace", "-qq",         "-o", "/dev/null",
                        "-e",     "trace=write", "-e", "inject=write:error=EINTR:when=1"};
    lauf.Umgebung = {"ASAN_OPTIONS=detect_leaks=0"};

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Meldungen, GetParam().Meldungen);
    EXPECT_EQ(ergebnis.Ausgabe, ungestoert.Ausgabe);
}

INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, UnterbrochenesSchreiben,
                         ::testing::Values(Unterbrechungsfall{"Hilfe", {"--help"}, ""},
                                           Unterbrechungsfall{"Korrektur",
                                                              {"--tans", "abc"},
                                                              "tanlisten-cli: --tans: abc -> 1\n"}),
                         [](const auto& info) { return info.param.Name; });

// --- Progress: only on a terminal, redrawn in place, at most every 15 ms. ---

TEST_F(Konsolenprogramm, OhneTerminalGibtEsKeinenFortschritt) {
    const Programmergebnis ergebnis =
        Starte({"--sets", "20", "--tans", "99999", "--digits", "8", "--dir", ordner_.string()});

    EXPECT_EQ(ergebnis.Status, 0);
    EXPECT_EQ(ergebnis.Meldungen, "");
}

std::size_t Anzahl(const std::string& text, const std::string& teil) {
    std::size_t anzahl = 0;
    for (auto stelle = text.find(teil); stelle != std::string::npos;
         stelle = text.find(teil, stelle + 1)) {
        ++anzahl;
    }
    return anzahl;
}

TEST_F(Konsolenprogramm, AmTerminalWirdDerStatusAnOrtUndStelleNeuGezeichnet) {
    const Programmergebnis ergebnis =
        Starte({"--sets", "20", "--tans", "99999", "--digits", "5", "--dir", ordner_.string()},
               std::nullopt, true);

    ASSERT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    const std::string& bild = ergebnis.Meldungen;
    // The report comes first, on lines of its own (the terminal shows \n as \r\n).
    EXPECT_EQ(bild.rfind("tanlisten-cli: --digits: 5 -> 8\r\n", 0), 0U) << bild;
    // The first status is drawn at once, and replaced in place.
    EXPECT_NE(bild.find("\rtanlisten-cli: Erzeuge TAN 1\r"), std::string::npos) << bild;
    // The final status stands alone on the last line.
    const std::string schluss = "\rtanlisten-cli:   Fertig!\r\n";
    ASSERT_GE(bild.size(), schluss.size());
    EXPECT_EQ(bild.substr(bild.size() - schluss.size()), schluss) << bild;
    EXPECT_EQ(Anzahl(bild, "\n"), 2U) << bild;

    // Redrawn at most every 15 ms (beyond the first text of each phase),
    // however often the status changes.
    const std::size_t zeichnungen = Anzahl(bild, "\rtanlisten-cli: Erzeuge TAN ") +
                                    Anzahl(bild, "\rtanlisten-cli: Schreibe Set ");
    EXPECT_LE(zeichnungen, static_cast<std::size_t>(ergebnis.Sekunden / 0.015) + 2)
        << "in " << ergebnis.Sekunden << " s:\n"
        << bild;
}

// The system's reasons come in the user's language: with a German locale
// (compiled here into a folder of the test's own, LOCPATH), strerror's text
// is German like the program's own.
TEST_F(Konsolenprogramm, DieGruendeDesSystemsInDerSpracheDesBenutzers) {
    const fs::path gebiet = wurzel_ / "locale";
    fs::create_directory(gebiet);
    const std::string bauen =
        "localedef -i de_DE -f UTF-8 '" + (gebiet / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(bauen.c_str()) != 0 || !fs::exists(gebiet / "de_DE.UTF-8")) {
        GTEST_SKIP() << "no German locale to be had (Debian packages locales and libc-l10n)";
    }
    std::ofstream(wurzel_ / "datei") << "kein Ordner\n";
    Programmlauf lauf = Lauf({"--tans", "5", "--dir", (wurzel_ / "datei" / "x").string()});
    lauf.Umgebung = {"LOCPATH=" + gebiet.string(), "LC_ALL=de_DE.UTF-8"};

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(ergebnis.Meldungen, ::testing::HasSubstr((wurzel_ / "datei" / "x").string() +
                                                         ": Ist kein Verzeichnis\n"));
}

} // namespace
} // namespace tanlisten
