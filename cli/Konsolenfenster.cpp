#include "Konsolenfenster.h"

#include "Generierungslauf.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tanlisten {

namespace {

using namespace std::chrono_literals;

// Shortest pause between two redraws of the progress line.
constexpr auto Zeichenabstand = 100ms;
// The clock is read about this often while the status changes quickly.
constexpr auto Uhrabstand = 1ms;
constexpr std::uint32_t GroessterSchritt = 1U << 16;

constexpr std::array<std::string_view, 4> Feldnamen = {"AnzahlSets", "AnzahlTANs", "StellenTANs",
                                                       "Verzeichnis"};

std::size_t Index(Feld feld) {
    return static_cast<std::size_t>(feld);
}

} // namespace

Konsolenfenster::Konsolenfenster(Eingaben eingaben, std::FILE* meldungen, bool fortschrittZeigen)
    : Getippt{std::move(eingaben.AnzahlSets), std::move(eingaben.AnzahlTANs),
              std::move(eingaben.StellenTANs), std::move(eingaben.Verzeichnis)},
      Texte(Getippt), Meldungen(meldungen), FortschrittZeigen(fortschrittZeigen) {}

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
    // Called once per TAN: nothing here reads the text unless it is to be
    // shown. Reading the bytes the run has just written costs more than the
    // rest of the call (a wide load waits for the narrow stores before it).
    if ((text.size() == StatusFertig.size() && text == StatusFertig) ||
        (text.size() == StatusFehler.size() && text == StatusFehler)) {
        Schluss = text == StatusFertig ? StatusFertig : StatusFehler;
    }
    if (FortschrittZeigen) {
        Fortschritt(text);
    }
}

void Konsolenfenster::Fortschritt(std::string_view text) {
    const char art = text.empty() ? '\0' : text.front();
    if (art != StatusArt) {
        StatusArt = art;
        Schritt = 1;
        BisZurUhr = 0;
    }
    if (BisZurUhr > 0) {
        --BisZurUhr;
        return;
    }

    const Uhr::time_point jetzt = Uhr::now();
    if (jetzt - LetzteUhr < Uhrabstand) {
        Schritt = std::min(Schritt * 2, GroessterSchritt);
    } else if (Schritt > 1) {
        Schritt /= 2;
    }
    LetzteUhr = jetzt;
    BisZurUhr = Schritt - 1;

    if (!SchonGezeichnet || jetzt - LetzteZeichnung >= Zeichenabstand) {
        SchonGezeichnet = true;
        LetzteZeichnung = jetzt;
        ZeichneFortschritt(text);
    }
}

void Konsolenfenster::ZeichneFenster() {
    // The fields are final now: show what was corrected before the long work.
    MeldeKorrekturen();
}

int Konsolenfenster::Abschluss(const Laufzustand& zustand) {
    MeldeKorrekturen();
    LoescheFortschritt();
    std::string zeile(Schluss);
    if (!zeile.empty()) {
        zeile += '\n';
    }
    for (const Schreibfehler& fehler : zustand.Fehlerliste) {
        zeile += "tanlisten-cli: ";
        zeile += fehler.Pfad;
        zeile += ": ";
        zeile += fehler.Grund;
        zeile += '\n';
    }
    Schreibe(zeile);
    std::fflush(Meldungen);
    return zustand.Fehlerliste.empty() ? 0 : 1;
}

void Konsolenfenster::MeldeKorrekturen() {
    std::string bericht;
    for (std::size_t i = 0; i < FeldAnzahl; ++i) {
        if (!Korrigiert.at(i)) {
            continue;
        }
        Korrigiert.at(i) = false;
        bericht += Feldnamen.at(i);
        bericht += ": ";
        bericht += Getippt.at(i);
        bericht += " -> ";
        bericht += Texte.at(i);
        bericht += '\n';
    }
    if (!bericht.empty()) {
        LoescheFortschritt();
        Schreibe(bericht);
    }
}

void Konsolenfenster::ZeichneFortschritt(std::string_view text) {
    // '\r', the status, and blanks over whatever is left of a longer earlier text.
    std::array<char, 1 + 2 * StatusKapazitaet> zeile{};
    const std::size_t laenge = std::min(text.size(), StatusKapazitaet);
    zeile[0] = '\r';
    std::memcpy(zeile.data() + 1, text.data(), laenge);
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
    std::array<char, 2 + StatusKapazitaet> zeile{};
    zeile.fill(' ');
    zeile[0] = '\r';
    zeile[1 + GezeichneteLaenge] = '\r';
    Schreibe({zeile.data(), 2 + GezeichneteLaenge});
    GezeichneteLaenge = 0;
}

void Konsolenfenster::Schreibe(std::string_view text) const {
    std::fwrite(text.data(), 1, text.size(), Meldungen);
}

} // namespace tanlisten
