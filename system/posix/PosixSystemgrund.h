#pragma once

#include <string>

namespace tanlisten {

// The system's text for an error number, in the user's language.
std::string Systemgrund(int fehlernummer);

// The system's text for errno.
std::string LetzterGrund();

} // namespace tanlisten
