#include "system/posix/PosixTempdatei.h"

#include "generation/Meldungstexte.h"
#include "system/posix/PosixSystemgrund.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tanlisten {

PosixTempdatei::PosixTempdatei(int deskriptor, std::string name)
    : Deskriptor(deskriptor), TempName(std::move(name)) {}

PosixTempdatei::~PosixTempdatei() {
    if (Deskriptor >= 0)
        ::close(Deskriptor);
}

Fehlergrund PosixTempdatei::Schreibe(std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(Deskriptor, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return LetzterGrund();
        }
        if (n == 0)
            return std::string(NichtsGeschrieben);
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

Fehlergrund PosixTempdatei::BeginneAbgleich() {
    if (::sync_file_range(Deskriptor, 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
        return LetzterGrund();
    return std::nullopt;
}

Fehlergrund PosixTempdatei::Schliesse() {
    if (Deskriptor < 0)
        return std::nullopt;
    // No retry on EINTR: the descriptor is gone either way on Linux.
    if (::close(std::exchange(Deskriptor, -1)) != 0)
        return LetzterGrund();
    return std::nullopt;
}

} // namespace tanlisten
