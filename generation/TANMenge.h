#pragma once

#include "generation/Geheimspeicher.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tanlisten {

// The set of TANs drawn so far, in whichever of two forms takes less
// memory: one bit per value of the TAN range (8 digits: 11 MiB), or, where
// the range is much larger than the list, compartments (Faecher) of 32
// short codes each, 64 bytes, one cache line (9 digits, 9.9 million TANs:
// 28 MiB instead of 107 MiB for the bits). The values are uniformly random,
// so a value's compartment is its position in the range scaled to the
// compartments, and it is stored there as a 16-bit code of its place in
// the compartment; there are three compartments for every 64 values, so a
// compartment holds about 21 of its 32. A look-up reads one cache line.
// Values that find their compartment full go to a small table beside it
// (about one in a thousand in a draw; all of them where the values crowd
// together, as a test's numbers may). The memory comes zeroed from the
// system and is wiped before it goes back (Geheimspeicher).
//
// Values that someone else may have chosen (a list read from files) could
// all be scaled to the same few places and make every look-up walk a long
// run of them. For them a table of the values themselves, with half as
// many places again as values, is taken instead, its places scattered by a
// secret random key (multiply-add-shift hashing): nobody who does not know
// the key can choose values that crowd together.
class TANMenge {
public:
    // The secret key that scatters values over the table: Faktor odd.
    struct Streuung {
        std::uint64_t Faktor = 1;
        std::uint64_t Summand = 0;
    };

    // Values from unten (at least 1) to oben inclusive; at most anzahl of
    // them are ever added. With streuung, a table scattered by that key
    // where it takes less memory than the bits.
    TANMenge(std::uint32_t unten, std::uint32_t oben, std::size_t anzahl,
             const Streuung* streuung = nullptr);

    enum class Form { Bits, Faecher, Tabelle };
    Form Gestalt() const { return Faecher ? Form::Faecher : Tabelle ? Form::Tabelle : Form::Bits; }

    // Adds the value; false when it was in the set already.
    bool Einfuegen(std::uint32_t wert) {
        if (Faecher)
            return InFach(wert);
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
        if (Faecher)
            __builtin_prefetch(&Faecher[FachVon(wert) * FachPlaetze], 1);
        else if (Tabelle)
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

    // A value's compartment is the upper half of its position in the range
    // times Massstab (a multiplication instead of a division); the lower
    // half tells its place in the compartment. Massstab is at least 2^17
    // (a compartment spans at most 32768 values), so two values of one
    // compartment differ in the lower half by 2^17 or more, and its upper
    // 15 bits are a code of the value, from 1 up (0 marks a free place).
    std::size_t FachVon(std::uint32_t wert) const {
        return static_cast<std::size_t>((std::uint64_t{wert - Unten} * Massstab) >> 32);
    }

    bool InFach(std::uint32_t wert) {
        const std::uint64_t produkt = std::uint64_t{wert - Unten} * Massstab;
        std::uint16_t* fach = &Faecher[static_cast<std::size_t>(produkt >> 32) * FachPlaetze];
        const auto code =
            static_cast<std::uint16_t>((static_cast<std::uint32_t>(produkt) >> 17) + 1);
        const int platz = SucheImFach(fach, code);
        if (platz < 0)
            return false;
        if (platz < static_cast<int>(FachPlaetze)) {
            fach[platz] = code;
            return true;
        }
        return InUeberlauf(wert);
    }

public:
    // Where a code goes in a compartment, which fills from its first place
    // on: -1 when the code is there already, else the first free place, or
    // FachPlaetze when none is free.
    static int SucheImFachSchlicht(const std::uint16_t* fach, std::uint16_t code) {
        for (std::size_t i = 0; i < FachPlaetze; ++i) {
            if (fach[i] == code)
                return -1;
            if (fach[i] == 0)
                return static_cast<int>(i);
        }
        return static_cast<int>(FachPlaetze);
    }

    // The same, with all 32 places compared at once where the processor
    // has SSE2 (every x86-64 one): the loop above mispredicts its end at
    // nearly every value, and the draw took twice as long with it.
    static int SucheImFach(const std::uint16_t* fach, std::uint16_t code) {
#if defined(__SSE2__)
        const __m128i gesucht = _mm_set1_epi16(static_cast<short>(code));
        const __m128i leer = _mm_setzero_si128();
        std::uint64_t gleich = 0;
        std::uint64_t frei = 0;
        for (std::size_t teil = 0; teil < FachPlaetze / 8; ++teil) {
            const __m128i acht = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fach + 8 * teil));
            gleich |= std::uint64_t{static_cast<std::uint16_t>(
                          _mm_movemask_epi8(_mm_cmpeq_epi16(acht, gesucht)))}
                      << (16 * teil);
            frei |= std::uint64_t{static_cast<std::uint16_t>(
                        _mm_movemask_epi8(_mm_cmpeq_epi16(acht, leer)))}
                    << (16 * teil);
        }
        if (gleich != 0)
            return -1;
        // Two bits of each mask for each place.
        return frei != 0 ? std::countr_zero(frei) / 2 : static_cast<int>(FachPlaetze);
#else
        return SucheImFachSchlicht(fach, code);
#endif
    }

    // Codes in a compartment: 32 of 16 bits, one cache line.
    static constexpr std::size_t FachPlaetze = 32;

private:
    // The values of full compartments, in a table that grows with them.
    bool InUeberlauf(std::uint32_t wert);

    // The value's first place in the table: the upper half of
    // wert * Faktor + Summand, scaled to the table.
    std::size_t Platz(std::uint32_t wert) const {
        const std::uint64_t streuwert = (wert * Schluessel.Faktor + Schluessel.Summand) >> 32;
        return static_cast<std::size_t>((streuwert * Plaetze) >> 32);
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
    std::uint32_t Oben;
    std::unique_ptr<std::uint64_t[], Freigabe<std::uint64_t>> Bits;
    std::unique_ptr<std::uint16_t[], Freigabe<std::uint16_t>> Faecher;
    std::uint64_t Massstab = 0;
    std::unique_ptr<std::uint32_t[], Freigabe<std::uint32_t>> Tabelle;
    std::size_t Plaetze = 0;
    Streuung Schluessel;
    std::unique_ptr<TANMenge> Ueberlauf;
    std::vector<std::uint32_t, Geheimallokator<std::uint32_t>> UeberlaufWerte;
};

} // namespace tanlisten
