// Memory for secrets on Windows: straight from the system, so zeroed; each
// block is kept out of crash reports where Windows can
// (WerRegisterExcludedMemoryBlock, Windows 8 on) and wiped before it goes
// back.
#include "system/windows/WindowsSystemdienste.h"

#include "system/windows/Berichtsfunktionen.h"

#include <algorithm>

namespace tanlisten {

void* WindowsSystemdienste::HoleGeheimspeicher(std::size_t bytes) {
    void* speicher =
        VirtualAlloc(nullptr, bytes > 0 ? bytes : 1, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (speicher == nullptr)
        throw std::bad_alloc();
    if (const auto ausschliessen = Berichtsfunktionen::System().SchliesseAus) {
        auto* p = static_cast<const char*>(speicher);
        for (std::size_t rest = bytes; rest > 0;) {
            const std::size_t stueck = std::min(rest, GroessterAusschluss);
            ausschliessen(p, static_cast<DWORD>(stueck));
            p += stueck;
            rest -= stueck;
        }
    }
    return speicher;
}

void WindowsSystemdienste::GibGeheimspeicherZurueck(void* speicher, std::size_t bytes) noexcept {
    if (speicher == nullptr)
        return;
    LoescheSicher(speicher, bytes);
    if (const auto einschliessen = Berichtsfunktionen::System().HebeAusschlussAuf) {
        auto* p = static_cast<const char*>(speicher);
        for (std::size_t rest = bytes; rest > 0;) {
            const std::size_t stueck = std::min(rest, GroessterAusschluss);
            einschliessen(p);
            p += stueck;
            rest -= stueck;
        }
    }
    VirtualFree(speicher, 0, MEM_RELEASE);
}

void WindowsSystemdienste::LoescheSicher(void* speicher, std::size_t bytes) noexcept {
    if (speicher != nullptr)
        SecureZeroMemory(speicher, bytes);
}

} // namespace tanlisten
