/*
 * Turns a run's outcome into what a front end shows: the final status text, one message line per
 * failure or note, and a plain-text description that lists corrections before those lines.
 * Feldname supplies the field names the corrections use.
 */
#include "generation/Laufergebnis.h"

#include "generation/Statustexte.h"

namespace tanlisten {

std::string_view Laufergebnis::Statustext() const {
    switch (Art) {
    case Ausgang::Fertig:
        return StatusFertig;
    case Ausgang::Schreibfehler:
        return StatusFehler;
    case Ausgang::NichtMoeglich:
        return StatusNichtMoeglich;
    }
    // Reached only for a value outside the three enumerators; it is reported like a run that could
    // not be made.
    return StatusNichtMoeglich;
}

std::vector<std::string> Laufergebnis::Meldungszeilen() const {
    std::vector<std::string> zeilen;
    // Grund belongs only to NichtMoeglich, so it leads the lines only then.
    if (Art == Ausgang::NichtMoeglich)
        zeilen.push_back(Grund);
    for (const Schreibfehler& fehler : Fehlerliste)
        zeilen.push_back(fehler.Pfad + ": " + fehler.Grund);
    for (const Schreibfehler& hinweis : Hinweise)
        zeilen.push_back(hinweis.Pfad + ": " + hinweis.Grund);
    return zeilen;
}

std::string Laufergebnis::Beschreibung() const {
    std::string text;
    // Puts a newline before each line but the first, so the text neither begins nor ends with one.
    const auto zeile = [&text](std::string_view inhalt) {
        if (!text.empty())
            text += '\n';
        text += inhalt;
    };
    for (const Korrektur& korrektur : Korrekturen)
        zeile(std::string(Feldname(korrektur.Eingabefeld)) + ": " + korrektur.Getippt + " \u2192 " +
              korrektur.Neu);
    for (const std::string& meldung : Meldungszeilen())
        zeile(meldung);
    return text;
}

std::string_view Feldname(Feld feld) {
    switch (feld) {
    case Feld::AnzahlSets:
        return "Anzahl der Sets";
    case Feld::AnzahlTANs:
        return "TANs je Set";
    case Feld::StellenTANs:
        return "Stellen je TAN";
    case Feld::Verzeichnis:
        return "Verzeichnis";
    }
    // An empty name for a value outside the four enumerators.
    return {};
}

} // namespace tanlisten
