#pragma once

#include "generation/Laufzustand.h"

namespace tanlisten::test {

// Three sets of four six-digit TANs, as the draw would leave them.
inline Laufzustand DreiSetsZuVier() {
    Laufzustand zustand;
    zustand.SetAnzahl = 3;
    zustand.TANAnzahl = 4;
    zustand.GesamtAnzahl = 12;
    zustand.TANStellen = 6;
    zustand.TANListe = {100000, 999998, 512345, 100001, 234567, 345678,
                        456789, 567890, 678901, 789012, 890123, 901234};
    return zustand;
}

} // namespace tanlisten::test
