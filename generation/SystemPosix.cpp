// Everything this program asks of a POSIX system: the output folder and its
// files, the random bytes, the home folder and the interrupt handling.
#include "Abbruchschutz.h"
#include "Ausgabepfad.h"
#include "Dateisystem.h"
#include "Geheimspeicher.h"
#include "Meldungstexte.h"
#include "SystemZufall.h"
#include "Tempname.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanlisten {

namespace {

std::string Systemgrund(int fehlernummer) {
    return std::generic_category().message(fehlernummer);
}

std::string LetzterGrund() {
    return Systemgrund(errno);
}

// An open file descriptor, closed when the object goes.
class Deskriptor {
public:
    Deskriptor() = default;
    explicit Deskriptor(int fd) : Fd(fd) {}
    ~Deskriptor() {
        if (Fd >= 0)
            ::close(Fd);
    }
    Deskriptor(Deskriptor&& anderer) noexcept : Fd(std::exchange(anderer.Fd, -1)) {}
    Deskriptor& operator=(Deskriptor&& anderer) noexcept {
        if (this != &anderer) {
            if (Fd >= 0)
                ::close(Fd);
            Fd = std::exchange(anderer.Fd, -1);
        }
        return *this;
    }

    int Get() const { return Fd; }
    bool Offen() const { return Fd >= 0; }
    int Loese() { return std::exchange(Fd, -1); }

private:
    int Fd = -1;
};

// ---- Temporary files known to the interrupt handler ----
//
// The handler may run on any thread at any moment, so the files it removes
// live in fixed places: a slot is free (-1), being filled (-2), or holds the
// folder's descriptor and the file's name.

constexpr std::size_t Tempplaetze = 256;
constexpr std::size_t Namenslaenge = 64;

struct Tempplatz {
    std::atomic<int> Ordner{-1};
    std::array<char, Namenslaenge> Name{};
};

std::array<Tempplatz, Tempplaetze> Plaetze;
// Runs that are renaming their files right now; an interrupt waits for them.
std::atomic<int> Umbenennende{0};
// Set while a handler removes the files and ends the program.
std::atomic<bool> Endet{false};
std::atomic<int> Aufgeschoben{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Remembers a temporary file for the handler; -1 when no slot is free (the
// file is then removed by its folder only).
int MerkeTempdatei(int ordner, const std::string& name) {
    if (name.size() >= Namenslaenge)
        return -1;
    for (std::size_t i = 0; i < Tempplaetze; ++i) {
        int frei = -1;
        if (Plaetze[i].Ordner.compare_exchange_strong(frei, -2)) {
            std::copy(name.begin(), name.end(), Plaetze[i].Name.begin());
            Plaetze[i].Name[name.size()] = '\0';
            Plaetze[i].Ordner.store(ordner);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void VergissTempdatei(int platz) {
    if (platz >= 0)
        Plaetze[static_cast<std::size_t>(platz)].Ordner.store(-1);
}

// Async-signal-safe: unlinkat only.
void EntferneAlleTempdateien() {
    for (Tempplatz& platz : Plaetze) {
        const int ordner = platz.Ordner.load();
        if (ordner >= 0)
            ::unlinkat(ordner, platz.Name.data(), 0);
    }
}

[[noreturn]] void EndeWieDasSignal(int signal) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    sigset_t maske;
    sigemptyset(&maske);
    sigaddset(&maske, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &maske, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void Abbruch(int signal) {
    if (Endet.exchange(true))
        return; // another thread is ending the program already
    if (Umbenennende.load() > 0) {
        // Ends once the renames are done (EndeUmbenennen).
        Aufgeschoben.store(signal);
        Endet.store(false);
        return;
    }
    EntferneAlleTempdateien();
    EndeWieDasSignal(signal);
}

void BeginneUmbenennen() {
    Umbenennende.fetch_add(1);
    // A handler that started before it could see us ends the program soon.
    while (Endet.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void EndeUmbenennen() {
    if (Umbenennende.fetch_sub(1) == 1) {
        if (const int signal = Aufgeschoben.exchange(0); signal != 0)
            Abbruch(signal);
    }
}

// ---- The folder and its files ----

class PosixTempdatei final : public Tempdatei {
public:
    PosixTempdatei(int deskriptor, std::string name)
        : Deskriptor(deskriptor), TempName(std::move(name)) {}
    ~PosixTempdatei() override {
        if (Deskriptor >= 0)
            ::close(Deskriptor);
    }
    PosixTempdatei(const PosixTempdatei&) = delete;
    PosixTempdatei& operator=(const PosixTempdatei&) = delete;

    const std::string& Name() const override { return TempName; }

    Fehlergrund Schreibe(std::span<const char> bytes) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(Deskriptor, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return LetzterGrund();
            }
            if (n == 0)
                return std::string(NichtsGeschrieben);
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        }
        return std::nullopt;
    }

    Fehlergrund BeginneAbgleich() override {
        if (::sync_file_range(Deskriptor, 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
            return LetzterGrund();
        return std::nullopt;
    }

    Fehlergrund Schliesse() override {
        if (Deskriptor < 0)
            return std::nullopt;
        // No retry on EINTR: the descriptor is gone either way on Linux.
        if (::close(std::exchange(Deskriptor, -1)) != 0)
            return LetzterGrund();
        return std::nullopt;
    }

private:
    int Deskriptor;
    std::string TempName;
};

class PosixAusgabeordner final : public Ausgabeordner {
public:
    PosixAusgabeordner(std::string pfad, Deskriptor ordner, const struct stat& info)
        : OrdnerPfad(std::move(pfad)), Ordner(std::move(ordner)), Info(info) {}

    // Whatever the run left in the folder goes with it.
    ~PosixAusgabeordner() override {
        while (!Dateien.empty())
            Entferne(Dateien.back().Tempname);
        if (Gesperrt)
            Entsperre();
    }
    PosixAusgabeordner(const PosixAusgabeordner&) = delete;
    PosixAusgabeordner& operator=(const PosixAusgabeordner&) = delete;

    const std::string& Pfad() const override { return OrdnerPfad; }

    std::unique_ptr<Tempdatei> NeueTempdatei(const std::string& zielname,
                                             std::string& grund) override {
        for (int versuch = 0; versuch < 16; ++versuch) {
            std::string name = NeuerTempname(zielname);
            // Exclusive, never through a link, readable by the owner only.
            const int fd = ::openat(Ordner.Get(), name.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                Dateien.push_back({name, MerkeTempdatei(Ordner.Get(), name), {}, -1});
                return std::make_unique<PosixTempdatei>(fd, std::move(name));
            }
            if (errno != EEXIST) {
                grund = LetzterGrund();
                return nullptr;
            }
        }
        grund = KeinTempname;
        return nullptr;
    }

    Fehlergrund SynchronisiereDatei(const std::string& tempname) override {
        // Syncing through a new descriptor waits for the same file's data;
        // a write-back error nobody has seen yet is reported to it.
        const Deskriptor datei(
            ::openat(Ordner.Get(), tempname.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!datei.Offen())
            return LetzterGrund();
        if (::fdatasync(datei.Get()) != 0)
            return LetzterGrund();
        return std::nullopt;
    }

    Fehlergrund Sperre() override {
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

    void Entsperre() override {
        if (!Gesperrt)
            return;
        Gesperrt = false;
        ::flock(Ordner.Get(), LOCK_UN);
        EndeUmbenennen();
    }

    Fehlergrund PruefeZiel(const std::string& zielname) override {
        struct stat info {};
        if (::fstatat(Ordner.Get(), zielname.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? std::nullopt : Fehlergrund(LetzterGrund());
        if (S_ISDIR(info.st_mode))
            return Systemgrund(EISDIR);
        // In a sticky folder only the file's owner, the folder's owner and
        // root may rename over a file (as /tmp keeps users apart).
        const uid_t ich = ::geteuid();
        if ((Info.st_mode & S_ISVTX) != 0 && ich != 0 && info.st_uid != ich && Info.st_uid != ich)
            return Systemgrund(EPERM) + " (" + FremdeDatei + std::to_string(info.st_uid) + ")";
        return std::nullopt;
    }

    Fehlergrund Ersetze(const std::string& tempname, const std::string& zielname) override {
        Laufdatei* datei = Finde(tempname);
        if (datei == nullptr)
            return Systemgrund(ENOENT);
        const int d = Ordner.Get();
        // The old file swaps places with the new one and waits under the
        // temporary name until the list is whole; with no old file, the new
        // one takes the name only if nobody has taken it meanwhile.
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

    Fehlergrund NimmZurueck(const std::string& tempname, const std::string& zielname) override {
        Laufdatei* datei = Finde(tempname);
        if (datei == nullptr || !datei->Ersetzt)
            return std::nullopt;
        const int d = Ordner.Get();
        if (datei->Altname == tempname) {
            if (::renameat2(d, tempname.c_str(), d, zielname.c_str(), RENAME_EXCHANGE) != 0)
                return LetzterGrund();
        } else {
            if (::renameat(d, zielname.c_str(), d, tempname.c_str()) != 0)
                return LetzterGrund();
            if (!datei->Altname.empty() &&
                ::renameat(d, datei->Altname.c_str(), d, zielname.c_str()) != 0)
                return LetzterGrund();
            datei->Altname.clear();
        }
        datei->Ersetzt = false;
        return std::nullopt;
    }

    void Entferne(const std::string& tempname) override {
        const auto it = std::find_if(Dateien.begin(), Dateien.end(), [&](const Laufdatei& datei) {
            return datei.Tempname == tempname;
        });
        if (it == Dateien.end())
            return;
        ::unlinkat(Ordner.Get(), it->Tempname.c_str(), 0);
        if (!it->Altname.empty() && it->Altname != it->Tempname)
            ::unlinkat(Ordner.Get(), it->Altname.c_str(), 0);
        VergissTempdatei(it->Platz);
        VergissTempdatei(it->AltPlatz);
        Dateien.erase(it);
    }

    Fehlergrund Synchronisiere() override {
        if (::fsync(Ordner.Get()) != 0)
            return LetzterGrund();
        return std::nullopt;
    }

private:
    // A file of the run that is still in the folder under a name of its own.
    struct Laufdatei {
        std::string Tempname;
        int Platz; // its slot for the interrupt handler
        // After Ersetze: where the old file waits (the temporary name itself
        // after an exchange), empty when there was none.
        std::string Altname;
        int AltPlatz;
        bool Ersetzt = false;
    };

    Laufdatei* Finde(const std::string& tempname) {
        const auto it = std::find_if(Dateien.begin(), Dateien.end(), [&](const Laufdatei& datei) {
            return datei.Tempname == tempname;
        });
        return it == Dateien.end() ? nullptr : &*it;
    }

    // For file systems that cannot exchange two names (NFS, FUSE, older
    // FAT): the old file moves aside under a name of its own first, then
    // the new one takes its place. Between the two the target is missing.
    Fehlergrund ErsetzeOhneTausch(Laufdatei& datei, const std::string& zielname) {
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

    std::string OrdnerPfad;
    Deskriptor Ordner;
    struct stat Info;
    bool Gesperrt = false;
    std::vector<Laufdatei> Dateien;
};

// Why a folder must not take the run's files, if it must not: one that
// another user could change (the rule ssh applies to key folders).
Fehlergrund Unsicher(const struct stat& info) {
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return FremderOrdner + std::to_string(info.st_uid) + ")";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0) {
        char modus[8];
        std::snprintf(modus, sizeof modus, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return OrdnerFuerAndere + std::string(modus) + ")";
    }
    return std::nullopt;
}

// Puts a folder's entries on the disk; d may be opened with O_PATH.
Fehlergrund SynchronisiereOrdner(int d) {
    const Deskriptor ordner(::openat(d, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!ordner.Offen() || ::fsync(ordner.Get()) != 0)
        return LetzterGrund();
    return std::nullopt;
}

// Whether a folder holds no entries but "." and "..".
bool IstLeer(int d) {
    const int lesen = ::openat(d, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lesen < 0)
        return false;
    DIR* eintraege = ::fdopendir(lesen);
    if (eintraege == nullptr) {
        ::close(lesen);
        return false;
    }
    bool leer = true;
    while (const dirent* eintrag = ::readdir(eintraege)) {
        if (std::strcmp(eintrag->d_name, ".") != 0 && std::strcmp(eintrag->d_name, "..") != 0) {
            leer = false;
            break;
        }
    }
    ::closedir(eintraege);
    return leer;
}

// The output folder found component by component, as the system would
// resolve its path, with two differences: a symbolic link is followed only
// when the user or root owns it (a link planted by another user cannot send
// the run into a folder of the user's choosing), and the last level of the
// path is created when missing and then opened without following a link.
class Ordnersuche {
public:
    // On success Ordner is the folder (an O_PATH descriptor); otherwise
    // Grund says why.
    Deskriptor Ordner;
    bool Angelegt = false;
    std::string Grund;

    explicit Ordnersuche(const std::string& pfad) {
        Deskriptor hier = Beginn(pfad);
        std::deque<Glied> rest = Glieder(pfad, true);
        int links = 0;
        while (hier.Offen() && !rest.empty()) {
            const Glied glied = std::move(rest.front());
            rest.pop_front();
            if (glied.Name == ".")
                continue;
            const bool letztes = glied.Eigen && rest.empty();
            if (letztes && glied.Name != ".." && !LegeAn(hier, glied.Name))
                return;
            Deskriptor naechstes(
                ::openat(hier.Get(), glied.Name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            struct stat info {};
            if (!naechstes.Offen() || ::fstat(naechstes.Get(), &info) != 0) {
                Grund = LetzterGrund();
                return;
            }
            if (S_ISDIR(info.st_mode)) {
                hier = std::move(naechstes);
                continue;
            }
            if (!S_ISLNK(info.st_mode)) {
                Grund = Systemgrund(ENOTDIR);
                return;
            }
            if (Angelegt && letztes) {
                Grund = NeuerOrdnerErsetzt;
                return;
            }
            if (info.st_uid != ::geteuid() && info.st_uid != 0) {
                Grund = FremderLink + std::to_string(info.st_uid) + ")";
                return;
            }
            if (++links > 40) {
                Grund = Systemgrund(ELOOP);
                return;
            }
            const std::string ziel = Linkziel(naechstes.Get(), info);
            if (ziel.empty()) {
                Grund = LetzterGrund();
                return;
            }
            const std::deque<Glied> davor = Glieder(ziel, false);
            rest.insert(rest.begin(), davor.begin(), davor.end());
            if (ziel.front() == '/')
                hier = Beginn(ziel);
        }
        if (!hier.Offen()) {
            if (Grund.empty())
                Grund = LetzterGrund();
            return;
        }
        // A folder made just now is taken only if it is still the empty one
        // this run made, not one swapped in for it.
        if (Angelegt && !IstLeer(hier.Get())) {
            Grund = NeuerOrdnerErsetzt;
            return;
        }
        Ordner = std::move(hier);
    }

    // Where the folder that was created is listed, to sync its entry.
    Deskriptor Eltern;

private:
    struct Glied {
        std::string Name;
        bool Eigen; // from the path itself, not from a link's target
    };

    static Deskriptor Beginn(const std::string& pfad) {
        return Deskriptor(::open(!pfad.empty() && pfad.front() == '/' ? "/" : ".",
                                 O_PATH | O_DIRECTORY | O_CLOEXEC));
    }

    static std::deque<Glied> Glieder(std::string_view pfad, bool eigen) {
        std::deque<Glied> glieder;
        while (!pfad.empty()) {
            const auto trenner = pfad.find('/');
            if (trenner != 0)
                glieder.push_back({std::string(pfad.substr(0, trenner)), eigen});
            if (trenner == std::string_view::npos)
                break;
            pfad.remove_prefix(trenner + 1);
        }
        return glieder;
    }

    static std::string Linkziel(int link, const struct stat& info) {
        std::string ziel(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1,
                         '\0');
        const ssize_t n = ::readlinkat(link, "", ziel.data(), ziel.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= ziel.size())
            return {};
        ziel.resize(static_cast<std::size_t>(n));
        return ziel;
    }

    // Creates the last level; false (with Grund) when it can be neither
    // created nor found.
    bool LegeAn(const Deskriptor& hier, const std::string& name) {
        if (::mkdirat(hier.Get(), name.c_str(), 0700) == 0) {
            Angelegt = true;
            Eltern = Deskriptor(::fcntl(hier.Get(), F_DUPFD_CLOEXEC, 0));
            return true;
        }
        if (errno == EEXIST)
            return true;
        Grund = LetzterGrund();
        return false;
    }
};

class PosixDateisystem final : public Dateisystem {
public:
    std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const std::string& systempfad,
                                                       Schreibfehler& fehler) override {
        // The folder without its closing separators; "/" stays.
        const auto ende = systempfad.find_last_not_of('/');
        const std::string name =
            ende == std::string::npos ? std::string(1, '/') : systempfad.substr(0, ende + 1);
        fehler.Pfad = name;
        // The system would read the name only up to a NUL and use another folder.
        if (systempfad.find('\0') != std::string::npos) {
            fehler.Grund = NulImPfad;
            return nullptr;
        }
        Ordnersuche suche(name);
        if (!suche.Ordner.Offen()) {
            fehler.Grund = std::move(suche.Grund);
            return nullptr;
        }
        Deskriptor ordner(::openat(suche.Ordner.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        Fehlergrund grund;
        if (!ordner.Offen() || ::fstat(ordner.Get(), &info) != 0)
            grund = LetzterGrund();
        else
            grund = Unsicher(info);
        // A new folder's own entry goes to the disk before any file in it.
        if (!grund && suche.Angelegt)
            grund = SynchronisiereOrdner(suche.Eltern.Get());
        if (grund) {
            fehler.Grund = std::move(*grund);
            return nullptr;
        }
        return std::make_unique<PosixAusgabeordner>(systempfad, std::move(ordner), info);
    }
};

// Asks the system to back memory that is about to be filled with huge
// pages, where it can; a wish only, nothing changes where it cannot.
void EmpfehleGrosseSeiten(void* speicher, std::size_t bytes) noexcept {
    // madvise wants whole pages: only those wholly inside the block.
    const auto seite = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto anfang = (reinterpret_cast<std::uintptr_t>(speicher) + seite - 1) / seite * seite;
    const auto ende = (reinterpret_cast<std::uintptr_t>(speicher) + bytes) / seite * seite;
    if (ende > anfang)
        ::madvise(reinterpret_cast<void*>(anfang), ende - anfang, MADV_HUGEPAGE);
}

std::string Heimverzeichnis() {
    std::string heim;
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        heim = env;
    } else {
        const long groesse = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> puffer(groesse > 0 ? static_cast<std::size_t>(groesse) : 16384);
        passwd eintrag{};
        passwd* ergebnis = nullptr;
        if (::getpwuid_r(::getuid(), &eintrag, puffer.data(), puffer.size(), &ergebnis) == 0 &&
            ergebnis != nullptr && ergebnis->pw_dir != nullptr)
            heim = ergebnis->pw_dir;
    }
    if (heim.empty())
        return std::string(1, '.');
    while (heim.size() > 1 && heim.back() == '/')
        heim.pop_back();
    return heim;
}

} // namespace

Dateisystem& Systemdateisystem() {
    static PosixDateisystem system;
    return system;
}

std::string Systempfad(std::string_view ausgabepfad) {
    std::string p(ausgabepfad);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (BeginntMitLaufwerk(p)) {
        std::string rest = p.substr(2);
        std::string heim = Heimverzeichnis();
        if (heim.back() != '/' && (rest.empty() || rest.front() != '/'))
            heim.push_back('/');
        p = heim + rest;
    }
    return p;
}

void SystemZufallsbytes(void* ziel, std::size_t laenge) {
    // OpenSSL's generator, seeded and reseeded from the system's: the same
    // strength at many times the speed of getrandom.
    auto* p = static_cast<unsigned char*>(ziel);
    while (laenge > 0) {
        const int stueck = laenge > (1u << 30) ? (1 << 30) : static_cast<int>(laenge);
        if (RAND_bytes(p, stueck) != 1) {
            char text[256];
            ERR_error_string_n(ERR_get_error(), text, sizeof text);
            throw std::runtime_error(KeineZufallszahlen + std::string(text));
        }
        p += stueck;
        laenge -= static_cast<std::size_t>(stueck);
    }
}

void* HoleGeheimspeicher(std::size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    void* speicher =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (speicher == MAP_FAILED)
        throw std::bad_alloc();
    ::madvise(speicher, bytes, MADV_DONTDUMP);
    // Only a wish: without huge pages the table works the same, more slowly.
    EmpfehleGrosseSeiten(speicher, bytes);
    return speicher;
}

void GibGeheimspeicherZurueck(void* speicher, std::size_t bytes) noexcept {
    if (speicher == nullptr)
        return;
    if (bytes == 0)
        bytes = 1;
    // Pages never touched hold nothing; wiping them would only fill them
    // (the table of a small 9-digit run is 107 MiB, nearly all untouched).
    const auto seite = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    auto* anfang = static_cast<unsigned char*>(speicher);
    const std::size_t seiten = (bytes + seite - 1) / seite;
    std::array<unsigned char, 4096> belegt{};
    for (std::size_t erste = 0; erste < seiten; erste += belegt.size()) {
        const std::size_t anzahl = std::min(belegt.size(), seiten - erste);
        unsigned char* stueck = anfang + erste * seite;
        const std::size_t laenge = std::min(anzahl * seite, bytes - erste * seite);
        if (::mincore(stueck, laenge, belegt.data()) != 0) {
            LoescheSicher(stueck, laenge);
            continue;
        }
        for (std::size_t i = 0; i < anzahl; ++i) {
            if ((belegt[i] & 1) != 0)
                LoescheSicher(stueck + i * seite, std::min(seite, laenge - i * seite));
        }
    }
    ::munmap(speicher, bytes);
}

void LoescheSicher(void* speicher, std::size_t bytes) noexcept {
    ::explicit_bzero(speicher, bytes);
}

void SchuetzeVorSpeicherabbild() noexcept {
    // No core file, and not dumpable at all: that also covers a core
    // handler that ignores the limit, and keeps other processes of the user
    // from reading the memory (ptrace, /proc/<pid>/mem).
    const struct rlimit keinAbbild { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &keinAbbild);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void SchuetzeVorAbbruch() {
    struct sigaction abbruch {};
    abbruch.sa_handler = &Abbruch;
    sigemptyset(&abbruch.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // A signal the caller ignores (nohup) stays ignored.
        struct sigaction bisher {};
        if (::sigaction(signal, nullptr, &bisher) == 0 && bisher.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &abbruch, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace tanlisten
