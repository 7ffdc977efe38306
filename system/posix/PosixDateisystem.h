#pragma once

#include "generation/Dateisystem.h"
#include "generation/Listenordner.h"

#include <sys/stat.h>

namespace tanlisten {

// The file system of a POSIX system. A folder that another user could
// change is refused (the rule ssh applies to key folders).
class PosixDateisystem final : public Dateisystem {
public:
    std::string Systempfad(std::string_view ausgabepfad) const override;
    std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const Ordnerangabe& ordner,
                                                       Fehlergrund& grund) override;
    // Defined beside the list folder of this system.
    std::unique_ptr<Listenordner> OeffneListenordner(const Ordnerangabe& ordner,
                                                     Schreibfehler& fehler) override;
};

// Why a folder must not hold a list, if it must not: one that another user
// could change (the rule ssh applies to key folders).
Fehlergrund UnsichererOrdner(const struct stat& info);

} // namespace tanlisten
