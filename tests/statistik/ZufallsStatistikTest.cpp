// Statistical checks of the draw with the system's random source.
//
// Two runs of 99999 seven-digit TANs are drawn at the same moment, on two
// threads, each with its own SystemZufall. Then:
//  - no TAN repeats within a run, and all lie in the TAN range;
//  - the TANs spread evenly across the range (chi-square over 100 buckets)
//    and over every digit position (chi-square over the digits);
//  - the two runs share no more TANs than two independent draws would.
// One more run of 99999 nine-digit TANs must spread evenly across its range
// too. Only there does a plain modulo draw show: 2^32 mod 899999999 is
// 694967300, so the lowest 77 % of the nine-digit range would come up a
// quarter more often than the rest (five words of 2^32 map to each of them,
// four to each other value); with seven digits the same fault moves each
// value's chance by a 477th only, far below what 99999 TANs can show.
//
// Every check is set to fail a sound generator with probability 1e-9 at most,
// so the whole suite (18 checks) raises a false alarm in fewer than one run
// in fifty million:
//  - The chi-square critical values come from the Wilson-Hilferty
//    approximation chi2(k, p) = k (1 - 2/(9k) + z sqrt(2/(9k)))^3 with z the
//    standard normal quantile of 1 - 1e-9 (5.9978). For the degrees of
//    freedom used here (8, 9, 99) it is on the safe side: the exact tail
//    probabilities at these values are 2.5e-10, 2.8e-10 and 8.4e-10.
//  - The counts are those of a draw without repeats, whose spread is a little
//    smaller than that of the multinomial the chi-square law describes, which
//    only makes a false alarm rarer still.
//  - The shared TANs of two independent runs follow a hypergeometric law; the
//    bound is Chernoff's for its mean mu, P(X >= (1+d) mu) <= exp(-mu h(d)),
//    h(d) = (1+d) ln(1+d) - d, which holds without replacement too (Hoeffding
//    1963), solved for 1e-9.
// The last test shows that the checks do catch faulty random sources.
#include "generation/Fensterschnittstelle.h"
#include "generation/Laufzustand.h"
#include "generation/SystemZufall.h"
#include "generation/TANZiehung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace tanlisten {
namespace {

constexpr int Stellen = 7;
constexpr int Anzahl = 99999;
constexpr double Fehlalarm = 1e-9;
// Standard normal quantile of 1 - Fehlalarm.
constexpr double ZFehlalarm = 5.997807015;

class StillesFenster final : public Fensterschnittstelle {
public:
    std::string Feldtext(Feld) const override { return {}; }
    void SetzeFeldtext(Feld, std::string_view) override {}
    void VerbergeStart() override {}
    void SetzeStatus(std::string_view) override {}
    void ZeichneFenster() override {}
};

std::vector<std::int32_t> Ziehe(Zufallsquelle& zufall, int stellen = Stellen) {
    StillesFenster fenster;
    Laufzustand zustand;
    zustand.SetAnzahl = 1;
    zustand.TANAnzahl = Anzahl;
    zustand.GesamtAnzahl = Anzahl;
    zustand.TANStellen = static_cast<std::int16_t>(stellen);
    zustand.TANListe.assign(Anzahl, 0);
    Statustakt takt(fenster);
    ZieheTANs(takt, zustand, zufall);
    return {zustand.TANListe.begin(), zustand.TANListe.end()};
}

// ---- Statistics -------------------------------------------------------------

double KritischerChiQuadratWert(int freiheitsgrade) {
    const double k = freiheitsgrade;
    const double a = 2.0 / (9.0 * k);
    return k * std::pow(1.0 - a + ZFehlalarm * std::sqrt(a), 3);
}

struct ChiQuadrat {
    double Wert;
    double Kritisch;
    bool Auffaellig() const { return Wert > Kritisch; }
};

// Observed counts against the expected ones (same total).
ChiQuadrat ChiQuadratTest(const std::vector<double>& beobachtet,
                          const std::vector<double>& erwartet) {
    double summe = 0;
    for (std::size_t i = 0; i < beobachtet.size(); ++i) {
        const double d = beobachtet[i] - erwartet[i];
        summe += d * d / erwartet[i];
    }
    return {summe, KritischerChiQuadratWert(static_cast<int>(beobachtet.size()) - 1)};
}

std::ostream& operator<<(std::ostream& aus, const ChiQuadrat& chi) {
    return aus << "chi-square " << chi.Wert << ", critical value " << chi.Kritisch;
}

// The range split into buckets whose sizes differ by one value at most.
constexpr int Eimer = 100;

ChiQuadrat BereichsTest(const std::vector<std::int32_t>& tans, int stellen = Stellen) {
    const std::uint64_t unten = static_cast<std::uint64_t>(KleinsteTAN(stellen));
    const std::uint64_t spanne = static_cast<std::uint64_t>(GroessteTAN(stellen)) - unten + 1;
    // Bucket k holds the offsets x with floor(x * Eimer / spanne) == k.
    std::vector<double> beobachtet(Eimer, 0.0);
    for (const auto tan : tans)
        ++beobachtet[(static_cast<std::uint64_t>(tan) - unten) * Eimer / spanne];
    std::vector<double> erwartet(Eimer);
    const auto grenze = [&](std::uint64_t k) { return (k * spanne + Eimer - 1) / Eimer; };
    for (std::uint64_t k = 0; k < Eimer; ++k)
        erwartet[k] = static_cast<double>(tans.size()) *
                      static_cast<double>(grenze(k + 1) - grenze(k)) / static_cast<double>(spanne);
    return ChiQuadratTest(beobachtet, erwartet);
}

// The digit at a position (0 = the first) of a TAN.
int Ziffer(std::int32_t tan, int position) {
    for (int i = Stellen - 1; i > position; --i)
        tan /= 10;
    return tan % 10;
}

ChiQuadrat StellenTest(const std::vector<std::int32_t>& tans, int position) {
    // How many TANs of the range have each digit there: every n-digit number
    // but the all-nines one, 10^n - 1.
    const double alle = 9.0 * std::pow(10.0, Stellen - 1) - 1.0;
    const int erste = position == 0 ? 1 : 0;
    const double jeZiffer =
        position == 0 ? std::pow(10.0, Stellen - 1) : 9.0 * std::pow(10.0, Stellen - 2);
    std::vector<double> beobachtet(10 - erste, 0.0);
    std::vector<double> erwartet(10 - erste);
    for (int ziffer = erste; ziffer <= 9; ++ziffer)
        erwartet[ziffer - erste] =
            static_cast<double>(tans.size()) * (jeZiffer - (ziffer == 9 ? 1.0 : 0.0)) / alle;
    for (const auto tan : tans)
        ++beobachtet[Ziffer(tan, position) - erste];
    return ChiQuadratTest(beobachtet, erwartet);
}

std::size_t Gemeinsame(std::vector<std::int32_t> a, std::vector<std::int32_t> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::vector<std::int32_t> beide;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(beide));
    return beide.size();
}

