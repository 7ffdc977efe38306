#pragma once

#include "generation/Schluesselableitung.h"

namespace tanlisten {

// The key derivation of the running system (OpenSSL on POSIX systems,
// BCrypt on Windows), which programs hand the verifier.
const Schluesselableitung& SystemSchluesselableitung();

} // namespace tanlisten
