#pragma once

#include "generation/Fehlergrund.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tanlisten {

// Bytes of one SHA-256 value: what PBKDF2-HMAC-SHA256 derives per TAN and
// what HMAC-SHA256 gives.
inline constexpr std::size_t Sha256Bytes = 32;

// The system's own key derivation for the verifier file: OpenSSL's
// PKCS5_PBKDF2_HMAC and HMAC on POSIX systems, BCryptDeriveKeyPBKDF2 and a
// BCrypt HMAC on Windows. The core computes no hash of its own. Both calls
// may run on many threads at once.
class Schluesselableitung {
public:
    virtual ~Schluesselableitung() = default;

    // PBKDF2 with HMAC-SHA256 as its pseudo-random function, iterationen >= 1,
    // filling all of ziel.
    virtual Fehlergrund Pbkdf2Sha256(std::span<const unsigned char> passwort,
                                     std::span<const unsigned char> salz, std::uint32_t iterationen,
                                     std::span<unsigned char> ziel) const = 0;

    // HMAC-SHA256 of nachricht under schluessel.
    virtual Fehlergrund HmacSha256(std::span<const unsigned char> schluessel,
                                   std::span<const unsigned char> nachricht,
                                   std::span<unsigned char, Sha256Bytes> ziel) const = 0;
};

} // namespace tanlisten
