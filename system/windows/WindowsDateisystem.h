#pragma once

#include "generation/Dateisystem.h"
#include "generation/Listenordner.h"

#include <string>

#include <windows.h>

namespace tanlisten {

// The file system of Windows. A folder that exists already is held open for
// the run and checked by the folder rule (PruefeOrdnerrechte); a folder the
// run creates, and every file, gets an access list for the user alone.
class WindowsDateisystem final : public Dateisystem {
public:
    std::string Systempfad(std::string_view ausgabepfad) const override;
    std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const Ordnerangabe& ordner,
                                                       Fehlergrund& grund) override;
    // Defined beside the list folder of this system.
    std::unique_ptr<Listenordner> OeffneListenordner(const Ordnerangabe& ordner,
                                                     Schreibfehler& fehler) override;
};

// The folder as the system names the one the handle holds ("\\?\C:\..."),
// with a closing backslash; false when the system cannot tell.
bool Ordnerbasis(HANDLE ordner, std::wstring& basis);

// Why the folder held by the handle is not safe for a list, if it is not.
Fehlergrund PruefeOrdner(HANDLE ordner);

} // namespace tanlisten
