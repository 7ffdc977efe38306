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
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tanlisten {

namespace {

// The lock file of every run in a folder; it stays there, empty.
constexpr const char* Sperrdateiname = ".tanlisten-sperre";

// The file system refuses a rename flag (FUSE, NFS), or the system knows no
// renameat2 at all.
bool FlaggeAbgelehnt(int fehler) {
    return fehler == EINVAL || fehler == ENOSYS;
}

// The process that holds a flock on the open file, as /proc/locks tells
// (0 when it does not), and its name.
std::string SperreBelegtText(int datei) {
    struct stat info {};
    if (::fstat(datei, &info) != 0)
        return SperreBelegt;
    char kennung[64];
    std::snprintf(kennung, sizeof kennung, "%02x:%02x:%lu", major(info.st_dev), minor(info.st_dev),
                  static_cast<unsigned long>(info.st_ino));
    std::ifstream sperren("/proc/locks");
    for (std::string zeile; std::getline(sperren, zeile);) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiting
        // process has "->" before FLOCK.
        std::istringstream felder(zeile);
        std::string nummer, art, beratend, modus, ort;
        long prozess = 0;
        if (!(felder >> nummer >> art >> beratend >> modus >> prozess >> ort) || art != "FLOCK" ||
            ort != kennung || prozess <= 0)
            continue;
        std::string name;
        std::ifstream befehl("/proc/" + std::to_string(prozess) + "/comm");
        std::getline(befehl, name);
        return SperreHaeltProzess + std::to_string(prozess) +
               (name.empty() ? std::string() : " (" + name + ")") + SperreAufgegeben;
    }
    return SperreBelegt;
}

} // namespace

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
    // A file without a name first: a run ended by force leaves nothing of
    // it. Readable by the owner only.
    if (OhneNamen) {
        Deskriptor datei(::openat(Ordner.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (datei.Offen())
            return NeueLaufdatei(zielname, std::move(datei), false, -1, grund);
        // No O_TMPFILE in this file system (or kernel): named files.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            grund = LetzterGrund();
            return nullptr;
        }
        OhneNamen = false;
    }
    std::unique_ptr<Tempdatei> neu;
    NimmFreienTempnamen(zielname, grund, [&](std::string name) {
        // Exclusive, never through a link.
        int platz = -1;
        Deskriptor datei(LegeTempdateiAn(
            Ordner.Get(), name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, platz));
        if (datei.Offen()) {
            neu = NeueLaufdatei(std::move(name), std::move(datei), true, platz, grund);
            return neu ? Namenswahl::Genommen : Namenswahl::Fehler;
        }
        if (errno == EEXIST)
            return Namenswahl::Vergeben;
        grund = LetzterGrund();
        return Namenswahl::Fehler;
    });
    return neu;
}

// Keeps the new file open with the run, marked as in use by a shared lock
// that ends with the process however it ends, and hands out a descriptor of
// its own to write it. name: the target's name for a file without a name
// yet (its temporary name is drawn here), else the temporary name.
std::unique_ptr<Tempdatei> PosixAusgabeordner::NeueLaufdatei(std::string name, Deskriptor datei,
                                                             bool benannt, int platz,
                                                             Fehlergrund& grund) {
    Laufdatei neu;
    try {
        neu.Tempname = benannt ? std::move(name) : NeuerTempname(name);
    } catch (const std::exception& fehler) {
        grund = fehler.what();
        return nullptr;
    }
    neu.Platz = platz;
    neu.Benannt = benannt;
    // Without the lock (NFS can refuse it) another run may take the file
    // for a left-over; it then fails and says so, the list stays whole.
    ::flock(datei.Get(), LOCK_SH | LOCK_NB);
    Deskriptor schreiben(::fcntl(datei.Get(), F_DUPFD_CLOEXEC, 0));
    if (!schreiben.Offen()) {
        grund = LetzterGrund();
        Dateien.push_back(std::move(neu));
        Dateien.back().Datei = std::move(datei);
        Entferne(Dateien.back().Tempname);
        return nullptr;
    }
    neu.Datei = std::move(datei);
    auto tempdatei = std::make_unique<PosixTempdatei>(std::move(schreiben), neu.Tempname);
    Dateien.push_back(std::move(neu));
    return tempdatei;
}

Fehlergrund PosixAusgabeordner::SynchronisiereDatei(const std::string& tempname) {
    // The descriptor held since the file was made sees every write-back
    // error of the file since then.
    const Laufdatei* datei = Finde(tempname);
    if (datei == nullptr)
        return Systemgrund(ENOENT);
    if (::fdatasync(datei->Datei.Get()) != 0)
        return LetzterGrund();
    return std::nullopt;
}

