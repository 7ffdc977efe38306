// The path rule of Windows: the folder text is the path.
#include "system/Systempfad.h"

namespace tanlisten {

std::string Systempfad(std::string_view ausgabepfad) {
    return std::string(ausgabepfad);
}

} // namespace tanlisten
