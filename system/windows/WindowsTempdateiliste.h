#pragma once

#include <windows.h>

#include <functional>

namespace tanlisten {

// The temporary files of every run in the program, for the console's
// interrupt handler, by the handles the runs hold them by (nobody else can
// open them).

void MerkeTempdatei(HANDLE datei);
// Creates a temporary file (erzeuge returns its handle or
// INVALID_HANDLE_VALUE) and remembers it, both under the list's lock: the
// handler never finds the file without its handle. GetLastError is
// erzeuge's.
HANDLE LegeTempdateiAn(const std::function<HANDLE()>& erzeuge);
// Before the handle is closed or the file placed.
void VergissTempdatei(HANDLE datei);

// Marks the file held by the handle for deletion when the handle closes.
bool LoescheBeimSchliessen(HANDLE datei) noexcept;

// For the handler: takes the list for good and marks every file in it for
// deletion, so that ending the process removes them.
void LoescheAlleBeimEnde() noexcept;

} // namespace tanlisten
