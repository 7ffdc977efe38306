#include "Statustakt.h"

#include <algorithm>

namespace tanlisten {

namespace {

// The clock is meant to be read about once per UhrZiel: the stride doubles
// while reads come much sooner and shrinks at once when they come later.
constexpr Statustakt::Uhr::duration UhrZiel = std::chrono::milliseconds(1);
// Bounds how long a sudden slowdown within a phase can go unnoticed.
constexpr std::uint32_t SchrittHoechstens = 1024;

std::size_t OhneZaehler(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] >= '0' && text[n - 1] <= '9')
        --n;
    return n;
}

} // namespace

Statustakt::Statustakt(Zeitgeber zeitgeber) : Uhrzeit(zeitgeber) {
    Inhalt.reserve(64);
}

bool Statustakt::NeuLangsam(std::string_view text) {
    const std::size_t praefix = OhneZaehler(text);
    const bool gleichePhase =
        praefix == PraefixLaenge && Inhalt.compare(0, praefix, text.substr(0, praefix)) == 0;
    Inhalt.assign(text);
    PraefixLaenge = praefix;
    if (gleichePhase)
        return --BisZurUhr > 0 ? false : UhrFaellig();

    LetzteZeichnung = LetzteUhr = Uhrzeit();
    Schritt = BisZurUhr = 1;
    return true;
}

bool Statustakt::UhrFaellig() {
    const Uhr::time_point jetzt = Uhrzeit();
    const Uhr::duration seitUhr = jetzt - LetzteUhr;
    LetzteUhr = jetzt;
    if (seitUhr < UhrZiel / 2 && Schritt < SchrittHoechstens)
        Schritt *= 2;
    else if (seitUhr > UhrZiel * 2)
        Schritt = static_cast<std::uint32_t>(
            std::max<std::int64_t>(1, Schritt * UhrZiel.count() / seitUhr.count()));
    BisZurUhr = Schritt;

    if (jetzt - LetzteZeichnung < Abstand)
        return false;
    LetzteZeichnung = jetzt;
    return true;
}

} // namespace tanlisten
