#pragma once

#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace tanlisten {

// The system's text for an error code, in UTF-8 whatever the code page.
std::string Systemgrund(DWORD code);

// The system's text for GetLastError().
std::string LetzterGrund();

} // namespace tanlisten
