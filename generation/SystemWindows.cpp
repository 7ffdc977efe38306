// Everything this program asks of Windows: the output folder and its files,
// the random bytes, the memory for secrets, the system's texts and the
// console's interrupts.
#include "Abbruchschutz.h"
#include "Ausgabepfad.h"
#include "Breittext.h"
#include "Dateisystem.h"
#include "Geheimspeicher.h"
#include "Meldungstexte.h"
#include "Ordnerrechte.h"
#include "SystemZufall.h"
#include "Tempname.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// aclapi.h, bcrypt.h and sddl.h need the types of windows.h.
#include <aclapi.h>
#include <bcrypt.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace tanlisten {

namespace {

bool IstUtf8(std::string_view text) {
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

// The system's text for an error code, in UTF-8 whatever the code page.
std::string Systemgrund(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD laenge = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string grund = laenge > 0 ? Utf8({text, laenge}) : std::string();
    if (text != nullptr)
        LocalFree(text);
    while (!grund.empty() && (grund.back() == '\n' || grund.back() == '\r' || grund.back() == ' ' ||
                              grund.back() == '.'))
        grund.pop_back();
    if (grund.empty()) {
        char nummer[32];
        std::snprintf(nummer, sizeof nummer, "%s%lu", Fehlernummer,
                      static_cast<unsigned long>(code));
        grund = nummer;
    }
    return grund;
}

std::string LetzterGrund() {
    return Systemgrund(GetLastError());
}

struct HandleSchliessen {
    void operator()(HANDLE h) const noexcept { CloseHandle(h); }
};
using Handlegriff = std::unique_ptr<void, HandleSchliessen>;

struct LocalFreigabe {
    void operator()(void* p) const noexcept { LocalFree(p); }
};
using Sicherheitsbeschreibung = std::unique_ptr<void, LocalFreigabe>;

// ---- Only the running user at the list ----

// The running user's SID, in a buffer that holds the TOKEN_USER it points
// into; empty with the reason in grund when the system does not tell.
std::vector<std::uint64_t> TokenBenutzer(std::string& grund) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        grund = LetzterGrund();
        return {};
    }
    const Handlegriff tokengriff(token);
    DWORD groesse = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &groesse);
    // TOKEN_USER holds pointers: the buffer is aligned for them.
    std::vector<std::uint64_t> puffer((groesse + sizeof(std::uint64_t) - 1) /
                                      sizeof(std::uint64_t));
    if (groesse == 0 || !GetTokenInformation(token, TokenUser, puffer.data(), groesse, &groesse)) {
        grund = LetzterGrund();
        return {};
    }
    return puffer;
}

PSID BenutzerSid(const std::vector<std::uint64_t>& token) {
    return reinterpret_cast<const TOKEN_USER*>(token.data())->User.Sid;
}

enum class Schutzart { Datei, Ordner };

// A security descriptor that lets only the running user at the file or
// folder created with it, as modes 0600 and 0700 do on POSIX: a protected
// access list with that user's one entry, so nothing is inherited from the
// folder above (C:\ lets every signed-in user change what is made beneath
// it). A folder hands the entry on to what is created in it. Null, with the
// reason, when the system cannot make one.
Sicherheitsbeschreibung NurFuerDenBenutzer(Schutzart art, std::string& grund) {
    const std::vector<std::uint64_t> token = TokenBenutzer(grund);
    if (token.empty())
        return nullptr;
    wchar_t* sidtext = nullptr;
    if (!ConvertSidToStringSidW(BenutzerSid(token), &sidtext)) {
        grund = LetzterGrund();
        return nullptr;
    }
    const Sicherheitsbeschreibung sidgriff(sidtext);
    const std::wstring sddl =
        std::wstring(art == Schutzart::Ordner ? L"D:P(A;OICI;FA;;;" : L"D:P(A;;FA;;;") + sidtext +
        L")";
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &beschreibung, nullptr)) {
        grund = LetzterGrund();
        return nullptr;
    }
    return Sicherheitsbeschreibung(beschreibung);
}

// ---- Who may own and change an output folder ----

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return L"?";
    const Sicherheitsbeschreibung griff(text);
    return text;
}

