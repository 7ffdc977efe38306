#pragma once

#include "generation/Tempdatei.h"

#include <string>

#include <windows.h>

namespace tanlisten {

// The file is written through a handle the folder owns: the folder keeps the
// file open from its creation until it is in place or removed, so closing
// here only ends the writing.
class WindowsTempdatei final : public Tempdatei {
public:
    WindowsTempdatei(HANDLE handle, std::string name);

    const std::string& Name() const override { return TempName; }
    Fehlergrund Schreibe(std::span<const char> bytes) override;
    // Windows starts writing back by itself; SynchronisiereDatei waits.
    Fehlergrund BeginneAbgleich() override { return std::nullopt; }
    // Nothing is lost here: the bytes are with the system, and the folder's
    // SynchronisiereDatei reports what does not reach the disk.
    Fehlergrund Schliesse() override;

private:
    HANDLE Handle;
    std::string TempName;
};

} // namespace tanlisten
