// The random source of the Windows build: BCryptGenRandom behind SystemZufall.
// Every bound below is wide enough that a sound generator crosses it in far
// fewer than one run in a billion.
#include "generation/SystemZufall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace tanlisten {
namespace {

constexpr int Ziehungen = 4096;

TEST(BCryptZufall, JedesBitMalGesetztMalNicht) {
    SystemZufall zufall;
    std::array<int, 32> gesetzt{};
    for (int i = 0; i < Ziehungen; ++i) {
        const std::uint32_t wort = zufall.Wort();
        for (int bit = 0; bit < 32; ++bit)
            gesetzt[bit] += (wort >> bit) & 1u;
    }
    // Binomial(4096, 1/2): mean 2048, standard deviation 32; 7 of them either side.
    for (int bit = 0; bit < 32; ++bit) {
        EXPECT_GE(gesetzt[bit], 2048 - 224) << "bit " << bit;
        EXPECT_LE(gesetzt[bit], 2048 + 224) << "bit " << bit;
    }
}

TEST(BCryptZufall, ZahlUnterBleibtInDenGrenzenUndTrifftJedenWert) {
    SystemZufall zufall;
    for (const std::uint32_t grenze : {1u, 2u, 10u, 899999u, 0x80000001u, 0xffffffffu}) {
        std::uint32_t kleinste = grenze;
        std::uint32_t groesste = 0;
        for (int i = 0; i < Ziehungen; ++i) {
            const std::uint32_t wert = zufall.ZahlUnter(grenze);
            ASSERT_LT(wert, grenze);
            kleinste = std::min(kleinste, wert);
            groesste = std::max(groesste, wert);
        }
        // Both ends of the range are reached within a small share of it.
        if (grenze > 1) {
            EXPECT_LE(kleinste, grenze / 64) << "grenze " << grenze;
            EXPECT_GE(groesste, grenze - 1 - grenze / 64) << "grenze " << grenze;
        }
    }

    std::array<int, 10> anzahl{};
    for (int i = 0; i < Ziehungen; ++i)
        ++anzahl[zufall.ZahlUnter(10)];
    // Binomial(4096, 1/10): mean 409.6, standard deviation 19.2; 6.7 of them either side.
    for (int wert = 0; wert < 10; ++wert) {
        EXPECT_GE(anzahl[wert], 280) << "value " << wert;
        EXPECT_LE(anzahl[wert], 540) << "value " << wert;
    }
}

TEST(BCryptZufall, ZweiQuellenUndZweiAbrufeGebenVerschiedeneBytes) {
    // More than one buffer of SystemZufall in one call.
    std::vector<unsigned char> a(1 << 20);
    std::vector<unsigned char> b(1 << 20);
    SystemZufallsbytes(a.data(), a.size());
    SystemZufallsbytes(b.data(), b.size());
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::any_of(a.end() - 16, a.end(), [](unsigned char c) { return c != 0; }))
        << "the end of a long request is filled too";

    SystemZufall eins;
    SystemZufall zwei;
    std::array<std::uint32_t, 4> woerterEins{};
    std::array<std::uint32_t, 4> woerterZwei{};
    for (std::size_t i = 0; i < 4; ++i) {
        woerterEins[i] = eins.Wort();
        woerterZwei[i] = zwei.Wort();
    }
    EXPECT_NE(woerterEins, woerterZwei) << "two sources made at once must not agree";
}

} // namespace
} // namespace tanlisten
