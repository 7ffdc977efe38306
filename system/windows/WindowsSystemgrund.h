#pragma once

#include <string>

#include <windows.h>

namespace tanlisten {

// The system's text for an error code, in UTF-8 whatever the code page.
std::string Systemgrund(DWORD code);

// The system's text for GetLastError().
std::string LetzterGrund();

} // namespace tanlisten
