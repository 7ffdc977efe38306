#pragma once

namespace tanlisten {

// Keeps the program's memory out of core dumps and crash reports for the
// rest of its life (Linux: no core file, not dumpable). Called once by each
// program at its start.
void SchuetzeVorSpeicherabbild() noexcept;

} // namespace tanlisten
