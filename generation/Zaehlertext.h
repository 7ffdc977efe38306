#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tanlisten {

// A status text "<fixed text> <counter>", counted up in place so that the
// next text costs no formatting and no allocation ("Erzeuge TAN 17").
class Zaehlertext {
public:
    // The counter starts at 0; the first Weiter() makes it 1.
    explicit Zaehlertext(std::string_view festtext);

    // Counts up by one and returns the new text, valid until the next call.
    std::string_view Weiter() {
        // Nine times in ten only the last digit changes.
        char& letzte = Puffer[Ende - 1];
        if (letzte != '9') {
            ++letzte;
            return Text();
        }
        return Weiter(1);
    }

    // Counts up by n at once, the text n calls of Weiter() would leave.
    std::string_view Weiter(std::uint32_t n);

    std::string_view Text() const { return {Puffer.data(), Ende}; }

private:
    static constexpr std::size_t Kapazitaet = 64;
    std::array<char, Kapazitaet> Puffer{};
    std::size_t ZifferAnfang = 0; // first digit of the counter
    std::size_t Ende = 0;         // one past the last digit
};

} // namespace tanlisten
