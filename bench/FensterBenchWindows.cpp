// Times the largest run (99 sets of 99999 TANs, 8 and 9 digits) from a click
// on Start to the final status in the native Windows window, beside the same
// run without a window, alternately and into the same folder. Then the run
// without a window beside a durable write of the same bytes (1 MiB blocks
// with WriteFile, FlushFileBuffers, as `dd bs=1M conv=fsync` does on Linux),
// alternating, with the median of the pairs' ratios; under Wine a figure to
// watch, not a goal, since Wine's file calls are not Windows's. Under Wine it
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

// The bytes the largest run writes: every TAN twice (set file and TAN_Alle.TAN).
std::size_t LaufBytes(int stellen) {
    return 2ull * GroessteSets * GroessteTANs * static_cast<std::size_t>(stellen + 2);
}

// Writes that many bytes into one new file of the folder in 1 MiB blocks and
// waits until they are on the disk; seconds.
double DauerhaftesSchreiben(const fs::path& ordner, std::size_t bytes) {
    const std::vector<char> block(1 << 20, '7');
    const Uhr::time_point anfang = Uhr::now();
    const HANDLE datei = CreateFileW((ordner / L"durable.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool gut = datei != INVALID_HANDLE_VALUE;
    while (gut && bytes > 0) {
        const auto stueck = static_cast<DWORD>(std::min(bytes, block.size()));
        DWORD geschrieben = 0;
        gut =
            WriteFile(datei, block.data(), stueck, &geschrieben, nullptr) && geschrieben == stueck;
        bytes -= stueck;
    }
    gut = gut && FlushFileBuffers(datei);
    if (datei != INVALID_HANDLE_VALUE)
        gut = CloseHandle(datei) && gut;
    const double s = SekundenSeit(anfang);
    if (!gut) {
        std::fprintf(stderr, "durable write failed: %lu\n", GetLastError());
        std::exit(1);
    }
    return s;
}

// The run without a window beside the durable write of its bytes,
// alternating; prints the medians and the median of the pairs' ratios.
void VergleicheMitDauerhaftemSchreiben(const fs::path& ordner, int wiederholungen) {
    std::printf("%-34s %10s %10s\n", "measurement", "median s", "best s");
    for (const int stellen : {8, 9}) {
        std::vector<double> schreiben, lauf, verhaeltnisse;
        for (int r = 0; r < wiederholungen; ++r) {
            schreiben.push_back(DauerhaftesSchreiben(ordner, LaufBytes(stellen)));
            LeereOrdner(ordner);
            lauf.push_back(LaufOhneFenster(Utf8(ordner.wstring()), stellen));
            LeereOrdner(ordner);
            verhaeltnisse.push_back(lauf.back() / schreiben.back());
        }
        char name[64];
        std::snprintf(name, sizeof name, "durable write, %zu MB", LaufBytes(stellen) / 1000000);
        std::printf("%-34s %10.3f %10.3f\n", name, Median(schreiben),
                    *std::min_element(schreiben.begin(), schreiben.end()));
        std::snprintf(name, sizeof name, "largest run, %d digits, no window", stellen);
        std::printf("%-34s %10.3f %10.3f\n", name, Median(lauf),
                    *std::min_element(lauf.begin(), lauf.end()));
        std::printf("  run / durable write: %.2f x (median of %d pairs; %.1f x on Linux)\n",
                    Median(verhaeltnisse), wiederholungen, stellen == 8 ? 1.3 : 1.4);
        std::fflush(stdout);
    }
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
    VergleicheMitDauerhaftemSchreiben(ordner, std::max(wiederholungen, 7));
    fs::remove_all(ordner);
    return allesGut ? 0 : 1;
}
