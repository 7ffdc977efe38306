#include "system/windows/WindowsAusgabeordner.h"

#include "generation/Geheimspeicher.h"
#include "generation/Meldungstexte.h"
#include "generation/Tempname.h"
#include "system/windows/Benutzerschutz.h"
#include "system/windows/Breittext.h"
#include "system/windows/WindowsAbbruch.h"
#include "system/windows/WindowsSystemgrund.h"
#include "system/windows/WindowsTempdatei.h"
#include "system/windows/WindowsTempdateiliste.h"

#include <aclapi.h>
#include <winternl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tanlisten {

namespace {

// Name of the lock file in the output folder.
constexpr const wchar_t* Sperrdateiname = L".tanlisten-sperre";
// How often a run looks whether the lock is free again.
constexpr DWORD SperrAbstandMs = 50;

// A FILE_RENAME_INFO record for the path, never over an existing file, in
// a buffer aligned for the handle it holds. The record of
// NtSetInformationFile's FileLinkInformation is laid out the same way.
class Namensinfo {
public:
    explicit Namensinfo(const std::wstring& pfad)
        : Bytes(offsetof(FILE_RENAME_INFO, FileName) + (pfad.size() + 1) * 2),
          Puffer((Bytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t)) {
        auto* info = Info();
        info->ReplaceIfExists = FALSE;
        info->RootDirectory = nullptr;
        info->FileNameLength = static_cast<DWORD>(pfad.size() * 2);
        std::memcpy(info->FileName, pfad.c_str(), (pfad.size() + 1) * 2);
    }
    FILE_RENAME_INFO* Info() { return reinterpret_cast<FILE_RENAME_INFO*>(Puffer.data()); }
    DWORD Groesse() const { return static_cast<DWORD>(Bytes); }

private:
    std::size_t Bytes;
    std::vector<std::uint64_t> Puffer;
};

// What a test's seam says of a step on the path: true when it lets the step
// go ahead, else false with its error set.
bool EingriffErlaubt(DWORD (*eingriff)(const std::wstring&), const std::wstring& pfad) {
    if (eingriff == nullptr)
        return true;
    const DWORD fehler = eingriff(pfad);
    if (fehler == 0)
        return true;
    SetLastError(fehler);
    return false;
}

// Gives the file held by the handle the full path "pfad" in the same
// folder. Never over an existing file: a file planted there meanwhile makes
// it fail instead of being replaced unseen.
bool BenenneUm(HANDLE datei, const std::wstring& pfad) {
    if (!EingriffErlaubt(Umbenennungseingriff, pfad))
        return false;
    Namensinfo info(pfad);
    return SetFileInformationByHandle(datei, FileRenameInfo, info.Info(), info.Groesse()) != FALSE;
}

// NtSetInformationFile's class FileLinkInformation, which MinGW's headers
// leave to the driver kit.
constexpr auto VerknuepfungsInfo = static_cast<FILE_INFORMATION_CLASS>(11);

// Gives the file held by the handle a further name, the full path pfad
// ("\\?\C:\..."), beside the one it has (a hard link); never over an
// existing file. A handle marked for deletion on close takes only the name
// it was opened by with it. False with GetLastError set.
bool Verknuepfe(HANDLE datei, const std::wstring& pfad) {
    if (!EingriffErlaubt(Verknuepfungseingriff, pfad))
        return false;
    // The system's own form of the path: \??\C:\...
    std::wstring ntpfad = pfad;
    if (ntpfad.starts_with(L"\\\\?\\"))
        ntpfad.replace(0, 4, L"\\??\\");
    Namensinfo info(ntpfad);
    IO_STATUS_BLOCK status{};
    const NTSTATUS ergebnis =
        NtSetInformationFile(datei, &status, info.Info(), info.Groesse(), VerknuepfungsInfo);
    if (ergebnis >= 0)
        return true;
    SetLastError(RtlNtStatusToDosError(ergebnis));
    return false;
}

// Whether the file or folder held by the handle belongs to the running user.
bool GehoertDemBenutzer(HANDLE datei) {
    Fehlergrund grund;
    const std::vector<std::uint64_t> token = TokenBenutzer(grund);
    if (token.empty())
        return false;
    PSID besitzer = nullptr;
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    if (GetSecurityInfo(datei, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &besitzer, nullptr,
                        nullptr, nullptr, &beschreibung) != ERROR_SUCCESS)
        return false;
    const Lokalspeicher<> griff(beschreibung);
    return besitzer != nullptr && EqualSid(besitzer, BenutzerSid(token)) != FALSE;
}

// Opens a file under a temporary name for a look or its removal, not
// shared: a file a run holds open (not shared either) cannot be opened.
HANDLE OeffneRest(const std::wstring& pfad) {
    return CreateFileW(pfad.c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES, 0, nullptr,
                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

// Keeps the file held by the handle when the handle closes (the mark of
// LoescheBeimSchliessen taken back).
bool BehalteBeimSchliessen(HANDLE datei) {
    FILE_DISPOSITION_INFO behalten{FALSE};
    return SetFileInformationByHandle(datei, FileDispositionInfo, &behalten, sizeof behalten) !=
           FALSE;
}

// FileDispositionInfoEx and its flag FILE_DISPOSITION_FLAG_ON_CLOSE
// (Windows 10 1709 and later), which MinGW's headers declare only for a
// newer _WIN32_WINNT than this program's.
constexpr auto DispositionErweitert = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD DispositionLoeschen = 0x1;
constexpr DWORD DispositionBeimSchliessen = 0x8;

// Sets (loeschen) or takes back the delete-on-close mark that the file was
// created with (FILE_FLAG_DELETE_ON_CLOSE). Setting it again on such a
// handle changes nothing and tells whether the system can take it back:
// systems without FileDispositionInfoEx refuse both.
bool SetzeAnlageMarke(HANDLE datei, bool loeschen) {
    DWORD flags = DispositionBeimSchliessen | (loeschen ? DispositionLoeschen : 0);
    return SetFileInformationByHandle(datei, DispositionErweitert, &flags, sizeof flags) != FALSE;
}

} // namespace

WindowsAusgabeordner::WindowsAusgabeordner(Ordnerangabe angabe, Kernelgriff ordner,
                                           std::wstring basis)
    : Ort(std::move(angabe)), Ordner(std::move(ordner)), Basis(std::move(basis)) {}

WindowsAusgabeordner::~WindowsAusgabeordner() {
    while (!Neudateien.empty())
        Entferne(Neudateien.back().Tempname);
    Entsperre();
}

std::unique_ptr<Tempdatei> WindowsAusgabeordner::NeueTempdatei(const std::string& zielname,
                                                               Fehlergrund& grund) {
    const Lokalspeicher<> schutz = NurFuerDenBenutzer(Schutzart::Datei, grund);
    if (schutz == nullptr)
        return nullptr;
    SECURITY_ATTRIBUTES attribute{sizeof attribute, schutz.get(), FALSE};
    std::unique_ptr<Tempdatei> datei;
    NimmFreienTempnamen(zielname, grund, [&](std::string name) {
        // Not shared at all: nobody else can open, delete or rename it.
        // Marked for deletion from its creation: no moment leaves it behind.
        // Readable for the copy OhneAnlageMarke may need.
        const std::wstring pfad = Basis + Breit(name);
        const HANDLE h = LegeTempdateiAn([&] {
            return CreateFileW(pfad.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, &attribute,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE,
                               nullptr);
        });
        if (h != INVALID_HANDLE_VALUE) {
            Neudatei neu;
            neu.Tempname = name;
            neu.Neu.reset(h);
            neu.MarkeAbAnlage = true;
            Neudateien.push_back(std::move(neu));
            datei = std::make_unique<WindowsTempdatei>(h, std::move(name));
            return Namenswahl::Genommen;
        }
        if (GetLastError() == ERROR_FILE_EXISTS)
            return Namenswahl::Vergeben;
        grund = LetzterGrund();
        return Namenswahl::Fehler;
    });
    return datei;
}

Fehlergrund WindowsAusgabeordner::SynchronisiereDatei(const std::string& tempname) {
    const Neudatei* datei = Finde(tempname);
    if (datei == nullptr)
        return Systemgrund(ERROR_FILE_NOT_FOUND);
    if (!FlushFileBuffers(datei->Neu.get()))
        return LetzterGrund();
    return std::nullopt;
}

// A lock file in the folder, opened by one handle at a time (share mode 0)
// and gone when it closes, whichever way the run ends. It reaches every run
// in this folder, in whatever session, and only accounts that may create
// files in the folder can hold it: by the folder's rule the user, the
// administrators and the system.
Fehlergrund WindowsAusgabeordner::Sperre() {
    if (Sperrdatei != nullptr)
        return std::nullopt;
    Fehlergrund grund;
    const Lokalspeicher<> schutz = NurFuerDenBenutzer(Schutzart::Datei, grund);
    if (schutz == nullptr)
        return grund;
    SECURITY_ATTRIBUTES attribute{sizeof attribute, schutz.get(), FALSE};
    const std::wstring pfad = Basis + Sperrdateiname;
    const auto ende = std::chrono::steady_clock::now() + Sperrwartezeit;
    for (;;) {
        HANDLE h =
            CreateFileW(pfad.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, &attribute,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            Sperrdatei.reset(h);
            BeginneUmbenennen();
            return std::nullopt;
        }
        // Open elsewhere, or just closed and not gone yet.
        const DWORD fehler = GetLastError();
        if (fehler != ERROR_SHARING_VIOLATION && fehler != ERROR_ACCESS_DENIED)
            return Systemgrund(fehler);
        if (std::chrono::steady_clock::now() >= ende)
            return fehler == ERROR_SHARING_VIOLATION ? std::string(SperreBelegt)
                                                     : Systemgrund(fehler);
        Sleep(SperrAbstandMs);
    }
}

void WindowsAusgabeordner::Entsperre() {
    Ziele.clear();
    Platzierte.clear();
    if (Sperrdatei == nullptr)
        return;
    EndeUmbenennen();
    Sperrdatei.reset();
}

// Opens the file at the target, if there is one, to replace it later: with
// the right to delete it, letting others only read it. A folder, a file open
// elsewhere that may not be deleted or a file this user may not delete is
// found here, before anything is renamed.
Fehlergrund WindowsAusgabeordner::PruefeZiel(const std::string& zielname) {
    if (Ziele.contains(zielname))
        return std::nullopt;
    HANDLE h = CreateFileW((Basis + Breit(zielname)).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            return LetzterGrund();
        Ziele.emplace(zielname, nullptr);
        return std::nullopt;
    }
    Kernelgriff ziel(h);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return LetzterGrund();
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return Systemgrund(ERROR_ACCESS_DENIED);
    Ziele.emplace(zielname, std::move(ziel));
    return std::nullopt;
}

// Every new file has its name from its creation on.
Fehlergrund WindowsAusgabeordner::Benenne(const std::string& tempname) {
    return Finde(tempname) != nullptr ? std::nullopt
                                      : Fehlergrund(Systemgrund(ERROR_FILE_NOT_FOUND));
}

Fehlergrund WindowsAusgabeordner::Ersetze(const std::string& tempname,
                                          const std::string& zielname) {
    Neudatei* datei = Finde(tempname);
    if (datei == nullptr || datei->Platziert)
        return Systemgrund(ERROR_FILE_NOT_FOUND);
    if (Fehlergrund grund = PruefeZiel(zielname))
        return grund;
    const auto ziel = Ziele.find(zielname);
    Kernelgriff alt = std::move(ziel->second);
    Ziele.erase(ziel);
    std::string sicherung;
    if (alt != nullptr) {
        if (Fehlergrund grund = Beiseite(alt.get(), zielname, sicherung)) {
            Ziele.emplace(zielname, std::move(alt));
            return grund;
        }
    }
    const std::wstring zielpfad = Basis + Breit(zielname);
    // A file marked for deletion cannot be renamed, and one created marked
    // would still go when its handle closes: the mark goes just before, and
    // comes back (FileDispositionInfo's) when the rename fails.
    if (datei->MarkeAbAnlage && AnlageMarkeRuecknehmbar.value_or(true)) {
        AnlageMarkeRuecknehmbar = SetzeAnlageMarke(datei->Neu.get(), false);
        datei->MarkeAbAnlage = !*AnlageMarkeRuecknehmbar;
    }
    if ((datei->MarkeAbAnlage && !OhneAnlageMarke(*datei, zielname)) ||
        !BehalteBeimSchliessen(datei->Neu.get()) || !BenenneUm(datei->Neu.get(), zielpfad)) {
        std::string grund = LetzterGrund();
        if (!datei->MarkeAbAnlage)
            LoescheBeimSchliessen(datei->Neu.get());
        // The old file goes back under its name; if it cannot, it is kept
        // where it waits (held on, not deleted, until the run ends) and the
        // reason says where.
        if (alt != nullptr && !BenenneUm(alt.get(), zielpfad))
            grund += std::string("; ") + NichtZurueckgesetzt + LetzterGrund() + AlteDateiBleibt +
                     sicherung;
        Ziele.emplace(zielname, std::move(alt));
        return grund;
    }
    VergissTempdatei(datei->Neu.get());
    datei->Platziert = true;
    datei->Zielname = zielname;
    datei->Alt = std::move(alt);
    datei->Sicherung = std::move(sicherung);
    return std::nullopt;
}

Fehlergrund WindowsAusgabeordner::NimmZurueck(const std::string& tempname,
                                              const std::string& zielname) {
    Neudatei* datei = Finde(tempname);
    if (datei == nullptr || !datei->Platziert || datei->Zielname != zielname)
        return Systemgrund(ERROR_FILE_NOT_FOUND);
    if (!BenenneUm(datei->Neu.get(), Basis + Breit(tempname))) {
        // The new file stays in place; the one it replaced is kept, not
        // removed with it.
        std::string grund = LetzterGrund();
        if (datei->Alt != nullptr)
            grund += AlteDateiBleibt + datei->Sicherung;
        datei->Alt.reset();
        return grund;
    }
    MerkeTempdatei(datei->Neu.get());
    LoescheBeimSchliessen(datei->Neu.get());
    datei->Platziert = false;
    if (datei->Alt != nullptr && !BenenneUm(datei->Alt.get(), Basis + Breit(zielname)))
        return LetzterGrund() + AlteDateiBleibt + datei->Sicherung;
    return std::nullopt;
}

Fehlergrund WindowsAusgabeordner::Entferne(const std::string& tempname) {
    const auto it = std::find_if(Neudateien.begin(), Neudateien.end(),
                                 [&](const Neudatei& d) { return d.Tempname == tempname; });
    if (it == Neudateien.end())
        return std::nullopt;
    Fehlergrund grund;
    if (it->Platziert) {
        // The file replaced goes; the new one stays held until the run ends.
        if (it->Alt != nullptr && !LoescheBeimSchliessen(it->Alt.get()))
            grund = LetzterGrund() + DateiLiegtUnter + Ort.Pfad() + it->Sicherung;
        Platzierte.push_back(std::move(it->Neu));
    } else {
        // A file put back under its name stays (its handle just closes).
        if (!LoescheBeimSchliessen(it->Neu.get()))
            grund = LetzterGrund() + DateiLiegtUnter + Ort.Pfad() + it->Name();
        VergissTempdatei(it->Neu.get());
    }
    Neudateien.erase(it);
    return grund;
}

// A flush of a file's handle after its rename puts the rename on the disk
// too, as MoveFileEx's MOVEFILE_WRITE_THROUGH does: NTFS commits its log,
// directory entries included.
Fehlergrund WindowsAusgabeordner::Synchronisiere() {
    for (const Neudatei& datei : Neudateien)
        if (datei.Platziert && !FlushFileBuffers(datei.Neu.get()))
            return LetzterGrund();
    for (const Kernelgriff& datei : Platzierte)
        if (!FlushFileBuffers(datei.get()))
            return LetzterGrund();
    return std::nullopt;
}

std::vector<Ausgabeordner::Rest> WindowsAusgabeordner::Reste() {
    std::vector<Rest> reste;
    WIN32_FIND_DATAW eintrag{};
    const HANDLE suche = FindFirstFileExW((Basis + L"*.tmp-*").c_str(), FindExInfoBasic, &eintrag,
                                          FindExSearchNameMatch, nullptr, 0);
    if (suche == INVALID_HANDLE_VALUE)
        return reste;
    do {
        const std::string name = Utf8(eintrag.cFileName);
        if (Finde(name) != nullptr)
            continue;
        // A file a run holds open (not shared) is that run's.
        const HANDLE h = OeffneRest(Basis + eintrag.cFileName);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        const Kernelgriff datei(h);
        if (!GehoertDemBenutzer(h))
            continue;
        const bool regulaer = (eintrag.dwFileAttributes &
                               (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        reste.push_back({name, regulaer});
    } while (FindNextFileW(suche, &eintrag));
    FindClose(suche);
    return reste;
}

Fehlergrund WindowsAusgabeordner::EntferneRest(const std::string& name) {
    const HANDLE h = OeffneRest(Basis + Breit(name));
    if (h == INVALID_HANDLE_VALUE)
        return LetzterGrund();
    const Kernelgriff datei(h);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return LetzterGrund();
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        !GehoertDemBenutzer(h))
        return Systemgrund(ERROR_ACCESS_DENIED);
    if (!LoescheBeimSchliessen(h))
        return LetzterGrund();
    return std::nullopt;
}

WindowsAusgabeordner::Neudatei* WindowsAusgabeordner::Finde(const std::string& tempname) {
    const auto it = std::find_if(Neudateien.begin(), Neudateien.end(),
                                 [&](const Neudatei& d) { return d.Tempname == tempname; });
    return it == Neudateien.end() ? nullptr : &*it;
}

// Where the system cannot take back the mark a file was created with: the
// file takes a second, temporary name beside its first (a hard link), the
// marked handle closes and takes only the first name with it, and the file
// is held by its second name, unshared and marked for deletion as a mark
// that can be taken back (FileDispositionInfo). A file system without hard
// links gets a copy under the second name. A process ended by force in
// between leaves the file under its second name, just before its rename (as
// on Linux between a file's name and its rename). False with GetLastError
// set; the file is still held by a handle marked for deletion then.
bool WindowsAusgabeordner::OhneAnlageMarke(Neudatei& datei, const std::string& zielname) {
    Fehlergrund grund;
    DWORD fehler = ERROR_SUCCESS;
    const bool genommen = NimmFreienTempnamen(zielname, grund, [&](std::string name) {
        const std::wstring pfad = Basis + Breit(name);
        bool gelungen = Verknuepfe(datei.Neu.get(), pfad);
        if (gelungen) {
            VergissTempdatei(datei.Neu.get());
            datei.Neu.reset();
            const HANDLE h = LegeTempdateiAn([&] {
                return CreateFileW(pfad.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            });
            if (h == INVALID_HANDLE_VALUE) {
                fehler = GetLastError();
                // Without its handle the file can only go by its name.
                DeleteFileW(pfad.c_str());
                return Namenswahl::Fehler;
            }
            datei.Neu.reset(h);
        } else {
            fehler = GetLastError();
            if (fehler == ERROR_ALREADY_EXISTS || fehler == ERROR_FILE_EXISTS)
                return Namenswahl::Vergeben;
            gelungen = KopiereUnter(datei, pfad);
            fehler = GetLastError();
            if (!gelungen)
                return fehler == ERROR_FILE_EXISTS ? Namenswahl::Vergeben : Namenswahl::Fehler;
        }
        datei.Zweitname = std::move(name);
        if (!LoescheBeimSchliessen(datei.Neu.get())) {
            fehler = GetLastError();
            return Namenswahl::Fehler;
        }
        datei.MarkeAbAnlage = false;
        return Namenswahl::Genommen;
    });
    if (!genommen)
        SetLastError(fehler != ERROR_SUCCESS ? fehler : ERROR_FILE_EXISTS);
    return genommen;
}

// The copy for a file system without hard links: a new file at pfad, made
// the way NeueTempdatei makes one and marked for deletion right after its
// creation, gets the bytes of the file held by datei.Neu, synced; then the
// marked handle closes. False with GetLastError set (ERROR_FILE_EXISTS when
// pfad is taken); datei.Neu is unchanged then.
bool WindowsAusgabeordner::KopiereUnter(Neudatei& datei, const std::wstring& pfad) {
    Fehlergrund grund;
    const Lokalspeicher<> schutz = NurFuerDenBenutzer(Schutzart::Datei, grund);
    if (schutz == nullptr)
        return false;
    SECURITY_ATTRIBUTES attribute{sizeof attribute, schutz.get(), FALSE};
    const HANDLE kopie = LegeTempdateiAn([&] {
        return CreateFileW(pfad.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, &attribute,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    });
    if (kopie == INVALID_HANDLE_VALUE)
        return false;
    Kernelgriff neu(kopie);
    // The bytes are TANs: secret memory, wiped when it goes.
    std::vector<char, Geheimallokator<char>> puffer(1 << 20);
    const auto scheitert = [&] {
        const DWORD fehler = GetLastError();
        LoescheBeimSchliessen(kopie);
        VergissTempdatei(kopie);
        SetLastError(fehler);
        return false;
    };
    if (!LoescheBeimSchliessen(kopie))
        return scheitert();
    const HANDLE quelle = datei.Neu.get();
    LARGE_INTEGER anfang{};
    if (!SetFilePointerEx(quelle, anfang, nullptr, FILE_BEGIN))
        return scheitert();
    for (;;) {
        DWORD gelesen = 0;
        if (!ReadFile(quelle, puffer.data(), static_cast<DWORD>(puffer.size()), &gelesen, nullptr))
            return scheitert();
        if (gelesen == 0)
            break;
        DWORD geschrieben = 0;
        if (!WriteFile(kopie, puffer.data(), gelesen, &geschrieben, nullptr))
            return scheitert();
        if (geschrieben != gelesen) {
            SetLastError(ERROR_WRITE_FAULT);
            return scheitert();
        }
    }
    if (!FlushFileBuffers(kopie))
        return scheitert();
    VergissTempdatei(quelle);
    datei.Neu = std::move(neu);
    return true;
}

// Moves the file at a target to a free temporary name beside it.
Fehlergrund WindowsAusgabeordner::Beiseite(HANDLE alt, const std::string& zielname,
                                           std::string& sicherung) {
    Fehlergrund grund;
    if (NimmFreienTempnamen(zielname, grund, [&](std::string name) {
            sicherung = std::move(name);
            if (BenenneUm(alt, Basis + Breit(sicherung)))
                return Namenswahl::Genommen;
            const DWORD fehler = GetLastError();
            if (fehler == ERROR_ALREADY_EXISTS || fehler == ERROR_FILE_EXISTS)
                return Namenswahl::Vergeben;
            grund = Systemgrund(fehler);
            return Namenswahl::Fehler;
        }))
        return std::nullopt;
    return grund;
}

} // namespace tanlisten
