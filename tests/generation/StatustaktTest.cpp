#include "generation/Statustakt.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

namespace tanlisten {
namespace {

using Uhr = Statustakt::Uhr;
using namespace std::chrono_literals;

// A clock the test moves by hand.
Uhr::time_point Testzeit{};
Uhr::time_point LiesTestzeit() {
    return Testzeit;
}

// A window that notes each text it is handed, with the test time.
class Zeitfenster final : public Fensterschnittstelle {
public:
    struct Zeichnung {
        Uhr::time_point Zeit;
        std::string Text;
    };

    std::string Feldtext(Feld) const override { return {}; }
    void SetzeFeldtext(Feld, std::string_view) override {}
    void VerbergeStart() override {}
    void SetzeStatus(std::string_view text) override {
        Zeichnungen.push_back({Testzeit, std::string(text)});
    }
    void ZeichneFenster() override {}

    std::vector<Zeichnung> Zeichnungen;
};

// One phase of n counter texts, with a pause between two steps. Every text
// the window is handed must be the one of the step it was handed in.
void Phase(Statustakt& takt, const Zeitfenster& fenster, std::string_view festtext, int n,
           Uhr::duration pause) {
    takt.BeginnePhase(festtext);
    for (int i = 1; i <= n; ++i) {
        const std::size_t vorher = fenster.Zeichnungen.size();
        takt.Weiter();
        const std::string text = std::string(festtext) + " " + std::to_string(i);
        ASSERT_EQ(takt.Aktuell(), text);
        if (i == 1) {
            ASSERT_EQ(fenster.Zeichnungen.size(), vorher + 1) << "first text of the phase";
        }
        if (fenster.Zeichnungen.size() > vorher) {
            ASSERT_EQ(fenster.Zeichnungen.back().Text, text);
        }
        Testzeit += pause;
    }
}

class StatustaktTempo : public ::testing::TestWithParam<Uhr::duration> {};

// Whatever the pace of the steps: the first text of each phase and the
// final text always reach the window, two other texts are never closer
// than the spacing, and a phase that goes on is shown again soon after the
// spacing has passed.
TEST_P(StatustaktTempo, PhasenbeginnSchlussUndSonstImAbstand) {
    const Uhr::duration pause = GetParam();
    Zeitfenster fenster;
    Statustakt takt(fenster, &LiesTestzeit);

    // The draw lasts 100 ms of test time (when its steps take any).
    constexpr Uhr::duration dauer = 100ms;
    const int tans = pause == 0ns ? 100000 : static_cast<int>(dauer / pause + 1);
    Phase(takt, fenster, "Erzeuge TAN", tans, pause);
    Phase(takt, fenster, "Schreibe Set", 30, 3ms);
    takt.Schluss("  Fertig!");

    const auto& zeichnungen = fenster.Zeichnungen;
    ASSERT_GE(zeichnungen.size(), 3u);
    EXPECT_EQ(zeichnungen.front().Text, "Erzeuge TAN 1");
    EXPECT_EQ(zeichnungen.back().Text, "  Fertig!");
    const auto istAnfang = [](const std::string& text) {
        return text == "Erzeuge TAN 1" || text == "Schreibe Set 1" || text == "  Fertig!";
    };
    for (std::size_t i = 1; i < zeichnungen.size(); ++i) {
        const Uhr::duration luecke = zeichnungen[i].Zeit - zeichnungen[i - 1].Zeit;
        if (!istAnfang(zeichnungen[i].Text)) {
            EXPECT_GE(luecke, Statustakt::Abstand) << zeichnungen[i].Text;
        }
        // Time passes in the draw only when the steps take time; the file
        // phase's steps take 3 ms each.
        EXPECT_LE(luecke, Statustakt::Abstand + 2ms + std::max<Uhr::duration>(pause, 3ms))
            << zeichnungen[i].Text;
    }
    EXPECT_EQ(std::count_if(zeichnungen.begin(), zeichnungen.end(),
                            [](const auto& z) { return z.Text == "Schreibe Set 1"; }),
              1);
    if (pause > 0ns) {
        EXPECT_GE(zeichnungen.size(), dauer / std::max<Uhr::duration>(pause, 17ms));
    }
}

INSTANTIATE_TEST_SUITE_P(Pausen, StatustaktTempo,
                         ::testing::Values(0ns, 500ns, 20us, 1ms, 4ms, 16ms, 40ms));

// With the clock standing still the window gets each phase's first text and
// the final text, nothing else.
TEST(Statustakt, OhneZeitNurPhasenanfaengeUndSchluss) {
    Zeitfenster fenster;
    Statustakt takt(fenster, &LiesTestzeit);

    Phase(takt, fenster, "Erzeuge TAN", 5000, 0ns);
    Phase(takt, fenster, "Schreibe Set", 99, 0ns);
    takt.Schluss("  Fehler beim Schreiben!");

    std::vector<std::string> texte;
    for (const auto& zeichnung : fenster.Zeichnungen)
        texte.push_back(zeichnung.Text);
    EXPECT_EQ(texte, (std::vector<std::string>{"Erzeuge TAN 1", "Schreibe Set 1",
                                               "  Fehler beim Schreiben!"}));
}

// A clock that moves on by a fixed time at every reading.
Uhr::duration Ablesetakt{};
Uhr::time_point LiesUndRuecke() {
    return Testzeit += Ablesetakt;
}

class StatustaktSprung : public ::testing::TestWithParam<Uhr::duration> {};

// Steps counted elsewhere and handed on in jumps reach the window as the
// same texts at the same readings of the clock as single steps: jumps of
// one, of a few, across the clock's stride and far beyond it.
TEST_P(StatustaktSprung, HandeltWieEinzelschritte) {
    Ablesetakt = GetParam();
    const auto zeichnungen = [](auto&& zaehle) {
        Testzeit = {};
        Zeitfenster fenster;
        Statustakt takt(fenster, &LiesUndRuecke);
        takt.BeginnePhase("Erzeuge TAN");
        zaehle(takt);
        std::vector<std::pair<Uhr::rep, std::string>> texte;
        for (const auto& zeichnung : fenster.Zeichnungen)
            texte.emplace_back(zeichnung.Zeit.time_since_epoch().count(), zeichnung.Text);
        texte.emplace_back(0, std::string(takt.Aktuell()));
        return texte;
    };
    const std::vector<std::size_t> spruenge = {1,    1, 3,  2,      7, 1, 100,    1023, 1024, 1025,
                                               5000, 1, 64, 250000, 2, 9, 999999, 1,    17};
    std::size_t summe = 0;
    for (const std::size_t sprung : spruenge)
        summe += sprung;

    const auto einzeln = zeichnungen([&](Statustakt& takt) {
        for (std::size_t i = 0; i < summe; ++i)
            takt.Weiter();
    });
    const auto gesprungen = zeichnungen([&](Statustakt& takt) {
        for (const std::size_t sprung : spruenge)
            takt.Weiter(sprung);
    });
    // With a clock that moves, the window is handed texts within the phase.
    if (GetParam() >= 400us) {
        EXPECT_GT(einzeln.size(), 3u);
    }
    EXPECT_EQ(gesprungen, einzeln);
}

INSTANTIATE_TEST_SUITE_P(Ablesetakte, StatustaktSprung,
                         ::testing::Values(0ns, 100ns, 5us, 400us, 3ms, 1s));

// A clock that notes each time it is read.
std::vector<Uhr::time_point> Ablesungen;
Uhr::time_point LiesUndMerke() {
    Ablesungen.push_back(Testzeit);
    return Testzeit;
}

class StatustaktVerlangsamung : public ::testing::TestWithParam<Uhr::duration> {};

// Steps that take no time, then suddenly each the same pause: once the
// clock has seen the slowdown, it is read about once a millisecond again,
// neither at every step (reading it costs more than a step) nor so seldom
// that a text due by the spacing is held back; a step longer than that is
// followed by a reading each.
TEST_P(StatustaktVerlangsamung, DanachEtwaJedeMillisekundeAbgelesen) {
    const Uhr::duration pause = GetParam();
    Testzeit = {};
    Ablesungen.clear();
    Zeitfenster fenster;
    Statustakt takt(fenster, &LiesUndMerke);
    takt.BeginnePhase("Erzeuge TAN");
    for (int i = 0; i < 5000; ++i)
        takt.Weiter();
    // Up to a full stride of the fast steps goes by before the clock is
    // read again; then 200 ms.
    const auto schritte = 1024 + static_cast<int>(200ms / pause);
    for (int i = 0; i < schritte; ++i) {
        takt.Weiter();
        Testzeit += pause;
    }

    // The clock has seen the slowdown at the first reading more than 2 ms
    // after the one before. That reading may have come before a whole stride
    // of slow steps, so the gap after it may be off still; from the next
    // one on the gaps count.
    auto erste = Ablesungen.begin() + 1;
    while (erste != Ablesungen.end() && *erste - *(erste - 1) <= 2ms)
        ++erste;
    ASSERT_GE(Ablesungen.end() - erste, 50);
    const Uhr::duration hoechstens = std::max<Uhr::duration>(2ms, pause);
    for (auto ablesung = erste + 2; ablesung != Ablesungen.end(); ++ablesung) {
        const Uhr::duration luecke = *ablesung - *(ablesung - 1);
        ASSERT_GE(luecke, 500us) << "reading " << (ablesung - erste);
        ASSERT_LE(luecke, hoechstens) << "reading " << (ablesung - erste);
    }
}

INSTANTIATE_TEST_SUITE_P(Pausen, StatustaktVerlangsamung,
                         ::testing::Values(10us, 100us, 300us, 1500us, 3ms));

} // namespace
} // namespace tanlisten
