/*
 * Converts between UTF-8 and UTF-16 with the two-step use of the Win32 conversion functions: a
 * first call with no buffer returns the length, and a second call fills a string of exactly that
 * length.
 */
#include "system/windows/Breittext.h"

#include <windows.h>

namespace tanlisten {

std::wstring Breit(std::string_view utf8) {
    // Empty input returns early, since the conversion functions fail on a length of 0.
    if (utf8.empty())
        return {};
    const int laenge = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), laenge, nullptr, 0);
    // If the size call fails (n is 0), the result is empty and the second call is skipped.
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

// With MB_ERR_INVALID_CHARS the size call returns 0 on any invalid sequence instead of
// substituting U+FFFD.
bool IstUtf8(std::string_view text) {
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

} // namespace tanlisten
