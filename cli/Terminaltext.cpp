#include "Terminaltext.h"

#include <algorithm>

namespace tanlisten {

namespace {

bool IstSteuerzeichen(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7f;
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

std::string Terminaltext(std::string_view text) {
    if (std::none_of(text.begin(), text.end(), IstSteuerzeichen))
        return std::string(text);
    std::string aus;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IstSteuerzeichen(text[i])) {
            aus += "$'";
            for (; i < text.size() && IstSteuerzeichen(text[i]); ++i)
                HaengeEscapeAn(aus, text[i]);
            aus += '\'';
        } else {
            aus += '\'';
            for (; i < text.size() && !IstSteuerzeichen(text[i]); ++i) {
                if (text[i] == '\'')
                    aus += "'\\''";
                else
                    aus += text[i];
            }
            aus += '\'';
        }
    }
    return aus;
}

} // namespace tanlisten
