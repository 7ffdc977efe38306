// The key derivation on a POSIX system: OpenSSL's PBKDF2 and HMAC.
#include "system/Systemableitung.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>
#include <string>

namespace tanlisten {

namespace {

// OpenSSL's reason for the last failure on this thread.
std::string OpenSSLGrund(const char* aufruf) {
    // ERR_error_string_n cuts the text to the buffer and ends it with a zero, so 256 bytes bound
    // the message.
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return std::string(aufruf) + ": " + text;
}

class OpenSSLAbleitung final : public Schluesselableitung {
public:
    Fehlergrund Pbkdf2Sha256(std::span<const unsigned char> passwort,
                             std::span<const unsigned char> salz, std::uint32_t iterationen,
                             std::span<unsigned char> ziel) const override {
        // PKCS5_PBKDF2_HMAC takes int lengths and an int count, so larger sizes are refused before
        // any cast, and so is a count of zero.
        if (passwort.size() > INT_MAX || salz.size() > INT_MAX || ziel.size() > INT_MAX ||
            iterationen > INT_MAX || iterationen == 0)
            return OpenSSLGrund("PKCS5_PBKDF2_HMAC");
        // A result of 1 means ziel now holds ziel.size() derived bytes; any other result is a
        // failure.
        if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(passwort.data()),
                              static_cast<int>(passwort.size()), salz.data(),
                              static_cast<int>(salz.size()), static_cast<int>(iterationen),
                              EVP_sha256(), static_cast<int>(ziel.size()), ziel.data()) != 1)
            return OpenSSLGrund("PKCS5_PBKDF2_HMAC");
        return std::nullopt;
    }

    Fehlergrund HmacSha256(std::span<const unsigned char> schluessel,
                           std::span<const unsigned char> nachricht,
                           std::span<unsigned char, Sha256Bytes> ziel) const override {
        // HMAC stores the length of the MAC it wrote in laenge; a length other than ziel's fixed
        // size counts as failure, and so does a key too long for an int.
        unsigned int laenge = 0;
        if (schluessel.size() > INT_MAX ||
            HMAC(EVP_sha256(), schluessel.data(), static_cast<int>(schluessel.size()),
                 nachricht.data(), nachricht.size(), ziel.data(), &laenge) == nullptr ||
            laenge != ziel.size())
            return OpenSSLGrund("HMAC");
        return std::nullopt;
    }
};

} // namespace

// A function-local static is built once, on the first call and safely across threads, and the same
// object is returned for the rest of the program.
const Schluesselableitung& SystemSchluesselableitung() {
    static const OpenSSLAbleitung ableitung;
    return ableitung;
}

} // namespace tanlisten
