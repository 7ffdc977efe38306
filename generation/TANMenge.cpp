#include "generation/TANMenge.h"

#include <stdexcept>

namespace tanlisten {

TANMenge::TANMenge(std::uint32_t unten, std::uint32_t oben, std::size_t anzahl,
                   const Streuung* streuung)
    : Unten(unten) {
    if (oben < unten || unten == 0)
        throw std::invalid_argument("TANMenge: empty range or 0 in it");
    const std::uint64_t spanne = std::uint64_t{oben} - unten + 1;
    const std::size_t bitBytes =
        static_cast<std::size_t>((spanne - 1) / 64 + 1) * sizeof(std::uint64_t);
    // Never more than two thirds taken; one place always stays free.
    const std::size_t plaetze = anzahl + anzahl / 2 + 1;
    if (plaetze * sizeof(std::uint32_t) < bitBytes) {
        const std::size_t bytes = plaetze * sizeof(std::uint32_t);
        Tabelle = {static_cast<std::uint32_t*>(HoleGeheimspeicher(bytes)),
                   Freigabe<std::uint32_t>(bytes)};
        Plaetze = plaetze;
        // Position * Massstab / 2^32 stays below plaetze for every value.
        Massstab = (std::uint64_t{plaetze} << 32) / spanne;
        if (streuung) {
            // The table must fit the 32 bits a scattered place is scaled from.
            if (plaetze > (std::uint64_t{1} << 32))
                throw std::invalid_argument("TANMenge: too many values to scatter");
            Gestreut = true;
            Schluessel = *streuung;
            Schluessel.Faktor |= 1;
        }
    } else {
        Bits = {static_cast<std::uint64_t*>(HoleGeheimspeicher(bitBytes)),
                Freigabe<std::uint64_t>(bitBytes)};
    }
}

} // namespace tanlisten
