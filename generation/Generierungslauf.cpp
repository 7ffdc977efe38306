#include "generation/Generierungslauf.h"

#include "generation/Dateisystem.h"
#include "generation/Feldzahl.h"
#include "generation/Meldungstexte.h"
#include "generation/Statustexte.h"
#include "generation/SystemZufall.h"
#include "generation/TANDateien.h"
#include "generation/TANZiehung.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <string>

namespace tanlisten {

namespace {

// Corrects a number field against its bounds and returns its value: above
// the upper bound it becomes the upper bound, then below the lower bound
// (or empty or unreadable) it becomes the lower bound; a text within the
// bounds stays as typed and is rounded half to even.
std::int32_t KorrigiereFeld(Fensterschnittstelle& fenster, Feld feld, std::int32_t oben,
                            std::int32_t unten, std::vector<Korrektur>& korrekturen) {
    const std::string getippt = fenster.Feldtext(feld);
    if (const auto wert = LiesFeldzahl(getippt); wert && *wert > oben)
        fenster.SetzeFeldtext(feld, std::to_string(oben));
    if (const auto wert = LiesFeldzahl(fenster.Feldtext(feld)); !wert || *wert < unten)
        fenster.SetzeFeldtext(feld, std::to_string(unten));
    // After the two steps the text lies within the bounds; the clamp only
    // guards the conversion against a window that did not take the new text.
    const std::string text = fenster.Feldtext(feld);
    if (text != getippt)
        korrekturen.push_back({feld, getippt, text});
    const double wert = LiesFeldzahl(text).value_or(unten);
    return static_cast<std::int32_t>(
        std::clamp(RundeHalbGerade(wert), static_cast<double>(unten), static_cast<double>(oben)));
}

std::int16_t Stellenzahl(std::int32_t wert) {
    std::int16_t stellen = 1;
    while (wert >= 10) {
        wert /= 10;
        ++stellen;
    }
    return stellen;
}

} // namespace

void KorrigiereEingaben(Fensterschnittstelle& fenster, Laufzustand& zustand,
                        std::vector<Korrektur>& korrekturen) {
    zustand.SetAnzahl = KorrigiereFeld(fenster, Feld::AnzahlSets, 99, 1, korrekturen);
    zustand.TANAnzahl = KorrigiereFeld(fenster, Feld::AnzahlTANs, 99999, 1, korrekturen);
    zustand.GesamtAnzahl = zustand.SetAnzahl * zustand.TANAnzahl;
    const auto anzahl = static_cast<std::size_t>(zustand.GesamtAnzahl);
    zustand.TANListe.assign(anzahl, 0);
    const std::int16_t mindestStellen = Stellenzahl(zustand.GesamtAnzahl) + 1;
    zustand.TANStellen = static_cast<std::int16_t>(
        KorrigiereFeld(fenster, Feld::StellenTANs, 9, mindestStellen, korrekturen));
}

Laufergebnis Generierungslauf(Fensterschnittstelle& fenster, Laufzustand& zustand,
                              const Laufumgebung& umgebung) {
    Statustakt status(fenster, umgebung.Uhr != nullptr ? umgebung.Uhr : &Statustakt::Uhr::now);
    Laufergebnis ergebnis;
    // Nothing reads the list once the files are written or the run failed:
    // it is wiped and let go then, not kept with the window.
    struct ListeVergessen {
        TANFolge& Liste;
        ~ListeVergessen() { TANFolge().swap(Liste); }
    } listeVergessen{zustand.TANListe};
    try {
        fenster.VerbergeStart();
        KorrigiereEingaben(fenster, zustand, ergebnis.Korrekturen);
        fenster.ZeichneFenster();
        std::optional<SystemZufall> systemZufall;
        Zufallsquelle& zufall =
            umgebung.Zufall != nullptr ? *umgebung.Zufall : systemZufall.emplace();
        ZieheTANs(status, zustand, zufall);
        ergebnis.Fehlerliste = SchreibeTANDateien(
            status, zustand, fenster.Feldtext(Feld::Verzeichnis),
            umgebung.System != nullptr ? *umgebung.System : Systemdateisystem(), ergebnis.Hinweise);
        if (!ergebnis.Fehlerliste.empty())
            ergebnis.Art = Laufergebnis::Ausgang::Schreibfehler;
    } catch (const std::bad_alloc&) {
        ergebnis.Art = Laufergebnis::Ausgang::NichtMoeglich;
        ergebnis.Fehlerliste.clear();
        ergebnis.Grund = KeinSpeicher;
    } catch (const std::exception& fehler) {
        ergebnis.Art = Laufergebnis::Ausgang::NichtMoeglich;
        ergebnis.Fehlerliste.clear();
        ergebnis.Grund = fehler.what();
    }
    status.Schluss(ergebnis.Statustext());
    return ergebnis;
}

} // namespace tanlisten
