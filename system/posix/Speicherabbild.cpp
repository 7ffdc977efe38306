// No core file on a POSIX system.
#include "system/Speicherabbild.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace tanlisten {

void SchuetzeVorSpeicherabbild() noexcept {
    // No core file, and not dumpable at all: that also covers a core
    // handler that ignores the limit, and keeps other processes of the user
    // from reading the memory (ptrace, /proc/<pid>/mem).
    const struct rlimit keinAbbild { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &keinAbbild);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

} // namespace tanlisten
