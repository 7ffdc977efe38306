// A trace of system calls as strace writes it (-f -y, one call a line),
// read back for tests that look at the order of a run's calls.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tanlisten {

// One traced system call: its name and the whole line strace wrote.
struct Aufruf {
    std::string Name;
    std::string Zeile;
};

// The calls of the trace in the file, in order. With several threads
// traced, strace splits a call that a call of another thread interrupts:
// "PID name(args <unfinished ...>", later "PID <... name resumed>rest". The
// halves are joined into one line, at the place of the first. strace pads a
// short line to its column of results ("fsync(3</a>)   = 0"); the padding
// goes, so that a pattern can name ") = 0" whatever the line's length.
std::vector<Aufruf> LiesProtokoll(const std::filesystem::path& protokoll);

// The index of the first call from `ab` on whose line matches; -1 if none.
long Finde(const std::vector<Aufruf>& aufrufe, const std::string& muster, long ab = 0);
// The index of the last call whose line matches; -1 if none.
long FindeLetzten(const std::vector<Aufruf>& aufrufe, const std::string& muster);

// The lines again, for a failure's report.
std::string Protokollauszug(const std::vector<Aufruf>& aufrufe);

} // namespace tanlisten
