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

} // namespace
} // namespace tanlisten::test
