#pragma once

#include "Ausgabeordner.h"
#include "Schreibfehler.h"

#include <memory>
#include <optional>
#include <string>

namespace tanlisten {

// Where a run's files go. The system's own is Systemdateisystem(); tests put
// one in between that fails on purpose.
class Dateisystem {
public:
    virtual ~Dateisystem() = default;

    // Opens the output folder named by a system path (with its closing
    // separator), creating its last level when missing. On POSIX systems a
    // folder that another user could change is refused. On failure: nullptr
    // and the folder with the reason in fehler.
    virtual std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const std::string& systempfad,
                                                               Schreibfehler& fehler) = 0;
};

// The file system of the running system.
Dateisystem& Systemdateisystem();

} // namespace tanlisten
