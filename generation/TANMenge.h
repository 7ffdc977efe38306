#pragma once

#include "generation/Geheimspeicher.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tanlisten {

// The set of TANs drawn so far, in whichever of two forms takes less
// memory: one bit per value of the TAN range (8 digits: 11 MiB), or, where
// the range is much larger than the list, a table of the values themselves
// with half as many places again as the list has TANs (9 digits, 9.9
// million TANs: 57 MiB instead of 107 MiB for the bits). The values are
// uniformly random, so a value's place in the table is its position in the
// range scaled to the table, and a taken place passes it on to the next
// one; at most two thirds of the places are ever taken, so a value finds
// its place or its twin within a few neighbours, mostly in the same cache
// line. The memory comes zeroed from the system and is wiped before it
// goes back (Geheimspeicher).
//
// Values that someone else may have chosen (a list read from files) could
// all be scaled to the same few places and make every look-up walk the
// whole table. For them the places are scattered by a secret random key
// instead (multiply-add-shift hashing): nobody who does not know the key
// can choose values that crowd together.
class TANMenge {
public:
    // The secret key that scatters values over the table: Faktor odd.
    struct Streuung {
        std::uint64_t Faktor = 1;
        std::uint64_t Summand = 0;
    };

    // Values from unten (at least 1) to oben inclusive; at most anzahl of
    // them are ever added. With streuung, the places of the table form are
    // scattered by that key.
    TANMenge(std::uint32_t unten, std::uint32_t oben, std::size_t anzahl,
             const Streuung* streuung = nullptr);

    // True for the table form, false for one bit per value.
    bool AlsTabelle() const { return Tabelle != nullptr; }

    // Adds the value; false when it was in the set already.
    bool Einfuegen(std::uint32_t wert) {
        if (Tabelle)
            return InTabelle(wert);
        const std::uint32_t i = wert - Unten;
        std::uint64_t& wort = Bits[i / 64];
        const std::uint64_t maske = std::uint64_t{1} << (i % 64);
        const bool neu = (wort & maske) == 0;
        wort |= maske;
        return neu;
    }

    // Asks the processor to load the place of a value that is tested soon.
    // Always inline: g++ 12 takes a function that only prefetches for one
    // without effects and drops its calls.
    [[gnu::always_inline]] void Vorab(std::uint32_t wert) const {
#if defined(__GNUC__)
        if (Tabelle)
            __builtin_prefetch(&Tabelle[Platz(wert)], 1);
        else
            __builtin_prefetch(&Bits[(wert - Unten) / 64], 1);
#else
        (void)wert;
#endif
    }

private:
    template <typename T> struct Freigabe {
        Freigabe() noexcept : Bytes(0) {}
        explicit Freigabe(std::size_t bytes) noexcept : Bytes(bytes) {}
        std::size_t Bytes;
        void operator()(T* p) const noexcept { GibGeheimspeicherZurueck(p, Bytes); }
    };

    // The value's first place in the table: its position in the range,
    // scaled by a multiplication instead of a division; or, scattered, the
    // upper half of wert * Faktor + Summand, scaled to the table.
    std::size_t Platz(std::uint32_t wert) const {
        if (Gestreut) {
            const std::uint64_t streuwert = (wert * Schluessel.Faktor + Schluessel.Summand) >> 32;
            return static_cast<std::size_t>((streuwert * Plaetze) >> 32);
        }
        return static_cast<std::size_t>((std::uint64_t{wert - Unten} * Massstab) >> 32);
    }

    bool InTabelle(std::uint32_t wert) {
        std::size_t i = Platz(wert);
        for (;;) {
            const std::uint32_t da = Tabelle[i];
            if (da == 0) {
                Tabelle[i] = wert;
                return true;
            }
            if (da == wert)
                return false;
            if (++i == Plaetze)
                i = 0;
        }
    }

    std::uint32_t Unten;
    std::unique_ptr<std::uint64_t[], Freigabe<std::uint64_t>> Bits;
    std::unique_ptr<std::uint32_t[], Freigabe<std::uint32_t>> Tabelle;
    std::size_t Plaetze = 0;
    std::uint64_t Massstab = 0;
    bool Gestreut = false;
    Streuung Schluessel;
};

} // namespace tanlisten
