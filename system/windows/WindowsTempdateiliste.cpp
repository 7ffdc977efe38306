/*
 * Keeps one process-wide list of the handles of open temporary files, guarded by one mutex. Runs
 * add a handle as the file is created and take it out before closing or placing it. The interrupt
 * handler then marks each listed file for deletion.
 */
#include "system/windows/WindowsTempdateiliste.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tanlisten {

namespace {

std::mutex Listensperre;
std::vector<HANDLE> Tempdateien;

} // namespace

void MerkeTempdatei(HANDLE datei) {
    const std::lock_guard sperre(Listensperre);
    Tempdateien.push_back(datei);
}

HANDLE LegeTempdateiAn(const std::function<HANDLE()>& erzeuge) {
    std::unique_lock sperre(Listensperre);
    const HANDLE datei = erzeuge();
    // Saved before push_back and unlock can change it, then restored, so the caller reads
    // erzeuge's error.
    const DWORD fehler = GetLastError();
    if (datei != INVALID_HANDLE_VALUE)
        Tempdateien.push_back(datei);
    sperre.unlock();
    SetLastError(fehler);
    return datei;
}

void VergissTempdatei(HANDLE datei) {
    const std::lock_guard sperre(Listensperre);
    const auto it = std::find(Tempdateien.begin(), Tempdateien.end(), datei);
    if (it != Tempdateien.end())
        Tempdateien.erase(it);
}

bool LoescheBeimSchliessen(HANDLE datei) noexcept {
    FILE_DISPOSITION_INFO loeschen{TRUE};
    return SetFileInformationByHandle(datei, FileDispositionInfo, &loeschen, sizeof loeschen) !=
           FALSE;
}

void LoescheAlleBeimEnde() noexcept {
    // Never unlocked: after this, any run that adds or removes a file blocks, so the list cannot
    // change while the process ends.
    Listensperre.lock();
    for (HANDLE datei : Tempdateien)
        LoescheBeimSchliessen(datei);
}

} // namespace tanlisten
