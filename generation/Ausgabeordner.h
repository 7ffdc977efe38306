#pragma once

#include "Tempdatei.h"

#include <chrono>
#include <memory>
#include <string>

namespace tanlisten {

// How long a run waits for another run to finish its renames in the same
// folder, and what it reports when it gave up.
inline constexpr std::chrono::seconds Sperrwartezeit{10};
inline constexpr const char* SperreBelegt =
    "another run is replacing its files in this folder; gave up waiting after 10 s";

// The output folder of one run, opened once: every file of the run is
// created, renamed and removed through it, so a folder swapped by path
// mid-run cannot take the files. Names are plain file names in the folder.
class Ausgabeordner {
public:
    virtual ~Ausgabeordner() = default;

    // The folder as messages name it, with its closing separator.
    virtual const std::string& Pfad() const = 0;

    // Creates a new, empty file under a temporary name beside zielname;
    // nullptr and the reason in grund when it cannot.
    virtual std::unique_ptr<Tempdatei> NeueTempdatei(const std::string& zielname,
                                                     std::string& grund) = 0;

    // Waits until the bytes of a closed temporary file are on the disk.
    virtual Fehlergrund SynchronisiereDatei(const std::string& tempname) = 0;

    // Takes the folder for this run alone, waiting a bounded time for
    // another run to finish its renames.
    virtual Fehlergrund Sperre() = 0;
    virtual void Entsperre() = 0;

    // Why zielname cannot be replaced by a file, if it cannot (it is a
    // folder). Asked of every target before the first rename, so that a
    // foreseeable failure replaces nothing.
    virtual Fehlergrund PruefeZiel(const std::string& zielname) = 0;
    // Renames the closed temporary file over zielname.
    virtual Fehlergrund Ersetze(const std::string& tempname, const std::string& zielname) = 0;
    // Removes a temporary file; nothing to report when it is gone already.
    virtual void Entferne(const std::string& tempname) = 0;
    // Puts the folder's entries (the renames) on the disk.
    virtual Fehlergrund Synchronisiere() = 0;
};

} // namespace tanlisten
