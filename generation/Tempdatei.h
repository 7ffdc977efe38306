#pragma once

#include "generation/Fehlergrund.h"

#include <span>
#include <string>

namespace tanlisten {

// A new file of the output folder, written under a temporary name beside
// its target and put in place by the folder (Ausgabeordner::Ersetze). It is
// readable by its owner only. Who holds the file open is the system's
// matter: on POSIX systems the object's own descriptor, closed by Schliesse
// or when the object goes; on Windows the folder, which keeps the file open
// until it is in place or removed. The file itself stays until the folder
// removes or renames it.
class Tempdatei {
public:
    virtual ~Tempdatei() = default;

    // The file's temporary name within its folder.
    virtual const std::string& Name() const = 0;

    // Appends all the bytes.
    virtual Fehlergrund Schreibe(std::span<const char> bytes) = 0;
    // Starts putting the written bytes on the disk and does not wait: the
    // folder waits for them later (Ausgabeordner::SynchronisiereDatei), so
    // the disk works while the next file is written.
    virtual Fehlergrund BeginneAbgleich() = 0;
    // Closes the file; a failed close can mean lost bytes.
    virtual Fehlergrund Schliesse() = 0;
};

} // namespace tanlisten
