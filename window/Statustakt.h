#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tanlisten {

// Decides when the status line is worth repainting. A run sets the status
// text once per TAN, millions of times a second; repainting each one would
// cost far more than the draw itself. Every text is kept, in order, as the
// current one, but a repaint is asked for only for the first text of a
// phase (a text whose part before its counter differs from the previous
// one's) and otherwise when Abstand has passed since the last repaint.
//
// Reading the clock costs more than all the rest of a call, so the clock is
// read only every few calls; the stride adapts so that it is read about once
// a millisecond however fast or slow the calls come.
class Statustakt {
public:
    using Uhr = std::chrono::steady_clock;
    using Zeitgeber = Uhr::time_point (*)();

    static constexpr Uhr::duration Abstand = std::chrono::milliseconds(15);

    explicit Statustakt(Zeitgeber zeitgeber = &Uhr::now);

    // Keeps text as the current status text; true when it should be
    // repainted now. No allocation for texts of up to 64 bytes.
    bool Neu(std::string_view text);

    // The last text given to Neu.
    std::string_view Aktuell() const { return Inhalt; }

private:
    bool GleichePhase(std::string_view text, std::size_t praefix) const;

    Zeitgeber Uhrzeit;
    std::string Inhalt;
    std::size_t PraefixLaenge = 0; // Inhalt without its trailing counter digits
    bool Leer = true;              // no text yet
    Uhr::time_point LetzteZeichnung{};
    Uhr::time_point LetzteUhr{};
    std::uint32_t Schritt = 1;   // calls between two clock reads
    std::uint32_t BisZurUhr = 1; // calls left until the next clock read
};

} // namespace tanlisten
