#pragma once

#include "generation/Tempdatei.h"

#include <string>

namespace tanlisten {

// A temporary file written through a descriptor of its own, closed by
// Schliesse or when the object goes.
class PosixTempdatei final : public Tempdatei {
public:
    PosixTempdatei(int deskriptor, std::string name);
    ~PosixTempdatei() override;
    PosixTempdatei(const PosixTempdatei&) = delete;
    PosixTempdatei& operator=(const PosixTempdatei&) = delete;

    const std::string& Name() const override { return TempName; }
    Fehlergrund Schreibe(std::span<const char> bytes) override;
    Fehlergrund BeginneAbgleich() override;
    Fehlergrund Schliesse() override;

private:
    int Deskriptor;
    std::string TempName;
};

} // namespace tanlisten