// The most TANs two independent runs of this size share, but with
// probability Fehlalarm.
double GemeinsameSchranke() {
    const double spanne = GroessteTAN(Stellen) - KleinsteTAN(Stellen) + 1.0;
    const double mu = static_cast<double>(Anzahl) * Anzahl / spanne;
    const double ziel = -std::log(Fehlalarm) / mu;
    const auto h = [](double d) { return (1.0 + d) * std::log1p(d) - d; };
    double links = 0.0;
    double rechts = 10.0;
    for (int i = 0; i < 200; ++i) {
        const double mitte = (links + rechts) / 2;
        (h(mitte) < ziel ? links : rechts) = mitte;
    }
    return (1.0 + rechts) * mu;
}

// ---- Two runs of the real draw, started at once -------------------------------

class ZufallsStatistik : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Both threads wait until both are ready, then draw at once.
        std::atomic<int> bereit{0};
        const auto lauf = [&bereit](std::vector<std::int32_t>& ziel) {
            SystemZufall zufall;
            ++bereit;
            while (bereit.load() < 2)
                std::this_thread::yield();
            ziel = Ziehe(zufall);
        };
        std::thread eins(lauf, std::ref(LaufA));
        std::thread zwei(lauf, std::ref(LaufB));
        eins.join();
        zwei.join();
    }

    static inline std::vector<std::int32_t> LaufA;
    static inline std::vector<std::int32_t> LaufB;
};

TEST_F(ZufallsStatistik, KeineWiederholungAllesImBereich) {
    for (const auto* lauf : {&LaufA, &LaufB}) {
        ASSERT_EQ(lauf->size(), static_cast<std::size_t>(Anzahl));
        std::vector<std::int32_t> sortiert = *lauf;
        std::sort(sortiert.begin(), sortiert.end());
        EXPECT_EQ(std::adjacent_find(sortiert.begin(), sortiert.end()), sortiert.end());
        EXPECT_GE(sortiert.front(), KleinsteTAN(Stellen));
        EXPECT_LE(sortiert.back(), GroessteTAN(Stellen));
    }
}

