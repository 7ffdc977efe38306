#include "generation/Feldzahl.h"
#include "generation/Generierungslauf.h"
#include "tests/support/AufzeichnendesFenster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tanlisten::test {
namespace {

// ---- Reading a field text as a number ------------------------------------

struct Lesefall {
    std::string Text;
    std::optional<double> Wert;
};

class FeldzahlTest : public ::testing::TestWithParam<Lesefall> {};

TEST_P(FeldzahlTest, LiestTextWieEinNutzerIhnMeint) {
    const auto& fall = GetParam();
    const auto wert = LiesFeldzahl(fall.Text);
    ASSERT_EQ(wert.has_value(), fall.Wert.has_value()) << "text '" << fall.Text << "'";
    if (wert) {
        EXPECT_DOUBLE_EQ(*wert, *fall.Wert) << "text '" << fall.Text << "'";
    }
    // Only the text counts, not what follows it in memory: the same text as
    // a view into a longer buffer, a digit right after it, reads the same.
    const std::string mitZiffer = fall.Text + "9";
    EXPECT_EQ(LiesFeldzahl(std::string_view(mitZiffer).substr(0, fall.Text.size())), wert)
        << "text '" << fall.Text << "' followed by a digit";
}

constexpr double Unendlich = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Tabelle, FeldzahlTest,
    ::testing::Values(
        Lesefall{"7", 7}, Lesefall{"007", 7}, Lesefall{"  12 \t", 12},
        Lesefall{"\n\r\f\v9\v\f\r\n", 9}, Lesefall{"+3", 3}, Lesefall{"-5", -5},
        Lesefall{"2.5", 2.5}, Lesefall{"2,5", 2.5}, Lesefall{".5", 0.5}, Lesefall{"5.", 5},
        Lesefall{"1e2", 100}, Lesefall{"2,5E-1", 0.25}, Lesefall{"1e400", Unendlich},
        Lesefall{"-1e400", -Unendlich}, Lesefall{"1e99999999999999999999", Unendlich},
        Lesefall{"0.0001e-400", 0}, Lesefall{"0e999999", 0},
        // Not numbers: treated like an empty field.
        Lesefall{"", std::nullopt}, Lesefall{"   ", std::nullopt}, Lesefall{"abc", std::nullopt},
        Lesefall{"12abc", std::nullopt}, Lesefall{"inf", std::nullopt},
        Lesefall{"nan", std::nullopt}, Lesefall{"0x10", std::nullopt},
        Lesefall{"1 000", std::nullopt}, Lesefall{"1.000,5", std::nullopt},
        Lesefall{".", std::nullopt}, Lesefall{"-", std::nullopt}, Lesefall{"1e", std::nullopt},
        Lesefall{"e5", std::nullopt}, Lesefall{"--1", std::nullopt},
        Lesefall{"\xd9\xa1", std::nullopt}, // an Arabic-Indic digit one
        // Numbers of any length.
        Lesefall{"1" + std::string(300, '0'), 1e300},
        Lesefall{"12" + std::string(300, '0') + "e-300", 12},
        Lesefall{std::string(300, '0') + "7", 7}, Lesefall{"-" + std::string(400, '9'), -Unendlich},
        Lesefall{"0," + std::string(400, '0') + "1", 0},
        Lesefall{std::string(300, '1') + "x", std::nullopt}));

TEST(FeldzahlLaenge, VieleFuehrendeNullenZaehlenGegenDenExponenten) {
    // 0.(ten million zeros)1 is 10^-10000001; times 10^99999999 it is too
    // large for a double, times 10^9999999 it is 0.01.
    const std::string nullen = "0." + std::string(10'000'000, '0') + "1e";
    EXPECT_EQ(LiesFeldzahl(nullen + "99999999"), Unendlich);
    const auto hundertstel = LiesFeldzahl(nullen + "9999999");
    ASSERT_TRUE(hundertstel.has_value());
    EXPECT_DOUBLE_EQ(*hundertstel, 0.01);
}

