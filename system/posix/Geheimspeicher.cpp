// Memory for secrets on a POSIX system: mapped straight from the system,
// kept out of core dumps, wiped before it goes back.
#include "system/posix/PosixSystemdienste.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tanlisten {

namespace {

// Asks the system to back memory that is about to be filled with huge
// pages, where it can; a wish only, nothing changes where it cannot.
void EmpfehleGrosseSeiten(void* speicher, std::size_t bytes) noexcept {
    // madvise wants whole pages: only those wholly inside the block.
    const auto seite = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto anfang = (reinterpret_cast<std::uintptr_t>(speicher) + seite - 1) / seite * seite;
    const auto ende = (reinterpret_cast<std::uintptr_t>(speicher) + bytes) / seite * seite;
    if (ende > anfang)
        ::madvise(reinterpret_cast<void*>(anfang), ende - anfang, MADV_HUGEPAGE);
}

void* BildeGeheimspeicherAb(std::size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    void* speicher =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (speicher == MAP_FAILED)
        throw std::bad_alloc();
    ::madvise(speicher, bytes, MADV_DONTDUMP);
    return speicher;
}

} // namespace

void* PosixSystemdienste::HoleGeheimspeicher(std::size_t bytes) {
    void* speicher = BildeGeheimspeicherAb(bytes);
    // Only a wish: without huge pages the set of drawn values works the
    // same, more slowly.
    EmpfehleGrosseSeiten(speicher, bytes);
    return speicher;
}

void* PosixSystemdienste::HoleGeheimspeicherDerReiheNach(std::size_t bytes) {
    return BildeGeheimspeicherAb(bytes);
}

void PosixSystemdienste::GibGeheimspeicherZurueck(void* speicher, std::size_t bytes) noexcept {
    if (speicher == nullptr)
        return;
    if (bytes == 0)
        bytes = 1;
    // Pages never touched hold nothing; wiping them would only fill them
    // (the table of a small 9-digit run is 107 MiB, nearly all untouched).
    const auto seite = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    auto* anfang = static_cast<unsigned char*>(speicher);
    const std::size_t seiten = (bytes + seite - 1) / seite;
    std::array<unsigned char, 4096> belegt{};
    for (std::size_t erste = 0; erste < seiten; erste += belegt.size()) {
        const std::size_t anzahl = std::min(belegt.size(), seiten - erste);
        unsigned char* stueck = anfang + erste * seite;
        const std::size_t laenge = std::min(anzahl * seite, bytes - erste * seite);
        if (::mincore(stueck, laenge, belegt.data()) != 0) {
            LoescheSicher(stueck, laenge);
            continue;
        }
        // Each run of touched pages in one call.
        for (std::size_t i = 0; i < anzahl;) {
            std::size_t ende = i;
            while (ende < anzahl && (belegt[ende] & 1) != 0)
                ++ende;
            if (ende > i)
                LoescheSicher(stueck + i * seite, std::min(ende * seite, laenge) - i * seite);
            i = ende + 1;
        }
    }
    ::munmap(speicher, bytes);
}

void PosixSystemdienste::LoescheSicher(void* speicher, std::size_t bytes) noexcept {
    ::explicit_bzero(speicher, bytes);
}

} // namespace tanlisten
