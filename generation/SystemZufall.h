#pragma once

#include "Zufallsquelle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tanlisten {

// Random numbers from a cryptographically secure generator: OpenSSL's
// RAND_bytes, seeded from the system, on POSIX systems; the system's own
// BCryptGenRandom on Windows. Read in large blocks: one system call per
// number would cost more than the whole rest of a large run. Bounded
// numbers by rejection, so every value is equally likely.
class SystemZufall final : public Zufallsquelle {
public:
    SystemZufall();

    std::uint32_t ZahlUnter(std::uint32_t grenze) override;

    // The next 32 random bits.
    std::uint32_t Wort();

private:
    void FuellePuffer();

    std::vector<std::uint32_t> Puffer;
    std::size_t Position;
};

// Fills the bytes with random bits from the generator above; throws when it
// cannot deliver them. (Each system's own file.)
void SystemZufallsbytes(void* ziel, std::size_t laenge);

} // namespace tanlisten
