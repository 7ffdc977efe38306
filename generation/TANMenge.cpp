#include "generation/TANMenge.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace tanlisten {

namespace {

// The key that scatters the values of full compartments: they come from a
// draw, not from someone who could choose them, so any odd factor serves
// (the golden ratio's); it spreads values that follow each other, as a
// test's numbers may, over the whole table.
constexpr TANMenge::Streuung UeberlaufSchluessel{0x9E3779B97F4A7C15u, 0};
constexpr std::size_t UeberlaufAnfang = 64;

} // namespace

TANMenge::TANMenge(std::uint32_t unten, std::uint32_t oben, std::size_t anzahl,
                   const Streuung* streuung)
    : Unten(unten), Oben(oben) {
    if (oben < unten || unten == 0)
        throw std::invalid_argument("TANMenge: empty range or 0 in it");
    const std::uint64_t spanne = std::uint64_t{oben} - unten + 1;
    const std::size_t bitBytes =
        static_cast<std::size_t>((spanne - 1) / 64 + 1) * sizeof(std::uint64_t);
    if (streuung) {
        // Never more than two thirds taken; one place always stays free.
        const std::size_t plaetze = anzahl + anzahl / 2 + 1;
        if (plaetze * sizeof(std::uint32_t) < bitBytes) {
            // The table must fit the 32 bits a scattered place is scaled from.
            if (plaetze > (std::uint64_t{1} << 32))
                throw std::invalid_argument("TANMenge: too many values to scatter");
            const std::size_t bytes = plaetze * sizeof(std::uint32_t);
            Tabelle = {static_cast<std::uint32_t*>(HoleGeheimspeicher(bytes)),
                       Freigabe<std::uint32_t>(bytes)};
            Plaetze = plaetze;
            Schluessel = *streuung;
            Schluessel.Faktor |= 1;
            return;
        }
    } else {
        // Three compartments for 64 values, and at least one for every
        // 32000 values of the range: each spans at most 32768 of them.
        const std::uint64_t faecher = std::max<std::uint64_t>(
            {(std::uint64_t{anzahl} * 3 + 63) / 64, (spanne + 31999) / 32000, 1});
        if (faecher * FachPlaetze * sizeof(std::uint16_t) < bitBytes) {
            const std::size_t bytes =
                static_cast<std::size_t>(faecher) * FachPlaetze * sizeof(std::uint16_t);
            Faecher = {static_cast<std::uint16_t*>(HoleGeheimspeicher(bytes)),
                       Freigabe<std::uint16_t>(bytes)};
            // Position * Massstab / 2^32 stays below faecher for every value.
            Massstab = (faecher << 32) / spanne;
            return;
        }
    }
    Bits = {static_cast<std::uint64_t*>(HoleGeheimspeicher(bitBytes)),
            Freigabe<std::uint64_t>(bitBytes)};
}

bool TANMenge::InUeberlauf(std::uint32_t wert) {
    if (!Ueberlauf)
        Ueberlauf = std::make_unique<TANMenge>(Unten, Oben, UeberlaufAnfang, &UeberlaufSchluessel);
    if (!Ueberlauf->Einfuegen(wert))
        return false;
    UeberlaufWerte.push_back(wert);
    // Full as it was made for: one twice the size takes its values.
    if (UeberlaufWerte.size() >= UeberlaufAnfang && std::has_single_bit(UeberlaufWerte.size())) {
        auto groesser = std::make_unique<TANMenge>(Unten, Oben, 2 * UeberlaufWerte.size(),
                                                   &UeberlaufSchluessel);
        for (const std::uint32_t alt : UeberlaufWerte)
            groesser->Einfuegen(alt);
        Ueberlauf = std::move(groesser);
    }
    return true;
}

} // namespace tanlisten
