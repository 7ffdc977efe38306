// Announces the system's services to the core before main. tanlisten_system
// makes every program that links it take this file in (the linker is told
// that tanlisten_systemdienste is needed), so no program runs without them.
#include "system/posix/PosixSystemdienste.h"

#include "system/posix/PosixAbbruch.h"

#include <pthread.h>
#include <signal.h>

namespace tanlisten {

void PosixSystemdienste::HalteAbbruecheFern() noexcept {
    sigset_t abbruch;
    sigemptyset(&abbruch);
    for (const int signal : Abbruchsignale)
        sigaddset(&abbruch, signal);
    ::pthread_sigmask(SIG_BLOCK, &abbruch, nullptr);
}

namespace {

PosixSystemdienste Dienste;

const bool Angemeldet = (MeldeSystemdiensteAn(Dienste), true);

} // namespace

} // namespace tanlisten

// The symbol the linker is told to look for (system/CMakeLists.txt).
extern "C" {
extern const int tanlisten_systemdienste;
const int tanlisten_systemdienste = 1;
}
