// Memory that holds TANs: out of core dumps for as long as it is held, and
// wiped before it goes back to the system.
#include "generation/Geheimspeicher.h"
#include "generation/Laufzustand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace tanlisten::test {
namespace {

#if defined(__linux__)
// The flags of the mapping that holds the address, from /proc/self/smaps
// ("dd": do not dump).
std::string Seitenmerkmale(const void* adresse) {
    const auto a = reinterpret_cast<std::uintptr_t>(adresse);
    std::ifstream smaps("/proc/self/smaps");
    bool drin = false;
    for (std::string zeile; std::getline(smaps, zeile);) {
        std::uintptr_t von = 0;
        std::uintptr_t bis = 0;
        char strich = 0;
        std::istringstream kopf(zeile);
        if (kopf >> std::hex >> von >> strich >> bis && strich == '-') {
            drin = von <= a && a < bis;
        } else if (drin && zeile.rfind("VmFlags:", 0) == 0) {
            return zeile;
        }
    }
    return {};
}

TEST(Geheimspeicher, KommtInKeinSpeicherabbild) {
    for (const std::size_t bytes :
         {std::size_t{64}, std::size_t{1} << 20, std::size_t{100} << 20}) {
        std::vector<std::int32_t, Geheimallokator<std::int32_t>> liste(bytes / 4, 1);
        EXPECT_NE(Seitenmerkmale(liste.data()).find(" dd"), std::string::npos)
            << bytes << " bytes: " << Seitenmerkmale(liste.data());
    }
}

// The run's list, filled and read in order, is out of core dumps too, but
// not asked for huge pages, which the set of drawn values, looked up all
// over, is ("hg": huge pages advised).
TEST(Geheimspeicher, DieListeOhneGrosseSeiten) {
    constexpr std::size_t bytes = std::size_t{8} << 20;
    TANFolge liste;
    liste.resize(bytes / 4);
    std::vector<std::int32_t, Geheimallokator<std::int32_t>> menge(bytes / 4);
    const std::string listenmerkmale = Seitenmerkmale(liste.data());
    EXPECT_NE(listenmerkmale.find(" dd"), std::string::npos) << listenmerkmale;
    EXPECT_EQ(listenmerkmale.find(" hg"), std::string::npos) << listenmerkmale;
    if (std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
        EXPECT_NE(Seitenmerkmale(menge.data()).find(" hg"), std::string::npos)
            << Seitenmerkmale(menge.data());
    }
}

// ---- Wiped before it goes back ----
//
// The test program is linked with munmap wrapped (-Wl,--wrap=munmap): while
// a test watches, every block given back to the system is read first, and
// any byte not zero is counted.
std::atomic<bool> BeobachteFreigabe{false};
std::atomic<std::size_t> FreigegebeneBytes{0};
std::atomic<std::size_t> NichtGeloeschteBytes{0};

// A count whose size in bytes does not fit a size_t is refused, not
// wrapped round to a small block the container would write past.
TEST(Geheimallokator, EineAnzahlUeberDemAdressraumWirdAbgelehnt) {
    Geheimallokator<std::uint32_t> allokator;
    const std::size_t zuViele = (static_cast<std::size_t>(-1) / sizeof(std::uint32_t)) + 2;
    EXPECT_THROW((void)allokator.allocate(zuViele), std::bad_array_new_length);
}

} // namespace
} // namespace tanlisten::test

extern "C" int __real_munmap(void* adresse, std::size_t bytes);
extern "C" int __wrap_munmap(void* adresse, std::size_t bytes) {
    using namespace tanlisten::test;
    if (BeobachteFreigabe.load()) {
        const auto* p = static_cast<const volatile unsigned char*>(adresse);
        std::size_t rest = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            rest += p[i] != 0 ? 1 : 0;
        FreigegebeneBytes += bytes;
        NichtGeloeschteBytes += rest;
    }
    return __real_munmap(adresse, bytes);
}

namespace tanlisten::test {
namespace {

class Freigabe : public ::testing::Test {
protected:
    void SetUp() override {
        FreigegebeneBytes = 0;
        NichtGeloeschteBytes = 0;
        BeobachteFreigabe = true;
    }
    void TearDown() override { BeobachteFreigabe = false; }
};

struct Belegung {
    std::size_t Bytes;
    std::vector<std::size_t> Seiten; // the pages written to; the last may be partial
};

// Blocks of one byte to more than 4096 pages (the system is asked about
// 4096 pages at a time), written to on single pages, on runs of pages, at
// the first and the last byte.
TEST_F(Freigabe, JedesGeschriebeneByteIstGenulltBevorDerSpeicherZurueckgeht) {
    const auto seite = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t gross = 4096 * seite + 3 * seite + 100;
    const Belegung faelle[] = {
        {1, {0}},
        {seite, {0}},
        {seite + 1, {0, 1}},
        {8 * seite, {1, 2, 3, 5, 7}},
        {8 * seite, {0, 1, 2, 3, 4, 5, 6, 7}},
        {gross, {0, 2, 3, 4095, 4096, 4097, 4099}},
    };
    for (const Belegung& fall : faelle) {
        SCOPED_TRACE(fall.Bytes);
        FreigegebeneBytes = 0;
        NichtGeloeschteBytes = 0;
        auto* speicher = static_cast<unsigned char*>(HoleGeheimspeicher(fall.Bytes));
        for (const std::size_t s : fall.Seiten) {
            const std::size_t anfang = s * seite;
            const std::size_t ende = std::min(anfang + seite, fall.Bytes);
            for (std::size_t i = anfang; i < ende; ++i)
                speicher[i] = static_cast<unsigned char>(0xA5 ^ i);
            speicher[anfang] = 0x5A;
            speicher[ende - 1] = 0x5A;
        }

        GibGeheimspeicherZurueck(speicher, fall.Bytes);

        EXPECT_GE(FreigegebeneBytes.load(), fall.Bytes);
        EXPECT_EQ(NichtGeloeschteBytes.load(), 0u);
    }
}

// What the run keeps its secrets in: a container with the allocator, grown
// (its old buffer goes back) and let go.
TEST_F(Freigabe, BehaelterLoeschtAuchBeimWachsen) {
    {
        std::vector<std::int32_t, Geheimallokator<std::int32_t>> liste(1000, 123456);
        liste.resize(300000, 654321); // the first buffer goes back here
        liste.resize(2000000, 999998);
    }
    EXPECT_GE(FreigegebeneBytes.load(), 2000000u * 4u);
    EXPECT_EQ(NichtGeloeschteBytes.load(), 0u);
}

#endif

} // namespace
} // namespace tanlisten::test
