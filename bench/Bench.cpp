// Times the largest run (99 sets of 99999 TANs, 8 and 9 digits) without a
// window, beside a plain sequential write of the same number of bytes in
// 1 MiB blocks into the same folder, synced at the end as the run syncs its
// files (what `dd bs=1M conv=fsync` does), and reports each one's peak
// memory. Goals: the run within 1.3 times the plain write with 8 digits and
// 1.4 times with 9; peak memory at most 60 MiB with 8 digits and 152 MiB
// with 9. --phasen adds where the run's time goes (median of each phase).
//
//   tanlisten-bench [--dir FOLDER] [--repeat N] [--phasen]
//
// Every measurement runs in a process of its own, so that its peak resident
// memory is its own.

#include "bench/Benchaufruf.h"
#include "bench/Messhilfen.h"
#include "bench/StillesFenster.h"
#include "generation/Generierungslauf.h"
#include "generation/Phasenzeiten.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tanlisten;
using tanlisten::bench::LeereOrdner;
using tanlisten::bench::Median;
using tanlisten::bench::StillesFenster;

constexpr int Sets = 99;
constexpr int TANs = 99999;
// The run may take this many times as long as the plain write.
double ZeitZiel(int stellen) {
    return stellen == 8 ? 1.3 : 1.4;
}
double SpeicherZielMiB(int stellen) {
    return stellen == 8 ? 60.0 : 152.0;
}

struct Messung {
    double Sekunden = 0;
    long SpitzeKiB = 0;
    Phasenzeiten Zeiten;
};

// Bytes the largest run writes: every TAN twice (set file and TAN_Alle.TAN).
std::size_t LaufBytes(int stellen) {
    return 2ull * Sets * TANs * static_cast<std::size_t>(stellen + 2);
}

// Lets the file system finish what earlier measurements left it to do
// (writing back, freeing), so that each measurement starts from the same state.
void Beruhige() {
    sync();
}

// Runs fn in a child process; returns its wall time and peak resident memory.
template <typename Fn> Messung ImKindprozess(Fn fn) {
    Beruhige();
    int rohr[2];
    if (pipe(rohr) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t kind = fork();
    if (kind == 0) {
        close(rohr[0]);
        const auto anfang = std::chrono::steady_clock::now();
        Messung m;
        const bool gut = fn(m.Zeiten);
        m.Sekunden =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
        rusage nutzung{};
        getrusage(RUSAGE_SELF, &nutzung);
        m.SpitzeKiB = nutzung.ru_maxrss;
        if (write(rohr[1], &m, sizeof m) != sizeof m)
            _exit(3);
        _exit(gut ? 0 : 2);
    }
    close(rohr[1]);
    Messung m;
    const bool gelesen = read(rohr[0], &m, sizeof m) == sizeof m;
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    if (!gelesen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "measurement failed (status %d)\n", status);
        std::exit(1);
    }
    return m;
}

// What `dd bs=1M conv=fsync` does: the same number of bytes in 1 MiB blocks,
// one file, synced before it is closed.
bool SchreibeBloecke(const fs::path& datei, std::size_t bytes) {
    std::vector<char> block(1 << 20, '7');
    const int fd = open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    while (bytes > 0) {
        const std::size_t n = std::min(bytes, block.size());
        if (write(fd, block.data(), n) != static_cast<ssize_t>(n))
            return false;
        bytes -= n;
    }
    return fsync(fd) == 0 && close(fd) == 0;
}

bool GroessterLauf(const fs::path& ordner, int stellen, Phasenzeiten& zeiten) {
    StillesFenster fenster(std::to_string(Sets), std::to_string(TANs), std::to_string(stellen),
                           ordner.string());
    Laufzustand zustand;
    Laufumgebung umgebung;
    umgebung.Zeiten = &zeiten;
    return Generierungslauf(fenster, zustand, umgebung).Erfolgreich() &&
           zustand.TANStellen == stellen;
}

// The median time of one phase over the runs, in seconds.
double Phasenmedian(const std::vector<Phasenzeiten>& zeiten,
                    Phasenzeiten::Dauer Phasenzeiten::*phase) {
    std::vector<double> sekunden;
    for (const Phasenzeiten& z : zeiten)
        sekunden.push_back(std::chrono::duration<double>(z.*phase).count());
    return Median(sekunden);
}

} // namespace

