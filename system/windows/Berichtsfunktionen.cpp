/*
 * Looks up the optional crash-report functions of kernel32 once, into a static table whose missing
 * entries stay null for callers to check.
 */
#include "system/windows/Berichtsfunktionen.h"

namespace tanlisten {

namespace {

// GetModuleHandleW takes no reference, so nothing must be freed; an export GetProcAddress cannot
// find comes back as a null function pointer.
template <typename Funktion> Funktion LadeAusKernel32(const char* name) {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (kernel32 == nullptr)
        return nullptr;
    // Through void(*)(): GetProcAddress's type says nothing of the real one.
    return reinterpret_cast<Funktion>(reinterpret_cast<void (*)()>(GetProcAddress(kernel32, name)));
}

} // namespace

const Berichtsfunktionen& Berichtsfunktionen::System() {
    static const Berichtsfunktionen funktionen{
        LadeAusKernel32<Flags>("WerSetFlags"),
        LadeAusKernel32<Ausschliessen>("WerRegisterExcludedMemoryBlock"),
        LadeAusKernel32<Einschliessen>("WerUnregisterExcludedMemoryBlock"),
    };
    return funktionen;
}

} // namespace tanlisten
