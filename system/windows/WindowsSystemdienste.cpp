// Announces the system's services to the core before main. tanlisten_system
// makes every program that links it take this file in (the linker is told
// that tanlisten_systemdienste is needed), so no program runs without them.
#include "system/windows/WindowsSystemdienste.h"

namespace tanlisten {

namespace {

WindowsSystemdienste Dienste;

const bool Angemeldet = (MeldeSystemdiensteAn(Dienste), true);

} // namespace

} // namespace tanlisten

// The symbol the linker is told to look for (system/CMakeLists.txt).
extern "C" {
extern const int tanlisten_systemdienste;
const int tanlisten_systemdienste = 1;
}
