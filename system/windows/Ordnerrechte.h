#pragma once

#include "generation/Fehlergrund.h"

namespace tanlisten {

// The rule for an output folder that exists already (Windows): it must
// belong to the user, the administrators, the system or TrustedInstaller,
// and no other account may change it (create, delete or rename what is in
// it, or change its attributes, owner or access list); reading and listing
// are fine. beschreibung is the folder's security descriptor with owner and
// access list, benutzer the running user's SID. The reason names the
// account and the right.
Fehlergrund PruefeOrdnerrechte(const void* beschreibung, const void* benutzer);

} // namespace tanlisten