// Accounts that could take the folder anyway: the administrators, the
// system and TrustedInstaller.
bool IstSystemkonto(PSID sid) {
    static constexpr const wchar_t* Systemkonten[] = {
        L"S-1-5-32-544",
        L"S-1-5-18",
        L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
    };
    const std::wstring text = SidText(sid);
    return std::any_of(std::begin(Systemkonten), std::end(Systemkonten),
                       [&](const wchar_t* konto) { return text == konto; });
}

// The account as Windows names it ("DOMAIN\name"), or its SID string when it
// has no name.
std::string Kontoname(PSID sid) {
    wchar_t name[256];
    wchar_t domaene[256];
    DWORD namelaenge = 256;
    DWORD domaenenlaenge = 256;
    SID_NAME_USE art{};
    if (!LookupAccountSidW(nullptr, sid, name, &namelaenge, domaene, &domaenenlaenge, &art))
        return Utf8(SidText(sid));
    if (domaene[0] == L'\0')
        return Utf8(name);
    return Utf8(std::wstring(domaene) + L'\\' + name);
}

// The rights on a folder that let an account change it, in the order they
// are named.
struct Ordnerrecht {
    ACCESS_MASK Bit;
    const char* Name;
};
constexpr Ordnerrecht Aenderungsrechte[] = {
    {FILE_ADD_FILE, RechtDateienAnlegen},     {FILE_ADD_SUBDIRECTORY, RechtOrdnerAnlegen},
    {FILE_DELETE_CHILD, RechtInhaltLoeschen}, {DELETE, RechtLoeschen},
    {FILE_WRITE_ATTRIBUTES, RechtAttribute},  {FILE_WRITE_EA, RechtErweiterteAttribute},
    {WRITE_DAC, RechtZugriffsliste},          {WRITE_OWNER, RechtBesitz},
};

// ---- Temporary files known to the console's interrupt handler ----
//
// The handler runs on a thread of its own. It waits for renames under way
// (Umbenennen), then removes every temporary file still listed, through the
// handle the run holds it by (nobody else can open it), and ends the
// program.

std::mutex Umbenennen;
std::mutex Listensperre;
std::vector<HANDLE> Tempdateien;

void MerkeTempdatei(HANDLE datei) {
    const std::lock_guard sperre(Listensperre);
    Tempdateien.push_back(datei);
}

// Before the handle is closed or the file placed.
void VergissTempdatei(HANDLE datei) {
    const std::lock_guard sperre(Listensperre);
    const auto it = std::find(Tempdateien.begin(), Tempdateien.end(), datei);
    if (it != Tempdateien.end())
        Tempdateien.erase(it);
}

// Marks the file held by the handle for deletion when the handle closes.
bool LoescheBeimSchliessen(HANDLE datei) noexcept {
    FILE_DISPOSITION_INFO loeschen{TRUE};
    return SetFileInformationByHandle(datei, FileDispositionInfo, &loeschen, sizeof loeschen) !=
           FALSE;
}

BOOL WINAPI Konsolenabbruch(DWORD art) {
    switch (art) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        break;
    default:
        return FALSE;
    }
    Umbenennen.lock();
    Listensperre.lock();
    for (HANDLE datei : Tempdateien)
        LoescheBeimSchliessen(datei);
    // Ending the process closes the handles, and the files go.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

// ---- The folder and its files ----

