#include "generation/Generierungslauf.h"

#include "generation/Dateisystem.h"
#include "generation/Feldzahl.h"
#include "generation/Meldungstexte.h"
#include "generation/Phasenzeiten.h"
#include "generation/Statustexte.h"
#include "generation/SystemZufall.h"
#include "generation/TANDateien.h"
#include "generation/TANZiehung.h"

#include <algorithm>
#include <array>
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

// AnzahlSets and AnzahlTANs, and from them GesamtAnzahl.
void KorrigiereAnzahlen(Fensterschnittstelle& fenster, Laufzustand& zustand,
                        std::vector<Korrektur>& korrekturen) {
    zustand.SetAnzahl = KorrigiereFeld(fenster, Feld::AnzahlSets, 99, 1, korrekturen);
    zustand.TANAnzahl = KorrigiereFeld(fenster, Feld::AnzahlTANs, 99999, 1, korrekturen);
    zustand.GesamtAnzahl = zustand.SetAnzahl * zustand.TANAnzahl;
}

// StellenTANs: at least one digit more than GesamtAnzahl has.
void KorrigiereStellen(Fensterschnittstelle& fenster, Laufzustand& zustand,
                       std::vector<Korrektur>& korrekturen) {
    const std::int16_t mindestStellen = Stellenzahl(zustand.GesamtAnzahl) + 1;
    zustand.TANStellen = static_cast<std::int16_t>(
        KorrigiereFeld(fenster, Feld::StellenTANs, 9, mindestStellen, korrekturen));
}

// The fields' texts alone, to correct without touching a window.
class Feldabschrift final : public Fensterschnittstelle {
public:
    explicit Feldabschrift(const Fensterschnittstelle& fenster) {
        for (const Feld feld : {Feld::AnzahlSets, Feld::AnzahlTANs, Feld::StellenTANs}) {
            Texte.at(static_cast<std::size_t>(feld)) = fenster.Feldtext(feld);
        }
    }
    std::string Feldtext(Feld feld) const override {
        return Texte.at(static_cast<std::size_t>(feld));
    }
    void SetzeFeldtext(Feld feld, std::string_view text) override {
        Texte.at(static_cast<std::size_t>(feld)).assign(text);
    }
    void VerbergeStart() override {}
    void SetzeStatus(std::string_view) override {}
    void ZeichneFenster() override {}

private:
    std::array<std::string, 4> Texte;
};

} // namespace

void KorrigiereEingaben(Fensterschnittstelle& fenster, Laufzustand& zustand,
                        std::vector<Korrektur>& korrekturen) {
    KorrigiereAnzahlen(fenster, zustand, korrekturen);
    // A fresh list: the memory of one before is let go (and wiped), not
    // reused with its TANs still in it. Its positions are 0 as the system
    // hands the memory out; zeroing them once more would touch every page
    // of a large list before the draw could begin.
    TANFolge().swap(zustand.TANListe);
    zustand.TANListe.resize(static_cast<std::size_t>(zustand.GesamtAnzahl));
    KorrigiereStellen(fenster, zustand, korrekturen);
}

std::vector<Korrektur> NoetigeKorrekturen(const Fensterschnittstelle& fenster) {
    Feldabschrift abschrift(fenster);
    Laufzustand zustand;
    std::vector<Korrektur> korrekturen;
    KorrigiereAnzahlen(abschrift, zustand, korrekturen);
    KorrigiereStellen(abschrift, zustand, korrekturen);
    return korrekturen;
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
        // The list is drawn on a second thread while this one writes the
        // sets drawn so far and shows the status.
        Ziehungsfaden ziehung(status, zustand, zufall, umgebung.Zeiten);
        ergebnis.Fehlerliste =
            SchreibeTANDateien(status, zustand, fenster.Feldtext(Feld::Verzeichnis),
                               umgebung.System != nullptr ? *umgebung.System : Systemdateisystem(),
                               ergebnis.Hinweise, umgebung.Zeiten, &ziehung);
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
