/*
 * Turns an errno value into the system's message text through the generic error category.
 */
#include "system/posix/PosixSystemgrund.h"

#include <cerrno>
#include <system_error>

namespace tanlisten {

std::string Systemgrund(int fehlernummer) {
    return std::generic_category().message(fehlernummer);
}

std::string LetzterGrund() {
    return Systemgrund(errno);
}

} // namespace tanlisten
