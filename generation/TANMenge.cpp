#include "generation/TANMenge.h"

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
    : Unten(unten), Bits(static_cast<std::uint64_t*>(HoleGeheimspeicher(Bytes(unten, oben))),
                         Freigabe{Bytes(unten, oben)}) {}

} // namespace tanlisten
