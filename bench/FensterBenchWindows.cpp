// Times the largest run (99 sets of 99999 TANs, 8 and 9 digits) from a click
// on Start to the final status in the native Windows window, beside the same
// run without a window, alternately and into the same folder. Under Wine it
// needs an X display (scripts/bench-windows.sh starts one).
//
//   tanlisten-bench-fenster.exe [--dir FOLDER] [--repeat N]

#include "bench/Benchaufruf.h"
#include "bench/Fensterlaufvergleich.h"
#include "generation/Statustexte.h"
#include "system/windows/Breittext.h"
#include "window-win32/HauptframeWin32.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tanlisten;
using namespace tanlisten::bench;

// Hands every waiting message to the window, as its message loop does.
void Pumpe(Hauptframe& fenster) {
    MSG nachricht;
    while (PeekMessageW(&nachricht, nullptr, 0, 0, PM_REMOVE))
        if (nachricht.message != WM_QUIT)
            fenster.Verteile(nachricht);
}

double MitFenster(const fs::path& ordner, int stellen) {
    Hauptframe fenster;
    SetWindowTextW(fenster.Element("AnzahlSets"), std::to_wstring(GroessteSets).c_str());
    SetWindowTextW(fenster.Element("AnzahlTANs"), std::to_wstring(GroessteTANs).c_str());
    SetWindowTextW(fenster.Element("StellenTANs"), std::to_wstring(stellen).c_str());
    SetWindowTextW(fenster.Element("Verzeichnis"), ordner.wstring().c_str());
    fenster.ZeigeMittig();
    Pumpe(fenster);

    const Uhr::time_point anfang = Uhr::now();
    SendMessageW(fenster.Element("Start"), BM_CLICK, 0, 0);
    const double s = SekundenSeit(anfang);
    wchar_t status[64] = {};
    GetWindowTextW(fenster.Element("Status"), status, 64);
    if (Utf8(status) != StatusFertig) {
        std::fprintf(stderr, "window run failed: %s\n", Utf8(status).c_str());
        std::exit(1);
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    const tanlisten::bench::Benchaufruf aufruf(
        argc, argv, "The largest run through the window beside the run without one", 5);
    if (aufruf.Beendet())
        return aufruf.Ausgang();
    const int wiederholungen = aufruf.Wiederholungen();
    const fs::path ordner =
        aufruf.LegeMessordnerAn("tanlisten-bench-fenster", GetCurrentProcessId());
    std::printf("folder: %s\n", Utf8(ordner.wstring()).c_str());
    const bool allesGut = VergleicheFensterlauf(
        ordner, wiederholungen, Fenstergrenze,
        [&](int stellen) { return LaufOhneFenster(Utf8(ordner.wstring()), stellen); },
        [&](int stellen) { return MitFenster(ordner, stellen); });
    fs::remove_all(ordner);
    return allesGut ? 0 : 1;
}
