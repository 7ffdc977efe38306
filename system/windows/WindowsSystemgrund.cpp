/*
 * Turns a Windows error code into the system's own text in UTF-8, trimmed of its closing period
 * and line end, or into a number when the system has no text; LetzterGrund does the same for the
 * last error.
 */
#include "system/windows/WindowsSystemgrund.h"

#include "generation/Meldungstexte.h"
#include "system/windows/Breittext.h"
#include "system/windows/Griff.h"

#include <cstdio>

namespace tanlisten {

std::string Systemgrund(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD laenge = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const Lokalspeicher<> textgriff(text);
    std::string grund = laenge > 0 ? Utf8({text, laenge}) : std::string();
    // A system text such as "Access is denied.\r\n" becomes "Access is denied", ready to place
    // inside a longer message.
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

} // namespace tanlisten
