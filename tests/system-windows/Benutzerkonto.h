#pragma once

#include <windows.h>
// sddl.h needs the types of windows.h.
#include <sddl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tanlisten::test {

// A SID as text ("S-1-5-18"), "?" when the system cannot write it.
inline std::string SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return "?";
    std::string schmal;
    for (const wchar_t* p = text; *p != L'\0'; ++p)
        schmal += static_cast<char>(*p);
    LocalFree(text);
    return schmal;
}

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
    if (GetTokenInformation(token, TokenUser, puffer.data(), groesse, &groesse))
        sid = SidText(reinterpret_cast<const TOKEN_USER*>(puffer.data())->User.Sid);
    CloseHandle(token);
    return sid;
}

} // namespace tanlisten::test
