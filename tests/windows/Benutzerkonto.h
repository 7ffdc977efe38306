#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// sddl.h needs the types of windows.h.
#include <sddl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tanlisten::test {

// The running user's SID as text ("S-1-5-21-..."), "?" when the system does
// not tell.
inline std::string BenutzerSidText() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return "?";
    DWORD groesse = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &groesse);
    std::vector<std::uint64_t> puffer(groesse / sizeof(std::uint64_t) + 1);
    std::string sid = "?";
    wchar_t* text = nullptr;
    if (GetTokenInformation(token, TokenUser, puffer.data(), groesse, &groesse) &&
        ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(puffer.data())->User.Sid,
                               &text)) {
        sid.clear();
        for (const wchar_t* p = text; *p != L'\0'; ++p)
            sid += static_cast<char>(*p);
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

} // namespace tanlisten::test
