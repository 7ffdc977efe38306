#pragma once

#include "generation/Ausgabeordner.h"
#include "generation/Fehlergrund.h"
#include "generation/Ordnerangabe.h"
#include "generation/Systemdienste.h"

#include <memory>
#include <string>
#include <string_view>

namespace tanlisten {

class Listenordner;
struct Schreibfehler;

// Where a run's files go. The system's own is Systemdateisystem(); tests put
// one in between that fails on purpose.
class Dateisystem {
public:
    virtual ~Dateisystem() = default;

    // The output folder as a path of this system, ending in its separator
    // (ausgabepfad as Ausgabepfad gives it). On Windows it is used as it
    // stands. Elsewhere a backslash is a folder separator like '/', and a
    // leading drive ("C:") stands for the user's home folder, so "C:\TAN\"
    // becomes "<home>/TAN/".
    virtual std::string Systempfad(std::string_view ausgabepfad) const = 0;

    // The output folder named by the Verzeichnis text.
    Ordnerangabe Ordner(std::string_view verzeichnis) const;

    // Opens the output folder (one without Mangel), creating its last level
    // when missing. A folder that another user could change is refused. On
    // failure: nullptr and the reason in grund.
    virtual std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const Ordnerangabe& ordner,
                                                               Fehlergrund& grund) = 0;

    // Opens an existing folder to read a list from it
    // (generation/Listenordner.h): found by the same rules, nothing
    // created. On failure: nullptr and the folder with the reason in
    // fehler. A file system that does not read lists itself (one put in
    // between by a test) reads them through the system's.
    virtual std::unique_ptr<Listenordner> OeffneListenordner(const Ordnerangabe& ordner,
                                                             Schreibfehler& fehler);
};

// The file system of the running system, for the run that is handed none;
// the system's services (generation/Systemdienste.h) provide it.
inline Dateisystem& Systemdateisystem() {
    return AngemeldeteSystemdienste().Dateien();
}

} // namespace tanlisten
