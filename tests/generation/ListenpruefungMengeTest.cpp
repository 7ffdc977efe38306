// The check's set of values read: with 9 digits a table scattered by a
// random key, otherwise (and when the system gives no random numbers) a bit
// for each value. Whichever form it takes, a TAN that is there twice is
// found, at both ends of the range and among values that crowd together.
#include "generation/Listenpruefung.h"
#include "generation/Systemdienste.h"
#include "tests/support/DurchreichendeDienste.h"
#include "tests/support/TempVerzeichnis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tanlisten::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The services of the system, except that they have no random numbers.
class OhneZufall final : public DurchreichendeDienste {
public:
    using DurchreichendeDienste::DurchreichendeDienste;
    Fehlergrund Zufallsbytes(void*, std::size_t) override { return "kein Zufall"; }
};

struct Mengenfall {
    const char* Name;
    int Stellen;
    bool MitZufall;
};

void PrintTo(const Mengenfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

std::string Zeilen(const std::vector<std::uint32_t>& werte) {
    std::string text;
    for (const std::uint32_t wert : werte)
        text += std::to_string(wert) + "\r\n";
    return text;
}

class ListenpruefungMenge : public ::testing::TestWithParam<Mengenfall> {
protected:
    void SetUp() override {
        if (!GetParam().MitZufall)
            MeldeSystemdiensteAn(Ohne);
    }
    void TearDown() override { MeldeSystemdiensteAn(Echt); }

    // Two sets of 200: the lowest and the highest value of the range, then
    // values that follow each other from both ends.
    std::vector<std::vector<std::uint32_t>> Sets() const {
        std::uint32_t unten = 1;
        for (int i = 1; i < GetParam().Stellen; ++i)
            unten *= 10;
        const std::uint32_t oben = unten * 10 - 2;
        std::vector<std::vector<std::uint32_t>> sets(2);
        for (std::uint32_t i = 0; i < 200; ++i)
            sets[0].push_back(unten + i);
        for (std::uint32_t i = 0; i < 200; ++i)
            sets[1].push_back(oben - i);
        return sets;
    }

    Listenbefund Pruefe(const std::vector<std::vector<std::uint32_t>>& sets) const {
        std::string alle;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const std::string name = "TANSet0" + std::to_string(i + 1) + ".TAN";
            SchreibeDatei(temp.Ort() / name, Zeilen(sets[i]));
            alle += Zeilen(sets[i]);
        }
        SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", alle);
        return PruefeListe(temp.Text(), false);
    }

    std::string Pfad(const std::string& name) const { return (temp.Ort() / name).string(); }

    Systemdienste& Echt = AngemeldeteSystemdienste();
    OhneZufall Ohne{Echt};
    TempVerzeichnis temp;
};

TEST_P(ListenpruefungMenge, LaesstVerschiedeneWerteDurch) {
    const Listenbefund befund = Pruefe(Sets());
    EXPECT_TRUE(befund.Ganz);
    EXPECT_THAT(befund.Fehler, IsEmpty());
    EXPECT_EQ(befund.Angaben.Stellen, GetParam().Stellen);
}

TEST_P(ListenpruefungMenge, FindetJedenWertEinZweitesMal) {
    auto sets = Sets();
    // The lowest value again at the end of set 2, the highest in set 1, and
    // a value from the middle of the crowd.
    sets[1][199] = sets[0][0];
    sets[0][150] = sets[1][0];
    sets[1][100] = sets[0][60];

    const Listenbefund befund = Pruefe(sets);

    const std::string doppelt = ": diese TAN steht schon weiter vorn in der Liste";
    EXPECT_FALSE(befund.Ganz);
    EXPECT_THAT(befund.Fehler, ElementsAre(Pfad("TANSet02.TAN") + ":1" + doppelt,
                                           Pfad("TANSet02.TAN") + ":101" + doppelt,
                                           Pfad("TANSet02.TAN") + ":200" + doppelt));
}

INSTANTIATE_TEST_SUITE_P(Formen, ListenpruefungMenge,
                         ::testing::Values(Mengenfall{"NeunStellenGestreut", 9, true},
                                           Mengenfall{"NeunStellenOhneZufall", 9, false},
                                           Mengenfall{"AchtStellen", 8, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The services of the system, noting the largest block of secret memory
// asked for.
class GroessterBlock final : public DurchreichendeDienste {
public:
    using DurchreichendeDienste::DurchreichendeDienste;
    void* HoleGeheimspeicher(std::size_t bytes) override {
        Bytes = std::max(Bytes, bytes);
        return DurchreichendeDienste::HoleGeheimspeicher(bytes);
    }
    std::size_t Bytes = 0;
};

class ListenpruefungSpeicher : public ::testing::Test {
protected:
    void SetUp() override { MeldeSystemdiensteAn(Gemessen); }
    void TearDown() override { MeldeSystemdiensteAn(Echt); }

    Systemdienste& Echt = AngemeldeteSystemdienste();
    GroessterBlock Gemessen{Echt};
    TempVerzeichnis temp;
};

// Whatever list of 9 digits it reads, the table has room for: 99 set files
// of at most 99999 TANs with CR LF, 1,099,989 bytes each, hold at most
// 109,999 values each when their lines end in LF alone (the last perhaps in
// nothing), and a table is never more than two thirds full. That is still
// less memory than a bit for each of the 899,999,999 values of the range.
TEST_F(ListenpruefungSpeicher, NeunStellenBrauchenWenigerAlsEinBitJeWert) {
    const std::string liste = "123456789\r\n987654321\r\n";
    SchreibeDatei(temp.Ort() / "TANSet01.TAN", liste);
    SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", liste);

    const Listenbefund befund = PruefeListe(temp.Text(), false);

    ASSERT_TRUE(befund.Ganz);
    constexpr std::size_t hoechstensWerte = 99 * 109999;
    EXPECT_GE(Gemessen.Bytes, hoechstensWerte * 3 / 2 * sizeof(std::uint32_t));
    EXPECT_LT(Gemessen.Bytes, std::size_t{899999999} / 8);
}

} // namespace
} // namespace tanlisten::test
