#pragma once

#include <cstddef>

namespace tanlisten {

// For tests that secret memory is wiped before it goes back: when set,
// called with every block of Geheimspeicher right before it is released to
// the system.
inline void (*Geheimfreigabebeobachter)(const void* speicher, std::size_t bytes) = nullptr;

} // namespace tanlisten
