#include "generation/Dateisystem.h"

#include "generation/Ausgabepfad.h"

namespace tanlisten {

Ordnerangabe Dateisystem::Ordner(std::string_view verzeichnis) const {
    return Ordnerangabe(Systempfad(Ausgabepfad(verzeichnis)));
}

} // namespace tanlisten
