// Temporary names beside a target, and the search for a free one.
#include "generation/Tempname.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tanlisten::test {
namespace {

// Tests NimmFreienTempnamen, which offers names made from the target, ".tmp-" and twelve
// characters to a callback, keeps the first one marked Genommen, gives up after sixteen Vergeben,
// and stops at once on Fehler.
TEST(NimmFreienTempnamen, NimmtDenErstenFreienNamen) {
    std::vector<std::string> angeboten;
    Fehlergrund grund;
    const bool genommen = NimmFreienTempnamen("TAN_Alle.TAN", grund, [&](std::string name) {
        angeboten.push_back(std::move(name));
        // The first two names count as taken, so the third is kept and the search ends there.
        return angeboten.size() < 3 ? Namenswahl::Vergeben : Namenswahl::Genommen;
    });
    EXPECT_TRUE(genommen);
    EXPECT_EQ(grund, std::nullopt);
    ASSERT_EQ(angeboten.size(), 3U);
    for (const std::string& name : angeboten) {
        EXPECT_EQ(name.rfind("TAN_Alle.TAN.tmp-", 0), 0U) << name;
        // "TAN_Alle.TAN.tmp-" has 17 characters, so each offered name is 17 + 12 = 29 long.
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
    // The search ends with its own reason when no free name turns up.
    EXPECT_EQ(versuche, 16);
    EXPECT_EQ(grund, "kein freier Name für eine temporäre Datei");
}

TEST(NimmFreienTempnamen, EinAndererFehlerBeendetDieSucheMitSeinemGrund) {
    int versuche = 0;
    Fehlergrund grund;
    const bool genommen = NimmFreienTempnamen("TANSet01.TAN", grund, [&](const std::string&) {
        ++versuche;
        // The callback sets the reason itself, and the search keeps it unchanged without offering
        // another name.
        grund = "Permission denied";
        return Namenswahl::Fehler;
    });
    EXPECT_FALSE(genommen);
    EXPECT_EQ(versuche, 1);
    EXPECT_EQ(grund, "Permission denied");
}

} // namespace
} // namespace tanlisten::test
