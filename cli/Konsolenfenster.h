#pragma once

#include "cli/Konsolenausgabe.h"
#include "cli/Terminaltext.h"
#include "generation/Fensterschnittstelle.h"
#include "generation/Laufergebnis.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tanlisten {

// The window of tanlisten-cli: the fields hold the texts given on the command
// line, corrections are reported on the message stream as
// "tanlisten-cli: <option>: <typed> -> <new>", and the status line is either
// redrawn in place on a terminal, each text the run hands over, or kept
// silent until the run is over. Abschluss() then prints the final status as
// one line and every path that could not be written; a good run's status only
// when asked to (a person watches), so that a script hears of failures alone.
// Every line starts with "tanlisten-cli: ". Texts from outside are printed with
// their control characters escaped.
class Konsolenfenster final : public Fensterschnittstelle {
public:
    struct Eingaben {
        std::string AnzahlSets;
        std::string AnzahlTANs;
        std::string StellenTANs;
        std::string Verzeichnis;
    };

    // meldungen: where reports go (stderr); gespraechig: redraw the status
    // line in place while the run works and end a good run with its status
    // (for a terminal); otherwise only corrections and failures are reported.
    Konsolenfenster(Eingaben eingaben, Konsolenausgabe& meldungen, bool gespraechig);

    // A correction as reported: "--sets: 150 -> 99", an empty text as "".
    static std::string Korrekturtext(const Korrektur& korrektur, Zeichensatz satz);

    std::string Feldtext(Feld feld) const override;
    void SetzeFeldtext(Feld feld, std::string_view text) override;
    void VerbergeStart() override;
    void SetzeStatus(std::string_view text) override;
    void ZeichneFenster() override;

    // Ends the console output of a run: reports outstanding corrections,
    // replaces the progress line by the final status on a line of its own and
    // lists every failed path with its reason, or why the run could not be
    // made. Returns the exit status: 0 when every file was written, 1 otherwise.
    int Abschluss(const Laufergebnis& ergebnis);

private:
    static constexpr std::size_t FeldAnzahl = 4;

    void MeldeKorrekturen();
    void ZeichneFortschritt(std::string_view text);
    void LoescheFortschritt();
    void Schreibe(std::string_view text);

    std::array<std::string, FeldAnzahl> Getippt;
    std::array<std::string, FeldAnzahl> Texte;
    std::array<bool, FeldAnzahl> Korrigiert{};

    Konsolenausgabe& Meldungen;
    bool Gespraechig;

    std::size_t GezeichneteLaenge = 0;
};

} // namespace tanlisten
