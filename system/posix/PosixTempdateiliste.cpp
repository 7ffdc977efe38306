#include "system/posix/PosixTempdateiliste.h"

#include "system/posix/PosixAbbruch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>

#include <pthread.h>

#include <fcntl.h>
#include <unistd.h>

namespace tanlisten {

namespace {

// A slot is free (-1), being filled (-2), or holds the folder's descriptor
// and the file's name.
constexpr std::size_t Tempplaetze = 256;
constexpr std::size_t Namenslaenge = 64;

struct Tempplatz {
    std::atomic<int> Ordner{-1};
    std::array<char, Namenslaenge> Name{};
};

std::array<Tempplatz, Tempplaetze> Plaetze;

static_assert(std::atomic<int>::is_always_lock_free);

// Runs erzeuge (a call that returns -1 with errno when it fails) with the
// interrupt signals held back, and remembers the file it makes.
template <typename Erzeuge>
int OhneAbbruch(int ordner, const std::string& name, int& platz, Erzeuge&& erzeuge) {
    sigset_t abbruch;
    sigemptyset(&abbruch);
    for (const int signal : Abbruchsignale)
        sigaddset(&abbruch, signal);
    sigset_t vorher;
    ::pthread_sigmask(SIG_BLOCK, &abbruch, &vorher);
    const int ergebnis = erzeuge();
    const int fehler = errno;
    platz = ergebnis >= 0 ? MerkeTempdatei(ordner, name) : -1;
    // A signal that came meanwhile is handled here, with the file listed.
    ::pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
    errno = fehler;
    return ergebnis;
}

} // namespace

int LegeTempdateiAn(int ordner, const std::string& name, int flags, int& platz) {
    return OhneAbbruch(ordner, name, platz,
                       [&] { return ::openat(ordner, name.c_str(), flags, 0600); });
}

int VerlinkeTempdatei(int ordner, int datei, const std::string& name, int& platz) {
    return OhneAbbruch(ordner, name, platz, [&] {
        // Linking by the descriptor itself needs CAP_DAC_READ_SEARCH on
        // older kernels; the link through /proc works for every user.
        if (::linkat(datei, "", ordner, name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM && errno != EINVAL)
            return -1;
        const std::string proc = "/proc/self/fd/" + std::to_string(datei);
        return ::linkat(AT_FDCWD, proc.c_str(), ordner, name.c_str(), AT_SYMLINK_FOLLOW);
    });
}

int MerkeTempdatei(int ordner, const std::string& name) {
    if (name.size() >= Namenslaenge)
        return -1;
    for (std::size_t i = 0; i < Tempplaetze; ++i) {
        int frei = -1;
        if (Plaetze[i].Ordner.compare_exchange_strong(frei, -2)) {
            std::copy(name.begin(), name.end(), Plaetze[i].Name.begin());
            Plaetze[i].Name[name.size()] = '\0';
            Plaetze[i].Ordner.store(ordner);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void VergissTempdatei(int platz) {
    if (platz >= 0)
        Plaetze[static_cast<std::size_t>(platz)].Ordner.store(-1);
}

void EntferneAlleTempdateien() {
    for (Tempplatz& platz : Plaetze) {
        const int ordner = platz.Ordner.load();
        if (ordner >= 0)
            ::unlinkat(ordner, platz.Name.data(), 0);
    }
}

} // namespace tanlisten
