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

constexpr std::array<std::string_view, 4> Feldnamen = {
    "AnzahlSets", "AnzahlTANs", "StellenTANs", "Verzeichnis"};

std::size_t Index(Feld feld)
{
    return static_cast<std::size_t>(feld);
}

} // namespace

Konsolenfenster::Konsolenfenster(Eingaben eingaben, std::FILE* meldungen, bool fortschrittZeigen)
    : getippt_{std::move(eingaben.AnzahlSets), std::move(eingaben.AnzahlTANs),
               std::move(eingaben.StellenTANs), std::move(eingaben.Verzeichnis)},
      texte_(getippt_),
      meldungen_(meldungen),
      fortschrittZeigen_(fortschrittZeigen)
{
}

std::string Konsolenfenster::Feldtext(Feld feld) const
{
    return texte_.at(Index(feld));
}

void Konsolenfenster::SetzeFeldtext(Feld feld, std::string_view text)
{
    const std::size_t i = Index(feld);
    texte_.at(i).assign(text);
    korrigiert_.at(i) = true;
}

void Konsolenfenster::VerbergeStart()
{
    // A console has no Start button; the run has begun.
}

void Konsolenfenster::SetzeStatus(std::string_view text)
{
    // Called once per TAN: nothing here reads the text unless it is to be
    // shown. Reading the bytes the run has just written costs more than the
    // rest of the call (a wide load waits for the narrow stores before it).
    if ((text.size() == StatusFertig.size() && text == StatusFertig) ||
        (text.size() == StatusFehler.size() && text == StatusFehler)) {
        schluss_ = text == StatusFertig ? StatusFertig : StatusFehler;
    }
    if (fortschrittZeigen_) {
        Fortschritt(text);
    }
}

void Konsolenfenster::Fortschritt(std::string_view text)
{
    const char art = text.empty() ? '\0' : text.front();
    if (art != statusArt_) {
        statusArt_ = art;
        schritt_ = 1;
        bisZurUhr_ = 0;
    }
    if (bisZurUhr_ > 0) {
        --bisZurUhr_;
        return;
    }

    const Uhr::time_point jetzt = Uhr::now();
    if (jetzt - letzteUhr_ < Uhrabstand) {
        schritt_ = std::min(schritt_ * 2, GroessterSchritt);
    } else if (schritt_ > 1) {
        schritt_ /= 2;
    }
    letzteUhr_ = jetzt;
    bisZurUhr_ = schritt_ - 1;

    if (!schonGezeichnet_ || jetzt - letzteZeichnung_ >= Zeichenabstand) {
        schonGezeichnet_ = true;
        letzteZeichnung_ = jetzt;
        ZeichneFortschritt(text);
    }
}

void Konsolenfenster::ZeichneFenster()
{
    // The fields are final now: show what was corrected before the long work.
    MeldeKorrekturen();
}

int Konsolenfenster::Abschluss(const Laufzustand& zustand)
{
    MeldeKorrekturen();
    LoescheFortschritt();
    std::string zeile(schluss_);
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
    std::fflush(meldungen_);
    return zustand.Fehlerliste.empty() ? 0 : 1;
}

void Konsolenfenster::MeldeKorrekturen()
{
    std::string bericht;
    for (std::size_t i = 0; i < FeldAnzahl; ++i) {
        if (!korrigiert_.at(i)) {
            continue;
        }
        korrigiert_.at(i) = false;
        bericht += Feldnamen.at(i);
        bericht += ": ";
        bericht += getippt_.at(i);
        bericht += " -> ";
        bericht += texte_.at(i);
        bericht += '\n';
    }
    if (!bericht.empty()) {
        LoescheFortschritt();
        Schreibe(bericht);
    }
}

void Konsolenfenster::ZeichneFortschritt(std::string_view text)
{
    // '\r', the status, and blanks over whatever is left of a longer earlier text.
    std::array<char, 1 + 2 * StatusKapazitaet> zeile{};
    const std::size_t laenge = std::min(text.size(), StatusKapazitaet);
    zeile[0] = '\r';
    std::memcpy(zeile.data() + 1, text.data(), laenge);
    const std::size_t breite = std::max(laenge, gezeichneteLaenge_);
    std::fill(zeile.begin() + 1 + static_cast<std::ptrdiff_t>(laenge),
              zeile.begin() + 1 + static_cast<std::ptrdiff_t>(breite), ' ');
    Schreibe({zeile.data(), 1 + breite});
    gezeichneteLaenge_ = laenge;
}

void Konsolenfenster::LoescheFortschritt()
{
    if (gezeichneteLaenge_ == 0) {
        return;
    }
    std::array<char, 2 + StatusKapazitaet> zeile{};
    zeile.fill(' ');
    zeile[0] = '\r';
    zeile[1 + gezeichneteLaenge_] = '\r';
    Schreibe({zeile.data(), 2 + gezeichneteLaenge_});
    gezeichneteLaenge_ = 0;
}

void Konsolenfenster::Schreibe(std::string_view text) const
{
    std::fwrite(text.data(), 1, text.size(), meldungen_);
}

} // namespace tanlisten
