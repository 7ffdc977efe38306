#pragma once

#include <string>
#include <string_view>

namespace tanlisten {

// How the terminal reads bytes: as UTF-8, or one byte a character (an 8-bit
// locale such as Latin-1, where the bytes 0x80 to 0x9F are control
// characters: 0x9B starts an escape sequence like ESC [ does).
enum class Zeichensatz { Utf8, Achtbit };

// A text from outside (a path, a typed field) made safe to print on a
// terminal: unchanged when it holds no control character; otherwise quoted
// as a shell would take it back, the way GNU tools quote file names, with
// each control character as an escape ("a\nb" -> 'a'$'\n''b'). Control
// characters are C0 and DEL, and the C1 range: U+0080 to U+009F in UTF-8
// (together with bytes that are no UTF-8 at all), the bytes 0x80 to 0x9F
// in an 8-bit character set. So no path can move the cursor, change
// colours, set the terminal's title or forge whole lines.
std::string Terminaltext(std::string_view text, Zeichensatz satz);

} // namespace tanlisten
