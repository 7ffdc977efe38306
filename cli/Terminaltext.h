#pragma once

#include <string>
#include <string_view>

namespace tanlisten {

// A text from outside (a path, a typed field) made safe to print on a
// terminal: unchanged when it holds no control character; otherwise quoted
// as a shell would take it back, the way GNU tools quote file names, with
// each control character as an escape ("a\nb" -> 'a'$'\n''b'). So no path
// can move the cursor, change colours or forge whole lines.
std::string Terminaltext(std::string_view text);

} // namespace tanlisten
