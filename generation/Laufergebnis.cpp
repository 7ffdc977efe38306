#include "Laufergebnis.h"

#include "Statustexte.h"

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
    return StatusNichtMoeglich;
}

std::vector<std::string> Laufergebnis::Meldungszeilen() const {
    std::vector<std::string> zeilen;
    if (Art == Ausgang::NichtMoeglich)
        zeilen.push_back(Grund);
    for (const Schreibfehler& fehler : Fehlerliste)
        zeilen.push_back(fehler.Pfad + ": " + fehler.Grund);
    return zeilen;
}

} // namespace tanlisten
