#pragma once

#include "generation/Laufzustand.h"
#include "generation/Statustakt.h"
#include "generation/Zufallsquelle.h"

namespace tanlisten {

// Smallest and largest TAN of a digit count (2..9): 10^(n-1) and 10^n - 2.
std::int32_t KleinsteTAN(int stellen);
std::int32_t GroessteTAN(int stellen);

// Fills zustand.TANListe (already sized to GesamtAnzahl) with distinct TANs of
// zustand.TANStellen digits, each drawn uniformly from the whole TAN range; a
// repeat of an earlier TAN is drawn again. One status step per stored TAN.
void ZieheTANs(Statustakt& status, Laufzustand& zustand, Zufallsquelle& zufall);

} // namespace tanlisten
