// The verifier's progress line, redrawn in place on a terminal: what a
// terminal shows after each redraw is the newest text and nothing of a
// longer one before it, and nothing at all once the line is cleared, with
// the cursor at the start of the line for what is printed next.
#include "cli/Fortschrittszeile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace tanlisten::test {
namespace {

// A terminal of one line: '\r' goes back to its start, other characters
// overwrite what is there.
class Terminalzeile final : public Konsolenausgabe {
public:
    bool IstTerminal() const override { return true; }
    Zeichensatz Satz() const override { return Zeichensatz::Utf8; }
    void Schreibe(std::string_view text) override {
        for (const char c : text) {
            if (c == '\r') {
                Spalte = 0;
                continue;
            }
            if (Spalte < Zeile.size())
                Zeile[Spalte] = c;
            else
                Zeile.push_back(c);
            ++Spalte;
        }
    }
    // What the line shows, without the blanks at its end.
    std::string Sichtbar() const {
        const std::size_t ende = Zeile.find_last_not_of(' ');
        return ende == std::string::npos ? std::string() : Zeile.substr(0, ende + 1);
    }

    // Where the next character goes.
    std::size_t Schreibstelle() const { return Spalte; }

private:
    std::string Zeile;
    std::size_t Spalte = 0;
};

TEST(Fortschrittszeile, EinKuerzererTextUeberschreibtDenLaengerenGanzUndLoeschenLeert) {
    Terminalzeile terminal;
    {
        Fortschrittszeile zeile(terminal);
        zeile.Zeige(1, 1000000);
        EXPECT_EQ(terminal.Sichtbar(), "Prüfwerte: 1 von 1000000 TANs (0 %)");
        // Past the pause between two redraws.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        zeile.Zeige(5, 10);
        EXPECT_EQ(terminal.Sichtbar(), "Prüfwerte: 5 von 10 TANs (50 %)");
    }
    // Cleared, with the cursor back at the start for the next message.
    EXPECT_EQ(terminal.Sichtbar(), "");
    EXPECT_EQ(terminal.Schreibstelle(), 0u);
}

// The first line is drawn at once, whatever time the clock shows (here its
// very start); the next not before 200 ms have passed.
TEST(Fortschrittszeile, DieErsteSofortDanachHoechstensAlle200ms) {
    using Uhr = Fortschrittszeile::Uhr;
    const Uhr::time_point start{};
    Terminalzeile terminal;
    Fortschrittszeile zeile(terminal, start);
    zeile.Zeige(1, 10, start + std::chrono::milliseconds(1));
    EXPECT_EQ(terminal.Sichtbar(), "Prüfwerte: 1 von 10 TANs (10 %)");
    zeile.Zeige(2, 10, start + std::chrono::milliseconds(200));
    EXPECT_EQ(terminal.Sichtbar(), "Prüfwerte: 1 von 10 TANs (10 %)");
    zeile.Zeige(3, 10, start + std::chrono::milliseconds(201));
    EXPECT_EQ(terminal.Sichtbar(), "Prüfwerte: 3 von 10 TANs (30 %)");
}

// A list of no TANs is all done.
TEST(Fortschrittszeile, NullVonNullIstFertig) {
    Terminalzeile terminal;
    Fortschrittszeile zeile(terminal);
    zeile.Zeige(0, 0);
    EXPECT_EQ(terminal.Sichtbar(), "Prüfwerte: 0 von 0 TANs (100 %)");
}

// The time left as the line shows it, at each unit's edges.
TEST(Fortschrittszeile, DieRestzeitInSekundenMinutenUndStunden) {
    const std::pair<long long, const char*> faelle[] = {
        {0, "0 s"},          {59, "59 s"},        {60, "1 min 0 s"},     {61, "1 min 1 s"},
        {119, "1 min 59 s"}, {120, "2 min 0 s"},  {3599, "59 min 59 s"}, {3600, "1 h 0 min"},
        {3659, "1 h 0 min"}, {3660, "1 h 1 min"}, {7199, "1 h 59 min"},  {86400, "24 h 0 min"}};
    for (const auto& [sekunden, text] : faelle)
        EXPECT_EQ(Dauer(std::chrono::seconds(sekunden)), text) << sekunden << " s";
}

struct Restzeitfall {
    const char* Name;
    std::size_t Fertig;
    std::size_t Gesamt;
    std::chrono::milliseconds Vergangen; // since the work began
    const char* Gezeigt;
};

void PrintTo(const Restzeitfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

// The time left: the TANs still to do take as long each as those done so
// far. Shown from one second of work on, once a TAN is done, while one is
// left.
class Restzeit : public ::testing::TestWithParam<Restzeitfall> {};

TEST_P(Restzeit, DieUebrigenTANsBrauchenJeTANSoLangeWieDieFertigen) {
    const Restzeitfall& fall = GetParam();
    const auto anfang = Fortschrittszeile::Uhr::now();
    Terminalzeile terminal;
    Fortschrittszeile zeile(terminal, anfang);
    zeile.Zeige(fall.Fertig, fall.Gesamt, anfang + fall.Vergangen);
    EXPECT_EQ(terminal.Sichtbar(), fall.Gezeigt);
}

INSTANTIATE_TEST_SUITE_P(
    Fortschrittszeile, Restzeit,
    ::testing::Values(Restzeitfall{"EinDrittel", 1, 3, std::chrono::seconds(10),
                                   "Prüfwerte: 1 von 3 TANs (33 %), noch etwa 20 s"},
                      Restzeitfall{"EinHundertstel", 1, 100, std::chrono::seconds(10),
                                   "Prüfwerte: 1 von 100 TANs (1 %), noch etwa 16 min 30 s"},
                      // 10 s for three TANs, 3.3 s for the last: whole seconds shown.
                      Restzeitfall{"DreiViertel", 3, 4, std::chrono::seconds(10),
                                   "Prüfwerte: 3 von 4 TANs (75 %), noch etwa 3 s"},
                      Restzeitfall{"NachEinerSekunde", 1, 3, std::chrono::seconds(1),
                                   "Prüfwerte: 1 von 3 TANs (33 %), noch etwa 2 s"},
                      Restzeitfall{"VorEinerSekunde", 1, 3, std::chrono::milliseconds(999),
                                   "Prüfwerte: 1 von 3 TANs (33 %)"},
                      Restzeitfall{"NochKeineTAN", 0, 3, std::chrono::seconds(10),
                                   "Prüfwerte: 0 von 3 TANs (0 %)"},
                      Restzeitfall{"AlleFertig", 3, 3, std::chrono::seconds(10),
                                   "Prüfwerte: 3 von 3 TANs (100 %)"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace tanlisten::test
