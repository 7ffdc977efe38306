#include "generation/Statustakt.h"

#include <algorithm>

namespace tanlisten {

namespace {

// The clock is meant to be read about once per UhrZiel: the stride doubles
// while reads come much sooner and shrinks at once when they come later.
constexpr Statustakt::Uhr::duration UhrZiel = std::chrono::milliseconds(1);
// Bounds how long a sudden slowdown within a phase can go unnoticed.
constexpr std::uint32_t SchrittHoechstens = 1024;

} // namespace

Statustakt::Statustakt(Fensterschnittstelle& fenster, Zeitgeber zeitgeber)
    : Fenster(fenster), Uhrzeit(zeitgeber), Zaehler("") {}

void Statustakt::BeginnePhase(std::string_view festtext) {
    Zaehler = Zaehlertext(festtext);
    Phasenanfang = true;
    Schritt = BisZurUhr = 1;
}

void Statustakt::UhrFaellig() {
    const Uhr::time_point jetzt = Uhrzeit();
    if (Phasenanfang) {
        Phasenanfang = false;
        LetzteUhr = LetzteZeichnung = jetzt;
        BisZurUhr = Schritt = 1;
        Zeige();
        return;
    }
    const Uhr::duration seitUhr = jetzt - LetzteUhr;
    LetzteUhr = jetzt;
    if (seitUhr < UhrZiel / 2 && Schritt < SchrittHoechstens)
        Schritt *= 2;
    else if (seitUhr > UhrZiel * 2)
        Schritt = static_cast<std::uint32_t>(
            std::max<std::int64_t>(1, Schritt * UhrZiel.count() / seitUhr.count()));
    BisZurUhr = Schritt;

    if (jetzt - LetzteZeichnung < Abstand)
        return;
    LetzteZeichnung = jetzt;
    Zeige();
}

void Statustakt::Weiter(std::size_t n) {
    while (n > 0) {
        // Up to the next clock reading, where the window may be handed a text.
        const auto schritte = static_cast<std::uint32_t>(std::min<std::size_t>(n, BisZurUhr));
        Zaehler.Weiter(schritte);
        n -= schritte;
        BisZurUhr -= schritte;
        if (BisZurUhr == 0)
            UhrFaellig();
    }
}

void Statustakt::Zeige() {
    Fenster.SetzeStatus(Zaehler.Text());
}

void Statustakt::Schluss(std::string_view text) {
    Fenster.SetzeStatus(text);
}

} // namespace tanlisten
