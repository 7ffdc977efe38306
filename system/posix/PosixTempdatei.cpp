#include "system/posix/PosixTempdatei.h"

#include "generation/Meldungstexte.h"
#include "system/posix/PosixSystemgrund.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tanlisten {

namespace {

// Written bytes are sent on their way to the disk in steps of this size:
// large enough for long requests to the disk, small enough that the disk
// starts early and dirty pages do not pile up.
constexpr std::uint64_t AbgleichSchritt = 8 << 20;

} // namespace

PosixTempdatei::PosixTempdatei(Deskriptor datei, std::string name)
    : Datei(std::move(datei)), TempName(std::move(name)) {}

Fehlergrund PosixTempdatei::Schreibe(std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(Datei.Get(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return LetzterGrund();
        }
        if (n == 0)
            return std::string(NichtsGeschrieben);
        bytes = bytes.subspan(static_cast<std::size_t>(n));
        Geschrieben += static_cast<std::uint64_t>(n);
    }
    if (Geschrieben - Angestossen >= AbgleichSchritt) {
        if (::sync_file_range(Datei.Get(), static_cast<off_t>(Angestossen),
                              static_cast<off_t>(Geschrieben - Angestossen),
                              SYNC_FILE_RANGE_WRITE) != 0)
            return LetzterGrund();
        Angestossen = Geschrieben;
    }
    return std::nullopt;
}

Fehlergrund PosixTempdatei::BeginneAbgleich() {
    if (::sync_file_range(Datei.Get(), 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
        return LetzterGrund();
    return std::nullopt;
}

Fehlergrund PosixTempdatei::Schliesse() {
    if (!Datei.Offen())
        return std::nullopt;
    // No retry on EINTR: the descriptor is gone either way on Linux.
    if (::close(Datei.Loese()) != 0)
        return LetzterGrund();
    return std::nullopt;
}

} // namespace tanlisten
