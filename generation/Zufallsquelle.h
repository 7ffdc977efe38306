#pragma once

#include <cstdint>

namespace tanlisten {

// Where the draw takes its random numbers from.
class Zufallsquelle {
public:
    virtual ~Zufallsquelle() = default;

    // A number from 0 to grenze - 1, every one equally likely. grenze > 0.
    virtual std::uint32_t ZahlUnter(std::uint32_t grenze) = 0;
};

} // namespace tanlisten
