#include "generation/Systemdienste.h"

#include <exception>

namespace tanlisten {

namespace {

// Set once before any run, read only afterwards.
Systemdienste* Angemeldet = nullptr;

} // namespace

void MeldeSystemdiensteAn(Systemdienste& dienste) noexcept {
    Angemeldet = &dienste;
}

Systemdienste& AngemeldeteSystemdienste() noexcept {
    if (Angemeldet == nullptr)
        std::terminate();
    return *Angemeldet;
}

} // namespace tanlisten
