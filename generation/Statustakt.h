#pragma once

#include "generation/Fensterschnittstelle.h"
#include "generation/Zaehlertext.h"

#include <chrono>
#include <cstdint>
#include <string_view>

namespace tanlisten {

// Stands between the run and the window's status line and decides which
// texts reach it. The run counts once per TAN, millions of times a second;
// painting each text would cost far more than the draw itself. The window
// is handed the first text of every phase, then a counter text whenever
// Abstand has passed since the last one it got, and always the run's final
// text. Front ends paint every text they are handed.
//
// Reading the clock costs more than all the rest of a step, so it is read
// only every few steps; the stride adapts so that it is read about once a
// millisecond however fast or slow the steps come.
class Statustakt {
public:
    using Uhr = std::chrono::steady_clock;
    using Zeitgeber = Uhr::time_point (*)();

    static constexpr Uhr::duration Abstand = std::chrono::milliseconds(15);

    explicit Statustakt(Fensterschnittstelle& fenster, Zeitgeber zeitgeber = &Uhr::now);

    // Starts a phase of counter texts "<festtext> 1", "<festtext> 2", ...;
    // the first Weiter() of the phase always reaches the window.
    void BeginnePhase(std::string_view festtext);

    // The next counter text of the phase.
    void Weiter() {
        Zaehler.Weiter();
        if (--BisZurUhr == 0)
            UhrFaellig();
    }

    // n steps at once: the window is handed what n calls of Weiter() would
    // hand it (for steps counted elsewhere and shown from here).
    void Weiter(std::size_t n);

    // The run's last text; always handed to the window.
    void Schluss(std::string_view text);

    // The text the window would show if it got every one.
    std::string_view Aktuell() const { return Zaehler.Text(); }

private:
    void UhrFaellig();
    void Zeige();

    Fensterschnittstelle& Fenster;
    Zeitgeber Uhrzeit;
    Zaehlertext Zaehler;
    bool Phasenanfang = false;
    Uhr::time_point LetzteZeichnung{};
    Uhr::time_point LetzteUhr{};
    std::uint32_t Schritt = 1;   // steps between two clock reads
    std::uint32_t BisZurUhr = 1; // steps left until the next clock read
};

} // namespace tanlisten
