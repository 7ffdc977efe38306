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

std::string_view Zaehlertext::Uebertrag() {
    std::size_t i = Ende;
    while (i > ZifferAnfang) {
        --i;
        if (Puffer[i] != '9') {
            ++Puffer[i];
            return Text();
        }
        Puffer[i] = '0';
    }
    // Every digit was a 9: one more digit, a leading 1.
    if (Ende >= Kapazitaet)
        throw std::overflow_error("Zaehlertext: counter too large");
    Puffer[ZifferAnfang] = '1';
    Puffer[Ende] = '0';
    ++Ende;
    return Text();
}

} // namespace tanlisten
