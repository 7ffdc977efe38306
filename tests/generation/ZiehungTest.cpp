#include "generation/SystemZufall.h"
#include "generation/TANZiehung.h"
#include "generation/Zaehlertext.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/SkriptZufall.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace tanlisten::test {
namespace {

Laufzustand ZustandFuer(std::int32_t gesamt, std::int16_t stellen) {
    Laufzustand zustand;
    zustand.SetAnzahl = 1;
    zustand.TANAnzahl = gesamt;
    zustand.GesamtAnzahl = gesamt;
    zustand.TANStellen = stellen;
    zustand.TANListe.assign(static_cast<std::size_t>(gesamt), 0);
    return zustand;
}

std::vector<std::string> ErwarteteZaehler(std::string_view text, int anzahl) {
    std::vector<std::string> texte;
    for (int i = 1; i <= anzahl; ++i)
        texte.push_back(std::string(text) + " " + std::to_string(i));
    return texte;
}

// ---- The real draw, for every digit count --------------------------------

class ZiehungStellenTest : public ::testing::TestWithParam<int> {};

TEST_P(ZiehungStellenTest, JedeTANImBereichMitGenauNStellenUndKeineDoppelt) {
    const int stellen = GetParam();
    const std::int32_t unten = KleinsteTAN(stellen);
    const std::int32_t oben = GroessteTAN(stellen);
    // Two and three digits: draw the whole range, so both ends must appear.
    const std::int32_t gesamt = std::min(oben - unten + 1, 20000);
    auto zustand = ZustandFuer(gesamt, static_cast<std::int16_t>(stellen));
    AufzeichnendesFenster fenster("", "", "", "");
    Statustakt takt(fenster, &SekundeJeAblesung);
    SystemZufall zufall;

    ZieheTANs(takt, zustand, zufall);

    std::set<std::int32_t> verschieden(zustand.TANListe.begin(), zustand.TANListe.end());
    EXPECT_EQ(verschieden.size(), zustand.TANListe.size());
    EXPECT_GE(*verschieden.begin(), unten);
    EXPECT_LE(*verschieden.rbegin(), oben);
    for (const auto tan : zustand.TANListe)
        ASSERT_EQ(std::to_string(tan).size(), static_cast<std::size_t>(stellen)) << tan;
    if (gesamt == oben - unten + 1) {
        EXPECT_EQ(*verschieden.begin(), unten);
        EXPECT_EQ(*verschieden.rbegin(), oben);
    }
    EXPECT_EQ(fenster.Status, ErwarteteZaehler("Erzeuge TAN", gesamt));
}

INSTANTIATE_TEST_SUITE_P(Stellen, ZiehungStellenTest, ::testing::Range(2, 10));

TEST(TANBereich, GrenzenJeStellenzahl) {
    EXPECT_EQ(KleinsteTAN(2), 10);
    EXPECT_EQ(GroessteTAN(2), 98);
    EXPECT_EQ(KleinsteTAN(6), 100000);
    EXPECT_EQ(GroessteTAN(6), 999998);
    EXPECT_EQ(KleinsteTAN(9), 100000000);
    EXPECT_EQ(GroessteTAN(9), 999999998);
    EXPECT_THROW(KleinsteTAN(1), std::out_of_range);
    EXPECT_THROW(KleinsteTAN(10), std::out_of_range);
}

// ---- Repeats, with a scripted source ---------------------------------------

TEST(ZiehungWiederholung, ErsteZiehungGiltWiederholungWirdNeuGezogenOhneStatus) {
    auto zustand = ZustandFuer(4, 2);
    AufzeichnendesFenster fenster("", "", "", "");
    SkriptZufall zufall({15, 20, 15, 20, 15, 98, 10}, 10);

    Statustakt takt(fenster, &SekundeJeAblesung);
    ZieheTANs(takt, zustand, zufall);

    EXPECT_THAT(zustand.TANListe, ::testing::ElementsAre(15, 20, 98, 10));
    EXPECT_EQ(zufall.Verbraucht(), 7u);
    EXPECT_EQ(fenster.Status, ErwarteteZaehler("Erzeuge TAN", 4));
}

TEST(ZiehungWiederholung, EinzelneTANZeigtEinenStatus) {
    auto zustand = ZustandFuer(1, 6);
    AufzeichnendesFenster fenster("", "", "", "");
    SkriptZufall zufall({999998}, 100000);

    Statustakt takt(fenster, &SekundeJeAblesung);
    ZieheTANs(takt, zustand, zufall);

    EXPECT_THAT(zustand.TANListe, ::testing::ElementsAre(999998));
    EXPECT_EQ(fenster.Aufrufe, std::vector<std::string>{"status Erzeuge TAN 1"});
}

// ---- The system's random source ---------------------------------------------

TEST(SystemZufall, ZahlenBleibenUnterDerGrenze) {
    SystemZufall zufall;
    for (const std::uint32_t grenze : {1u, 2u, 3u, 89u, 899999999u, 0x80000001u, 0xFFFFFFFFu}) {
        std::uint32_t groesste = 0;
        for (int i = 0; i < 2000; ++i) {
            const auto wert = zufall.ZahlUnter(grenze);
            ASSERT_LT(wert, grenze);
            groesste = std::max(groesste, wert);
        }
        if (grenze > 1) {
            EXPECT_GT(groesste, 0u) << grenze;
        }
    }
}

TEST(SystemZufall, ZweiQuellenZurSelbenZeitLiefernVerschiedeneFolgen) {
    SystemZufall a;
    SystemZufall b;
    std::vector<std::uint32_t> folgeA(8), folgeB(8);
    for (std::size_t i = 0; i < folgeA.size(); ++i) {
        folgeA[i] = a.Wort();
        folgeB[i] = b.Wort();
    }
    EXPECT_NE(folgeA, folgeB);
}

// The words the scripted byte source hands out first; every word after them
// is Fuellwort.
std::vector<std::uint32_t> Skriptworte;
constexpr std::uint32_t Fuellwort = 0xC0000000u;

void SkriptBytes(void* ziel, std::size_t laenge) {
    auto* worte = static_cast<std::uint32_t*>(ziel);
    for (std::size_t i = 0; i < laenge / sizeof(std::uint32_t); ++i)
        worte[i] = i < Skriptworte.size() ? Skriptworte[i] : Fuellwort;
}

// The inverse of an odd number modulo 2^32 (Newton's iteration).
std::uint32_t Inverses(std::uint32_t ungerade) {
    std::uint32_t x = ungerade;
    for (int i = 0; i < 5; ++i)
        x *= 2u - ungerade * x;
    return x;
}

class Verwerfen : public ::testing::TestWithParam<std::uint32_t> {};

// A word w maps to the number (w * grenze) >> 32. The 2^32 mod grenze words
// whose product has its low 32 bits below that remainder would make some
// numbers more likely than others: they are thrown away and the next word
// is taken. The words are picked so that the low bits are exactly one
// below the remainder (thrown away) and exactly the remainder (taken).
TEST_P(Verwerfen, WorteUnterDerSchwelleWerdenVerworfen) {
    const std::uint32_t grenze = GetParam();
    const auto rest = static_cast<std::uint32_t>((std::uint64_t{1} << 32) % grenze);
    const std::uint32_t verworfen = (rest - 1) * Inverses(grenze);
    const std::uint32_t genommen = rest * Inverses(grenze);
    Skriptworte = {verworfen, genommen};
    SystemZufall zufall(&SkriptBytes);

    EXPECT_EQ(zufall.ZahlUnter(grenze), (std::uint64_t{genommen} * grenze) >> 32);
    // The next number comes from the next word: exactly two were used.
    EXPECT_EQ(zufall.ZahlUnter(grenze), (std::uint64_t{Fuellwort} * grenze) >> 32);
}

// Several words in a row under the threshold: each is thrown away, and the
// first one at the threshold is taken; nothing of the rejected words leaks
// into the number.
TEST_P(Verwerfen, MehrereVerworfeneWorteInFolge) {
    const std::uint32_t grenze = GetParam();
    const auto rest = static_cast<std::uint32_t>((std::uint64_t{1} << 32) % grenze);
    const std::uint32_t kleinster = 0;
    const std::uint32_t verworfen = (rest - 1) * Inverses(grenze);
    const std::uint32_t mitte = (rest / 2) * Inverses(grenze);
    const std::uint32_t genommen = rest * Inverses(grenze);
    Skriptworte = {kleinster, verworfen, mitte, verworfen, genommen};
    SystemZufall zufall(&SkriptBytes);

    EXPECT_EQ(zufall.ZahlUnter(grenze), (std::uint64_t{genommen} * grenze) >> 32);
    EXPECT_EQ(zufall.ZahlUnter(grenze), (std::uint64_t{Fuellwort} * grenze) >> 32);
}

INSTANTIATE_TEST_SUITE_P(UngeradeGrenzen, Verwerfen,
                         ::testing::Values(3u, 89u, 899u, 89999999u, 899999999u, 0x80000001u));

// ---- The counter texts of the status line -----------------------------------

TEST(Zaehlertext, ZaehltOhneLuckeUeberStellengrenzen) {
    Zaehlertext text("Schreibe Set");
    for (int i = 1; i <= 10001; ++i) {
        const auto erwartet = "Schreibe Set " + std::to_string(i);
        ASSERT_EQ(text.Weiter(), erwartet);
    }
    EXPECT_EQ(text.Text(), "Schreibe Set 10001");
}

} // namespace
} // namespace tanlisten::test