int main(int argc, char** argv) {
    const tanlisten::bench::Benchaufruf aufruf(
        argc, argv, "The largest run without a window beside a plain write", 3);
    if (aufruf.Beendet())
        return aufruf.Ausgang();
    const int wiederholungen = aufruf.Wiederholungen();
    const fs::path ordner = aufruf.LegeMessordnerAn("tanlisten-bench", getpid());
    std::printf("folder: %s\n", ordner.c_str());
    std::printf("%-40s %10s %10s %12s\n", "measurement", "median s", "best s", "peak MiB");

    bool allesGut = true;
    for (const int stellen : {8, 9}) {
        // Two states of the folder, both measured: empty (new files), and
        // holding the files of the run before (every file replaced; freeing
        // the old ones costs the write as much again as the writing).
        for (const bool ersetzen : {false, true}) {
            std::vector<double> dd, lauf;
            std::vector<Phasenzeiten> phasen;
            long spitze = 0;
            LeereOrdner(ordner);
            // Replacing needs one round more: the first finds nothing to replace.
            const int runden = ersetzen ? wiederholungen + 1 : wiederholungen;
            for (int r = 0; r < runden; ++r) {
                // Side by side: the plain write, then the run, into the same folder.
                if (!ersetzen)
                    LeereOrdner(ordner);
                dd.push_back(ImKindprozess([&](Phasenzeiten&) {
                                 return SchreibeBloecke(ordner / "dd.bin", LaufBytes(stellen));
                             }).Sekunden);
                if (!ersetzen)
                    LeereOrdner(ordner);
                const Messung m = ImKindprozess(
                    [&](Phasenzeiten& zeiten) { return GroessterLauf(ordner, stellen, zeiten); });
                lauf.push_back(m.Sekunden);
                phasen.push_back(m.Zeiten);
                spitze = std::max(spitze, m.SpitzeKiB);
            }
            if (ersetzen) {
                // The first round of each found nothing to replace.
                dd.erase(dd.begin());
                lauf.erase(lauf.begin());
                phasen.erase(phasen.begin());
            }
            const double verhaeltnis = Median(lauf) / Median(dd);
            const double spitzeMiB = static_cast<double>(spitze) / 1024.0;
            const double grenzeMiB = SpeicherZielMiB(stellen);
            const char* zustandText = ersetzen ? "replacing files" : "new files";
            char name[80];
            std::snprintf(name, sizeof name, "plain write %zu MB, %s", LaufBytes(stellen) / 1000000,
                          zustandText);
            std::printf("%-40s %10.3f %10.3f %12s\n", name, Median(dd),
                        *std::min_element(dd.begin(), dd.end()), "-");
            std::snprintf(name, sizeof name, "largest run, %d digits, %s", stellen, zustandText);
            std::printf("%-40s %10.3f %10.3f %12.1f\n", name, Median(lauf),
                        *std::min_element(lauf.begin(), lauf.end()), spitzeMiB);
            std::printf("  run / plain write: %.2f x (goal %.1f x)%s; peak %.1f MiB (limit %.0f "
                        "MiB)%s\n",
                        verhaeltnis, ZeitZiel(stellen),
                        verhaeltnis <= ZeitZiel(stellen) ? "" : "  OVER", spitzeMiB, grenzeMiB,
                        spitzeMiB <= grenzeMiB ? "" : "  OVER");
            if (aufruf.Phasen())
                std::printf("  phases, median s: draw %.3f  format %.3f  write %.3f  waiting "
                            "for the draw %.3f  sync beside %.3f  sync %.3f  rename %.3f\n",
                            Phasenmedian(phasen, &Phasenzeiten::Ziehen),
                            Phasenmedian(phasen, &Phasenzeiten::Formatieren),
                            Phasenmedian(phasen, &Phasenzeiten::Schreiben),
                            Phasenmedian(phasen, &Phasenzeiten::Warten),
                            Phasenmedian(phasen, &Phasenzeiten::Vorabgleichen),
                            Phasenmedian(phasen, &Phasenzeiten::Abgleichen),
                            Phasenmedian(phasen, &Phasenzeiten::Ersetzen));
            allesGut = allesGut && spitzeMiB <= grenzeMiB && verhaeltnis <= ZeitZiel(stellen);
        }
    }
    fs::remove_all(ordner);
    std::printf("%s\n", allesGut ? "every goal met" : "a goal missed");
    return allesGut ? 0 : 1;
}
