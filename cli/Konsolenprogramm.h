#pragma once

namespace tanlisten {

// Exit statuses of tanlisten-cli.
inline constexpr int AusgangAllesGeschrieben = 0;
inline constexpr int AusgangSchreibfehler = 1;
inline constexpr int AusgangAufruffehler = 2;

// The whole of tanlisten-cli: reads the options, performs one generation run
// through a Konsolenfenster and returns the exit status.
int Konsolenprogramm(int argc, const char* const* argv);

} // namespace tanlisten
