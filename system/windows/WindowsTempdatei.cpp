#include "system/windows/WindowsTempdatei.h"

#include "generation/Meldungstexte.h"
#include "system/windows/WindowsSystemgrund.h"

#include <utility>

namespace tanlisten {

WindowsTempdatei::WindowsTempdatei(HANDLE handle, std::string name)
    : Handle(handle), TempName(std::move(name)) {}

Fehlergrund WindowsTempdatei::Schreibe(std::span<const char> bytes) {
    if (Handle == nullptr)
        return Systemgrund(ERROR_INVALID_HANDLE);
    while (!bytes.empty()) {
        const DWORD stueck =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD geschrieben = 0;
        if (!WriteFile(Handle, bytes.data(), stueck, &geschrieben, nullptr))
            return LetzterGrund();
        if (geschrieben == 0)
            return std::string(NichtsGeschrieben);
        bytes = bytes.subspan(geschrieben);
    }
    return std::nullopt;
}

Fehlergrund WindowsTempdatei::Schliesse() {
    Handle = nullptr;
    return std::nullopt;
}

} // namespace tanlisten
