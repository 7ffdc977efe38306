#pragma once

#include "generation/Zufallsquelle.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tanlisten::test {

// A random source that plays back a fixed list of TANs, for checking what
// the draw makes of repeats. Throws when the list runs out.
class SkriptZufall : public Zufallsquelle {
public:
    // The TANs are given as values of the range that starts at "unten".
    SkriptZufall(std::vector<std::uint32_t> tans, std::uint32_t unten)
        : Werte(std::move(tans)), Unten(unten) {}

    std::uint32_t ZahlUnter(std::uint32_t grenze) override {
        if (Naechster == Werte.size())
            throw std::out_of_range("scripted random values used up");
        const std::uint32_t wert = Werte[Naechster++] - Unten;
        if (wert >= grenze)
            throw std::out_of_range("scripted value outside the range asked for");
        return wert;
    }

    std::size_t Verbraucht() const { return Naechster; }

private:
    std::vector<std::uint32_t> Werte;
    std::uint32_t Unten;
    std::size_t Naechster = 0;
};

} // namespace tanlisten::test
