#include "system/posix/PosixAusgabeordner.h"

#include "generation/Meldungstexte.h"
#include "generation/Tempname.h"
#include "system/posix/PosixAbbruch.h"
#include "system/posix/PosixSystemgrund.h"
#include "system/posix/PosixTempdatei.h"
#include "system/posix/PosixTempdateiliste.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

namespace tanlisten {

PosixAusgabeordner::PosixAusgabeordner(Ordnerangabe angabe, Deskriptor ordner,
                                       const struct stat& info)
    : Ort(std::move(angabe)), Ordner(std::move(ordner)), Info(info) {}

PosixAusgabeordner::~PosixAusgabeordner() {
    while (!Dateien.empty())
        Entferne(Dateien.back().Tempname);
    if (Gesperrt)
        Entsperre();
}

std::unique_ptr<Tempdatei> PosixAusgabeordner::NeueTempdatei(const std::string& zielname,
                                                             Fehlergrund& grund) {
    std::unique_ptr<Tempdatei> datei;
    NimmFreienTempnamen(zielname, grund, [&](std::string name) {
        // Exclusive, never through a link, readable by the owner only.
        int platz = -1;
        const int fd = LegeTempdateiAn(Ordner.Get(), name,
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, platz);
        if (fd >= 0) {
            Dateien.push_back({name, platz, {}, -1});
            datei = std::make_unique<PosixTempdatei>(Deskriptor(fd), std::move(name));
            return Namenswahl::Genommen;
        }
        if (errno == EEXIST)
            return Namenswahl::Vergeben;
        grund = LetzterGrund();
        return Namenswahl::Fehler;
    });
    return datei;
}

Fehlergrund PosixAusgabeordner::SynchronisiereDatei(const std::string& tempname) {
    // Syncing through a new descriptor waits for the same file's data; a
    // write-back error nobody has seen yet is reported to it.
    const Deskriptor datei(
        ::openat(Ordner.Get(), tempname.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!datei.Offen())
        return LetzterGrund();
    if (::fdatasync(datei.Get()) != 0)
        return LetzterGrund();
    return std::nullopt;
}

Fehlergrund PosixAusgabeordner::Sperre() {
    const auto ende = std::chrono::steady_clock::now() + Sperrwartezeit;
    while (::flock(Ordner.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return LetzterGrund();
        if (std::chrono::steady_clock::now() >= ende)
            return std::string(SperreBelegt);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Gesperrt = true;
    BeginneUmbenennen();
    return std::nullopt;
}

void PosixAusgabeordner::Entsperre() {
    if (!Gesperrt)
        return;
    Gesperrt = false;
    ::flock(Ordner.Get(), LOCK_UN);
    EndeUmbenennen();
}

Fehlergrund PosixAusgabeordner::PruefeZiel(const std::string& zielname) {
    struct stat info {};
    if (::fstatat(Ordner.Get(), zielname.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt : Fehlergrund(LetzterGrund());
    if (S_ISDIR(info.st_mode))
        return Systemgrund(EISDIR);
    // In a sticky folder only the file's owner, the folder's owner and root
    // may rename over a file (as /tmp keeps users apart).
    const uid_t ich = ::geteuid();
    if ((Info.st_mode & S_ISVTX) != 0 && ich != 0 && info.st_uid != ich && Info.st_uid != ich)
        return Systemgrund(EPERM) + " (" + FremdeDatei + std::to_string(info.st_uid) + ")";
    return std::nullopt;
}

Fehlergrund PosixAusgabeordner::Ersetze(const std::string& tempname, const std::string& zielname) {
    Laufdatei* datei = Finde(tempname);
    if (datei == nullptr)
        return Systemgrund(ENOENT);
    const int d = Ordner.Get();
    // The old file swaps places with the new one and waits under the
    // temporary name until the list is whole; with no old file, the new one
    // takes the name only if nobody has taken it meanwhile.
    for (int versuch = 0; versuch < 2; ++versuch) {
        if (::renameat2(d, tempname.c_str(), d, zielname.c_str(), RENAME_EXCHANGE) == 0) {
            datei->Altname = tempname;
            datei->Ersetzt = true;
            return std::nullopt;
        }
        if (errno == EINVAL)
            return ErsetzeOhneTausch(*datei, zielname);
        if (errno != ENOENT)
            return LetzterGrund();
        if (::renameat2(d, tempname.c_str(), d, zielname.c_str(), RENAME_NOREPLACE) == 0) {
            datei->Altname.clear();
            datei->Ersetzt = true;
            return std::nullopt;
        }
        if (errno != EEXIST)
            return LetzterGrund();
    }
    return Systemgrund(EEXIST);
}

Fehlergrund PosixAusgabeordner::NimmZurueck(const std::string& tempname,
                                            const std::string& zielname) {
    Laufdatei* datei = Finde(tempname);
    if (datei == nullptr || !datei->Ersetzt)
        return std::nullopt;
    const int d = Ordner.Get();
    const bool getauscht = datei->Altname == tempname;
    const bool zurueck =
        getauscht ? ::renameat2(d, tempname.c_str(), d, zielname.c_str(), RENAME_EXCHANGE) == 0
                  : ::renameat(d, zielname.c_str(), d, tempname.c_str()) == 0 &&
                        (datei->Altname.empty() ||
                         ::renameat(d, datei->Altname.c_str(), d, zielname.c_str()) == 0);
    if (!zurueck) {
        std::string grund = LetzterGrund();
        if (!datei->Altname.empty()) {
            // Never removed now: the old list's file, where it waits.
            datei->AltBehalten = true;
            int& platz = getauscht ? datei->Platz : datei->AltPlatz;
            VergissTempdatei(std::exchange(platz, -1));
            grund += AlteDateiBleibt + datei->Altname;
        }
        return grund;
    }
    if (!getauscht)
        datei->Altname.clear();
    datei->Ersetzt = false;
    return std::nullopt;
}

void PosixAusgabeordner::Entferne(const std::string& tempname) {
    Laufdatei* const datei = Finde(tempname);
    if (datei == nullptr)
        return;
    const auto it = Dateien.begin() + (datei - Dateien.data());
    const bool altBleibt = it->AltBehalten && !it->Altname.empty();
    if (!(altBleibt && it->Altname == it->Tempname))
        ::unlinkat(Ordner.Get(), it->Tempname.c_str(), 0);
    if (!altBleibt && !it->Altname.empty() && it->Altname != it->Tempname)
        ::unlinkat(Ordner.Get(), it->Altname.c_str(), 0);
    VergissTempdatei(it->Platz);
    VergissTempdatei(it->AltPlatz);
    Dateien.erase(it);
}

Fehlergrund PosixAusgabeordner::Synchronisiere() {
    if (::fsync(Ordner.Get()) != 0)
        return LetzterGrund();
    return std::nullopt;
}

PosixAusgabeordner::Laufdatei* PosixAusgabeordner::Finde(const std::string& tempname) {
    const auto it = std::find_if(Dateien.begin(), Dateien.end(), [&](const Laufdatei& datei) {
        return datei.Tempname == tempname;
    });
    return it == Dateien.end() ? nullptr : &*it;
}

// For file systems that cannot exchange two names (NFS, FUSE, older FAT):
// the old file moves aside under a name of its own first, then the new one
// takes its place. Between the two the target is missing.
Fehlergrund PosixAusgabeordner::ErsetzeOhneTausch(Laufdatei& datei, const std::string& zielname) {
    const int d = Ordner.Get();
    std::string altname;
    try {
        altname = NeuerTempname(zielname);
    } catch (const std::exception& fehler) {
        return std::string(fehler.what());
    }
    const int platz = MerkeTempdatei(d, altname);
    if (::renameat(d, zielname.c_str(), d, altname.c_str()) != 0) {
        const int fehler = errno;
        VergissTempdatei(platz);
        if (fehler != ENOENT)
            return Systemgrund(fehler);
        altname.clear();
    }
    if (::renameat(d, datei.Tempname.c_str(), d, zielname.c_str()) != 0) {
        const std::string grund = LetzterGrund();
        if (!altname.empty()) {
            ::renameat(d, altname.c_str(), d, zielname.c_str());
            VergissTempdatei(platz);
        }
        return grund;
    }
    datei.Altname = std::move(altname);
    datei.AltPlatz = datei.Altname.empty() ? -1 : platz;
    datei.Ersetzt = true;
    return std::nullopt;
}

} // namespace tanlisten
