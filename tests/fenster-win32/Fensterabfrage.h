#pragma once

#include <windows.h>

#include <string>

namespace tanlisten::test {

// A window's text as it is now.
inline std::wstring Fenstertext(HWND fenster) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(fenster)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(fenster, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A window's class name ("Edit", "Button", "Static", ...).
inline std::string Klasse(HWND fenster) {
    char name[64] = {};
    GetClassNameA(fenster, name, sizeof name);
    return name;
}

} // namespace tanlisten::test
