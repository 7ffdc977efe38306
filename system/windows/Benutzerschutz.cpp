/*
 * Builds, from the running process's token, a security descriptor that grants only that user full
 * access. TokenBenutzer fills a buffer with the TOKEN_USER, and BenutzerSid points into that
 * buffer, so the SID is valid only while the buffer lives. NurFuerDenBenutzer joins the two into
 * an SDDL string and converts it. Each failure leaves the reason in grund and returns an empty or
 * null result.
 */
#include "system/windows/Benutzerschutz.h"

#include "system/windows/WindowsSystemgrund.h"

// sddl.h needs the types of windows.h.
#include <sddl.h>

namespace tanlisten {

std::vector<std::uint64_t> TokenBenutzer(Fehlergrund& grund) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        grund = LetzterGrund();
        return {};
    }
    const Kernelgriff tokengriff(token);
    DWORD groesse = 0;
    // This call passes no buffer and only asks for the size: it fails, and groesse gets the bytes
    // needed.
    GetTokenInformation(token, TokenUser, nullptr, 0, &groesse);
    // TOKEN_USER holds pointers: the buffer is aligned for them.
    std::vector<std::uint64_t> puffer((groesse + sizeof(std::uint64_t) - 1) /
                                      sizeof(std::uint64_t));
    // A groesse of 0 means the size query itself failed; otherwise the buffer is rounded up to
    // whole words, e.g. 44 bytes become 6 words, 48 bytes.
    if (groesse == 0 || !GetTokenInformation(token, TokenUser, puffer.data(), groesse, &groesse)) {
        grund = LetzterGrund();
        return {};
    }
    return puffer;
}

PSID BenutzerSid(const std::vector<std::uint64_t>& token) {
    return reinterpret_cast<const TOKEN_USER*>(token.data())->User.Sid;
}

Lokalspeicher<> NurFuerDenBenutzer(Schutzart art, Fehlergrund& grund) {
    const std::vector<std::uint64_t> token = TokenBenutzer(grund);
    if (token.empty())
        return nullptr;
    wchar_t* sidtext = nullptr;
    if (!ConvertSidToStringSidW(BenutzerSid(token), &sidtext)) {
        grund = LetzterGrund();
        return nullptr;
    }
    // Frees the SID string with LocalFree once the SDDL text below has copied it.
    const Lokalspeicher<> sidgriff(sidtext);
    const std::wstring sddl =
        std::wstring(art == Schutzart::Ordner ? L"D:P(A;OICI;FA;;;" : L"D:P(A;;FA;;;") + sidtext +
        L")";
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &beschreibung, nullptr)) {
        grund = LetzterGrund();
        return nullptr;
    }
    // The descriptor is LocalAlloc memory, so the returned Lokalspeicher frees it with LocalFree.
    return Lokalspeicher<>(beschreibung);
}

} // namespace tanlisten
