// The system's random bytes on a POSIX system: OpenSSL's generator.
#include "generation/Meldungstexte.h"
#include "system/posix/PosixSystemdienste.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/rand.h>

#include <algorithm>
#include <string>

namespace tanlisten {

Fehlergrund PosixSystemdienste::Zufallsbytes(void* ziel, std::size_t laenge) {
    // OpenSSL's generator, seeded and reseeded from the system's: the same
    // strength at many times the speed of getrandom.
    auto* p = static_cast<unsigned char*>(ziel);
    while (laenge > 0) {
        // RAND_bytes takes an int: at most 1 GiB a call, one bound for both.
        const int stueck = static_cast<int>(std::min(laenge, std::size_t{1} << 30));
        if (RAND_bytes(p, stueck) != 1) {
            char text[256];
            ERR_error_string_n(ERR_get_error(), text, sizeof text);
            return KeineZufallszahlen + std::string(text);
        }
        p += stueck;
        laenge -= static_cast<std::size_t>(stueck);
    }
    return std::nullopt;
}

namespace {

// OpenSSL reads its configuration the first time it is used. That is done
// here, before main, on the program's own thread: a run draws its TANs on a
// thread of its own, which then asks the system for random numbers only,
// and every file call stays on the thread that writes.
[[maybe_unused]] const bool OpenSSLBereit =
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr) == 1;

} // namespace

} // namespace tanlisten
