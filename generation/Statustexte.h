#pragma once

#include <string_view>

namespace tanlisten {

// Every text the run puts on the status line. The counter texts of a phase
// are the fixed text, a space and the counter ("Erzeuge TAN 17").
inline constexpr std::string_view StatusZiehung = "Erzeuge TAN";
inline constexpr std::string_view StatusSchreiben = "Schreibe Set";

// Final texts: every file written; a file or folder could not be written
// (nothing was replaced); the run could not be made at all (no memory for
// the list, no random numbers).
inline constexpr std::string_view StatusFertig = "  Fertig!";
inline constexpr std::string_view StatusFehler = "  Fehler beim Schreiben!";
inline constexpr std::string_view StatusNichtMoeglich = "  Fehler beim Erzeugen!";

} // namespace tanlisten
