#pragma once

#include "generation/Geheimspeicher.h"
#include "generation/Systemdienste.h"
#include "generation/Zufallsquelle.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tanlisten {

// Fills the bytes with random bits from the system's generator: OpenSSL's
// RAND_bytes, seeded from the system, on POSIX systems, BCryptGenRandom on
// Windows, through the system's services (generation/Systemdienste.h). For
// the run that is handed no random source and for the temporary names.
// Throws std::runtime_error with the system's reason when it cannot deliver
// them: without random numbers no list can be made, and the run reports it
// as such (Laufergebnis::Ausgang::NichtMoeglich).
inline void SystemZufallsbytes(void* ziel, std::size_t laenge) {
    if (Fehlergrund grund = AngemeldeteSystemdienste().Zufallsbytes(ziel, laenge))
        throw std::runtime_error(*grund);
}

// Random numbers from the generator above, read in large blocks: one system call per
// number would cost more than the whole rest of a large run. Bounded
// numbers by rejection, so every value is equally likely.
class SystemZufall final : public Zufallsquelle {
public:
    // Where the bytes come from: the system's generator; tests put in their own.
    using Bytequelle = void (*)(void* ziel, std::size_t laenge);

    explicit SystemZufall(Bytequelle quelle = &SystemZufallsbytes);

    std::uint32_t ZahlUnter(std::uint32_t grenze) override;
    void ZahlenUnter(std::uint32_t grenze, std::span<std::uint32_t> ziel) override;

    // The next 32 random bits.
    std::uint32_t Wort() {
        if (Position == Puffer.size())
            FuellePuffer();
        return Puffer[Position++];
    }

private:
    void FuellePuffer();

    Bytequelle Quelle;
    // Words not yet used give the next TANs away: secret memory.
    std::vector<std::uint32_t, Geheimallokator<std::uint32_t>> Puffer;
    std::size_t Position;
    // The rejection threshold of the last bound ZahlenUnter was asked for.
    std::uint32_t LetzteGrenze = 0;
    std::uint32_t LetzteSchwelle = 0;
};

} // namespace tanlisten
