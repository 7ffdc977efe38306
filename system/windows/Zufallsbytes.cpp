// The system's random bytes on Windows: BCryptGenRandom.
#include "generation/Meldungstexte.h"
#include "system/windows/WindowsSystemdienste.h"

#include <windows.h>
// bcrypt.h needs the types of windows.h.
#include <bcrypt.h>

#include <cstdio>
#include <string>

namespace tanlisten {

Fehlergrund WindowsSystemdienste::Zufallsbytes(void* ziel, std::size_t laenge) {
    auto* p = static_cast<unsigned char*>(ziel);
    while (laenge > 0) {
        // Fills at most 0x10000000 bytes per call, so the count fits the ULONG that
        // BCryptGenRandom takes; 600 MiB, for example, go as 256, 256 and 88 MiB.
        const ULONG stueck = laenge > 0x10000000 ? 0x10000000 : static_cast<ULONG>(laenge);
        const NTSTATUS status =
            BCryptGenRandom(nullptr, p, stueck, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        // A negative NTSTATUS is a failure; its code is shown in hex after the message, and bytes
        // already filled stay as they are.
        if (status < 0) {
            char nummer[48];
            std::snprintf(nummer, sizeof nummer, "BCryptGenRandom 0x%08lx",
                          static_cast<unsigned long>(status));
            return KeineZufallszahlen + std::string(nummer);
        }
        p += stueck;
        laenge -= stueck;
    }
    return std::nullopt;
}

} // namespace tanlisten
