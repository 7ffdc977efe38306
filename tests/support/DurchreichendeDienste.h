#pragma once

#include "generation/Systemdienste.h"

#include <cstddef>

namespace tanlisten::test {

// Services that hand every call on to others (by default the ones announced
// when they are made): a test overrides only the service it changes.
class DurchreichendeDienste : public Systemdienste {
public:
    explicit DurchreichendeDienste(Systemdienste& echt = AngemeldeteSystemdienste()) : Echt(echt) {}

    void* HoleGeheimspeicher(std::size_t bytes) override { return Echt.HoleGeheimspeicher(bytes); }
    void GibGeheimspeicherZurueck(void* speicher, std::size_t bytes) noexcept override {
        Echt.GibGeheimspeicherZurueck(speicher, bytes);
    }
    void LoescheSicher(void* speicher, std::size_t bytes) noexcept override {
        Echt.LoescheSicher(speicher, bytes);
    }
    Fehlergrund Zufallsbytes(void* ziel, std::size_t laenge) override {
        return Echt.Zufallsbytes(ziel, laenge);
    }
    Dateisystem& Dateien() override { return Echt.Dateien(); }
    void HalteAbbruecheFern() noexcept override { Echt.HalteAbbruecheFern(); }

    // The services handed on to.
    Systemdienste& Echt;
};

} // namespace tanlisten::test