TEST_F(ZufallsStatistik, GleichmaessigUeberDenBereich) {
    for (const auto* lauf : {&LaufA, &LaufB}) {
        const auto chi = BereichsTest(*lauf);
        EXPECT_FALSE(chi.Auffaellig()) << chi;
    }
}

TEST_F(ZufallsStatistik, GleichmaessigUeberJedeStelle) {
    for (const auto* lauf : {&LaufA, &LaufB})
        for (int position = 0; position < Stellen; ++position) {
            const auto chi = StellenTest(*lauf, position);
            EXPECT_FALSE(chi.Auffaellig()) << "digit " << position + 1 << ": " << chi;
        }
}

TEST_F(ZufallsStatistik, ZweiGleichzeitigeLaeufeTeilenNurZufaelligeTANs) {
    // Expected about 1111 shared TANs; the bound is about 1340.
    EXPECT_LE(static_cast<double>(Gemeinsame(LaufA, LaufB)), GemeinsameSchranke());
}

TEST(ZufallsStatistikNeunStellen, GleichmaessigUeberDenBereich) {
    SystemZufall zufall;
    const auto lauf = Ziehe(zufall, 9);
    const auto chi = BereichsTest(lauf, 9);
    EXPECT_FALSE(chi.Auffaellig()) << chi;
}

// ---- The checks catch faulty sources ----------------------------------------

// A fixed-seed generator with a fault put in, so these runs are always the same.
class FehlerhafteQuelle final : public Zufallsquelle {
public:
    FehlerhafteQuelle(std::uint32_t saat,
                      std::function<std::uint32_t(std::mt19937&, std::uint32_t)> ziehe)
        : Generator(saat), Ziehe(std::move(ziehe)) {}
    std::uint32_t ZahlUnter(std::uint32_t grenze) override { return Ziehe(Generator, grenze); }

private:
    std::mt19937 Generator;
    std::function<std::uint32_t(std::mt19937&, std::uint32_t)> Ziehe;
};

std::uint32_t Gleichmaessig(std::mt19937& g, std::uint32_t grenze) {
    return std::uniform_int_distribution<std::uint32_t>(0, grenze - 1)(g);
}

TEST(ZufallsStatistikPruefung, ErkenntFehlerhafteQuellen) {
    // Sound: the same generator without a fault passes every check.
    FehlerhafteQuelle gut(1, Gleichmaessig);
    const auto gutLauf = Ziehe(gut);
    EXPECT_FALSE(BereichsTest(gutLauf).Auffaellig());
    for (int position = 0; position < Stellen; ++position)
        EXPECT_FALSE(StellenTest(gutLauf, position).Auffaellig()) << position;
    EXPECT_FALSE(BereichsTest(Ziehe(gut, 9), 9).Auffaellig());

    // Low values a little more likely: the smaller of two draws, one time in ten.
    FehlerhafteQuelle schief(2, [](std::mt19937& g, std::uint32_t grenze) {
        const std::uint32_t a = Gleichmaessig(g, grenze);
        return g() % 10 == 0 ? std::min(a, Gleichmaessig(g, grenze)) : a;
    });
    EXPECT_TRUE(BereichsTest(Ziehe(schief)).Auffaellig());

    // A last digit 7 a fifth less often than the others.
    FehlerhafteQuelle ohneSieben(3, [](std::mt19937& g, std::uint32_t grenze) {
        std::uint32_t a = Gleichmaessig(g, grenze);
        while (a % 10 == 7 && g() % 5 == 0)
            a = Gleichmaessig(g, grenze);
        return a;
    });
    const auto ohneSiebenLauf = Ziehe(ohneSieben);
    EXPECT_TRUE(StellenTest(ohneSiebenLauf, Stellen - 1).Auffaellig());
    EXPECT_FALSE(BereichsTest(ohneSiebenLauf).Auffaellig());

    // The remainder of a 32-bit word, no rejection: at nine digits the lower
    // 77 % of the range a quarter more likely than the rest.
    FehlerhafteQuelle modulo(4, [](std::mt19937& g, std::uint32_t grenze) {
        return static_cast<std::uint32_t>(g()) % grenze;
    });
    EXPECT_TRUE(BereichsTest(Ziehe(modulo, 9), 9).Auffaellig());

    // Two runs seeded from the same clock tick.
    FehlerhafteQuelle uhrEins(20240101, Gleichmaessig);
    FehlerhafteQuelle uhrZwei(20240101, Gleichmaessig);
    EXPECT_GT(static_cast<double>(Gemeinsame(Ziehe(uhrEins), Ziehe(uhrZwei))),
              GemeinsameSchranke());
}

} // namespace
} // namespace tanlisten
