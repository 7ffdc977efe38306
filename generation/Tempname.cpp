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
        name.push_back("0123456789abcdef"[byte >> 4]);
        name.push_back("0123456789abcdef"[byte & 15]);
    }
    return name;
}

} // namespace tanlisten
