#pragma once

#include "generation/Tempdatei.h"
#include "system/posix/Deskriptor.h"

#include <string>

namespace tanlisten {

// A temporary file written through a descriptor of its own, closed by
// Schliesse or when the object goes.
class PosixTempdatei final : public Tempdatei {
public:
    PosixTempdatei(Deskriptor datei, std::string name);

    const std::string& Name() const override { return TempName; }
    Fehlergrund Schreibe(std::span<const char> bytes) override;
    Fehlergrund BeginneAbgleich() override;
    Fehlergrund Schliesse() override;

private:
    Deskriptor Datei;
    std::string TempName;
};

} // namespace tanlisten
