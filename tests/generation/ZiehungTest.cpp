#include "generation/SystemZufall.h"
#include "generation/Systemdienste.h"
#include "generation/TANMenge.h"
#include "generation/TANZiehung.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/DurchreichendeDienste.h"
#include "tests/support/SkriptZufall.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <ostream>
#include <random>
#include <set>
#include <span>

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

// ---- The set of values drawn, in both its forms ---------------------------

struct Mengenfall {
    const char* Name;
    std::uint32_t Unten;
    std::uint32_t Oben;
    TANMenge::Form Form;
    bool Gestreut = false;
};

void PrintTo(const Mengenfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

// The system's services, except that every block of secret memory has 64
// guard bytes behind it, checked when it goes back: a write past its end
// shows, also in a build without sanitizers.
class BewachterSpeicher final : public DurchreichendeDienste {
public:
    using DurchreichendeDienste::DurchreichendeDienste;
    static constexpr std::size_t Waechter = 64;
    void* HoleGeheimspeicher(std::size_t bytes) override {
        auto* block = static_cast<unsigned char*>(::operator new(bytes + Waechter));
        std::memset(block, 0, bytes);
        std::memset(block + bytes, 0xA5, Waechter);
        return block;
    }
    void GibGeheimspeicherZurueck(void* speicher, std::size_t bytes) noexcept override {
        if (speicher == nullptr)
            return;
        const auto* waechter = static_cast<unsigned char*>(speicher) + bytes;
        for (std::size_t i = 0; i < Waechter; ++i)
            Ueberschrieben = Ueberschrieben || waechter[i] != 0xA5;
        ::operator delete(speicher);
    }

    bool Ueberschrieben = false;
};

class BewachteMenge : public ::testing::Test {
protected:
    void SetUp() override { MeldeSystemdiensteAn(Bewacht); }
    void TearDown() override {
        MeldeSystemdiensteAn(Echt);
        EXPECT_FALSE(Bewacht.Ueberschrieben) << "a write past the end of the set's memory";
    }

    Systemdienste& Echt = AngemeldeteSystemdienste();
    BewachterSpeicher Bewacht{Echt};
};

class TANMengeTest : public BewachteMenge, public ::testing::WithParamInterface<Mengenfall> {};

// Both ends of the range and values crowding at its end (in the table form
// they pass on over the table's end to its start): each is new once and
// found again after that, also when added again in another order.
TEST_P(TANMengeTest, JederWertIstEinmalNeuUndDannBekannt) {
    const auto [name, unten, oben, form, gestreut] = GetParam();
    const std::vector<std::uint32_t> werte = {oben, oben - 1, unten, oben - 2,
                                              unten + (oben - unten) / 2};
    // A key that gives every value the last place of the table: they crowd
    // there and pass on over its end to its start.
    const TANMenge::Streuung schluessel{0xFFFFFFFFFFFFFFFFu, 0xFFFFFFFF00000000u};
    TANMenge menge(unten, oben, werte.size(), gestreut ? &schluessel : nullptr);
    EXPECT_EQ(menge.Gestalt(), form);
    std::vector<bool> erstesMal, zweitesMal;
    for (const std::uint32_t wert : werte)
        erstesMal.push_back(menge.Einfuegen(wert));
    for (auto wert = werte.rbegin(); wert != werte.rend(); ++wert)
        zweitesMal.push_back(menge.Einfuegen(*wert));
    EXPECT_THAT(erstesMal, ::testing::Each(true));
    EXPECT_THAT(zweitesMal, ::testing::Each(false));
}

INSTANTIATE_TEST_SUITE_P(
    Formen, TANMengeTest,
    ::testing::Values(Mengenfall{"BitJeWert", 10, 98, TANMenge::Form::Bits},
                      // 65 values: the highest in a second word of bits.
                      Mengenfall{"EinBitImZweitenWort", 100, 164, TANMenge::Form::Bits},
                      // 107 MiB of bits for five values: compartments.
                      Mengenfall{"Faecher", 100000000, 999999998, TANMenge::Form::Faecher},
                      Mengenfall{"GestreuteTabelle", 100000000, 999999998, TANMenge::Form::Tabelle,
                                 true},
                      // A key, but a range whose bits take less than the table.
                      Mengenfall{"GestreutAberBits", 10, 98, TANMenge::Form::Bits, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A range with 0 in it (0 marks a free place) or with no values at all is
// refused, in every form.
TEST(TANMengeBereich, NullOderLeerWirdAbgelehnt) {
    const TANMenge::Streuung schluessel{3, 0};
    for (const TANMenge::Streuung* streuung :
         {static_cast<const TANMenge::Streuung*>(nullptr), &schluessel}) {
        EXPECT_THROW(TANMenge(0, 98, 5, streuung), std::invalid_argument);
        EXPECT_THROW(TANMenge(0, 999999998, 5, streuung), std::invalid_argument);
        EXPECT_THROW(TANMenge(100, 99, 5, streuung), std::invalid_argument);
    }
}

// Values that follow each other crowd into one compartment of 32 places:
// the rest go beside it, into a table that grows several times over. Each
// value is new once and found again after that, those never added stay
// new, and the values of the full compartment are found as well.
TEST_F(BewachteMenge, FaecherLaufenInEineWachsendeTabelleUeber) {
    constexpr std::uint32_t unten = 100000000;
    constexpr std::uint32_t anzahl = 5000;
    TANMenge menge(unten, 999999998, anzahl);
    ASSERT_EQ(menge.Gestalt(), TANMenge::Form::Faecher);
    for (std::uint32_t wert = unten; wert < unten + anzahl; ++wert)
        ASSERT_TRUE(menge.Einfuegen(wert)) << wert;
    for (std::uint32_t wert = unten + anzahl; wert-- > unten;)
        ASSERT_FALSE(menge.Einfuegen(wert)) << wert;
    for (std::uint32_t wert = unten + anzahl; wert < unten + anzahl + 100; ++wert)
        ASSERT_TRUE(menge.Einfuegen(wert)) << wert;
}

// The search of a compartment that compares all places at once answers
// as the loop over them does: for every fill from empty to full, with the
// code at each taken place and with it nowhere, also where other codes
// share its lower or upper byte.
TEST(Fachsuche, GleichDerSchlichtenSuche) {
    constexpr std::uint16_t code = 0x1234;
    for (std::size_t belegt = 0; belegt <= TANMenge::FachPlaetze; ++belegt) {
        for (std::size_t dort = 0; dort <= belegt; ++dort) {
            alignas(64) std::array<std::uint16_t, TANMenge::FachPlaetze> fach{};
            for (std::size_t i = 0; i < belegt; ++i)
                fach[i] = static_cast<std::uint16_t>(i % 2 == 0 ? 0x1200 + i + 1
                                                                : 0x0034 + 0x100 * (i + 0x40));
            if (dort < belegt)
                fach[dort] = code;
            const int erwartet = TANMenge::SucheImFachSchlicht(fach.data(), code);
            ASSERT_EQ(erwartet, dort < belegt ? -1 : static_cast<int>(belegt));
            EXPECT_EQ(TANMenge::SucheImFach(fach.data(), code), erwartet)
                << belegt << " taken, the code at " << dort;
        }
    }
}

// Two neighbouring values in one compartment have different codes, where a
// compartment spans the most values it may (32000): in every compartment
// of a part of the range, a value and the next one are both new.
TEST_F(BewachteMenge, NachbarnImFachSindVerschieden) {
    constexpr std::uint32_t unten = 100000000;
    TANMenge menge(unten, 999999998, 2000);
    ASSERT_EQ(menge.Gestalt(), TANMenge::Form::Faecher);
    for (std::uint32_t wert = unten + 7; wert < unten + 8000000; wert += 7919) {
        ASSERT_TRUE(menge.Einfuegen(wert)) << wert;
        ASSERT_TRUE(menge.Einfuegen(wert + 1)) << wert + 1;
        ASSERT_FALSE(menge.Einfuegen(wert)) << wert;
    }
}

// The system's services, noting the last block of secret memory handed
// out: the set's table, to look at where its values lie.
class GemerkterSpeicher final : public DurchreichendeDienste {
public:
    using DurchreichendeDienste::DurchreichendeDienste;
    void* HoleGeheimspeicher(std::size_t bytes) override {
        Block = Echt.HoleGeheimspeicher(bytes);
        Bytes = bytes;
        return Block;
    }

    void* Block = nullptr;
    std::size_t Bytes = 0;
};

// Values that follow each other, as someone could write them into a list
// to slow its check down, under five keys: each key scatters them over the
// whole table, so no long run of taken places forms that a look-up would
// have to walk. Crowded into a part of the table, they would fill it in one
// run.
TEST(TANMengeGestreut, FolgendeWerteBildenKeineLangenKetten) {
    Systemdienste& echt = AngemeldeteSystemdienste();
    GemerkterSpeicher speicher(echt);
    MeldeSystemdiensteAn(speicher);
    const struct Zurueck {
        Systemdienste& Dienste;
        ~Zurueck() { MeldeSystemdiensteAn(Dienste); }
    } zurueck{echt};
    std::mt19937_64 zufall(1813);
    constexpr std::uint32_t unten = 100000000;
    constexpr std::size_t anzahl = 30000;
    for (int schluessel = 0; schluessel < 5; ++schluessel) {
        const TANMenge::Streuung streuung{zufall(), zufall()};
        TANMenge menge(unten, 999999998, anzahl, &streuung);
        ASSERT_EQ(menge.Gestalt(), TANMenge::Form::Tabelle);
        for (std::uint32_t wert = unten; wert < unten + anzahl; ++wert)
            ASSERT_TRUE(menge.Einfuegen(wert));
        const std::span<const std::uint32_t> tabelle(
            static_cast<const std::uint32_t*>(speicher.Block),
            speicher.Bytes / sizeof(std::uint32_t));
        std::size_t kette = 0, laengste = 0;
        for (const std::uint32_t platz : tabelle) {
            kette = platz == 0 ? 0 : kette + 1;
            laengste = std::max(laengste, kette);
        }
        EXPECT_LT(laengste, anzahl / 100) << "key " << schluessel;
    }
}

// ---- The draw ahead, against one candidate after the other -----------------

// A seeded source; with Eng its numbers fall into a narrow window of the
// range, so that nearly every TAN is drawn again several times.
class GeseedeterZufall final : public Zufallsquelle {
public:
    GeseedeterZufall(std::uint64_t saat, bool eng) : Zahlen(saat), Eng(eng) {}
    std::uint32_t ZahlUnter(std::uint32_t grenze) override {
        ++Verbraucht;
        const auto zufall = static_cast<std::uint32_t>(Zahlen());
        return Eng ? grenze / 2 - 3000 + zufall % 6000 : zufall % grenze;
    }
    std::size_t Verbraucht = 0;

private:
    std::mt19937_64 Zahlen;
    bool Eng;
};

struct Vorlauffall {
    const char* Name;
    int Stellen;
    std::int32_t Gesamt;
    bool Eng;
};

void PrintTo(const Vorlauffall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class ZiehungMitVorlauf : public ::testing::TestWithParam<Vorlauffall> {};

// The draw takes its candidates a few ahead; the list is still the one a
// draw of one candidate after the other makes (a repeat of an earlier TAN
// drawn again), from the same random numbers and not one more.
TEST_P(ZiehungMitVorlauf, GleichDerZiehungEinerNachDerAnderen) {
    const Vorlauffall& fall = GetParam();
    const auto unten = static_cast<std::uint32_t>(KleinsteTAN(fall.Stellen));
    const auto spanne = static_cast<std::uint32_t>(GroessteTAN(fall.Stellen)) - unten + 1;
    std::vector<std::int32_t> erwartet;
    std::set<std::uint32_t> gezogen;
    GeseedeterZufall vergleich(2613, fall.Eng);
    while (erwartet.size() < static_cast<std::size_t>(fall.Gesamt)) {
        const std::uint32_t tan = unten + vergleich.ZahlUnter(spanne);
        if (gezogen.insert(tan).second)
            erwartet.push_back(static_cast<std::int32_t>(tan));
    }

    Laufzustand zustand = ZustandFuer(fall.Gesamt, static_cast<std::int16_t>(fall.Stellen));
    GeseedeterZufall zufall(2613, fall.Eng);
    Ziehungsstand stand;
    ZieheTANs(stand, zustand, zufall);

    EXPECT_TRUE(std::equal(zustand.TANListe.begin(), zustand.TANListe.end(), erwartet.begin(),
                           erwartet.end()));
    EXPECT_EQ(zufall.Verbraucht, vergleich.Verbraucht);
    EXPECT_EQ(stand.SchritteBisher(), static_cast<std::size_t>(fall.Gesamt));
}

INSTANTIATE_TEST_SUITE_P(Faelle, ZiehungMitVorlauf,
                         ::testing::Values(Vorlauffall{"NeunStellen", 9, 200000, false},
                                           Vorlauffall{"VieleWiederholungen", 6, 5000, true},
                                           // The whole range: the last TANs take many candidates.
                                           Vorlauffall{"GanzerBereichVierStellen", 4, 8999, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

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

} // namespace
} // namespace tanlisten::test
