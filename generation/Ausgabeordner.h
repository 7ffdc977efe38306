#pragma once

#include "generation/Meldungstexte.h"
#include "generation/Ordnerangabe.h"
#include "generation/Tempdatei.h"

#include <chrono>
#include <memory>
#include <string>

namespace tanlisten {

// How long a run waits for another run to finish its renames in the same
// folder (then it gives up with SperreBelegt).
inline constexpr std::chrono::seconds Sperrwartezeit{10};

// The output folder of one run, opened once and held until the run ends.
// On POSIX systems every file, rename, lock and sync goes through the open
// folder, so a folder renamed or swapped by path mid-run cannot take the
// files. On Windows the folder held cannot be renamed or deleted meanwhile;
// its files are created by the full path of the folder held and renamed
// through their own handles. Names are plain file names in the folder.
//
// Putting the list in place goes: Sperre, PruefeZiel for every target,
// Ersetze one after the other, Synchronisiere, Entferne every temporary
// name (the old files), Entsperre. When an Ersetze fails, NimmZurueck undoes the ones before
// it, last first, and the folder holds the list of the run before.
class Ausgabeordner {
public:
    virtual ~Ausgabeordner() = default;

    // The folder opened, in the forms the system and messages take.
    virtual const Ordnerangabe& Angabe() const = 0;
    // The folder as messages name its files, with its closing separator.
    const std::string& Pfad() const { return Angabe().Pfad(); }

    // Creates a new, empty file under a temporary name beside zielname;
    // nullptr and the reason in grund when it cannot.
    virtual std::unique_ptr<Tempdatei> NeueTempdatei(const std::string& zielname,
                                                     Fehlergrund& grund) = 0;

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
    // Puts the closed temporary file in place of zielname. A file that stood
    // there is kept (under tempname, or where the system keeps it) until
    // Entferne(tempname), so that NimmZurueck can put it back.
    virtual Fehlergrund Ersetze(const std::string& tempname, const std::string& zielname) = 0;
    // Undoes Ersetze: zielname as it was before (the old file, or no file
    // when there was none); the new file is under tempname again or gone.
    // Only the run's own file is ever taken from zielname.
    virtual Fehlergrund NimmZurueck(const std::string& tempname, const std::string& zielname) = 0;
    // Removes what tempname stands for: the temporary file, or after Ersetze
    // the old file it kept. Nothing to report when it is gone already.
    virtual void Entferne(const std::string& tempname) = 0;
    // Puts the folder's entries (the renames) on the disk.
    virtual Fehlergrund Synchronisiere() = 0;
};

} // namespace tanlisten
