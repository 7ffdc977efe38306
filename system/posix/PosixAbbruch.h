#pragma once

#include <array>
#include <csignal>

namespace tanlisten {

// The signals that interrupt a run: its temporary files go, then the program
// ends as the signal would have ended it.
inline constexpr std::array<int, 4> Abbruchsignale{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A run puts its files in place between these two: an interrupt that comes
// meanwhile waits until EndeUmbenennen, so a list is never half replaced.
void BeginneUmbenennen();
void EndeUmbenennen();

} // namespace tanlisten
