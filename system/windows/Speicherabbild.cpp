// No TAN in a crash report on Windows.
#include "system/Speicherabbild.h"

#include "system/windows/Berichtsfunktionen.h"

namespace tanlisten {

namespace {

// An unhandled exception ends the program at once, before a crash report or
// a debugger started for it could copy its memory.
LONG WINAPI BeendeOhneAbbild(EXCEPTION_POINTERS* ausnahme) {
    TerminateProcess(GetCurrentProcess(), ausnahme->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

// Windows has no switch for "no dump at all"; the nearest: no error box that
// waits for a report, an unhandled exception ends the program without one,
// and what Windows Error Reporting still takes (a fail-fast, which bypasses
// the filter) leaves out the heap and every Geheimspeicher block.
void SchuetzeVorSpeicherabbild() noexcept {
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    if (const auto setzeFlags = Berichtsfunktionen::System().SetzeFlags)
        setzeFlags(BerichtOhneHeap);
    SetUnhandledExceptionFilter(&BeendeOhneAbbild);
}

} // namespace tanlisten
