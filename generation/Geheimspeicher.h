#pragma once

#include "generation/Systemdienste.h"

#include <cstddef>
#include <new>
#include <utility>

namespace tanlisten {

// Memory for what gives the TANs away: the list, the set of values drawn,
// the random words and the line buffers. It comes zeroed straight from the
// system, is kept out of core dumps and crash reports, and is overwritten
// (in a way no compiler may leave out) before it goes back. On Linux a
// large block is asked to be backed by huge pages, so that look-ups all
// over it do not miss the processor's table of pages (the list, read in
// order, is not: HoleGeheimspeicherDerReiheNach). Throws
// std::bad_alloc when the system has none to give. The system's services
// (generation/Systemdienste.h) provide it.
inline void* HoleGeheimspeicher(std::size_t bytes) {
    return AngemeldeteSystemdienste().HoleGeheimspeicher(bytes);
}
// For a block written and read front to back: no huge pages
// (Systemdienste::HoleGeheimspeicherDerReiheNach).
inline void* HoleGeheimspeicherDerReiheNach(std::size_t bytes) {
    return AngemeldeteSystemdienste().HoleGeheimspeicherDerReiheNach(bytes);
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

    T* allocate(std::size_t anzahl) { return static_cast<T*>(HoleGeheimspeicher(Bytes(anzahl))); }
    void deallocate(T* speicher, std::size_t anzahl) noexcept {
        GibGeheimspeicherZurueck(speicher, anzahl * sizeof(T));
    }

    template <typename U> bool operator==(const Geheimallokator<U>&) const noexcept { return true; }

protected:
    // The bytes of anzahl elements; a count whose bytes do not fit a size_t
    // is refused, not wrapped round to a small block.
    static std::size_t Bytes(std::size_t anzahl) {
        if (anzahl > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return anzahl * sizeof(T);
    }
};

// For the run's list, which the draw fills front to back before the files
// read it: sizing it writes nothing (default-initialises instead of
// zeroing; the memory comes zeroed from the system all the same), and its
// memory is asked for in small pages (HoleGeheimspeicherDerReiheNach). Both
// save the run time at its start: a pass over the whole list before the
// draw could begin, and the backing of huge pages at their first touch.
template <typename T> struct Listenallokator : Geheimallokator<T> {
    using value_type = T;

    Listenallokator() = default;
    template <typename U> Listenallokator(const Listenallokator<U>&) noexcept {}

    T* allocate(std::size_t anzahl) {
        return static_cast<T*>(HoleGeheimspeicherDerReiheNach(Geheimallokator<T>::Bytes(anzahl)));
    }

    template <typename U> void construct(U* ort) noexcept(noexcept(::new (ort) U)) {
        ::new (static_cast<void*>(ort)) U;
    }
    template <typename U, typename... Werte> void construct(U* ort, Werte&&... werte) {
        ::new (static_cast<void*>(ort)) U(std::forward<Werte>(werte)...);
    }
};

} // namespace tanlisten
