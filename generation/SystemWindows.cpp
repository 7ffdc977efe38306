// Everything this program asks of Windows: the output folder and its files,
// the random bytes, the system's texts and the console's interrupts.
#include "Abbruchschutz.h"
#include "Ausgabepfad.h"
#include "Breittext.h"
#include "Dateisystem.h"
#include "Nullspeicher.h"
#include "SystemZufall.h"
#include "Tempname.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// bcrypt.h and sddl.h need the types of windows.h.
#include <bcrypt.h>
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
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
        std::snprintf(nummer, sizeof nummer, "error %lu", static_cast<unsigned long>(code));
        grund = nummer;
    }
    return grund;
}

std::string LetzterGrund() {
    return Systemgrund(GetLastError());
}

// ---- Only the running user at the list ----

struct HandleSchliessen {
    void operator()(HANDLE h) const noexcept { CloseHandle(h); }
};
using Handlegriff = std::unique_ptr<void, HandleSchliessen>;

struct LocalFreigabe {
    void operator()(void* p) const noexcept { LocalFree(p); }
};
using Sicherheitsbeschreibung = std::unique_ptr<void, LocalFreigabe>;

enum class Schutzart { Datei, Ordner };

// A security descriptor that lets only the running user at the file or
// folder created with it, as modes 0600 and 0700 do on POSIX: a protected
// access list with that user's one entry, so nothing is inherited from the
// folder above (C:\ lets every signed-in user change what is made beneath
// it). A folder hands the entry on to what is created in it. Null, with the
// reason, when the system cannot make one.
Sicherheitsbeschreibung NurFuerDenBenutzer(Schutzart art, std::string& grund) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        grund = LetzterGrund();
        return nullptr;
    }
    const Handlegriff tokengriff(token);
    DWORD groesse = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &groesse);
    // TOKEN_USER holds pointers: the buffer is aligned for them.
    std::vector<std::uint64_t> puffer((groesse + sizeof(std::uint64_t) - 1) /
                                      sizeof(std::uint64_t));
    if (groesse == 0 || !GetTokenInformation(token, TokenUser, puffer.data(), groesse, &groesse)) {
        grund = LetzterGrund();
        return nullptr;
    }
    wchar_t* sidtext = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(puffer.data())->User.Sid,
                                &sidtext)) {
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

// ---- Temporary files known to the console's interrupt handler ----
//
// The handler runs on a thread of its own. It waits for renames under way
// (Umbenennen), then removes every file still listed and ends the program.

std::mutex Umbenennen;
std::mutex Listensperre;
std::vector<std::wstring> Tempdateien;

void MerkeTempdatei(const std::wstring& pfad) {
    const std::lock_guard sperre(Listensperre);
    Tempdateien.push_back(pfad);
}

void VergissTempdatei(const std::wstring& pfad) {
    const std::lock_guard sperre(Listensperre);
    const auto it = std::find(Tempdateien.begin(), Tempdateien.end(), pfad);
    if (it != Tempdateien.end())
        Tempdateien.erase(it);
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
    for (const std::wstring& pfad : Tempdateien)
        DeleteFileW(pfad.c_str());
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

// ---- The folder and its files ----

class WindowsTempdatei final : public Tempdatei {
public:
    WindowsTempdatei(HANDLE handle, std::string name) : Handle(handle), TempName(std::move(name)) {}
    ~WindowsTempdatei() override {
        if (Handle != nullptr)
            CloseHandle(Handle);
    }
    WindowsTempdatei(const WindowsTempdatei&) = delete;
    WindowsTempdatei& operator=(const WindowsTempdatei&) = delete;

    const std::string& Name() const override { return TempName; }

    Fehlergrund Schreibe(std::span<const char> bytes) override {
        while (!bytes.empty()) {
            const DWORD stueck =
                bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
            DWORD geschrieben = 0;
            if (!WriteFile(Handle, bytes.data(), stueck, &geschrieben, nullptr))
                return LetzterGrund();
            if (geschrieben == 0)
                return std::string("nothing could be written");
            bytes = bytes.subspan(geschrieben);
        }
        return std::nullopt;
    }

    // Windows starts writing back by itself; SynchronisiereDatei waits.
    Fehlergrund BeginneAbgleich() override { return std::nullopt; }

    Fehlergrund Schliesse() override {
        if (Handle == nullptr)
            return std::nullopt;
        if (!CloseHandle(std::exchange(Handle, nullptr)))
            return LetzterGrund();
        return std::nullopt;
    }

private:
    HANDLE Handle;
    std::string TempName;
};

class WindowsAusgabeordner final : public Ausgabeordner {
public:
    WindowsAusgabeordner(std::string pfad, HANDLE ordner, std::wstring mutexname)
        : OrdnerPfad(std::move(pfad)), BreiterPfad(Breit(OrdnerPfad)), Ordner(ordner),
          Mutexname(std::move(mutexname)) {}

    // Whatever temporary file is left goes with the folder.
    ~WindowsAusgabeordner() override {
        for (const std::string& name : Offen) {
            const std::wstring pfad = BreiterPfad + Breit(name);
            DeleteFileW(pfad.c_str());
            VergissTempdatei(pfad);
        }
        if (Mutex != nullptr)
            Entsperre();
        CloseHandle(Ordner);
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
            const std::wstring pfad = BreiterPfad + Breit(name);
            HANDLE h = CreateFileW(pfad.c_str(), GENERIC_WRITE, 0, &attribute, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                Offen.push_back(name);
                MerkeTempdatei(pfad);
                return std::make_unique<WindowsTempdatei>(h, std::move(name));
            }
            if (GetLastError() != ERROR_FILE_EXISTS) {
                grund = LetzterGrund();
                return nullptr;
            }
        }
        grund = "no free temporary file name";
        return nullptr;
    }

    Fehlergrund SynchronisiereDatei(const std::string& tempname) override {
        HANDLE h = CreateFileW((BreiterPfad + Breit(tempname)).c_str(), GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return LetzterGrund();
        Fehlergrund grund;
        if (!FlushFileBuffers(h))
            grund = LetzterGrund();
        CloseHandle(h);
        return grund;
    }

    Fehlergrund Sperre() override {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, Mutexname.c_str());
        if (mutex == nullptr)
            return LetzterGrund();
        const DWORD warten = WaitForSingleObject(
            mutex, static_cast<DWORD>(std::chrono::milliseconds(Sperrwartezeit).count()));
        if (warten != WAIT_OBJECT_0 && warten != WAIT_ABANDONED) {
            CloseHandle(mutex);
            if (warten == WAIT_TIMEOUT)
                return std::string(SperreBelegt);
            return LetzterGrund();
        }
        Mutex = mutex;
        Umbenennen.lock();
        return std::nullopt;
    }

    void Entsperre() override {
        if (Mutex == nullptr)
            return;
        Umbenennen.unlock();
        ReleaseMutex(Mutex);
        CloseHandle(std::exchange(Mutex, nullptr));
    }

    Fehlergrund PruefeZiel(const std::string& zielname) override {
        const DWORD attribute = GetFileAttributesW((BreiterPfad + Breit(zielname)).c_str());
        if (attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return Systemgrund(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }

    Fehlergrund Ersetze(const std::string& tempname, const std::string& zielname) override {
        const std::wstring von = BreiterPfad + Breit(tempname);
        const std::wstring nach = BreiterPfad + Breit(zielname);
        // Write-through: the rename is on the disk when the call returns.
        if (!MoveFileExW(von.c_str(), nach.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return LetzterGrund();
        Vergiss(tempname);
        return std::nullopt;
    }

    void Entferne(const std::string& tempname) override {
        DeleteFileW((BreiterPfad + Breit(tempname)).c_str());
        Vergiss(tempname);
    }

    // Every rename was written through already.
    Fehlergrund Synchronisiere() override { return std::nullopt; }

private:
    void Vergiss(const std::string& tempname) {
        const auto it = std::find(Offen.begin(), Offen.end(), tempname);
        if (it != Offen.end()) {
            VergissTempdatei(BreiterPfad + Breit(tempname));
            Offen.erase(it);
        }
    }

    std::string OrdnerPfad;
    std::wstring BreiterPfad;
    HANDLE Ordner;
    std::wstring Mutexname;
    HANDLE Mutex = nullptr;
    std::vector<std::string> Offen;
};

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
            fehler.Grund = "the path contains a NUL character";
            return nullptr;
        }
        if (!IstUtf8(systempfad)) {
            fehler.Grund = "the path is not valid UTF-8 text";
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
        HANDLE ordner = CreateFileW(breit.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (ordner == INVALID_HANDLE_VALUE) {
            fehler.Grund = LetzterGrund();
            return nullptr;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(ordner, &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            if (GetLastError() == ERROR_SUCCESS ||
                (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                SetLastError(ERROR_DIRECTORY);
            fehler.Grund = LetzterGrund();
            CloseHandle(ordner);
            return nullptr;
        }
        // Runs into one folder wait for each other through a mutex named
        // after the folder's identity, whatever path names it.
        wchar_t mutexname[96];
        std::swprintf(mutexname, 96, L"Local\\tanlisten-%08lx-%08lx%08lx",
                      static_cast<unsigned long>(info.dwVolumeSerialNumber),
                      static_cast<unsigned long>(info.nFileIndexHigh),
                      static_cast<unsigned long>(info.nFileIndexLow));
        return std::make_unique<WindowsAusgabeordner>(systempfad, ordner, mutexname);
    }
};

} // namespace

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
        if (status < 0)
            throw std::system_error(static_cast<int>(status), std::system_category(),
                                    "no random numbers from BCryptGenRandom");
        p += stueck;
        laenge -= stueck;
    }
}

void* HoleNullspeicher(std::size_t bytes) {
    void* speicher = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (speicher == nullptr)
        throw std::bad_alloc();
    return speicher;
}

void GibNullspeicherZurueck(void* speicher, std::size_t /*bytes*/) noexcept {
    if (speicher != nullptr)
        VirtualFree(speicher, 0, MEM_RELEASE);
}

void EmpfehleGrosseSeiten(void* /*speicher*/, std::size_t /*bytes*/) noexcept {}

void SchuetzeVorAbbruch() {
    SetConsoleCtrlHandler(&Konsolenabbruch, TRUE);
}

} // namespace tanlisten
