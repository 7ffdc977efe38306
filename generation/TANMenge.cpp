#include "TANMenge.h"

#include <stdexcept>

namespace tanlisten {

namespace {

std::size_t Bytes(std::uint32_t unten, std::uint32_t oben) {
    if (oben < unten)
        throw std::invalid_argument("TANMenge: empty range");
    return ((std::size_t{oben} - unten) / 64 + 1) * sizeof(std::uint64_t);
}

} // namespace

TANMenge::TANMenge(std::uint32_t unten, std::uint32_t oben)
    : Unten(unten), Oben(oben),
      Bits(static_cast<std::uint64_t*>(HoleGeheimspeicher(Bytes(unten, oben))),
           Freigabe{Bytes(unten, oben)}) {}

bool TANMenge::Enthaelt(std::uint32_t wert) const {
    if (wert < Unten || wert > Oben)
        return false;
    const std::uint32_t i = wert - Unten;
    return (Bits[i / 64] >> (i % 64)) & 1u;
}

} // namespace tanlisten
