/*
 * Makes and recognises temporary names beside a target: the target name, ".tmp-", then twelve
 * lowercase hexadecimal digits from six random system bytes.
 */
#include "generation/Tempname.h"

#include "generation/SystemZufall.h"

#include <array>

namespace tanlisten {

std::string NeuerTempname(std::string_view zielname) {
    std::array<unsigned char, 6> zufall{};
    SystemZufallsbytes(zufall.data(), zufall.size());
    std::string name(zielname);
    name += ".tmp-";
    for (const unsigned char byte : zufall) {
        // Each byte gives two digits, upper half first: byte 0x3c gives '3' then 'c'.
        name.push_back("0123456789abcdef"[byte >> 4]);
        name.push_back("0123456789abcdef"[byte & 15]);
    }
    return name;
}

bool IstTempnameVon(std::string_view name, std::string_view zielname) {
    constexpr std::string_view Marke = ".tmp-";
    constexpr std::size_t Ziffern = 12;
    // The length is checked first, so the substr calls below stay inside name.
    if (name.size() != zielname.size() + Marke.size() + Ziffern || !name.starts_with(zielname) ||
        name.substr(zielname.size(), Marke.size()) != Marke)
        return false;
    for (const char zeichen : name.substr(zielname.size() + Marke.size()))
        if ((zeichen < '0' || zeichen > '9') && (zeichen < 'a' || zeichen > 'f'))
            return false;
    return true;
}

} // namespace tanlisten
