#pragma once

#include <string>

namespace tanlisten {

// A file or folder of a run that could not be written, with the system's reason.
struct Schreibfehler {
    std::string Pfad;
    std::string Grund;

    bool operator==(const Schreibfehler&) const = default;
};

} // namespace tanlisten
