#include "system/windows/WindowsDateisystem.h"

#include "generation/Meldungstexte.h"
#include "system/Systempfad.h"
#include "system/windows/Benutzerschutz.h"
#include "system/windows/Breittext.h"
#include "system/windows/Griff.h"
#include "system/windows/Ordnerrechte.h"
#include "system/windows/WindowsAusgabeordner.h"
#include "system/windows/WindowsSystemdienste.h"
#include "system/windows/WindowsSystemgrund.h"

// aclapi.h needs the types of windows.h.
#include <aclapi.h>

#include <utility>

namespace tanlisten {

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
    Fehlergrund grund;
    const std::vector<std::uint64_t> token = TokenBenutzer(grund);
    if (token.empty())
        return grund;
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    const DWORD fehler = GetSecurityInfo(ordner, SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, nullptr, nullptr, &beschreibung);
    if (fehler != ERROR_SUCCESS)
        return Systemgrund(fehler);
    const Lokalspeicher<> griff(beschreibung);
    return PruefeOrdnerrechte(beschreibung, BenutzerSid(token));
}

std::string WindowsDateisystem::Systempfad(std::string_view ausgabepfad) const {
    return tanlisten::Systempfad(ausgabepfad);
}

std::unique_ptr<Ausgabeordner> WindowsDateisystem::OeffneAusgabeordner(const Ordnerangabe& ordner,
                                                                       Fehlergrund& grund) {
    // The folder to create: without its closing separators; none for a root
    // or a bare drive, which the Ordnerangabe names as they stand.
    const bool wurzel = ordner.Wurzel();
    if (!IstUtf8(ordner.Pfad())) {
        grund = KeinUtf8;
        return nullptr;
    }
    const std::wstring breit = Breit(ordner.Name());
    if (!wurzel) {
        const Lokalspeicher<> schutz = NurFuerDenBenutzer(Schutzart::Ordner, grund);
        if (schutz == nullptr)
            return nullptr;
        SECURITY_ATTRIBUTES attribute{sizeof attribute, schutz.get(), FALSE};
        if (!CreateDirectoryW(breit.c_str(), &attribute) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            grund = LetzterGrund();
            return nullptr;
        }
    }
    // Listing access, not shared for deleting: while the run holds the
    // folder, nobody can rename or remove it. (A handle with attribute
    // access alone would not keep anyone out.)
    HANDLE h = CreateFileW(breit.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        grund = LetzterGrund();
        return nullptr;
    }
    Kernelgriff offen(h);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if (GetLastError() == ERROR_SUCCESS ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            SetLastError(ERROR_DIRECTORY);
        grund = LetzterGrund();
        return nullptr;
    }
    if ((grund = PruefeOrdner(h)))
        return nullptr;
    std::wstring basis;
    if (!Ordnerbasis(h, basis)) {
        grund = LetzterGrund();
        return nullptr;
    }
    return std::make_unique<WindowsAusgabeordner>(ordner, std::move(offen), std::move(basis));
}

Dateisystem& WindowsSystemdienste::Dateien() {
    static WindowsDateisystem system;
    return system;
}

} // namespace tanlisten
