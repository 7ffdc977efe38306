#pragma once

#include "generation/Geheimspeicher.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tanlisten {

// The set of TANs drawn so far, as one bit per value of the TAN range.
// 9 digits take 107 MiB; the memory comes zeroed from the system and is
// wiped before it goes back (Geheimspeicher).
class TANMenge {
public:
    // Values from unten to oben inclusive.
    TANMenge(std::uint32_t unten, std::uint32_t oben);

    // Adds the value; false when it was in the set already.
    bool Einfuegen(std::uint32_t wert) {
        const std::uint32_t i = wert - Unten;
        std::uint64_t& wort = Bits[i / 64];
        const std::uint64_t maske = std::uint64_t{1} << (i % 64);
        const bool neu = (wort & maske) == 0;
        wort |= maske;
        return neu;
    }

    // Asks the processor to load the place of a value that is tested soon.
    void Vorab(std::uint32_t wert) const {
#if defined(__GNUC__)
        __builtin_prefetch(&Bits[(wert - Unten) / 64], 1);
#else
        (void)wert;
#endif
    }

private:
    struct Freigabe {
        std::size_t Bytes = 0;
        void operator()(std::uint64_t* p) const noexcept { GibGeheimspeicherZurueck(p, Bytes); }
    };

    std::uint32_t Unten;
    std::unique_ptr<std::uint64_t[], Freigabe> Bits;
};

} // namespace tanlisten
