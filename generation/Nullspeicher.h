#pragma once

#include <cstddef>

namespace tanlisten {

// Zeroed memory straight from the system, for a large table that is
// touched all over: on Linux it is asked to be backed by huge pages, so
// that filling it takes a few dozen page faults instead of tens of
// thousands. Throws std::bad_alloc when the system has none to give.
// (Each system's own file.)
void* HoleNullspeicher(std::size_t bytes);
void GibNullspeicherZurueck(void* speicher, std::size_t bytes) noexcept;

// Asks the system to back memory that is about to be filled with huge
// pages, where it can; a wish only, nothing changes where it cannot.
void EmpfehleGrosseSeiten(void* speicher, std::size_t bytes) noexcept;

} // namespace tanlisten
