// Everything this program asks of a POSIX system: the output folder and its
// files, the random bytes, the home folder and the interrupt handling.
#include "Abbruchschutz.h"
#include "Ausgabepfad.h"
#include "Dateisystem.h"
#include "Nullspeicher.h"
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
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mman.h>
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
                return std::string("nothing could be written");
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
    PosixAusgabeordner(std::string pfad, int deskriptor)
        : OrdnerPfad(std::move(pfad)), Deskriptor(deskriptor) {}

    // Whatever temporary file is left goes with the folder.
    ~PosixAusgabeordner() override {
        for (const auto& [name, platz] : Offen) {
            ::unlinkat(Deskriptor, name.c_str(), 0);
            VergissTempdatei(platz);
        }
        if (Gesperrt)
            Entsperre();
        ::close(Deskriptor);
    }
    PosixAusgabeordner(const PosixAusgabeordner&) = delete;
    PosixAusgabeordner& operator=(const PosixAusgabeordner&) = delete;

    const std::string& Pfad() const override { return OrdnerPfad; }

    std::unique_ptr<Tempdatei> NeueTempdatei(const std::string& zielname,
                                             std::string& grund) override {
        for (int versuch = 0; versuch < 16; ++versuch) {
            std::string name = NeuerTempname(zielname);
            // Exclusive, never through a link, readable by the owner only.
            const int fd = ::openat(Deskriptor, name.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                Offen.emplace_back(name, MerkeTempdatei(Deskriptor, name));
                return std::make_unique<PosixTempdatei>(fd, std::move(name));
            }
            if (errno != EEXIST) {
                grund = LetzterGrund();
                return nullptr;
            }
        }
        grund = "no free temporary file name";
        return nullptr;
    }

    Fehlergrund SynchronisiereDatei(const std::string& tempname) override {
        // Syncing through a new descriptor waits for the same file's data;
        // a write-back error nobody has seen yet is reported to it.
        const int fd = ::openat(Deskriptor, tempname.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return LetzterGrund();
        Fehlergrund grund;
        if (::fdatasync(fd) != 0)
            grund = LetzterGrund();
        ::close(fd);
        return grund;
    }

    Fehlergrund Sperre() override {
        const auto ende = std::chrono::steady_clock::now() + Sperrwartezeit;
        while (::flock(Deskriptor, LOCK_EX | LOCK_NB) != 0) {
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
        ::flock(Deskriptor, LOCK_UN);
        EndeUmbenennen();
    }

    Fehlergrund PruefeZiel(const std::string& zielname) override {
        struct stat info {};
        if (::fstatat(Deskriptor, zielname.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(info.st_mode))
            return Systemgrund(EISDIR);
        return std::nullopt;
    }

    Fehlergrund Ersetze(const std::string& tempname, const std::string& zielname) override {
        if (::renameat(Deskriptor, tempname.c_str(), Deskriptor, zielname.c_str()) != 0)
            return LetzterGrund();
        Vergiss(tempname);
        return std::nullopt;
    }

    void Entferne(const std::string& tempname) override {
        ::unlinkat(Deskriptor, tempname.c_str(), 0);
        Vergiss(tempname);
    }

    Fehlergrund Synchronisiere() override {
        if (::fsync(Deskriptor) != 0)
            return LetzterGrund();
        return std::nullopt;
    }

private:
    void Vergiss(const std::string& tempname) {
        const auto it = std::find_if(Offen.begin(), Offen.end(),
                                     [&](const auto& offen) { return offen.first == tempname; });
        if (it != Offen.end()) {
            VergissTempdatei(it->second);
            Offen.erase(it);
        }
    }

    std::string OrdnerPfad;
    int Deskriptor;
    bool Gesperrt = false;
    // Temporary files not yet renamed or removed, with their handler slot.
    std::vector<std::pair<std::string, int>> Offen;
};

// Why a folder must not take the run's files, if it must not: one that
// another user could change (the rule ssh applies to key folders).
Fehlergrund Unsicher(const struct stat& info) {
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return "refused: the folder belongs to another user (uid " + std::to_string(info.st_uid) +
               ")";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0) {
        char modus[8];
        std::snprintf(modus, sizeof modus, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return std::string("refused: other users may change the folder (mode ") + modus + ")";
    }
    return std::nullopt;
}

// Makes a new folder's own entry durable.
Fehlergrund SynchronisiereElternordner(const std::string& name) {
    const auto trenner = name.find_last_of('/');
    const std::string eltern = trenner == std::string::npos ? "."
                               : trenner == 0               ? "/"
                                                            : name.substr(0, trenner);
    const int fd = ::open(eltern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LetzterGrund();
    Fehlergrund grund;
    if (::fsync(fd) != 0)
        grund = LetzterGrund();
    ::close(fd);
    return grund;
}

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
            fehler.Grund = "the path contains a NUL character";
            return nullptr;
        }
        const bool angelegt = ::mkdir(name.c_str(), 0700) == 0;
        if (!angelegt && errno != EEXIST) {
            fehler.Grund = LetzterGrund();
            return nullptr;
        }
        const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            fehler.Grund = LetzterGrund();
            return nullptr;
        }
        auto ordner = std::make_unique<PosixAusgabeordner>(systempfad, fd);
        struct stat info {};
        Fehlergrund grund;
        if (::fstat(fd, &info) != 0)
            grund = LetzterGrund();
        else
            grund = Unsicher(info);
        if (!grund && angelegt)
            grund = SynchronisiereElternordner(name);
        if (grund) {
            fehler.Grund = std::move(*grund);
            return nullptr;
        }
        return ordner;
    }
};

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
            throw std::runtime_error(std::string("no random numbers from OpenSSL: ") + text);
        }
        p += stueck;
        laenge -= static_cast<std::size_t>(stueck);
    }
}

void* HoleNullspeicher(std::size_t bytes) {
    void* speicher =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (speicher == MAP_FAILED)
        throw std::bad_alloc();
    // Only a wish: without huge pages the table works the same, more slowly.
    EmpfehleGrosseSeiten(speicher, bytes);
    return speicher;
}

void GibNullspeicherZurueck(void* speicher, std::size_t bytes) noexcept {
    if (speicher != nullptr)
        ::munmap(speicher, bytes);
}

void EmpfehleGrosseSeiten(void* speicher, std::size_t bytes) noexcept {
    // madvise wants whole pages: only those wholly inside the block.
    const auto seite = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto anfang = (reinterpret_cast<std::uintptr_t>(speicher) + seite - 1) / seite * seite;
    const auto ende = (reinterpret_cast<std::uintptr_t>(speicher) + bytes) / seite * seite;
    if (ende > anfang)
        ::madvise(reinterpret_cast<void*>(anfang), ende - anfang, MADV_HUGEPAGE);
}

void SchuetzeVorAbbruch() {
    struct sigaction abbruch {};
    abbruch.sa_handler = &Abbruch;
    sigemptyset(&abbruch.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the caller ignores (nohup) stays ignored.
        struct sigaction bisher {};
        if (::sigaction(signal, nullptr, &bisher) == 0 && bisher.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &abbruch, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace tanlisten
