#include "system/windows/WindowsTempdatei.h"

#include "generation/Meldungstexte.h"
#include "system/windows/WindowsSystemgrund.h"

#include <algorithm>
#include <utility>

namespace tanlisten {

WindowsTempdatei::WindowsTempdatei(HANDLE handle, std::string name)
    : Handle(handle), TempName(std::move(name)) {}

Fehlergrund WindowsTempdatei::Schreibe(std::span<const char> bytes) {
    if (Handle == nullptr)
        return Systemgrund(ERROR_INVALID_HANDLE);
    // WriteFile takes at most a DWORD of bytes at a time: one bound, so that
    // the size compared and the size written cannot disagree.
    constexpr std::size_t HoechstesStueck = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const auto stueck = static_cast<DWORD>(std::min(bytes.size(), HoechstesStueck));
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
