#pragma once

#include "generation/Dateisystem.h"
#include "tests/support/TempVerzeichnis.h"

#include <memory>

namespace tanlisten::test {

// Opens the test's folder through system as a run opens its output folder;
// nullptr and the reason in grund when it cannot.
inline std::unique_ptr<Ausgabeordner> OeffneAlsAusgabeordner(Dateisystem& system,
                                                             const TempVerzeichnis& temp,
                                                             Fehlergrund& grund) {
    return system.OeffneAusgabeordner(system.Ordner(temp.Text()), grund);
}

} // namespace tanlisten::test
