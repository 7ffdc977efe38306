#pragma once

#include <string>
#include <string_view>

namespace tanlisten {

// The window speaks UTF-16 with Windows and UTF-8 with the run.
std::wstring Breit(std::string_view utf8);
std::string Utf8(std::wstring_view breit);

} // namespace tanlisten
