#pragma once

#include "Fensterschnittstelle.h"
#include "Laufzustand.h"
#include "Zufallsquelle.h"

namespace tanlisten {

// Texts of the run's status line.
inline constexpr std::string_view StatusFertig = "  Fertig!";
inline constexpr std::string_view StatusFehler = "  Fehler beim Schreiben!";

// The whole run behind the Start button: hides Start, corrects the three
// number fields, sizes the run state, draws the TANs and writes the files.
// The final status is StatusFertig, or StatusFehler with the failures in
// zustand.Fehlerliste.
void Generierungslauf(Fensterschnittstelle& fenster, Laufzustand& zustand);
// The same with a given random source (tests, benchmarks).
void Generierungslauf(Fensterschnittstelle& fenster, Laufzustand& zustand, Zufallsquelle& zufall);

// Steps up to the draw: corrects AnzahlSets, AnzahlTANs and StellenTANs,
// writes the corrections back and sets SetAnzahl, TANAnzahl, GesamtAnzahl,
// TANStellen and a TANListe of GesamtAnzahl zeros.
void KorrigiereEingaben(Fensterschnittstelle& fenster, Laufzustand& zustand);

} // namespace tanlisten
