#pragma once

#include <windows.h>

#include <cstddef>

namespace tanlisten {

// What kernel32 offers for crash reports where it offers it: Wine and older
// Windows lack some, and the program starts all the same. A function the
// system lacks is null.
struct Berichtsfunktionen {
    using Flags = HRESULT(WINAPI*)(DWORD);
    using Ausschliessen = HRESULT(WINAPI*)(const void*, DWORD);
    using Einschliessen = HRESULT(WINAPI*)(const void*);

    Flags SetzeFlags = nullptr;
    Ausschliessen SchliesseAus = nullptr;
    Einschliessen HebeAusschlussAuf = nullptr;

    // Looked up once.
    static const Berichtsfunktionen& System();
};

// WER_FAULT_REPORTING_FLAG_NOHEAP: a crash report without the heap.
inline constexpr DWORD BerichtOhneHeap = 1;
// The largest block one call can keep out of crash reports.
inline constexpr std::size_t GroessterAusschluss = 0x80000000u;

} // namespace tanlisten
