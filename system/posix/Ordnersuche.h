#pragma once

#include "generation/Fehlergrund.h"
#include "system/posix/Deskriptor.h"

#include <string>

namespace tanlisten {

// The output folder FindeOrdner found.
struct Fundort {
    // The folder, as an O_PATH descriptor.
    Deskriptor Ordner;
    // Whether this run created its last level.
    bool Angelegt = false;
    // Where the folder that was created is listed, to sync its entry.
    Deskriptor Eltern;
};

// Finds the output folder component by component, as the system would
// resolve its path, with two differences: a symbolic link is followed only
// when the user or root owns it (a link planted by another user cannot send
// the run into a folder of the user's choosing), and the last level of the
// path is created when missing and then opened without following a link.
// pfad: the folder without its closing separators. The reason when the
// folder cannot be found, created or trusted. Without anlegen a missing last
// level is not created but a failure like any other (reading a list).
Fehlergrund FindeOrdner(const std::string& pfad, Fundort& fund, bool anlegen = true);

} // namespace tanlisten
