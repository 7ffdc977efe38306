#pragma once

#include "generation/Fehlergrund.h"
#include "generation/Geheimspeicher.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tanlisten {

// Bytes that are a secret (a key): secret memory, wiped when let go.
using Geheimbytes = std::vector<unsigned char, Geheimallokator<unsigned char>>;

// Reads a whole regular file, named by a path of this system as the user
// typed it, straight into secret memory: no buffer of a stream library
// keeps a copy. A file larger than hoechstens bytes is refused. The reason,
// or nothing when ziel holds the file's bytes.
Fehlergrund LiesGeheimeDatei(const std::string& pfad, std::size_t hoechstens, Geheimbytes& ziel);

} // namespace tanlisten
