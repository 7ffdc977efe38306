#pragma once

#include "generation/Tempdatei.h"
#include "system/posix/Deskriptor.h"

#include <cstdint>
#include <string>

namespace tanlisten {

// A temporary file written through a descriptor of its own, closed by
// Schliesse or when the object goes.
class PosixTempdatei final : public Tempdatei {
public:
    PosixTempdatei(Deskriptor datei, std::string name);

    const std::string& Name() const override { return TempName; }
    // Starts the write-back of every few MiB written at once, so that a
    // large file is mostly on the disk when it is done.
    Fehlergrund Schreibe(std::span<const char> bytes) override;
    Fehlergrund BeginneAbgleich() override;
    Fehlergrund Schliesse() override;

private:
    Deskriptor Datei;
    std::string TempName;
    // Bytes written so far, and how many of them are on their way to the disk.
    std::uint64_t Geschrieben = 0;
    std::uint64_t Angestossen = 0;
};

} // namespace tanlisten
