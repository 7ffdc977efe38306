#pragma once

#include "generation/Fehlergrund.h"
#include "generation/Meldungstexte.h"

#include <string>
#include <string_view>

namespace tanlisten {

// A fresh temporary name beside a target: "<zielname>.tmp-" and twelve
// random hexadecimal digits, so that no one can guess it ahead.
std::string NeuerTempname(std::string_view zielname);

// What became of a temporary name offered to the system.
enum class Namenswahl { Genommen, Vergeben, Fehler };

// How many fresh names are offered before giving up.
inline constexpr int Tempnamensversuche = 16;

// Offers nimm fresh temporary names beside zielname, one after the other,
// until it takes one (Genommen) or fails for another reason than the name
// being taken (Fehler, with its reason in grund). True when a name was
// taken; when all were taken already, grund says so.
template <typename Nimm>
bool NimmFreienTempnamen(std::string_view zielname, Fehlergrund& grund, Nimm&& nimm) {
    for (int versuch = 0; versuch < Tempnamensversuche; ++versuch) {
        switch (nimm(NeuerTempname(zielname))) {
        case Namenswahl::Genommen:
            return true;
        case Namenswahl::Fehler:
            return false;
        case Namenswahl::Vergeben:
            break;
        }
    }
    grund = KeinTempname;
    return false;
}

} // namespace tanlisten
