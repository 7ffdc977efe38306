// The console's interrupts on Windows: Ctrl+C, Ctrl+Break and closing the
// console remove the temporary files of every run and end the program;
// renames under way are waited for. The handler runs on a thread of its own.
#include "system/windows/WindowsAbbruch.h"

#include "system/Abbruchschutz.h"
#include "system/windows/WindowsTempdateiliste.h"

#include <mutex>

#include <windows.h>

namespace tanlisten {

namespace {

std::mutex Umbenennen;

BOOL WINAPI Konsolenabbruch(DWORD art) {
    switch (art) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        break;
    default:
        return FALSE;
    }
    Umbenennen.lock();
    LoescheAlleBeimEnde();
    // Ending the process closes the handles, and the files go.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

} // namespace

void BeginneUmbenennen() {
    Umbenennen.lock();
}

void EndeUmbenennen() {
    Umbenennen.unlock();
}

void SchuetzeVorAbbruch() {
    SetConsoleCtrlHandler(&Konsolenabbruch, TRUE);
}

} // namespace tanlisten
