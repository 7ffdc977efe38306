#pragma once

#include "generation/Fensterschnittstelle.h"
#include "generation/Laufergebnis.h"
#include "generation/Laufumgebung.h"
#include "generation/Laufzustand.h"

namespace tanlisten {

// The whole run behind the Start button: hides Start, corrects the three
// number fields, sizes the run state, draws the TANs, writes the files and
// sets the final status. Returns how it ended; it throws nothing of its own:
// a list that cannot be made (no memory, no random numbers) ends with
// StatusNichtMoeglich and the reason in the result.
Laufergebnis Generierungslauf(Fensterschnittstelle& fenster, Laufzustand& zustand,
                              const Laufumgebung& umgebung = {});

// Steps up to the draw: corrects AnzahlSets, AnzahlTANs and StellenTANs,
// writes the corrections back and sets SetAnzahl, TANAnzahl, GesamtAnzahl,
// TANStellen and a TANListe of GesamtAnzahl zeros. Every field it changes
// goes to korrekturen at once, so none is lost when a later step throws.
void KorrigiereEingaben(Fensterschnittstelle& fenster, Laufzustand& zustand,
                        std::vector<Korrektur>& korrekturen);

// The corrections KorrigiereEingaben would make to the fields of `fenster`,
// made on a copy of their texts, with no list sized: for a front end that
// refuses a value the run would have to correct.
std::vector<Korrektur> NoetigeKorrekturen(const Fensterschnittstelle& fenster);

} // namespace tanlisten
