#include "generation/SystemZufall.h"

namespace tanlisten {

namespace {
constexpr std::size_t PufferWorte = 16384; // 64 KiB per system call
}

SystemZufall::SystemZufall(Bytequelle quelle)
    : Quelle(quelle), Puffer(PufferWorte), Position(PufferWorte) {}

void SystemZufall::FuellePuffer() {
    Quelle(Puffer.data(), Puffer.size() * sizeof(Puffer[0]));
    Position = 0;
}

std::uint32_t SystemZufall::ZahlUnter(std::uint32_t grenze) {
    std::uint32_t zahl;
    SystemZufall::ZahlenUnter(grenze, std::span(&zahl, 1));
    return zahl;
}

void SystemZufall::ZahlenUnter(std::uint32_t grenze, std::span<std::uint32_t> ziel) {
    // Multiply-and-shift with rejection of the few products that would make
    // some results more likely than others (Lemire, "Fast Random Integer
    // Generation in an Interval", 2019). The threshold is kept for the last
    // bound, and the place in the buffer in a register: the draw asks for
    // millions of numbers.
    if (grenze != LetzteGrenze) {
        LetzteSchwelle = static_cast<std::uint32_t>(-grenze) % grenze;
        LetzteGrenze = grenze;
    }
    const std::uint32_t schwelle = LetzteSchwelle;
    std::size_t position = Position;
    // Each word's number is stored where the next number goes, and the place
    // moves on only when the word is taken: no branch on the rejection,
    // which at 9 digits throws away one word in six at random and would
    // mispredict as often.
    std::size_t n = 0;
    while (n < ziel.size()) {
        if (position == Puffer.size()) {
            Position = position;
            FuellePuffer();
            position = 0;
        }
        const std::uint64_t produkt = std::uint64_t{Puffer[position++]} * grenze;
        ziel[n] = static_cast<std::uint32_t>(produkt >> 32);
        n += static_cast<std::uint32_t>(produkt) >= schwelle ? 1 : 0;
    }
    Position = position;
}

} // namespace tanlisten
