#pragma once

#include <string>
#include <string_view>

namespace tanlisten {

// Windows speaks UTF-16, the run UTF-8. Bytes that are not UTF-8 become
// U+FFFD.
std::wstring Breit(std::string_view utf8);
std::string Utf8(std::wstring_view breit);

// Whether the bytes are UTF-8 throughout (the empty text is).
bool IstUtf8(std::string_view text);

} // namespace tanlisten
