#pragma once

#include "generation/Dateisystem.h"

namespace tanlisten {

// The file system of Windows. A folder that exists already is held open for
// the run and checked by the folder rule (PruefeOrdnerrechte); a folder the
// run creates, and every file, gets an access list for the user alone.
class WindowsDateisystem final : public Dateisystem {
public:
    std::string Systempfad(std::string_view ausgabepfad) const override;
    std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const Ordnerangabe& ordner,
                                                       Fehlergrund& grund) override;
};

} // namespace tanlisten
