#pragma once

#include "generation/Fehlergrund.h"
#include "system/windows/Griff.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tanlisten {

// The running user's SID, in a buffer that holds the TOKEN_USER it points
// into; empty with the reason in grund when the system does not tell.
std::vector<std::uint64_t> TokenBenutzer(Fehlergrund& grund);

// The SID in a buffer from TokenBenutzer.
PSID BenutzerSid(const std::vector<std::uint64_t>& token);

enum class Schutzart { Datei, Ordner };

// A security descriptor that lets only the running user at the file or
// folder created with it, as modes 0600 and 0700 do on POSIX: a protected
// access list with that user's one entry, so nothing is inherited from the
// folder above (C:\ lets every signed-in user change what is made beneath
// it). A folder hands the entry on to what is created in it. Null, with the
// reason, when the system cannot make one.
Lokalspeicher<> NurFuerDenBenutzer(Schutzart art, Fehlergrund& grund);

} // namespace tanlisten
