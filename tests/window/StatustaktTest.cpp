#include "Statustakt.h"

#include <gtest/gtest.h>

#include <string>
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

struct Zeichnung {
    Uhr::time_point Zeit;
    bool Phasenbeginn;
};

// Feeds one phase of counter texts ("<festtext> 1", "<festtext> 2", ...),
// n of them with a pause between two calls, and collects the repaints asked for.
void Phase(Statustakt& takt, const std::string& festtext, int n, Uhr::duration pause,
           std::vector<Zeichnung>& zeichnungen) {
    for (int i = 1; i <= n; ++i) {
        const std::string text = festtext + " " + std::to_string(i);
        if (takt.Neu(text))
            zeichnungen.push_back({Testzeit, i == 1});
        ASSERT_EQ(takt.Aktuell(), text);
        Testzeit += pause;
    }
}

class StatustaktTempo : public ::testing::TestWithParam<Uhr::duration> {};

// Whatever the pace of the calls: the first text of each phase is always
// repainted, two other repaints are never closer than the spacing, and a
// phase that goes on is repainted again soon after the spacing has passed.
TEST_P(StatustaktTempo, ZeichnetPhasenbeginnUndSonstImAbstand) {
    const Uhr::duration pause = GetParam();
    Statustakt takt(&LiesTestzeit);
    std::vector<Zeichnung> zeichnungen;

    // The draw lasts 100 ms of test time (when its calls take any).
    constexpr Uhr::duration dauer = 100ms;
    const int tans = pause == 0ns ? 100000 : static_cast<int>(dauer / pause + 1);
    Phase(takt, "Erzeuge TAN", tans, pause, zeichnungen);
    Phase(takt, "Schreibe Set", 30, 3ms, zeichnungen);
    ASSERT_TRUE(takt.Neu("  Fertig!"));
    zeichnungen.push_back({Testzeit, true});
    EXPECT_EQ(takt.Aktuell(), "  Fertig!");

    ASSERT_TRUE(zeichnungen.front().Phasenbeginn);
    int phasen = 0;
    for (std::size_t i = 0; i < zeichnungen.size(); ++i) {
        phasen += zeichnungen[i].Phasenbeginn;
        if (i == 0)
            continue;
        const Uhr::duration luecke = zeichnungen[i].Zeit - zeichnungen[i - 1].Zeit;
        if (!zeichnungen[i].Phasenbeginn) {
            EXPECT_GE(luecke, Statustakt::Abstand) << "repaint " << i;
        }
        // Time passes in the draw only when the calls take time; the file
        // phase's calls take 3 ms each.
        EXPECT_LE(luecke, Statustakt::Abstand + 2ms + std::max<Uhr::duration>(pause, 3ms))
            << "repaint " << i;
    }
    EXPECT_EQ(phasen, 3);
    if (pause > 0ns) {
        EXPECT_GE(zeichnungen.size(), dauer / std::max<Uhr::duration>(pause, 17ms));
    }
}

INSTANTIATE_TEST_SUITE_P(Pausen, StatustaktTempo,
                         ::testing::Values(0ns, 500ns, 20us, 1ms, 4ms, 16ms, 40ms));

// With the clock standing still only a phase's first text is repainted: a
// text whose part before its counter differs in any byte, or that has no
// counter and differs from the last text.
TEST(Statustakt, ErkenntJedenPhasenbeginn) {
    const struct {
        const char* Text;
        bool Zeichnen;
    } folge[] = {
        {"Erzeuge TAN 1", true},
        {"Erzeuge TAN 2", false},
        {"Erzeuge TAN 10", false},
        {"Erzeuge TAN 19", false},
        {"Erzeuge TXN 20", true},
        {"Erzeuge TXN 21", false},
        {"Erzeuge TXN 2x", true},
        {"Erzeuge TXN 2x", false},
        {"rzeuge TXN 22", true},
        {"  Fertig!", true},
        {"  Fertig!", false},
        {"  Fehler beim Schreiben!", true},
        {"7", true},
        {"8", false},
    };
    Statustakt takt(&LiesTestzeit);
    for (const auto& schritt : folge) {
        EXPECT_EQ(takt.Neu(schritt.Text), schritt.Zeichnen) << schritt.Text;
        EXPECT_EQ(takt.Aktuell(), schritt.Text);
    }
}

} // namespace
} // namespace tanlisten
