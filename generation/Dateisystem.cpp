#include "generation/Dateisystem.h"

#include "generation/Listenordner.h"
#include "generation/Meldungstexte.h"

#include "generation/Ausgabepfad.h"

namespace tanlisten {

Ordnerangabe Dateisystem::Ordner(std::string_view verzeichnis) const {
    return Ordnerangabe(Systempfad(Ausgabepfad(verzeichnis)));
}

std::unique_ptr<Listenordner> Dateisystem::OeffneListenordner(const Ordnerangabe& ordner,
                                                              Schreibfehler& fehler) {
    fehler = {ordner.Name(), NichtsGeschrieben};
    return nullptr;
}

} // namespace tanlisten
