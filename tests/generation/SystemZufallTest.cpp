// SystemZufall: the system's random bytes read in blocks, and bounded
// numbers by rejection.
#include "generation/SystemZufall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace tanlisten::test {
namespace {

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

// The same words asked for as numbers in a row: the word exactly at the
// threshold is taken, every one below it thrown away.
TEST_P(Verwerfen, InFolgeGenauAnDerSchwelle) {
    const std::uint32_t grenze = GetParam();
    const auto rest = static_cast<std::uint32_t>((std::uint64_t{1} << 32) % grenze);
    const std::uint32_t verworfen = (rest - 1) * Inverses(grenze);
    const std::uint32_t genommen = rest * Inverses(grenze);
    Skriptworte = {0, verworfen, (rest / 2) * Inverses(grenze), verworfen, genommen};
    SystemZufall zufall(&SkriptBytes);

    std::vector<std::uint32_t> zahlen(2);
    zufall.ZahlenUnter(grenze, zahlen);
    EXPECT_EQ(zahlen[0], (std::uint64_t{genommen} * grenze) >> 32);
    EXPECT_EQ(zahlen[1], (std::uint64_t{Fuellwort} * grenze) >> 32);
}

// Words from a seeded generator, continued from one block to the next.
std::mt19937 Wortfolge;

void FolgeBytes(void* ziel, std::size_t laenge) {
    auto* worte = static_cast<std::uint32_t*>(ziel);
    for (std::size_t i = 0; i < laenge / sizeof(std::uint32_t); ++i)
        worte[i] = static_cast<std::uint32_t>(Wortfolge());
}

// Many numbers at once are the numbers one after the other: the same words
// thrown away and taken, across the ends of the buffer, and with the bound
// changing between calls. The expected numbers come from the rule itself,
// applied here to the same words.
TEST(SystemZufallInFolge, GleichDenZahlenEinzeln) {
    Wortfolge.seed(2613);
    std::mt19937 vergleich(2613);
    const auto erwartet = [&vergleich](std::uint32_t grenze) {
        const auto rest = static_cast<std::uint32_t>((std::uint64_t{1} << 32) % grenze);
        for (;;) {
            const std::uint64_t produkt =
                std::uint64_t{static_cast<std::uint32_t>(vergleich())} * grenze;
            if (static_cast<std::uint32_t>(produkt) >= rest)
                return static_cast<std::uint32_t>(produkt >> 32);
        }
    };
    SystemZufall zufall(&FolgeBytes);
    // 0x80000001 throws away nearly every second word; 20000 numbers go
    // past the end of the buffer (16384 words) in one call.
    const std::uint32_t grenzen[] = {899999999u, 0x80000001u, 3u, 899999999u, 0x80000001u};
    const std::size_t anzahlen[] = {1, 7, 20000, 16, 40000};
    for (std::size_t runde = 0; runde < std::size(grenzen); ++runde) {
        std::vector<std::uint32_t> zahlen(anzahlen[runde]);
        zufall.ZahlenUnter(grenzen[runde], zahlen);
        for (std::size_t i = 0; i < zahlen.size(); ++i)
            ASSERT_EQ(zahlen[i], erwartet(grenzen[runde])) << "round " << runde << ", number " << i;
        // One at a time goes on where the row ended.
        ASSERT_EQ(zufall.ZahlUnter(grenzen[runde]), erwartet(grenzen[runde])) << "round " << runde;
    }
}

INSTANTIATE_TEST_SUITE_P(UngeradeGrenzen, Verwerfen,
                         ::testing::Values(3u, 89u, 899u, 89999999u, 899999999u, 0x80000001u));

} // namespace
} // namespace tanlisten::test
