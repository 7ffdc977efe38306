#pragma once

#include "generation/Systemdienste.h"

#include <cstddef>
#include <new>
#include <utility>

namespace tanlisten {

// Memory for what gives the TANs away: the list, the table of values drawn,
// the random words and the line buffers. It comes zeroed straight from the
// system, is kept out of core dumps and crash reports, and is overwritten
// (in a way no compiler may leave out) before it goes back. On Linux a
// large block is asked to be backed by huge pages, so that filling it takes
// a few dozen page faults instead of tens of thousands. Throws
// std::bad_alloc when the system has none to give. The system's services
// (generation/Systemdienste.h) provide it.
inline void* HoleGeheimspeicher(std::size_t bytes) {
    return AngemeldeteSystemdienste().HoleGeheimspeicher(bytes);
}
inline void GibGeheimspeicherZurueck(void* speicher, std::size_t bytes) noexcept {
    AngemeldeteSystemdienste().GibGeheimspeicherZurueck(speicher, bytes);
}

// Overwrites the bytes with zeros; the compiler may not drop it.
inline void LoescheSicher(void* speicher, std::size_t bytes) noexcept {
    AngemeldeteSystemdienste().LoescheSicher(speicher, bytes);
}

// Allocator for containers that hold secrets: their memory is Geheimspeicher,
// so every buffer a container lets go of is wiped, growth included.
template <typename T> struct Geheimallokator {
    using value_type = T;

    Geheimallokator() = default;
    template <typename U> Geheimallokator(const Geheimallokator<U>&) noexcept {}

    T* allocate(std::size_t anzahl) {
        if (anzahl > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(HoleGeheimspeicher(anzahl * sizeof(T)));
    }
    void deallocate(T* speicher, std::size_t anzahl) noexcept {
        GibGeheimspeicherZurueck(speicher, anzahl * sizeof(T));
    }

    template <typename U> bool operator==(const Geheimallokator<U>&) const noexcept { return true; }
};

// For a list that is filled position by position before anything reads it:
// sizing it writes nothing (default-initialises instead of zeroing). The
// memory comes zeroed from the system all the same; what is saved is a
// pass over the whole list before the draw begins, in which every page of
// it is first touched and backed.
template <typename T> struct UngefuellterGeheimallokator : Geheimallokator<T> {
    using value_type = T;
    template <typename U> struct rebind { using other = UngefuellterGeheimallokator<U>; };

    UngefuellterGeheimallokator() = default;
    template <typename U>
    UngefuellterGeheimallokator(const UngefuellterGeheimallokator<U>&) noexcept {}

    template <typename U> void construct(U* ort) noexcept(noexcept(::new (ort) U)) {
        ::new (static_cast<void*>(ort)) U;
    }
    template <typename U, typename... Werte> void construct(U* ort, Werte&&... werte) {
        ::new (static_cast<void*>(ort)) U(std::forward<Werte>(werte)...);
    }
};

} // namespace tanlisten
