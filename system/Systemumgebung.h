#pragma once

#include "generation/Laufumgebung.h"

namespace tanlisten {

// What a program hands its runs: the system's file system; the random
// source is the system's own, drawn afresh for each run (Zufall left empty),
// and the status line is paced by the steady clock.
Laufumgebung Systemumgebung();

} // namespace tanlisten
