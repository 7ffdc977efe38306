#include "cli/Terminaltext.h"

#include <algorithm>

namespace tanlisten {

namespace {

// The length of the UTF-8 character at the start of text and its code
// point; 0 when the bytes there are no UTF-8 (a stray or missing
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t Utf8Zeichen(std::string_view text, char32_t& zeichen) {
    const auto b = static_cast<unsigned char>(text[0]);
    std::size_t laenge = 0;
    char32_t kleinstes = 0;
    if (b < 0x80) {
        zeichen = b;
        return 1;
    }
    if ((b & 0xE0) == 0xC0) {
        laenge = 2;
        zeichen = b & 0x1F;
        kleinstes = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        laenge = 3;
        zeichen = b & 0x0F;
        kleinstes = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        laenge = 4;
        zeichen = b & 0x07;
        kleinstes = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < laenge)
        return 0;
    for (std::size_t i = 1; i < laenge; ++i) {
        const auto folge = static_cast<unsigned char>(text[i]);
        if ((folge & 0xC0) != 0x80)
            return 0;
        zeichen = (zeichen << 6) | (folge & 0x3F);
    }
    if (zeichen < kleinstes || zeichen > 0x10FFFF || (zeichen >= 0xD800 && zeichen <= 0xDFFF))
        return 0;
    return laenge;
}

// How many bytes at the start of text make one control character (to be
// escaped); 0 when the text starts with a character to show as it is.
std::size_t Steuerzeichenlaenge(std::string_view text, Zeichensatz satz) {
    const auto b = static_cast<unsigned char>(text[0]);
    if (b < 0x20 || b == 0x7f)
        return 1;
    if (satz == Zeichensatz::Achtbit)
        return b >= 0x80 && b <= 0x9f ? 1 : 0;
    char32_t zeichen = 0;
    const std::size_t laenge = Utf8Zeichen(text, zeichen);
    if (laenge == 0)
        return 1;
    return zeichen >= 0x80 && zeichen <= 0x9f ? laenge : 0;
}

// How many bytes at the start of text make one character to show as it is.
std::size_t Zeichenlaenge(std::string_view text, Zeichensatz satz) {
    char32_t zeichen = 0;
    const std::size_t laenge = satz == Zeichensatz::Utf8 ? Utf8Zeichen(text, zeichen) : 1;
    return laenge > 0 ? laenge : 1;
}

void HaengeEscapeAn(std::string& aus, char c) {
    switch (c) {
    case '\a':
        aus += "\\a";
        return;
    case '\b':
        aus += "\\b";
        return;
    case '\t':
        aus += "\\t";
        return;
    case '\n':
        aus += "\\n";
        return;
    case '\v':
        aus += "\\v";
        return;
    case '\f':
        aus += "\\f";
        return;
    case '\r':
        aus += "\\r";
        return;
    default:
        break;
    }
    const auto b = static_cast<unsigned char>(c);
    aus += '\\';
    aus += static_cast<char>('0' + (b >> 6));
    aus += static_cast<char>('0' + ((b >> 3) & 7));
    aus += static_cast<char>('0' + (b & 7));
}

} // namespace

std::string Terminaltext(std::string_view text, Zeichensatz satz) {
    std::string aus;
    bool gequotet = false;
    std::size_t i = 0;
    // Runs of control characters as $'...', the parts between as '...'.
    while (i < text.size()) {
        const bool steuer = Steuerzeichenlaenge(text.substr(i), satz) > 0;
        aus += steuer ? "$'" : "'";
        while (i < text.size()) {
            const std::string_view rest = text.substr(i);
            const std::size_t n = Steuerzeichenlaenge(rest, satz);
            if ((n > 0) != steuer)
                break;
            if (steuer) {
                for (const char c : rest.substr(0, n))
                    HaengeEscapeAn(aus, c);
                i += n;
            } else {
                const std::size_t laenge = Zeichenlaenge(rest, satz);
                if (rest[0] == '\'')
                    aus += "'\\''";
                else
                    aus += rest.substr(0, laenge);
                i += laenge;
            }
        }
        aus += '\'';
        gequotet = gequotet || steuer;
    }
    return gequotet ? aus : std::string(text);
}

} // namespace tanlisten
