#pragma once

#include <optional>
#include <string>

namespace tanlisten {

// The system's reason for a failed operation; empty when it succeeded.
using Fehlergrund = std::optional<std::string>;

} // namespace tanlisten
