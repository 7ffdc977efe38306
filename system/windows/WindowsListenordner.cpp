// The list folder on Windows: opened like the output folder, without
// creating it, held for reading and checked by the same folder rule; every
// file opened by its name in the folder held, a link (reparse point) not
// followed.
#include "generation/Listenordner.h"

#include "generation/Meldungstexte.h"
#include "system/windows/Breittext.h"
#include "system/windows/Griff.h"
#include "system/windows/WindowsDateisystem.h"
#include "system/windows/WindowsSystemgrund.h"

#include <algorithm>
#include <utility>

namespace tanlisten {

namespace {

// 100-ns steps from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t FiletimeBis1970 = 116444736000000000ULL;

// Converts a FILETIME to a system_clock point: the two 32-bit halves are joined, the 1970 offset
// is subtracted and the rest is read as 100-ns steps, so exactly FiletimeBis1970 gives the epoch.
std::chrono::system_clock::time_point Zeitpunkt(const FILETIME& zeit) {
    const std::uint64_t schritte =
        (static_cast<std::uint64_t>(zeit.dwHighDateTime) << 32) | zeit.dwLowDateTime;
    const auto seit1970 = static_cast<std::int64_t>(schritte - FiletimeBis1970);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>(seit1970)));
}

// Size and last write time are taken once, from the information read when the file was opened, and
// do not follow later changes to the file.
class WindowsLesedatei final : public Lesedatei {
public:
    WindowsLesedatei(Kernelgriff datei, const BY_HANDLE_FILE_INFORMATION& info)
        : Datei(std::move(datei)),
          Bytes((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow),
          Zeit(Zeitpunkt(info.ftLastWriteTime)) {}

    std::uint64_t Groesse() const override { return Bytes; }
    std::chrono::system_clock::time_point Geaendert() const override { return Zeit; }

    Fehlergrund Lies(std::span<char> puffer, std::size_t& gelesen) override {
        DWORD n = 0;
        // Asks for at most 2^30 bytes at once, so the count fits the DWORD that ReadFile takes; a
        // larger buffer comes back only partly filled.
        const auto menge = static_cast<DWORD>(std::min<std::size_t>(puffer.size(), 1u << 30));
        if (!ReadFile(Datei.get(), puffer.data(), menge, &n, nullptr))
            return LetzterGrund();
        // gelesen is 0 at the end of the file and is left untouched when ReadFile fails.
        gelesen = n;
        return std::nullopt;
    }

private:
    Kernelgriff Datei;
    std::uint64_t Bytes;
    std::chrono::system_clock::time_point Zeit;
};

class WindowsListenordner final : public Listenordner {
public:
    WindowsListenordner(Ordnerangabe angabe, Kernelgriff ordner, std::wstring basis)
        : Ort(std::move(angabe)), Ordner(std::move(ordner)), Basis(std::move(basis)) {}

    const Ordnerangabe& Angabe() const override { return Ort; }

    // Basis ends with a backslash, so the name is simply appended. Exactly one of Fehlt, Grund or
    // Datei is set in the result.
    Dateioeffnung OeffneDatei(const std::string& name) override {
        Dateioeffnung oeffnung;
        // Others may read it meanwhile, nobody may change it.
        HANDLE h = CreateFileW((Basis + Breit(name)).c_str(), GENERIC_READ, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD fehler = GetLastError();
            // Only a missing file counts as absent; any other error, such as denied access,
            // becomes a reason.
            if (fehler == ERROR_FILE_NOT_FOUND)
                oeffnung.Fehlt = true;
            else
                oeffnung.Grund = Systemgrund(fehler);
            return oeffnung;
        }
        // Owned from here on, so every early return below closes the handle.
        Kernelgriff datei(h);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(h, &info)) {
            oeffnung.Grund = LetzterGrund();
            return oeffnung;
        }
        // With FILE_FLAG_OPEN_REPARSE_POINT the link itself was opened, not its target, so it
        // shows up here and is refused.
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            oeffnung.Grund = IstLink;
            return oeffnung;
        }
        // Folders and anything not on disk, such as a device or a pipe, are refused.
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
            GetFileType(h) != FILE_TYPE_DISK) {
            oeffnung.Grund = KeineGewoehnlicheDatei;
            return oeffnung;
        }
        oeffnung.Datei = std::make_unique<WindowsLesedatei>(std::move(datei), info);
        return oeffnung;
    }

private:
    Ordnerangabe Ort;
    // Held so that nobody can rename or delete the folder while it is read.
    Kernelgriff Ordner;
    std::wstring Basis;
};

} // namespace

std::unique_ptr<Listenordner> WindowsDateisystem::OeffneListenordner(const Ordnerangabe& ordner,
                                                                     Schreibfehler& fehler) {
    // Set first, so every failure below names the folder.
    fehler.Pfad = ordner.Name();
    if (!IstUtf8(ordner.Pfad())) {
        fehler.Grund = KeinUtf8;
        return nullptr;
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder; without FILE_SHARE_DELETE nobody
    // can rename or remove it while the handle lives.
    HANDLE h = CreateFileW(Breit(ordner.Name()).c_str(),
                           FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fehler.Grund = LetzterGrund();
        return nullptr;
    }
    Kernelgriff offen(h);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) {
        fehler.Grund = LetzterGrund();
        return nullptr;
    }
    // A plain file opens here too, so it is turned away with the system's not-a-folder error.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        fehler.Grund = Systemgrund(ERROR_DIRECTORY);
        return nullptr;
    }
    if (Fehlergrund grund = PruefeOrdner(h)) {
        fehler.Grund = std::move(*grund);
        return nullptr;
    }
    std::wstring basis;
    // The base comes from the held handle, not the given name, so file names resolve inside this
    // very folder.
    if (!Ordnerbasis(h, basis)) {
        fehler.Grund = LetzterGrund();
        return nullptr;
    }
    return std::make_unique<WindowsListenordner>(ordner, std::move(offen), std::move(basis));
}

} // namespace tanlisten
