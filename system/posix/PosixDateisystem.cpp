/*
 * Opens the output folder of a POSIX system: FindeOrdner finds it, it is reopened as a readable
 * folder descriptor, refused if another user could change it, and its entry is synced through the
 * parent when it was just created. Only then does a PosixAusgabeordner take the descriptor and its
 * status. PosixSystemdienste hands out one shared PosixDateisystem.
 */
#include "system/posix/PosixDateisystem.h"

#include "generation/Meldungstexte.h"
#include "system/Systempfad.h"
#include "system/posix/Ordnersuche.h"
#include "system/posix/PosixAusgabeordner.h"
#include "system/posix/PosixSystemdienste.h"
#include "system/posix/PosixSystemgrund.h"

#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanlisten {

// Refuses a folder owned by neither the effective user nor root, or one writable by group or
// others without the sticky bit: mode 0777 gives the reason with "0777", while 01777 passes.
Fehlergrund UnsichererOrdner(const struct stat& info) {
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return FremderOrdner + std::to_string(info.st_uid) + ")";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0) {
        char modus[8];
        std::snprintf(modus, sizeof modus, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return OrdnerFuerAndere + std::string(modus) + ")";
    }
    return std::nullopt;
}

namespace {

// Puts a folder's entries on the disk; d may be opened with O_PATH.
Fehlergrund SynchronisiereOrdner(int d) {
    const Deskriptor ordner(::openat(d, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!ordner.Offen() || ::fsync(ordner.Get()) != 0)
        return LetzterGrund();
    return std::nullopt;
}

} // namespace

std::string PosixDateisystem::Systempfad(std::string_view ausgabepfad) const {
    return tanlisten::Systempfad(ausgabepfad);
}

std::unique_ptr<Ausgabeordner> PosixDateisystem::OeffneAusgabeordner(const Ordnerangabe& ordner,
                                                                     Fehlergrund& grund) {
    Fundort suche;
    if ((grund = FindeOrdner(ordner.Name(), suche)))
        return nullptr;
    // The status checked below and the descriptor handed on come from this one open, so the check
    // applies to the very folder that is passed to PosixAusgabeordner.
    Deskriptor offen(::openat(suche.Ordner.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!offen.Offen() || ::fstat(offen.Get(), &info) != 0)
        grund = LetzterGrund();
    else
        grund = UnsichererOrdner(info);
    // A new folder's own entry goes to the disk before any file in it.
    if (!grund && suche.Angelegt)
        grund = SynchronisiereOrdner(suche.Eltern.Get());
    if (grund)
        return nullptr;
    return std::make_unique<PosixAusgabeordner>(ordner, std::move(offen), info);
}

Dateisystem& PosixSystemdienste::Dateien() {
    // One instance for the whole program, built on the first call.
    static PosixDateisystem system;
    return system;
}

} // namespace tanlisten
