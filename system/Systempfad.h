#pragma once

#include <string>
#include <string_view>

namespace tanlisten {

// The output folder as a path of this system, ending in its separator, as
// Dateisystem::Systempfad gives it for the system's own file system.
std::string Systempfad(std::string_view ausgabepfad);

} // namespace tanlisten
