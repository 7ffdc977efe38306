#pragma once

#include "cli/Konsolenausgabe.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace tanlisten {

// "12 min 5 s", "1 h 3 min", "40 s".
inline std::string Dauer(std::chrono::seconds dauer) {
    const long long s = dauer.count();
    if (s >= 3600)
        return std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min";
    if (s >= 60)
        return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
    return std::to_string(s) + " s";
}

// The progress line on a terminal: redrawn in place, at most every 200 ms,
// with the time left once there is something to reckon it from.
class Fortschrittszeile {
public:
    using Uhr = std::chrono::steady_clock;

    // anfang: when the work began, which the time left is reckoned from;
    // a test gives a time of its own, as it does for Zeige's jetzt.
    explicit Fortschrittszeile(Konsolenausgabe& ausgabe, Uhr::time_point anfang = Uhr::now())
        : Ausgabe(ausgabe), Anfang(anfang) {}
    ~Fortschrittszeile() { Loesche(); }
    Fortschrittszeile(const Fortschrittszeile&) = delete;
    Fortschrittszeile& operator=(const Fortschrittszeile&) = delete;

    // jetzt: the time the line is drawn at.
    void Zeige(std::size_t fertig, std::size_t gesamt, Uhr::time_point jetzt = Uhr::now()) {
        if (Gezeichnet > 0 && jetzt - Zuletzt < std::chrono::milliseconds(200))
            return;
        Zuletzt = jetzt;
        std::string text = "Prüfwerte: " + std::to_string(fertig) + " von " +
                           std::to_string(gesamt) + " TANs (" +
                           std::to_string(gesamt == 0 ? 100 : fertig * 100 / gesamt) + " %)";
        const auto vergangen = jetzt - Anfang;
        if (fertig > 0 && fertig < gesamt && vergangen >= std::chrono::seconds(1)) {
            const auto rest = std::chrono::duration_cast<std::chrono::seconds>(
                vergangen * static_cast<double>(gesamt - fertig) / static_cast<double>(fertig));
            text += ", noch etwa " + Dauer(rest);
        }
        std::string zeile = "\r" + text;
        if (text.size() < Gezeichnet)
            zeile.append(Gezeichnet - text.size(), ' ');
        Ausgabe.Schreibe(zeile);
        Gezeichnet = text.size();
    }

    void Loesche() {
        if (Gezeichnet == 0)
            return;
        // '\r', blanks over the line, '\r'.
        std::string leer(Gezeichnet + 2, ' ');
        leer.front() = '\r';
        leer.back() = '\r';
        Ausgabe.Schreibe(leer);
        Gezeichnet = 0;
    }

private:
    Konsolenausgabe& Ausgabe;
    Uhr::time_point Anfang;
    Uhr::time_point Zuletzt{};
    std::size_t Gezeichnet = 0;
};

} // namespace tanlisten
