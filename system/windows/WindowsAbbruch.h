#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tanlisten {

// The console's handler that SchuetzeVorAbbruch registers: Ctrl+C,
// Ctrl+Break, closing the console, logging off and shutting down remove the
// temporary files of every run and end the program with
// STATUS_CONTROL_C_EXIT, as an interrupted console program ends. Other
// events are left to the next handler (FALSE).
BOOL WINAPI Konsolenabbruch(DWORD art);

// A run puts its files in place between these two: a console interrupt that
// comes meanwhile waits until EndeUmbenennen, so a list is never half
// replaced.
void BeginneUmbenennen();
void EndeUmbenennen();

} // namespace tanlisten
