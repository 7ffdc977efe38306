#include "generation/Zaehlertext.h"

#include <algorithm>
#include <stdexcept>

namespace tanlisten {

Zaehlertext::Zaehlertext(std::string_view festtext) {
    // Room for the text, a space and the ten digits of any 32-bit counter.
    if (festtext.size() + 1 + 10 > Kapazitaet)
        throw std::length_error("Zaehlertext: text too long");
    std::copy(festtext.begin(), festtext.end(), Puffer.begin());
    Puffer[festtext.size()] = ' ';
    ZifferAnfang = festtext.size() + 1;
    Puffer[ZifferAnfang] = '0';
    Ende = ZifferAnfang + 1;
}

std::string_view Zaehlertext::Weiter(std::uint32_t n) {
    // Written addition from the last digit on; rest is what still goes
    // into the digits further left.
    std::uint64_t rest = n;
    for (std::size_t i = Ende; rest > 0 && i > ZifferAnfang;) {
        --i;
        rest += static_cast<std::uint64_t>(Puffer[i] - '0');
        Puffer[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    if (rest == 0)
        return Text();
    // New leading digits: the counter's digits move right to make room.
    std::array<char, 20> vorn{};
    std::size_t neu = 0;
    for (; rest > 0; rest /= 10)
        vorn[neu++] = static_cast<char>('0' + rest % 10);
    if (Ende + neu > Kapazitaet)
        throw std::overflow_error("Zaehlertext: counter too large");
    std::copy_backward(Puffer.begin() + static_cast<std::ptrdiff_t>(ZifferAnfang),
                       Puffer.begin() + static_cast<std::ptrdiff_t>(Ende),
                       Puffer.begin() + static_cast<std::ptrdiff_t>(Ende + neu));
    std::reverse_copy(vorn.begin(), vorn.begin() + static_cast<std::ptrdiff_t>(neu),
                      Puffer.begin() + static_cast<std::ptrdiff_t>(ZifferAnfang));
    Ende += neu;
    return Text();
}

} // namespace tanlisten