Fehlergrund PosixAusgabeordner::Sperre() {
    if (Gesperrt)
        return std::nullopt;
    if (Fehlergrund grund = OeffneSperrdatei())
        return grund;
    const auto ende = std::chrono::steady_clock::now() + Sperrwartezeit;
    while (::flock(Sperrdatei.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return std::string(SperrdateiVorsatz) + Sperrdateiname + ": " + LetzterGrund();
        if (std::chrono::steady_clock::now() >= ende)
            return SperreBelegtText(Sperrdatei.Get());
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
    // The file stays: once the user's, its name cannot be taken by others.
    ::flock(Sperrdatei.Get(), LOCK_UN);
    Sperrdatei = Deskriptor();
    EndeUmbenennen();
}

// The lock is a file of the folder that only the user can open: anyone may
// flock a folder they can read, and would hold up every run in it. The file
// is opened, never through a link, and kept only if it is the user's own
// regular file that nobody else may open; a lock file of the user's that
// others could open (made by hand) is replaced by a new one, since whoever
// opened it before could still hold it.
Fehlergrund PosixAusgabeordner::OeffneSperrdatei() {
    const int d = Ordner.Get();
    const std::string vorsatz = std::string(SperrdateiVorsatz) + Sperrdateiname + ": ";
    for (int versuch = 0; versuch < 3; ++versuch) {
        // Opened without O_CREAT first: an existing file of another user in
        // a sticky folder is then found here, not refused by the system's
        // protected_regular rule with a reason that names nobody.
        Deskriptor datei(
            ::openat(d, Sperrdateiname, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!datei.Offen() && errno == ENOENT) {
            datei = Deskriptor(::openat(
                d, Sperrdateiname, O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!datei.Offen() && errno == EEXIST)
                continue;
        }
        struct stat info {};
        if (!datei.Offen()) {
            const int fehler = errno;
            // Another user's file that this user may not even read.
            if (fehler == EACCES && ::fstatat(d, Sperrdateiname, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                info.st_uid != ::geteuid())
                return vorsatz + Systemgrund(EPERM) + " (" + FremdeDatei +
                       std::to_string(info.st_uid) + ")";
            return vorsatz + Systemgrund(fehler);
        }
        if (::fstat(datei.Get(), &info) != 0)
            return vorsatz + LetzterGrund();
        if (!S_ISREG(info.st_mode))
            return vorsatz + SperrdateiUngewoehnlich;
        if (info.st_uid != ::geteuid())
            return vorsatz + Systemgrund(EPERM) + " (" + FremdeDatei + std::to_string(info.st_uid) +
                   ")";
        if ((info.st_mode & 077) == 0 && info.st_nlink == 1) {
            Sperrdatei = std::move(datei);
            return std::nullopt;
        }
        // Removed only if the name still stands for the file just checked.
        struct stat name {};
        if (::fstatat(d, Sperrdateiname, &name, AT_SYMLINK_NOFOLLOW) == 0 &&
            name.st_dev == info.st_dev && name.st_ino == info.st_ino &&
            ::unlinkat(d, Sperrdateiname, 0) != 0)
            return vorsatz + LetzterGrund();
    }
    return vorsatz + Systemgrund(EEXIST);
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

Fehlergrund PosixAusgabeordner::Benenne(const std::string& tempname) {
    Laufdatei* datei = Finde(tempname);
    if (datei == nullptr)
        return Systemgrund(ENOENT);
    if (datei->Benannt)
        return std::nullopt;
    // Never over a file of that name: linkat refuses an existing name.
    if (VerlinkeTempdatei(Ordner.Get(), datei->Datei.Get(), tempname, datei->Platz) != 0)
        return LetzterGrund();
    datei->Benannt = true;
    return std::nullopt;
}

Fehlergrund PosixAusgabeordner::Ersetze(const std::string& tempname, const std::string& zielname) {
    Laufdatei* datei = Finde(tempname);
    if (datei == nullptr)
        return Systemgrund(ENOENT);
    const int d = Ordner.Get();
    // The new file as it is now, to know it again when undoing a new name.
    struct stat neu {};
    if (::fstatat(d, tempname.c_str(), &neu, AT_SYMLINK_NOFOLLOW) != 0)
        return LetzterGrund();
    datei->Geraet = neu.st_dev;
    datei->Inode = neu.st_ino;
    if (OhneTausch)
        return ErsetzeOhneTausch(*datei, zielname);
    // The old file swaps places with the new one and waits under the
    // temporary name until the list is whole; with no old file, the new one
    // takes the name only if nobody has taken it meanwhile. A file system
    // that refuses either flag (FUSE, NFS: EINVAL) takes the way without
    // them; for a name that does not exist the exchange fails first with
    // ENOENT, as the system checks the target before asking the file system.
    for (int versuch = 0; versuch < 2; ++versuch) {
        if (::renameat2(d, tempname.c_str(), d, zielname.c_str(), RENAME_EXCHANGE) == 0) {
            datei->Altname = tempname;
            datei->Ersetzt = true;
            return std::nullopt;
        }
        if (FlaggeAbgelehnt(errno))
            return ErsetzeOhneTausch(*datei, zielname);
        if (errno != ENOENT)
            return LetzterGrund();
        if (::renameat2(d, tempname.c_str(), d, zielname.c_str(), RENAME_NOREPLACE) == 0) {
            datei->Altname.clear();
            datei->Ersetzt = true;
            GibTempnamenFrei(*datei);
            return std::nullopt;
        }
        if (FlaggeAbgelehnt(errno))
            return ErsetzeOhneTausch(*datei, zielname);
        if (errno != EEXIST)
            return LetzterGrund();
    }
    return Systemgrund(EEXIST);
}

// Undoes an Ersetze. After an exchange, one more exchange; the old file's
// name is held by the old file meanwhile, so nobody else can take it. A new
// file in place of an old one moved aside (no exchange) is replaced by the
// old one in one rename. A new name goes by removing the run's own file
// from it, never by renaming it back to its temporary name, which others
// may have taken since it was freed.
Fehlergrund PosixAusgabeordner::NimmZurueck(const std::string& tempname,
                                            const std::string& zielname) {
    Laufdatei* datei = Finde(tempname);
    if (datei == nullptr || !datei->Ersetzt)
        return std::nullopt;
    const int d = Ordner.Get();
    Fehlergrund grund = PruefeEigeneDatei(*datei, zielname);
    if (datei->Altname == tempname) {
        if (!grund && ::renameat2(d, tempname.c_str(), d, zielname.c_str(), RENAME_EXCHANGE) == 0) {
            datei->Ersetzt = false;
            return std::nullopt;
        }
        if (!grund)
            grund = LetzterGrund();
        // Never removed now: the old list's file, where it waits.
        datei->AltBehalten = true;
        VergissTempdatei(std::exchange(datei->Platz, -1));
        return *grund + AlteDateiBleibt + datei->Altname;
    }
    if (!grund) {
        const bool zurueck = datei->Altname.empty()
                                 ? ::unlinkat(d, zielname.c_str(), 0) == 0 || errno == ENOENT
                                 : ::renameat(d, datei->Altname.c_str(), d, zielname.c_str()) == 0;
        if (!zurueck)
            grund = LetzterGrund();
    }
    if (grund) {
        if (!datei->Altname.empty()) {
            datei->AltBehalten = true;
            VergissTempdatei(std::exchange(datei->AltPlatz, -1));
            *grund += AlteDateiBleibt + datei->Altname;
        }
        return grund;
    }
    if (!datei->Altname.empty())
        VergissTempdatei(std::exchange(datei->AltPlatz, -1));
    datei->Altname.clear();
    datei->Ersetzt = false;
    return std::nullopt;
}

Fehlergrund PosixAusgabeordner::Entferne(const std::string& tempname) {
    const auto it = std::find_if(Dateien.begin(), Dateien.end(), [&](const Laufdatei& datei) {
        return datei.Tempname == tempname;
    });
    if (it == Dateien.end())
        return std::nullopt;
    Fehlergrund grund;
    const auto entferne = [&](const std::string& name) {
        if (::unlinkat(Ordner.Get(), name.c_str(), 0) != 0 && errno != ENOENT && !grund)
            grund = LetzterGrund() + DateiLiegtUnter + Ort.Pfad() + name;
    };
    const bool altBleibt = it->AltBehalten && !it->Altname.empty();
    // A file that never had a name goes with its descriptor.
    if (it->Benannt && it->TempnameBelegt && !(altBleibt && it->Altname == it->Tempname))
        entferne(it->Tempname);
    if (!altBleibt && !it->Altname.empty() && it->Altname != it->Tempname)
        entferne(it->Altname);
    VergissTempdatei(it->Platz);
    VergissTempdatei(it->AltPlatz);
    Dateien.erase(it);
    return grund;
}

Fehlergrund PosixAusgabeordner::Synchronisiere() {
    if (::fsync(Ordner.Get()) != 0)
        return LetzterGrund();
    return std::nullopt;
}

std::vector<Ausgabeordner::Rest> PosixAusgabeordner::Reste() {
    std::vector<Rest> reste;
    Deskriptor lesen(::openat(Ordner.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* const ordner = lesen.Offen() ? ::fdopendir(lesen.Get()) : nullptr;
    if (ordner == nullptr)
        return reste;
    lesen.Loese();
    const uid_t ich = ::geteuid();
    while (const dirent* eintrag = ::readdir(ordner)) {
        const std::string name = eintrag->d_name;
        struct stat info {};
        if (name.find(".tmp-") == std::string::npos || Finde(name) != nullptr ||
            ::fstatat(Ordner.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            info.st_uid != ich)
            continue;
        if (S_ISREG(info.st_mode)) {
            // A file another run holds open is that run's, not a left-over.
            const Deskriptor datei(::openat(Ordner.Get(), name.c_str(),
                                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (datei.Offen() && ::flock(datei.Get(), LOCK_EX | LOCK_NB) != 0 &&
                errno == EWOULDBLOCK)
                continue;
        }
        reste.push_back({name, S_ISREG(info.st_mode)});
    }
    ::closedir(ordner);
    return reste;
}

Fehlergrund PosixAusgabeordner::EntferneRest(const std::string& name) {
    // Checked through the open file, then the name checked to be that file:
    // only the user (or root) can change the user's files in the folder.
    const Deskriptor datei(
        ::openat(Ordner.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!datei.Offen())
        return LetzterGrund();
    struct stat offen {};
    struct stat benannt {};
    if (::fstat(datei.Get(), &offen) != 0)
        return LetzterGrund();
    if (!S_ISREG(offen.st_mode) || offen.st_uid != ::geteuid())
        return Systemgrund(EPERM);
    if (::flock(datei.Get(), LOCK_EX | LOCK_NB) != 0)
        return LetzterGrund();
    if (::fstatat(Ordner.Get(), name.c_str(), &benannt, AT_SYMLINK_NOFOLLOW) != 0)
        return LetzterGrund();
    if (benannt.st_dev != offen.st_dev || benannt.st_ino != offen.st_ino)
        return Systemgrund(EBUSY);
    if (::unlinkat(Ordner.Get(), name.c_str(), 0) != 0)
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
// takes its place. Between the two the target is missing. When the new one
// cannot go in place, the old one goes back; when that fails too, it stays
// where it waits, the reason says where, and nothing removes it. Neither
// the new file nor the old one going back replaces a file that someone made
// at the target in the meantime (see NimmFreienNamen).
Fehlergrund PosixAusgabeordner::ErsetzeOhneTausch(Laufdatei& datei, const std::string& zielname) {
    OhneTausch = true;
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
    if (NimmFreienNamen(datei.Tempname, zielname) != 0) {
        std::string grund = LetzterGrund();
        if (!altname.empty()) {
            if (NimmFreienNamen(altname, zielname) != 0)
                grund += std::string("; ") + NichtZurueckgesetzt + LetzterGrund() +
                         AlteDateiBleibt + altname;
            VergissTempdatei(platz);
        }
        return grund;
    }
    datei.Altname = std::move(altname);
    datei.AltPlatz = datei.Altname.empty() ? -1 : platz;
    datei.Ersetzt = true;
    GibTempnamenFrei(datei);
    return std::nullopt;
}

// Gives the file under the name von the name nach, never over a file of
// that name: without rename flags a plain rename would replace a file made
// at nach since it was checked. A hard link fails on an existing name
// (EEXIST); the name von is removed after it. If that removal fails, the
// link is taken back and the step fails. Only a file system without hard
// links (FAT, some FUSE file systems: EPERM, EOPNOTSUPP) takes the plain
// rename, for this file and every later one. 0, or -1 with errno.
int PosixAusgabeordner::NimmFreienNamen(const std::string& von, const std::string& nach) {
    const int d = Ordner.Get();
    if (!OhneLinks) {
        if (::linkat(d, von.c_str(), d, nach.c_str(), 0) == 0) {
            if (::unlinkat(d, von.c_str(), 0) == 0)
                return 0;
            const int fehler = errno;
            ::unlinkat(d, nach.c_str(), 0);
            errno = fehler;
            return -1;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return -1;
        OhneLinks = true;
    }
    return ::renameat(d, von.c_str(), d, nach.c_str());
}

Fehlergrund PosixAusgabeordner::PruefeEigeneDatei(const Laufdatei& datei,
                                                  const std::string& zielname) {
    struct stat info {};
    if (::fstatat(Ordner.Get(), zielname.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt : Fehlergrund(LetzterGrund());
    if (info.st_dev != datei.Geraet || info.st_ino != datei.Inode)
        return std::string(NichtMehrEigen);
    return std::nullopt;
}

// The run's file left its temporary name: the name is free for anyone now,
// and neither the run nor its interrupt handler may remove what is there.
void PosixAusgabeordner::GibTempnamenFrei(Laufdatei& datei) {
    datei.TempnameBelegt = false;
    VergissTempdatei(std::exchange(datei.Platz, -1));
}

} // namespace tanlisten