TEST(RundeHalbGerade, RundetHalbeZumGeradenNachbarn) {
    const std::pair<double, double> faelle[] = {{2.5, 2},  {3.5, 4},        {0.5, 0},   {1.5, 2},
                                                {2.49, 2}, {2.51, 3},       {-2.5, -2}, {7, 7},
                                                {8.5, 8},  {99998.5, 99998}};
    for (const auto& [wert, erwartet] : faelle)
        EXPECT_EQ(RundeHalbGerade(wert), erwartet) << wert;
}

// ---- Correcting the three number fields ----------------------------------

struct Korrekturfall {
    std::string Sets, TANs, Stellen;                   // as typed
    std::string SetsDanach, TANsDanach, StellenDanach; // as the fields show them after
    std::int32_t SetAnzahl, TANAnzahl;
    std::int16_t TANStellen;
};

void PrintTo(const Korrekturfall& f, std::ostream* os) {
    *os << "'" << f.Sets << "' '" << f.TANs << "' '" << f.Stellen << "'";
}

class KorrekturTest : public ::testing::TestWithParam<Korrekturfall> {};

TEST_P(KorrekturTest, KorrigiertFelderUndSetztLaufzustand) {
    const auto& fall = GetParam();
    AufzeichnendesFenster fenster(fall.Sets, fall.TANs, fall.Stellen, "unbenutzt");
    Laufzustand zustand;
    // The list of a run before, with room for the new one: none of its TANs
    // may be found in the new list.
    zustand.TANListe.assign(100000, 4711);

    std::vector<Korrektur> korrekturen;
    KorrigiereEingaben(fenster, zustand, korrekturen);

    EXPECT_EQ(fenster.Texte[Feld::AnzahlSets], fall.SetsDanach);
    EXPECT_EQ(fenster.Texte[Feld::AnzahlTANs], fall.TANsDanach);
    EXPECT_EQ(fenster.Texte[Feld::StellenTANs], fall.StellenDanach);
    EXPECT_EQ(zustand.SetAnzahl, fall.SetAnzahl);
    EXPECT_EQ(zustand.TANAnzahl, fall.TANAnzahl);
    EXPECT_EQ(zustand.TANStellen, fall.TANStellen);
    EXPECT_EQ(zustand.GesamtAnzahl, fall.SetAnzahl * fall.TANAnzahl);
    ASSERT_EQ(zustand.TANListe.size(), static_cast<std::size_t>(zustand.GesamtAnzahl));
    EXPECT_TRUE(std::all_of(zustand.TANListe.begin(), zustand.TANListe.end(),
                            [](std::int32_t tan) { return tan == 0; }));

    // Every changed field is reported, with what was typed; no other.
    std::vector<Korrektur> erwartet;
    for (const auto& [feld, vorher, nachher] :
         {std::tuple{Feld::AnzahlSets, fall.Sets, fall.SetsDanach},
          std::tuple{Feld::AnzahlTANs, fall.TANs, fall.TANsDanach},
          std::tuple{Feld::StellenTANs, fall.Stellen, fall.StellenDanach}}) {
        if (vorher != nachher)
            erwartet.push_back({feld, vorher, nachher});
    }
    EXPECT_EQ(korrekturen, erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, KorrekturTest,
    ::testing::Values(
        // The initial texts need no correction.
        Korrekturfall{"1", "100", "6", "1", "100", "6", 1, 100, 6},
        // Bounds of the set count.
        Korrekturfall{"0", "100", "6", "1", "100", "6", 1, 100, 6},
        Korrekturfall{"-5", "100", "6", "1", "100", "6", 1, 100, 6},
        Korrekturfall{"100", "100", "6", "99", "100", "6", 99, 100, 6},
        Korrekturfall{"150", "1", "6", "99", "1", "6", 99, 1, 6},
        // Bounds of the TANs per set.
        Korrekturfall{"1", "100000", "6", "1", "99999", "6", 1, 99999, 6},
        Korrekturfall{"1", "0", "6", "1", "1", "6", 1, 1, 6},
        // Digits: upper bound, and the lowest allowed count from the total.
        Korrekturfall{"1", "100", "10", "1", "100", "9", 1, 100, 9},
        Korrekturfall{"1", "100", "12", "1", "100", "9", 1, 100, 9},
        Korrekturfall{"1", "100", "3", "1", "100", "4", 1, 100, 4},
        Korrekturfall{"99", "99999", "6", "99", "99999", "8", 99, 99999, 8},
        Korrekturfall{"99", "99999", "9", "99", "99999", "9", 99, 99999, 9},
        Korrekturfall{"1", "9", "1", "1", "9", "2", 1, 9, 2},
        Korrekturfall{"1", "10", "2", "1", "10", "3", 1, 10, 3},
        // Empty fields get their lower bound.
        Korrekturfall{"", "", "", "1", "1", "2", 1, 1, 2},
        Korrekturfall{"2", "50", "", "2", "50", "4", 2, 50, 4},
        // Texts within the bounds stay exactly as typed.
        Korrekturfall{"007", "100", "6", "007", "100", "6", 7, 100, 6},
        Korrekturfall{"2.5", "3.5", "6", "2.5", "3.5", "6", 2, 4, 6},
        Korrekturfall{"2,5", " 12 ", "8.5", "2,5", " 12 ", "8.5", 2, 12, 8},
        Korrekturfall{"+3", "5e1", "6", "+3", "5e1", "6", 3, 50, 6},
        // Exactly on a bound, written otherwise than the bound itself: the
        // text stays (replacing it by the bound would change how it reads).
        Korrekturfall{"099", "99999.0", "09", "099", "99999.0", "09", 99, 99999, 9},
        Korrekturfall{"1.0", "01", "2,0", "1.0", "01", "2,0", 1, 1, 2},
        Korrekturfall{"2", "50", "4.0", "2", "50", "4.0", 2, 50, 4},
        // Just outside a bound, before rounding.
        Korrekturfall{"99.4", "0.5", "9.2", "99", "1", "9", 99, 1, 9},
        Korrekturfall{"1.5", "99999.5", "6", "1.5", "99999", "7", 2, 99999, 7},
        // Unreadable texts are handled like empty ones; huge numbers are above.
        Korrekturfall{"abc", "inf", "nan", "1", "1", "2", 1, 1, 2},
        Korrekturfall{"1e400", "-1e400", "0x9", "99", "1", "3", 99, 1, 3},
        Korrekturfall{"1 000", "10.000,5", "6", "1", "1", "6", 1, 1, 6},
        // Numbers of any length are read: far above every bound.
        Korrekturfall{"1" + std::string(300, '0'), "1" + std::string(300, '0'), "1e300", "99",
                      "99999", "9", 99, 99999, 9}));

TEST(KorrekturReihenfolge, ObereGrenzeZuerstDannUntereDannDerWert) {
    AufzeichnendesFenster fenster("150", "-3", "", "unbenutzt");
    Laufzustand zustand;

    std::vector<Korrektur> korrekturen;
    KorrigiereEingaben(fenster, zustand, korrekturen);

    const std::vector<std::string> erwartet = {
        "lies AnzahlSets",  "setze AnzahlSets 99", "lies AnzahlSets",     "lies AnzahlSets",
        "lies AnzahlTANs",  "lies AnzahlTANs",     "setze AnzahlTANs 1",  "lies AnzahlTANs",
        "lies StellenTANs", "lies StellenTANs",    "setze StellenTANs 3", "lies StellenTANs"};
    EXPECT_EQ(fenster.Aufrufe, erwartet);
}

} // namespace
} // namespace tanlisten::test
