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
    // Multiply-and-shift with rejection of the few products that would make
    // some results more likely than others (Lemire, "Fast Random Integer
    // Generation in an Interval", 2019).
    std::uint64_t produkt = std::uint64_t{Wort()} * grenze;
    auto unten = static_cast<std::uint32_t>(produkt);
    if (unten < grenze) {
        const std::uint32_t schwelle = static_cast<std::uint32_t>(-grenze) % grenze;
        while (unten < schwelle) {
            produkt = std::uint64_t{Wort()} * grenze;
            unten = static_cast<std::uint32_t>(produkt);
        }
    }
    return static_cast<std::uint32_t>(produkt >> 32);
}

void SystemZufall::ZahlenUnter(std::uint32_t grenze, std::span<std::uint32_t> ziel) {
    // Called directly, not through the table of virtual functions, so that
    // the compiler can inline it.
    for (std::uint32_t& zahl : ziel)
        zahl = SystemZufall::ZahlUnter(grenze);
}

} // namespace tanlisten
