#pragma once

#include "Fensterschnittstelle.h"
#include "Laufzustand.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tanlisten {

// The window of tanlisten-cli: the fields hold the texts given on the command
// line, corrections are reported on the message stream as
// "<field>: <typed> -> <new>", and the status line is either redrawn in place
// on a terminal (at most about ten times a second) or kept silent until the
// run is over. Abschluss() then prints the final status as one line and every
// path that could not be written.
class Konsolenfenster final : public Fensterschnittstelle {
public:
    struct Eingaben {
        std::string AnzahlSets;
        std::string AnzahlTANs;
        std::string StellenTANs;
        std::string Verzeichnis;
    };

    // meldungen: where reports go (stderr); fortschrittZeigen: redraw the
    // status line in place while the run works (only for a terminal).
    Konsolenfenster(Eingaben eingaben, std::FILE* meldungen, bool fortschrittZeigen);

    std::string Feldtext(Feld feld) const override;
    void SetzeFeldtext(Feld feld, std::string_view text) override;
    void VerbergeStart() override;
    void SetzeStatus(std::string_view text) override;
    void ZeichneFenster() override;

    // Ends the console output of a run: reports outstanding corrections,
    // replaces the progress line by the final status on a line of its own and
    // lists every failed path with its reason. Returns the exit status:
    // 0 when every file was written, 1 otherwise.
    int Abschluss(const Laufzustand& zustand);

private:
    static constexpr std::size_t FeldAnzahl = 4;
    static constexpr std::size_t StatusKapazitaet = 128;
    using Uhr = std::chrono::steady_clock;

    void MeldeKorrekturen();
    // The terminal's part of SetzeStatus, out of the way of the common path.
    void Fortschritt(std::string_view text);
    void ZeichneFortschritt(std::string_view text);
    void LoescheFortschritt();
    void Schreibe(std::string_view text) const;

    std::array<std::string, FeldAnzahl> Getippt;
    std::array<std::string, FeldAnzahl> Texte;
    std::array<bool, FeldAnzahl> Korrigiert{};

    std::FILE* Meldungen;
    bool FortschrittZeigen;

    // The run's final status (StatusFertig or StatusFehler) once it is set.
    std::string_view Schluss;

    // Redraw pacing: the clock is read only every Schritt calls; the stride
    // grows while calls come fast and starts over at 1 when the status text
    // changes its kind (its first character).
    std::uint32_t BisZurUhr = 0;
    std::uint32_t Schritt = 1;
    char StatusArt = '\0';
    Uhr::time_point LetzteUhr{};
    Uhr::time_point LetzteZeichnung{};
    bool SchonGezeichnet = false;
    std::size_t GezeichneteLaenge = 0;
};

} // namespace tanlisten
