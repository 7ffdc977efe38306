// The interrupt handling of a POSIX system: SIGINT, SIGTERM, SIGHUP and
// SIGQUIT remove the temporary files of every run and end the program as
// the signal would have; renames under way are waited for.
#include "system/posix/PosixAbbruch.h"

#include "system/Abbruchschutz.h"
#include "system/posix/PosixTempdateiliste.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace tanlisten {

namespace {

// Runs that are renaming their files right now; an interrupt waits for them.
std::atomic<int> Umbenennende{0};
// Set while a handler removes the files and ends the program.
std::atomic<bool> Endet{false};
std::atomic<int> Aufgeschoben{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

[[noreturn]] void EndeWieDasSignal(int signal) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    sigset_t maske;
    sigemptyset(&maske);
    sigaddset(&maske, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &maske, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void Abbruch(int signal) {
    if (Endet.exchange(true))
        return; // another thread is ending the program already
    if (Umbenennende.load() > 0) {
        // Ends once the renames are done (EndeUmbenennen).
        Aufgeschoben.store(signal);
        Endet.store(false);
        return;
    }
    EntferneAlleTempdateien();
    EndeWieDasSignal(signal);
}

} // namespace

void BeginneUmbenennen() {
    Umbenennende.fetch_add(1);
    // A handler that started before it could see us ends the program soon.
    while (Endet.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void EndeUmbenennen() {
    if (Umbenennende.fetch_sub(1) == 1) {
        if (const int signal = Aufgeschoben.exchange(0); signal != 0)
            Abbruch(signal);
    }
}

void SchuetzeVorAbbruch() {
    struct sigaction abbruch {};
    abbruch.sa_handler = &Abbruch;
    sigemptyset(&abbruch.sa_mask);
    for (const int signal : Abbruchsignale) {
        // A signal the caller ignores (nohup) stays ignored.
        struct sigaction bisher {};
        if (::sigaction(signal, nullptr, &bisher) == 0 && bisher.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &abbruch, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace tanlisten
