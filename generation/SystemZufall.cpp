#include "SystemZufall.h"

#include <cerrno>
#include <system_error>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// bcrypt.h needs the types of windows.h.
#include <bcrypt.h>
#elif defined(TANLISTEN_OPENSSL)
#include <openssl/err.h>
#include <openssl/rand.h>
#include <stdexcept>
#elif defined(__linux__)
#include <sys/random.h>
#else
#include <stdlib.h>
#endif

namespace tanlisten {

namespace {
constexpr std::size_t PufferWorte = 16384; // 64 KiB per system call
}

void SystemZufallsbytes(void* ziel, std::size_t laenge) {
    auto* p = static_cast<unsigned char*>(ziel);
#if defined(_WIN32)
    while (laenge > 0) {
        const ULONG stueck = laenge > 0x10000000 ? 0x10000000 : static_cast<ULONG>(laenge);
        const NTSTATUS status =
            BCryptGenRandom(nullptr, p, stueck, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (status < 0)
            throw std::system_error(static_cast<int>(status), std::system_category(),
                                    "BCryptGenRandom");
        p += stueck;
        laenge -= stueck;
    }
#elif defined(TANLISTEN_OPENSSL)
    // OpenSSL's generator, seeded and reseeded from the system's: the same
    // strength at many times the speed of getrandom.
    while (laenge > 0) {
        const int stueck = laenge > (1u << 30) ? (1 << 30) : static_cast<int>(laenge);
        if (RAND_bytes(p, stueck) != 1) {
            char text[256];
            ERR_error_string_n(ERR_get_error(), text, sizeof text);
            throw std::runtime_error(std::string("RAND_bytes: ") + text);
        }
        p += stueck;
        laenge -= static_cast<std::size_t>(stueck);
    }
#elif defined(__linux__)
    while (laenge > 0) {
        const ssize_t n = getrandom(p, laenge, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        p += n;
        laenge -= static_cast<std::size_t>(n);
    }
#else
    arc4random_buf(p, laenge);
#endif
}

SystemZufall::SystemZufall() : Puffer(PufferWorte), Position(PufferWorte) {}

void SystemZufall::FuellePuffer() {
    SystemZufallsbytes(Puffer.data(), Puffer.size() * sizeof(Puffer[0]));
    Position = 0;
}

std::uint32_t SystemZufall::Wort() {
    if (Position == Puffer.size())
        FuellePuffer();
    return Puffer[Position++];
}

std::uint32_t SystemZufall::ZahlUnter(std::uint32_t grenze) {
    // Multiply-and-shift with rejection of the few products that would make
    // some results more likely than others (Lemire, "Fast Random Integer
    // Generation in an Interval", 2019).
    std::uint64_t produkt = std::uint64_t{Wort()} * grenze;
    auto unten = static_cast<std::uint32_t>(produkt);
    if (unten < grenze) {
        const std::uint32_t schwelle = static_cast<std::uint32_t>(-grenze) % grenze;
        while (unten < schwelle) {
            produkt = std::uint64_t{Wort()} * grenze;
            unten = static_cast<std::uint32_t>(produkt);
        }
    }
    return static_cast<std::uint32_t>(produkt >> 32);
}

} // namespace tanlisten
