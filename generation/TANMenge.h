#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tanlisten {

// The set of TANs drawn so far, as one bit per value of the TAN range.
// 9 digits take 107 MiB of address space; memory the operating system hands
// out zeroed is used, so only the pages that TANs fall into are touched.
class TANMenge {
public:
    // Values from unten to oben inclusive.
    TANMenge(std::uint32_t unten, std::uint32_t oben);

    // Adds the value; false when it was in the set already.
    bool Einfuegen(std::uint32_t wert);

    bool Enthaelt(std::uint32_t wert) const;

private:
    struct Freigabe {
        void operator()(std::uint64_t* p) const { std::free(p); }
    };

    std::uint32_t Unten;
    std::uint32_t Oben;
    std::unique_ptr<std::uint64_t[], Freigabe> Bits;
};

} // namespace tanlisten
