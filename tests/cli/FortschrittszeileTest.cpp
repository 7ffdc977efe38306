// The verifier's progress line, redrawn in place on a terminal: what a
// terminal shows after each redraw is the newest text and nothing of a
// longer one before it, and nothing at all once the line is cleared, with
// the cursor at the start of the line for what is printed next.
#include "cli/Fortschrittszeile.h"

#include <gtest/gtest.h>

#include <chrono>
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

} // namespace
} // namespace tanlisten::test
