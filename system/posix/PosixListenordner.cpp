// The list folder of a POSIX system: found like the output folder, without
// creating it, and every file opened through it without following a link.
#include "generation/Listenordner.h"

#include "generation/Meldungstexte.h"
#include "system/posix/Deskriptor.h"
#include "system/posix/Ordnersuche.h"
#include "system/posix/PosixDateisystem.h"
#include "system/posix/PosixSystemgrund.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanlisten {

namespace {

// Holds the opened list file with the size and modification time from the fstat in OeffneDatei, so
// both describe the file as it was opened.
class PosixLesedatei final : public Lesedatei {
public:
    PosixLesedatei(Deskriptor datei, const struct stat& info)
        : Datei(std::move(datei)), Bytes(static_cast<std::uint64_t>(info.st_size)),
          Zeit(std::chrono::system_clock::time_point(
              std::chrono::duration_cast<std::chrono::system_clock::duration>(
                  std::chrono::seconds(info.st_mtim.tv_sec) +
                  std::chrono::nanoseconds(info.st_mtim.tv_nsec)))) {}

    std::uint64_t Groesse() const override { return Bytes; }
    std::chrono::system_clock::time_point Geaendert() const override { return Zeit; }

    // Reads once into puffer and retries only when a signal interrupts; gelesen may be less than
    // the buffer size, and 0 at end of file.
    Fehlergrund Lies(std::span<char> puffer, std::size_t& gelesen) override {
        for (;;) {
            const ssize_t n = ::read(Datei.Get(), puffer.data(), puffer.size());
            if (n >= 0) {
                gelesen = static_cast<std::size_t>(n);
                return std::nullopt;
            }
            if (errno != EINTR)
                return LetzterGrund();
        }
    }

private:
    Deskriptor Datei;
    std::uint64_t Bytes;
    std::chrono::system_clock::time_point Zeit;
};

class PosixListenordner final : public Listenordner {
public:
    PosixListenordner(Ordnerangabe angabe, Deskriptor ordner)
        : Ort(std::move(angabe)), Ordner(std::move(ordner)) {}

    const Ordnerangabe& Angabe() const override { return Ort; }

    // Opens name relative to the folder descriptor, not through a path, and sorts the outcome:
    // Fehlt for no such file, IstLink when O_NOFOLLOW meets a symbolic link (ELOOP), otherwise a
    // reason or a PosixLesedatei.
    Dateioeffnung OeffneDatei(const std::string& name) override {
        Dateioeffnung oeffnung;
        // Non-blocking, so that a FIFO planted under the name cannot hold
        // the check; it is refused below as no plain file.
        Deskriptor datei(::openat(Ordner.Get(), name.c_str(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!datei.Offen()) {
            if (errno == ENOENT)
                oeffnung.Fehlt = true;
            else if (errno == ELOOP)
                oeffnung.Grund = IstLink;
            else
                oeffnung.Grund = LetzterGrund();
            return oeffnung;
        }
        struct stat info {};
        if (::fstat(datei.Get(), &info) != 0) {
            oeffnung.Grund = LetzterGrund();
            return oeffnung;
        }
        // Refuses anything that is not a regular file, such as a directory, a FIFO or a device.
        if (!S_ISREG(info.st_mode)) {
            oeffnung.Grund = KeineGewoehnlicheDatei;
            return oeffnung;
        }
        // Clears O_NONBLOCK again, so that the later reads of the plain file are blocking reads.
        const int schalter = ::fcntl(datei.Get(), F_GETFL);
        if (schalter < 0 || ::fcntl(datei.Get(), F_SETFL, schalter & ~O_NONBLOCK) != 0) {
            oeffnung.Grund = LetzterGrund();
            return oeffnung;
        }
        oeffnung.Datei = std::make_unique<PosixLesedatei>(std::move(datei), info);
        return oeffnung;
    }

private:
    Ordnerangabe Ort;
    Deskriptor Ordner;
};

} // namespace

// Finds the folder without creating it (the false), names it in fehler.Pfad for any error, and
// applies the same owner and mode check as the output folder before wrapping the descriptor.
std::unique_ptr<Listenordner> PosixDateisystem::OeffneListenordner(const Ordnerangabe& ordner,
                                                                   Schreibfehler& fehler) {
    fehler.Pfad = ordner.Name();
    Fundort fund;
    if (Fehlergrund grund = FindeOrdner(ordner.Name(), fund, false)) {
        fehler.Grund = std::move(*grund);
        return nullptr;
    }
    Deskriptor offen(::openat(fund.Ordner.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    Fehlergrund grund;
    if (!offen.Offen() || ::fstat(offen.Get(), &info) != 0)
        grund = LetzterGrund();
    else
        grund = UnsichererOrdner(info);
    if (grund) {
        fehler.Grund = std::move(*grund);
        return nullptr;
    }
    return std::make_unique<PosixListenordner>(ordner, std::move(offen));
}

} // namespace tanlisten
