#pragma once

#include "generation/Fehlergrund.h"

#include <string>

namespace tanlisten {

// The output folder of a run, built once from the folder as a path of the
// system (Dateisystem::Ordner builds it from the Verzeichnis text), in every
// form the run needs and checked.
class Ordnerangabe {
public:
    // systempfad ends in the system's separator. Implicit: a path of the
    // system is an Ordnerangabe.
    Ordnerangabe(std::string systempfad);

    // The folder as the system takes it, with its closing separator; a file
    // of the folder is named Pfad() + its name, in messages too.
    const std::string& Pfad() const { return Systempfad; }
    // The folder itself as messages name it: without its closing
    // separators, as the system reports a folder it cannot open; a root
    // ("/", "\", "C:\") as it stands.
    const std::string& Name() const { return Ordnername; }
    // Whether the folder is a root, of the file system or of a drive.
    bool Wurzel() const { return IstWurzel; }
    // Why no system can use the path, if it cannot: a NUL in it, up to
    // which the system would read it and take another folder.
    const Fehlergrund& Mangel() const { return Pfadmangel; }

private:
    std::string Systempfad;
    std::string Ordnername;
    bool IstWurzel;
    Fehlergrund Pfadmangel;
};

} // namespace tanlisten
