// The key derivation on Windows: BCrypt's PBKDF2 and HMAC with SHA-256.
#include "system/Systemableitung.h"

#include <windows.h>
// bcrypt.h needs the types of windows.h.
#include <bcrypt.h>

#include <climits>
#include <cstdio>
#include <string>

namespace tanlisten {

namespace {

// STATUS_INVALID_PARAMETER (ntstatus.h clashes with windows.h).
constexpr NTSTATUS UngueltigerParameter = static_cast<NTSTATUS>(0xC000000DL);

// Formats the failing call's name and the NTSTATUS as eight hex digits, as in "BCryptHash
// 0xc000000d"; snprintf cuts a longer text at the 96-byte buffer instead of overflowing it.
std::string BCryptGrund(const char* aufruf, NTSTATUS status) {
    char text[96];
    std::snprintf(text, sizeof text, "%s 0x%08lx", aufruf, static_cast<unsigned long>(status));
    return text;
}

// The HMAC-SHA256 provider of one thread: opened once per thread, closed
// when the thread ends, so that no two threads share a handle.
class HmacAnbieter {
public:
    // The HMAC flag makes the one handle serve both keyed BCryptHash and BCryptDeriveKeyPBKDF2; on
    // a failed open the status is kept for the error text and Griff stays null.
    HmacAnbieter() {
        Status = BCryptOpenAlgorithmProvider(&Griff, BCRYPT_SHA256_ALGORITHM, nullptr,
                                             BCRYPT_ALG_HANDLE_HMAC_FLAG);
        if (Status < 0)
            Griff = nullptr;
    }
    ~HmacAnbieter() {
        if (Griff != nullptr)
            BCryptCloseAlgorithmProvider(Griff, 0);
    }
    HmacAnbieter(const HmacAnbieter&) = delete;
    HmacAnbieter& operator=(const HmacAnbieter&) = delete;

    BCRYPT_ALG_HANDLE Griff = nullptr;
    NTSTATUS Status = 0;
};

// Built on a thread's first call and destroyed when that thread ends; a failed open is not retried
// on that thread, and every later call there reports the same status.
HmacAnbieter& AnbieterDiesesThreads() {
    thread_local HmacAnbieter anbieter;
    return anbieter;
}

// BCrypt takes its inputs as non-const pointers but does not write them.
PUCHAR Eingabe(std::span<const unsigned char> bytes) {
    return const_cast<PUCHAR>(bytes.data());
}

// Holds no state of its own, so the one const instance can be used from any thread; each call
// fetches the calling thread's provider.
class BCryptAbleitung final : public Schluesselableitung {
public:
    Fehlergrund Pbkdf2Sha256(std::span<const unsigned char> passwort,
                             std::span<const unsigned char> salz, std::uint32_t iterationen,
                             std::span<unsigned char> ziel) const override {
        const HmacAnbieter& anbieter = AnbieterDiesesThreads();
        if (anbieter.Griff == nullptr)
            return BCryptGrund("BCryptOpenAlgorithmProvider", anbieter.Status);
        // BCrypt takes ULONG lengths, and the casts below would cut a larger size, so such input
        // is refused as STATUS_INVALID_PARAMETER without calling BCrypt.
        if (passwort.size() > ULONG_MAX || salz.size() > ULONG_MAX || ziel.size() > ULONG_MAX)
            return BCryptGrund("BCryptDeriveKeyPBKDF2", UngueltigerParameter);
        const NTSTATUS status = BCryptDeriveKeyPBKDF2(
            anbieter.Griff, Eingabe(passwort), static_cast<ULONG>(passwort.size()), Eingabe(salz),
            static_cast<ULONG>(salz.size()), iterationen, ziel.data(),
            static_cast<ULONG>(ziel.size()), 0);
        // Only a negative NTSTATUS is an error; zero and positive informational codes count as
        // success.
        if (status < 0)
            return BCryptGrund("BCryptDeriveKeyPBKDF2", status);
        return std::nullopt;
    }

    Fehlergrund HmacSha256(std::span<const unsigned char> schluessel,
                           std::span<const unsigned char> nachricht,
                           std::span<unsigned char, Sha256Bytes> ziel) const override {
        const HmacAnbieter& anbieter = AnbieterDiesesThreads();
        if (anbieter.Griff == nullptr)
            return BCryptGrund("BCryptOpenAlgorithmProvider", anbieter.Status);
        // ziel has the fixed size Sha256Bytes, so only the two inputs need the ULONG bound.
        if (schluessel.size() > ULONG_MAX || nachricht.size() > ULONG_MAX)
            return BCryptGrund("BCryptHash", UngueltigerParameter);
        const NTSTATUS status =
            BCryptHash(anbieter.Griff, Eingabe(schluessel), static_cast<ULONG>(schluessel.size()),
                       Eingabe(nachricht), static_cast<ULONG>(nachricht.size()), ziel.data(),
                       static_cast<ULONG>(ziel.size()));
        if (status < 0)
            return BCryptGrund("BCryptHash", status);
        return std::nullopt;
    }
};

} // namespace

// Initialised on first use, thread-safe under C++11 rules for function-local statics.
const Schluesselableitung& SystemSchluesselableitung() {
    static const BCryptAbleitung ableitung;
    return ableitung;
}

} // namespace tanlisten
