// Reading a key file into secret memory on a POSIX system.
#include "system/Geheimdatei.h"

#include "generation/Meldungstexte.h"
#include "system/posix/Deskriptor.h"
#include "system/posix/PosixSystemgrund.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanlisten {

Fehlergrund LiesGeheimeDatei(const std::string& pfad, std::size_t hoechstens, Geheimbytes& ziel) {
    ziel.clear();
    // O_NONBLOCK: a FIFO in the key's place does not hang the program; it
    // is refused below as not a regular file.
    const Deskriptor datei(::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!datei.Offen())
        return LetzterGrund();
    struct stat info {};
    if (::fstat(datei.Get(), &info) != 0)
        return LetzterGrund();
    if (!S_ISREG(info.st_mode))
        return std::string(KeineGewoehnlicheDatei);
    if (static_cast<unsigned long long>(info.st_size) > hoechstens)
        return std::string(SchluesselZuGross) + std::to_string(hoechstens) + " Bytes)";
    // One byte more than allowed shows a file that grew meanwhile.
    ziel.resize(hoechstens + 1);
    std::size_t gelesen = 0;
    while (gelesen < ziel.size()) {
        const ssize_t stueck = ::read(datei.Get(), ziel.data() + gelesen, ziel.size() - gelesen);
        if (stueck < 0 && errno == EINTR)
            continue;
        if (stueck < 0) {
            const int fehler = errno;
            ziel.clear();
            return Systemgrund(fehler);
        }
        if (stueck == 0)
            break;
        gelesen += static_cast<std::size_t>(stueck);
    }
    if (gelesen > hoechstens) {
        ziel.clear();
        return std::string(SchluesselZuGross) + std::to_string(hoechstens) + " Bytes)";
    }
    ziel.resize(gelesen);
    return std::nullopt;
}

} // namespace tanlisten
