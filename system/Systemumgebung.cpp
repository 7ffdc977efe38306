/*
 * Builds the run environment from the system's file system alone.
 */
#include "system/Systemumgebung.h"

#include "generation/Dateisystem.h"

namespace tanlisten {

Laufumgebung Systemumgebung() {
    return Laufumgebung{nullptr, &Systemdateisystem(), nullptr};
}

} // namespace tanlisten
