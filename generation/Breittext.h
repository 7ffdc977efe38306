#pragma once

#include <string>
#include <string_view>

namespace tanlisten {

// Windows speaks UTF-16, the run UTF-8. Bytes that are not UTF-8 become
// U+FFFD. (Windows only: defined in the Windows system file.)
std::wstring Breit(std::string_view utf8);
std::string Utf8(std::wstring_view breit);

} // namespace tanlisten
