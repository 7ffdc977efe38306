#pragma once

#include <cstdint>
#include <span>

namespace tanlisten {

// Where the draw takes its random numbers from.
class Zufallsquelle {
public:
    virtual ~Zufallsquelle() = default;

    // A number from 0 to grenze - 1, every one equally likely. grenze > 0.
    virtual std::uint32_t ZahlUnter(std::uint32_t grenze) = 0;

    // As many numbers from 0 to grenze - 1 as ziel holds, the same ones
    // ZahlUnter would give one after the other; a source that can make them
    // faster in a row does so.
    virtual void ZahlenUnter(std::uint32_t grenze, std::span<std::uint32_t> ziel) {
        for (std::uint32_t& zahl : ziel)
            zahl = ZahlUnter(grenze);
    }
};

} // namespace tanlisten