// Gives the file held by the handle the full path "pfad" in the same
// folder. Never over an existing file: a file planted there meanwhile makes
// it fail instead of being replaced unseen.
bool BenenneUm(HANDLE datei, const std::wstring& pfad) {
    const std::size_t bytes = offsetof(FILE_RENAME_INFO, FileName) + (pfad.size() + 1) * 2;
    // FILE_RENAME_INFO holds a handle: the buffer is aligned for it.
    std::vector<std::uint64_t> puffer((bytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(puffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(pfad.size() * 2);
    std::memcpy(info->FileName, pfad.c_str(), (pfad.size() + 1) * 2);
    return SetFileInformationByHandle(datei, FileRenameInfo, info, static_cast<DWORD>(bytes)) !=
           FALSE;
}

// The file is written through a handle the folder owns: the folder keeps the
// file open from its creation until it is in place or removed, so closing
// here only ends the writing.
class WindowsTempdatei final : public Tempdatei {
public:
    WindowsTempdatei(HANDLE handle, std::string name) : Handle(handle), TempName(std::move(name)) {}

    const std::string& Name() const override { return TempName; }

    Fehlergrund Schreibe(std::span<const char> bytes) override {
        if (Handle == nullptr)
            return Systemgrund(ERROR_INVALID_HANDLE);
        while (!bytes.empty()) {
            const DWORD stueck =
                bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
            DWORD geschrieben = 0;
            if (!WriteFile(Handle, bytes.data(), stueck, &geschrieben, nullptr))
                return LetzterGrund();
            if (geschrieben == 0)
                return std::string(NichtsGeschrieben);
            bytes = bytes.subspan(geschrieben);
        }
        return std::nullopt;
    }

    // Windows starts writing back by itself; SynchronisiereDatei waits.
    Fehlergrund BeginneAbgleich() override { return std::nullopt; }

    // Nothing is lost here: the bytes are with the system, and the folder's
    // SynchronisiereDatei reports what does not reach the disk.
    Fehlergrund Schliesse() override {
        Handle = nullptr;
        return std::nullopt;
    }

private:
    HANDLE Handle;
    std::string TempName;
};

// Name of the lock file in the output folder.
constexpr const wchar_t* Sperrdateiname = L".tanlisten-sperre";
// How often a run looks whether the lock is free again.
constexpr DWORD SperrAbstandMs = 50;

// Every file of the run is held by a handle from its creation on, without
// letting others delete or rename it, and renamed only through that handle:
// what the run wrote is what ends up under the target's name. A file that
// stood at a target is held the same way from PruefeZiel on, moved aside to
// a free temporary name by Ersetze and deleted by Entferne, or moved back
// by NimmZurueck.
class WindowsAusgabeordner final : public Ausgabeordner {
public:
    WindowsAusgabeordner(std::string pfad, Handlegriff ordner, std::wstring basis)
        : OrdnerPfad(std::move(pfad)), Ordner(std::move(ordner)), Basis(std::move(basis)) {}

    // Whatever temporary file is left goes with the folder.
    ~WindowsAusgabeordner() override {
        while (!Neudateien.empty())
            Entferne(Neudateien.back().Tempname);
        Entsperre();
    }
    WindowsAusgabeordner(const WindowsAusgabeordner&) = delete;
    WindowsAusgabeordner& operator=(const WindowsAusgabeordner&) = delete;

    const std::string& Pfad() const override { return OrdnerPfad; }

    std::unique_ptr<Tempdatei> NeueTempdatei(const std::string& zielname,
                                             std::string& grund) override {
        const Sicherheitsbeschreibung schutz = NurFuerDenBenutzer(Schutzart::Datei, grund);
        if (schutz == nullptr)
            return nullptr;
        SECURITY_ATTRIBUTES attribute{sizeof attribute, schutz.get(), FALSE};
        for (int versuch = 0; versuch < 16; ++versuch) {
            std::string name = NeuerTempname(zielname);
            // Not shared at all: nobody else can open, delete or rename it.
            HANDLE h = CreateFileW((Basis + Breit(name)).c_str(), GENERIC_WRITE | DELETE, 0,
                                   &attribute, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                MerkeTempdatei(h);
                Neudatei neu;
                neu.Tempname = name;
                neu.Neu.reset(h);
                Neudateien.push_back(std::move(neu));
                return std::make_unique<WindowsTempdatei>(h, std::move(name));
            }
            if (GetLastError() != ERROR_FILE_EXISTS) {
                grund = LetzterGrund();
                return nullptr;
            }
        }
        grund = KeinTempname;
        return nullptr;
    }

    Fehlergrund SynchronisiereDatei(const std::string& tempname) override {
        const Neudatei* datei = Finde(tempname);
        if (datei == nullptr)
            return Systemgrund(ERROR_FILE_NOT_FOUND);
        if (!FlushFileBuffers(datei->Neu.get()))
            return LetzterGrund();
        return std::nullopt;
    }

    // A lock file in the folder, opened by one handle at a time (share mode
    // 0) and gone when it closes, whichever way the run ends. It reaches
    // every run in this folder, in whatever session, and only accounts that
    // may create files in the folder can hold it: by the folder's rule the
    // user, the administrators and the system.
    Fehlergrund Sperre() override {
        if (Sperrdatei != nullptr)
            return std::nullopt;
        std::string grund;
        const Sicherheitsbeschreibung schutz = NurFuerDenBenutzer(Schutzart::Datei, grund);
        if (schutz == nullptr)
            return grund;
        SECURITY_ATTRIBUTES attribute{sizeof attribute, schutz.get(), FALSE};
        const std::wstring pfad = Basis + Sperrdateiname;
        const auto ende = std::chrono::steady_clock::now() + Sperrwartezeit;
        for (;;) {
            HANDLE h = CreateFileW(pfad.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                   &attribute, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                Sperrdatei.reset(h);
                Umbenennen.lock();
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

    void Entsperre() override {
        Ziele.clear();
        Platzierte.clear();
        if (Sperrdatei == nullptr)
            return;
        Umbenennen.unlock();
        Sperrdatei.reset();
    }

    // Opens the file at the target, if there is one, to replace it later:
    // with the right to delete it, letting others only read it. A folder, a
    // file open elsewhere that may not be deleted or a file this user may
    // not delete is found here, before anything is renamed.
    Fehlergrund PruefeZiel(const std::string& zielname) override {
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
        Handlegriff ziel(h);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(h, &info))
            return LetzterGrund();
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return Systemgrund(ERROR_ACCESS_DENIED);
        Ziele.emplace(zielname, std::move(ziel));
        return std::nullopt;
    }

    Fehlergrund Ersetze(const std::string& tempname, const std::string& zielname) override {
        Neudatei* datei = Finde(tempname);
        if (datei == nullptr || datei->Platziert)
            return Systemgrund(ERROR_FILE_NOT_FOUND);
        if (Fehlergrund grund = PruefeZiel(zielname))
            return grund;
        const auto ziel = Ziele.find(zielname);
        Handlegriff alt = std::move(ziel->second);
        Ziele.erase(ziel);
        std::string sicherung;
        if (alt != nullptr) {
            if (Fehlergrund grund = Beiseite(alt.get(), zielname, sicherung)) {
                Ziele.emplace(zielname, std::move(alt));
                return grund;
            }
        }
        const std::wstring zielpfad = Basis + Breit(zielname);
        if (!BenenneUm(datei->Neu.get(), zielpfad)) {
            std::string grund = LetzterGrund();
            if (alt != nullptr && !BenenneUm(alt.get(), zielpfad))
                grund += AlteDateiBleibt + sicherung;
            // Held on, not deleted, until the run ends.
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

    Fehlergrund NimmZurueck(const std::string& tempname, const std::string& zielname) override {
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
        datei->Platziert = false;
        if (datei->Alt != nullptr && !BenenneUm(datei->Alt.get(), Basis + Breit(zielname)))
            return LetzterGrund() + AlteDateiBleibt + datei->Sicherung;
        return std::nullopt;
    }

    void Entferne(const std::string& tempname) override {
        const auto it = std::find_if(Neudateien.begin(), Neudateien.end(),
                                     [&](const Neudatei& d) { return d.Tempname == tempname; });
        if (it == Neudateien.end())
            return;
        if (it->Platziert) {
            // The file replaced goes; the new one stays held until the run
            // ends.
            if (it->Alt != nullptr)
                LoescheBeimSchliessen(it->Alt.get());
            Platzierte.push_back(std::move(it->Neu));
        } else {
            // A file put back under its name stays (its handle just closes).
            LoescheBeimSchliessen(it->Neu.get());
            VergissTempdatei(it->Neu.get());
        }
        Neudateien.erase(it);
    }

    // A flush of a file's handle after its rename puts the rename on the
    // disk too, as MoveFileEx's MOVEFILE_WRITE_THROUGH does: NTFS commits
    // its log, directory entries included.
    Fehlergrund Synchronisiere() override {
        for (const Neudatei& datei : Neudateien)
            if (datei.Platziert && !FlushFileBuffers(datei.Neu.get()))
                return LetzterGrund();
        for (const Handlegriff& datei : Platzierte)
            if (!FlushFileBuffers(datei.get()))
                return LetzterGrund();
        return std::nullopt;
    }

private:
    struct Neudatei {
        std::string Tempname;
        // Held from creation until removed or the run ends.
        Handlegriff Neu;
        bool Platziert = false;
        std::string Zielname;
        // The file replaced, under the name Sicherung, until Entferne.
        Handlegriff Alt;
        std::string Sicherung;
    };

    Neudatei* Finde(const std::string& tempname) {
        const auto it = std::find_if(Neudateien.begin(), Neudateien.end(),
                                     [&](const Neudatei& d) { return d.Tempname == tempname; });
        return it == Neudateien.end() ? nullptr : &*it;
    }

    // Moves the file at a target to a free temporary name beside it.
    Fehlergrund Beiseite(HANDLE alt, const std::string& zielname, std::string& sicherung) {
        for (int versuch = 0; versuch < 16; ++versuch) {
            sicherung = NeuerTempname(zielname);
            if (BenenneUm(alt, Basis + Breit(sicherung)))
                return std::nullopt;
            const DWORD fehler = GetLastError();
            if (fehler != ERROR_ALREADY_EXISTS && fehler != ERROR_FILE_EXISTS)
                return Systemgrund(fehler);
        }
        return std::string(KeinTempname);
    }

    std::string OrdnerPfad;
    // Held without letting others delete or rename the folder.
    Handlegriff Ordner;
    // The folder as the system names the one held, with a closing backslash.
    std::wstring Basis;
    Handlegriff Sperrdatei;
    std::vector<Neudatei> Neudateien;
    // Targets checked by PruefeZiel and not replaced yet, each with the file
    // that stands there (null when there is none).
    std::map<std::string, Handlegriff> Ziele;
    // New files in place, held until the run ends.
    std::vector<Handlegriff> Platzierte;
};

// The folder as the system names the one the handle holds ("\\?\C:\..."),
// with a closing backslash.
bool Ordnerbasis(HANDLE ordner, std::wstring& basis) {
    std::wstring pfad(MAX_PATH, L'\0');
    for (;;) {
        const DWORD laenge = GetFinalPathNameByHandleW(
            ordner, pfad.data(), static_cast<DWORD>(pfad.size()), FILE_NAME_NORMALIZED);
        if (laenge == 0)
            return false;
        if (laenge < pfad.size()) {
            pfad.resize(laenge);
            break;
        }
        pfad.resize(laenge);
    }
    if (pfad.empty() || pfad.back() != L'\\')
        pfad += L'\\';
    basis = std::move(pfad);
    return true;
}

// Why the folder held by the handle is not safe for the list, if it is not.
Fehlergrund PruefeOrdner(HANDLE ordner) {
    std::string grund;
    const std::vector<std::uint64_t> token = TokenBenutzer(grund);
    if (token.empty())
        return grund;
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    const DWORD fehler = GetSecurityInfo(ordner, SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, nullptr, nullptr, &beschreibung);
    if (fehler != ERROR_SUCCESS)
        return Systemgrund(fehler);
    const Sicherheitsbeschreibung griff(beschreibung);
    return PruefeOrdnerrechte(beschreibung, BenutzerSid(token));
}

class WindowsDateisystem final : public Dateisystem {
public:
    std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const std::string& systempfad,
                                                       Schreibfehler& fehler) override {
        // The folder to create: without its closing separators; none for a
        // root or a bare drive.
        std::string name = systempfad;
        while (!name.empty() && (name.back() == '\\' || name.back() == '/'))
            name.pop_back();
        const bool wurzel = name.empty() || (name.size() == 2 && BeginntMitLaufwerk(name));
        fehler.Pfad = wurzel ? systempfad : name;
        // The system would read the name only up to a NUL and use another folder.
        if (systempfad.find('\0') != std::string::npos) {
            fehler.Grund = NulImPfad;
            return nullptr;
        }
        if (!IstUtf8(systempfad)) {
            fehler.Grund = KeinUtf8;
            return nullptr;
        }
        const std::wstring breit = Breit(wurzel ? systempfad : name);
        if (!wurzel) {
            const Sicherheitsbeschreibung schutz =
                NurFuerDenBenutzer(Schutzart::Ordner, fehler.Grund);
            if (schutz == nullptr)
                return nullptr;
            SECURITY_ATTRIBUTES attribute{sizeof attribute, schutz.get(), FALSE};
            if (!CreateDirectoryW(breit.c_str(), &attribute) &&
                GetLastError() != ERROR_ALREADY_EXISTS) {
                fehler.Grund = LetzterGrund();
                return nullptr;
            }
        }
        // Listing access, not shared for deleting: while the run holds the
        // folder, nobody can rename or remove it. (A handle with attribute
        // access alone would not keep anyone out.)
        HANDLE h =
            CreateFileW(breit.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            fehler.Grund = LetzterGrund();
            return nullptr;
        }
        Handlegriff ordner(h);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(h, &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            if (GetLastError() == ERROR_SUCCESS ||
                (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                SetLastError(ERROR_DIRECTORY);
            fehler.Grund = LetzterGrund();
            return nullptr;
        }
        if (Fehlergrund grund = PruefeOrdner(h)) {
            fehler.Grund = std::move(*grund);
            return nullptr;
        }
        std::wstring basis;
        if (!Ordnerbasis(h, basis)) {
            fehler.Grund = LetzterGrund();
            return nullptr;
        }
        return std::make_unique<WindowsAusgabeordner>(systempfad, std::move(ordner),
                                                      std::move(basis));
    }
};

// ---- Crash reports ----

// What kernel32 offers for crash reports where it offers it: Wine and older
// Windows lack some, and the program starts all the same.
struct Berichtsfunktionen {
    using Flags = HRESULT(WINAPI*)(DWORD);
    using Ausschliessen = HRESULT(WINAPI*)(const void*, DWORD);
    using Einschliessen = HRESULT(WINAPI*)(const void*);

    Flags SetzeFlags = nullptr;
    Ausschliessen SchliesseAus = nullptr;
    Einschliessen HebeAusschlussAuf = nullptr;
};

template <typename Funktion> Funktion LadeAusKernel32(const char* name) {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (kernel32 == nullptr)
        return nullptr;
    // Through void(*)(): GetProcAddress's type says nothing of the real one.
    return reinterpret_cast<Funktion>(reinterpret_cast<void (*)()>(GetProcAddress(kernel32, name)));
}

const Berichtsfunktionen& Berichte() {
    static const Berichtsfunktionen funktionen{
        LadeAusKernel32<Berichtsfunktionen::Flags>("WerSetFlags"),
        LadeAusKernel32<Berichtsfunktionen::Ausschliessen>("WerRegisterExcludedMemoryBlock"),
        LadeAusKernel32<Berichtsfunktionen::Einschliessen>("WerUnregisterExcludedMemoryBlock"),
    };
    return funktionen;
}

// WER_FAULT_REPORTING_FLAG_NOHEAP: a crash report without the heap.
constexpr DWORD BerichtOhneHeap = 1;
// The largest block one call can keep out of crash reports.
constexpr std::size_t GroessterAusschluss = 0x80000000u;

// An unhandled exception ends the program at once, before a crash report or
// a debugger started for it could copy its memory.
LONG WINAPI BeendeOhneAbbild(EXCEPTION_POINTERS* ausnahme) {
    TerminateProcess(GetCurrentProcess(), ausnahme->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

Fehlergrund PruefeOrdnerrechte(const void* beschreibung, const void* benutzer) {
    // The functions take non-const pointers but only read.
    const auto sd = const_cast<PSECURITY_DESCRIPTOR>(beschreibung);
    const auto ich = const_cast<PSID>(benutzer);
    PSID besitzer = nullptr;
    BOOL vorgegeben = FALSE;
    if (!GetSecurityDescriptorOwner(sd, &besitzer, &vorgegeben))
        return LetzterGrund();
    if (besitzer == nullptr || (!EqualSid(besitzer, ich) && !IstSystemkonto(besitzer)))
        return OrdnerGehoert +
               (besitzer != nullptr ? Kontoname(besitzer) : std::string(Niemandem)) +
               OrdnerNichtDeiner + OrdnerNeuAnlegen;
    BOOL vorhanden = FALSE;
    PACL liste = nullptr;
    if (!GetSecurityDescriptorDacl(sd, &vorhanden, &liste, &vorgegeben))
        return LetzterGrund();
    if (!vorhanden || liste == nullptr)
        return std::string(OrdnerOhneZugriffsliste) + OrdnerNeuAnlegen;
    GENERIC_MAPPING dateirechte{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                                FILE_ALL_ACCESS};
    for (DWORD i = 0; i < liste->AceCount; ++i) {
        void* eintrag = nullptr;
        if (!GetAce(liste, i, &eintrag))
            return LetzterGrund();
        const auto* kopf = static_cast<const ACE_HEADER*>(eintrag);
        // Denials only take away; entries only handed on do not apply here.
        if (kopf->AceType != ACCESS_ALLOWED_ACE_TYPE || (kopf->AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;
        auto* erlaubt = static_cast<ACCESS_ALLOWED_ACE*>(eintrag);
        const PSID sid = &erlaubt->SidStart;
        if (EqualSid(sid, ich) || IstSystemkonto(sid))
            continue;
        ACCESS_MASK rechte = erlaubt->Mask;
        MapGenericMask(&rechte, &dateirechte);
        for (const Ordnerrecht& recht : Aenderungsrechte)
            if ((rechte & recht.Bit) != 0)
                return Kontoname(sid) + OrdnerAendern + recht.Name + OrdnerNeuAnlegen;
    }
    return std::nullopt;
}

std::wstring Breit(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int laenge = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), laenge, nullptr, 0);
    std::wstring breit(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), laenge, breit.data(), n);
    return breit;
}

std::string Utf8(std::wstring_view breit) {
    if (breit.empty())
        return {};
    const int laenge = static_cast<int>(breit.size());
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, breit.data(), laenge, nullptr, 0, nullptr, nullptr);
    std::string schmal(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, breit.data(), laenge, schmal.data(), n, nullptr, nullptr);
    return schmal;
}

Dateisystem& Systemdateisystem() {
    static WindowsDateisystem system;
    return system;
}

std::string Systempfad(std::string_view ausgabepfad) {
    return std::string(ausgabepfad);
}

void SystemZufallsbytes(void* ziel, std::size_t laenge) {
    auto* p = static_cast<unsigned char*>(ziel);
    while (laenge > 0) {
        const ULONG stueck = laenge > 0x10000000 ? 0x10000000 : static_cast<ULONG>(laenge);
        const NTSTATUS status =
            BCryptGenRandom(nullptr, p, stueck, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (status < 0) {
            char nummer[48];
            std::snprintf(nummer, sizeof nummer, "BCryptGenRandom 0x%08lx",
                          static_cast<unsigned long>(status));
            throw std::runtime_error(KeineZufallszahlen + std::string(nummer));
        }
        p += stueck;
        laenge -= stueck;
    }
}

// Straight from the system, so zeroed; each block is kept out of crash
// reports where Windows can (WerRegisterExcludedMemoryBlock, Windows 8 on).
void* HoleGeheimspeicher(std::size_t bytes) {
    void* speicher =
        VirtualAlloc(nullptr, bytes > 0 ? bytes : 1, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (speicher == nullptr)
        throw std::bad_alloc();
    if (const auto ausschliessen = Berichte().SchliesseAus) {
        auto* p = static_cast<const char*>(speicher);
        for (std::size_t rest = bytes; rest > 0;) {
            const std::size_t stueck = std::min(rest, GroessterAusschluss);
            ausschliessen(p, static_cast<DWORD>(stueck));
            p += stueck;
            rest -= stueck;
        }
    }
    return speicher;
}

void GibGeheimspeicherZurueck(void* speicher, std::size_t bytes) noexcept {
    if (speicher == nullptr)
        return;
    LoescheSicher(speicher, bytes);
    if (const auto einschliessen = Berichte().HebeAusschlussAuf) {
        auto* p = static_cast<const char*>(speicher);
        for (std::size_t rest = bytes; rest > 0;) {
            const std::size_t stueck = std::min(rest, GroessterAusschluss);
            einschliessen(p);
            p += stueck;
            rest -= stueck;
        }
    }
    VirtualFree(speicher, 0, MEM_RELEASE);
}

void LoescheSicher(void* speicher, std::size_t bytes) noexcept {
    if (speicher != nullptr)
        SecureZeroMemory(speicher, bytes);
}

// Windows has no switch for "no dump at all"; the nearest: no error box that
// waits for a report, an unhandled exception ends the program without one,
// and what Windows Error Reporting still takes (a fail-fast, which bypasses
// the filter) leaves out the heap and every Geheimspeicher block.
void SchuetzeVorSpeicherabbild() noexcept {
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    if (const auto setzeFlags = Berichte().SetzeFlags)
        setzeFlags(BerichtOhneHeap);
    SetUnhandledExceptionFilter(&BeendeOhneAbbild);
}

void SchuetzeVorAbbruch() {
    SetConsoleCtrlHandler(&Konsolenabbruch, TRUE);
}

} // namespace tanlisten
