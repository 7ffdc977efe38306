/*
 * Builds a run's Ordnerangabe from the Verzeichnis text and opens list folders through the
 * system's file system, both as this class's default and as a free function.
 */
#include "generation/Dateisystem.h"

#include "generation/Ausgabepfad.h"
#include "generation/Listenordner.h"

namespace tanlisten {

// Ausgabepfad trims the text and closes it with a backslash; this file system's Systempfad then
// maps it to its own form.
Ordnerangabe Dateisystem::Ordner(std::string_view verzeichnis) const {
    return Ordnerangabe(Systempfad(Ausgabepfad(verzeichnis)));
}

std::unique_ptr<Listenordner> Dateisystem::OeffneListenordner(const Ordnerangabe& ordner,
                                                              Schreibfehler& fehler) {
    return Systemdateisystem().OeffneListenordner(ordner, fehler);
}

std::unique_ptr<Listenordner> OeffneListenordner(const Ordnerangabe& ordner,
                                                 Schreibfehler& fehler) {
    return Systemdateisystem().OeffneListenordner(ordner, fehler);
}

} // namespace tanlisten
