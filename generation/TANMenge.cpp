#include "TANMenge.h"

#include <new>
#include <stdexcept>

namespace tanlisten {

TANMenge::TANMenge(std::uint32_t unten, std::uint32_t oben) : Unten(unten), Oben(oben) {
    if (oben < unten)
        throw std::invalid_argument("TANMenge: empty range");
    const std::size_t worte = (std::size_t{oben} - unten) / 64 + 1;
    Bits.reset(static_cast<std::uint64_t*>(std::calloc(worte, sizeof(std::uint64_t))));
    if (!Bits)
        throw std::bad_alloc();
}

bool TANMenge::Enthaelt(std::uint32_t wert) const {
    if (wert < Unten || wert > Oben)
        return false;
    const std::uint32_t i = wert - Unten;
    return (Bits[i / 64] >> (i % 64)) & 1u;
}

} // namespace tanlisten
