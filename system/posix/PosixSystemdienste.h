#pragma once

#include "generation/Systemdienste.h"

namespace tanlisten {

// What the core needs of the system (generation/Systemdienste.h), on
// a POSIX system. One member per file of its concern: the secret memory in
// Geheimspeicher.cpp, the random bytes in Zufallsbytes.cpp, the file system
// in PosixDateisystem.cpp. PosixSystemdienste.cpp announces it before main.
class PosixSystemdienste final : public Systemdienste {
public:
    void* HoleGeheimspeicher(std::size_t bytes) override;
    void* HoleGeheimspeicherDerReiheNach(std::size_t bytes) override;
    void GibGeheimspeicherZurueck(void* speicher, std::size_t bytes) noexcept override;
    void LoescheSicher(void* speicher, std::size_t bytes) noexcept override;
    Fehlergrund Zufallsbytes(void* ziel, std::size_t laenge) override;
    Dateisystem& Dateien() override;
    void HalteAbbruecheFern() noexcept override;
};

} // namespace tanlisten
