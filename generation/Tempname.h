#pragma once

#include <string>
#include <string_view>

namespace tanlisten {

// A fresh temporary name beside a target: "<zielname>.tmp-" and twelve
// random hexadecimal digits, so that no one can guess it ahead.
std::string NeuerTempname(std::string_view zielname);

} // namespace tanlisten
