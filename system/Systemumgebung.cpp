#include "Systemumgebung.h"

#include "Dateisystem.h"

namespace tanlisten {

Laufumgebung Systemumgebung() {
    return Laufumgebung{nullptr, &Systemdateisystem(), nullptr};
}

} // namespace tanlisten
