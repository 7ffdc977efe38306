// Secret memory on Windows is wiped before it goes back to the system: every
// byte of every block is zero when it is released.
#include "generation/Geheimspeicher.h"
#include "system/windows/Geheimfreigabe.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tanlisten::test {
namespace {

// Totals of the bytes handed to the observer and of those still non-zero. Zaehle adds to them and
// each case resets them.
std::size_t FreigegebeneBytes = 0;
std::size_t NichtGeloeschteBytes = 0;

// Observer that sees each block just before it goes back to the system. It reads through a
// volatile pointer so every byte is really read.
void Zaehle(const void* speicher, std::size_t bytes) {
    const auto* p = static_cast<const volatile unsigned char*>(speicher);
    for (std::size_t i = 0; i < bytes; ++i)
        NichtGeloeschteBytes += p[i] != 0 ? 1 : 0;
    FreigegebeneBytes += bytes;
}

class GeheimspeicherFreigabe : public ::testing::Test {
protected:
    void SetUp() override {
        FreigegebeneBytes = 0;
        NichtGeloeschteBytes = 0;
        // Every release now passes through Zaehle. TearDown removes it again so other tests are
        // not counted.
        Geheimfreigabebeobachter = &Zaehle;
    }
    void TearDown() override { Geheimfreigabebeobachter = nullptr; }
};

TEST_F(GeheimspeicherFreigabe, JedesByteIstGenulltBevorDerSpeicherZurueckgeht) {
    for (const std::size_t bytes :
         {std::size_t{1}, std::size_t{4096}, std::size_t{4097}, std::size_t{5} << 20}) {
        SCOPED_TRACE(bytes);
        FreigegebeneBytes = 0;
        NichtGeloeschteBytes = 0;
        auto* speicher = static_cast<unsigned char*>(HoleGeheimspeicher(bytes));
        for (std::size_t i = 0; i < bytes; ++i)
            speicher[i] = static_cast<unsigned char>(0xA5 ^ i) | 1;

        GibGeheimspeicherZurueck(speicher, bytes);

        EXPECT_EQ(FreigegebeneBytes, bytes);
        EXPECT_EQ(NichtGeloeschteBytes, 0u);
    }
}

TEST_F(GeheimspeicherFreigabe, BehaelterLoeschtAuchBeimWachsen) {
    {
        std::vector<std::int32_t, Geheimallokator<std::int32_t>> liste(1000, 123456);
        liste.resize(300000, 654321);
    }
    // The expected total counts two blocks of 4 bytes per element, one of 1000 and one of 300000:
    // (1000 + 300000) × 4 = 1,204,000 bytes.
    EXPECT_EQ(FreigegebeneBytes, (1000u + 300000u) * 4u);
    EXPECT_EQ(NichtGeloeschteBytes, 0u);
}

} // namespace
} // namespace tanlisten::test
