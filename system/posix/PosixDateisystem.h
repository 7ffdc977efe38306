#pragma once

#include "generation/Dateisystem.h"

namespace tanlisten {

// The file system of a POSIX system. A folder that another user could
// change is refused (the rule ssh applies to key folders).
class PosixDateisystem final : public Dateisystem {
public:
    std::string Systempfad(std::string_view ausgabepfad) const override;
    std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const Ordnerangabe& ordner,
                                                       Fehlergrund& grund) override;
};

} // namespace tanlisten
