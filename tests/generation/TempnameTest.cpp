// Temporary names beside a target, and the search for a free one.
#include "generation/Tempname.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace tanlisten::test {
namespace {

// A temporary name is the target's name, ".tmp-" and twelve hex digits from
// the system's random bytes: over a few thousand names every digit turns up
// in every place (a digit missing in one place would leave a chance of
// (15/16)^4000, about 10^-112, by luck).
TEST(NeuerTempname, ZwoelfZufaelligeHexziffernNachDemZielnamen) {
    const std::string kopf = "TAN_Alle.TAN.tmp-";
    std::array<std::set<char>, 12> ziffern;
    for (int i = 0; i < 4000; ++i) {
        const std::string name = NeuerTempname("TAN_Alle.TAN");
        ASSERT_EQ(name.size(), kopf.size() + 12) << name;
        ASSERT_EQ(name.substr(0, kopf.size()), kopf) << name;
        for (std::size_t stelle = 0; stelle < 12; ++stelle)
            ziffern[stelle].insert(name[kopf.size() + stelle]);
    }
    const std::set<char> alle = {'0', '1', '2', '3', '4', '5', '6', '7',
                                 '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    for (std::size_t stelle = 0; stelle < 12; ++stelle)
        EXPECT_EQ(ziffern[stelle], alle) << "place " << stelle;
}

TEST(NimmFreienTempnamen, NimmtDenErstenFreienNamen) {
    std::vector<std::string> angeboten;
    Fehlergrund grund;
    const bool genommen = NimmFreienTempnamen("TAN_Alle.TAN", grund, [&](std::string name) {
        angeboten.push_back(std::move(name));
        return angeboten.size() < 3 ? Namenswahl::Vergeben : Namenswahl::Genommen;
    });
    EXPECT_TRUE(genommen);
    EXPECT_EQ(grund, std::nullopt);
    ASSERT_EQ(angeboten.size(), 3U);
    for (const std::string& name : angeboten) {
        EXPECT_EQ(name.rfind("TAN_Alle.TAN.tmp-", 0), 0U) << name;
        EXPECT_EQ(name.size(), std::string("TAN_Alle.TAN.tmp-").size() + 12) << name;
    }
    EXPECT_NE(angeboten[0], angeboten[1]);
    EXPECT_NE(angeboten[1], angeboten[2]);
}

TEST(NimmFreienTempnamen, GibtNachSechzehnVergebenenNamenAuf) {
    int versuche = 0;
    Fehlergrund grund;
    const bool genommen = NimmFreienTempnamen("TANSet01.TAN", grund, [&](const std::string&) {
        ++versuche;
        return Namenswahl::Vergeben;
    });
    EXPECT_FALSE(genommen);
    EXPECT_EQ(versuche, 16);
    EXPECT_EQ(grund, "kein freier Name für eine temporäre Datei");
}

TEST(NimmFreienTempnamen, EinAndererFehlerBeendetDieSucheMitSeinemGrund) {
    int versuche = 0;
    Fehlergrund grund;
    const bool genommen = NimmFreienTempnamen("TANSet01.TAN", grund, [&](const std::string&) {
        ++versuche;
        grund = "Permission denied";
        return Namenswahl::Fehler;
    });
    EXPECT_FALSE(genommen);
    EXPECT_EQ(versuche, 1);
    EXPECT_EQ(grund, "Permission denied");
}

} // namespace
} // namespace tanlisten::test
