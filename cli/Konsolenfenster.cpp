#include "cli/Konsolenfenster.h"

#include "cli/Terminaltext.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tanlisten {

namespace {

// Each field by the option that fills it: what the user typed.
constexpr std::array<std::string_view, 4> Feldnamen = {"--sets", "--tans", "--digits", "--dir"};

std::size_t Index(Feld feld) {
    return static_cast<std::size_t>(feld);
}

constexpr std::string_view Vorsatz = "tanlisten-cli: ";
// The longest status text drawn, and the longest progress line: the prefix
// and a status text.
constexpr std::size_t StatusKapazitaet = 128;
constexpr std::size_t Zeilenkapazitaet = Vorsatz.size() + StatusKapazitaet;

// A typed text in a report: escaped, and an empty one as "" so that it shows.
std::string Getippter(std::string_view text, Zeichensatz satz) {
    return text.empty() ? std::string("\"\"") : Terminaltext(text, satz);
}

} // namespace

Konsolenfenster::Konsolenfenster(Eingaben eingaben, Konsolenausgabe& meldungen, bool gespraechig)
    : Getippt{std::move(eingaben.AnzahlSets), std::move(eingaben.AnzahlTANs),
              std::move(eingaben.StellenTANs), std::move(eingaben.Verzeichnis)},
      Texte(Getippt), Meldungen(meldungen), Gespraechig(gespraechig) {}

std::string Konsolenfenster::Korrekturtext(const Korrektur& korrektur, Zeichensatz satz) {
    return std::string(Feldnamen.at(Index(korrektur.Eingabefeld))) + ": " +
           Getippter(korrektur.Getippt, satz) + " -> " + Getippter(korrektur.Neu, satz);
}

std::string Konsolenfenster::Feldtext(Feld feld) const {
    return Texte.at(Index(feld));
}

void Konsolenfenster::SetzeFeldtext(Feld feld, std::string_view text) {
    const std::size_t i = Index(feld);
    Texte.at(i).assign(text);
    Korrigiert.at(i) = true;
}

void Konsolenfenster::VerbergeStart() {
    // A console has no Start button; the run has begun.
}

void Konsolenfenster::SetzeStatus(std::string_view text) {
    if (Gespraechig) {
        ZeichneFortschritt(text);
    }
}

void Konsolenfenster::ZeichneFenster() {
    // The fields are final now: show what was corrected before the long work.
    MeldeKorrekturen();
}

int Konsolenfenster::Abschluss(const Laufergebnis& ergebnis) {
    MeldeKorrekturen();
    LoescheFortschritt();
    if (ergebnis.Erfolgreich() && !Gespraechig) {
        return 0;
    }
    std::string zeilen = std::string(Vorsatz) + std::string(ergebnis.Statustext());
    zeilen += '\n';
    if (ergebnis.Art == Laufergebnis::Ausgang::NichtMoeglich) {
        zeilen += std::string(Vorsatz) + Terminaltext(ergebnis.Grund, Zeichensatz::Utf8) + '\n';
    }
    // A path is quoted as the terminal reads bytes; a reason is the program's
    // own German text or the system's, in UTF-8 whatever the locale, and
    // only its control characters are escaped.
    for (const Schreibfehler& fehler : ergebnis.Fehlerliste) {
        zeilen += std::string(Vorsatz) + Terminaltext(fehler.Pfad, Meldungen.Satz()) + ": " +
                  Terminaltext(fehler.Grund, Zeichensatz::Utf8) + '\n';
    }
    Schreibe(zeilen);
    return ergebnis.Erfolgreich() ? 0 : 1;
}

void Konsolenfenster::MeldeKorrekturen() {
    std::string bericht;
    for (std::size_t i = 0; i < FeldAnzahl; ++i) {
        if (!Korrigiert.at(i)) {
            continue;
        }
        Korrigiert.at(i) = false;
        bericht += Vorsatz;
        bericht +=
            Korrekturtext({static_cast<Feld>(i), Getippt.at(i), Texte.at(i)}, Meldungen.Satz());
        bericht += '\n';
    }
    if (!bericht.empty()) {
        LoescheFortschritt();
        Schreibe(bericht);
    }
}

void Konsolenfenster::ZeichneFortschritt(std::string_view text) {
    // '\r', the prefix and the status, and blanks over whatever is left of a
    // longer earlier text.
    std::array<char, 1 + 2 * Zeilenkapazitaet> zeile{};
    zeile[0] = '\r';
    std::memcpy(zeile.data() + 1, Vorsatz.data(), Vorsatz.size());
    const std::size_t textlaenge = std::min(text.size(), StatusKapazitaet);
    std::memcpy(zeile.data() + 1 + Vorsatz.size(), text.data(), textlaenge);
    const std::size_t laenge = Vorsatz.size() + textlaenge;
    const std::size_t breite = std::max(laenge, GezeichneteLaenge);
    std::fill(zeile.begin() + 1 + static_cast<std::ptrdiff_t>(laenge),
              zeile.begin() + 1 + static_cast<std::ptrdiff_t>(breite), ' ');
    Schreibe({zeile.data(), 1 + breite});
    GezeichneteLaenge = laenge;
}

void Konsolenfenster::LoescheFortschritt() {
    if (GezeichneteLaenge == 0) {
        return;
    }
    std::array<char, 2 + Zeilenkapazitaet> zeile{};
    zeile.fill(' ');
    zeile[0] = '\r';
    zeile[1 + GezeichneteLaenge] = '\r';
    Schreibe({zeile.data(), 2 + GezeichneteLaenge});
    GezeichneteLaenge = 0;
}

void Konsolenfenster::Schreibe(std::string_view text) {
    Meldungen.Schreibe(text);
}

} // namespace tanlisten
