#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tanlisten {

// Decides when the status line is worth repainting. A run sets the status
// text once per TAN, millions of times a second; repainting each one would
// cost far more than the draw itself. Every text is kept, in order, as the
// current one, but a repaint is asked for only for the first text of a
// phase (a text whose part before its counter differs from the previous
// one's) and otherwise when Abstand has passed since the last repaint.
//
// Reading the clock costs more than all the rest of a call, so the clock is
// read only every few calls; the stride adapts so that it is read about once
// a millisecond however fast or slow the calls come. The next counter text of
// a phase takes an inline path that touches little more than the digits
// that changed.
class Statustakt {
public:
    using Uhr = std::chrono::steady_clock;
    using Zeitgeber = Uhr::time_point (*)();

    static constexpr Uhr::duration Abstand = std::chrono::milliseconds(15);

    explicit Statustakt(Zeitgeber zeitgeber = &Uhr::now);

    // Keeps text as the current status text; true when it should be
    // repainted now. No allocation for texts of up to 64 bytes.
    bool Neu(std::string_view text) {
        // The next text of a phase: as long as the last one, and equal to it
        // but for some trailing digits of its counter. Only those are read
        // byte by byte (the caller has just written them); the rest is
        // compared a word at a time.
        const std::size_t n = text.size();
        if (n == Inhalt.size() && PraefixLaenge < n) {
            char* inhalt = Inhalt.data();
            std::size_t i = n;
            while (i > PraefixLaenge && text[i - 1] != inhalt[i - 1]) {
                const char c = text[i - 1];
                if (c < '0' || c > '9')
                    return NeuLangsam(text);
                inhalt[--i] = c;
            }
            if (GleicherAnfang(text.data(), inhalt, i))
                return --BisZurUhr > 0 ? false : UhrFaellig();
        }
        return NeuLangsam(text);
    }

    // The last text given to Neu.
    std::string_view Aktuell() const { return Inhalt; }

private:
    static std::uint64_t Lade8(const char* p) {
        std::uint64_t wert;
        std::memcpy(&wert, p, sizeof wert);
        return wert;
    }
    // Whether the first n bytes of a and b are equal.
    static bool GleicherAnfang(const char* a, const char* b, std::size_t n) {
        if (n < 8)
            return std::memcmp(a, b, n) == 0;
        for (std::size_t i = 0; i + 8 <= n; i += 8)
            if (Lade8(a + i) != Lade8(b + i))
                return false;
        return Lade8(a + n - 8) == Lade8(b + n - 8);
    }
    bool NeuLangsam(std::string_view text);
    bool UhrFaellig();

    Zeitgeber Uhrzeit;
    std::string Inhalt;
    // Length of Inhalt without its trailing counter digits; none before the first text.
    std::size_t PraefixLaenge = SIZE_MAX;
    Uhr::time_point LetzteZeichnung{};
    Uhr::time_point LetzteUhr{};
    std::uint32_t Schritt = 1;   // calls between two clock reads
    std::uint32_t BisZurUhr = 1; // calls left until the next clock read
};

} // namespace tanlisten
