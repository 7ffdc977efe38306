// The window program on Windows: the native window and its message loop.
#include "system/Abbruchschutz.h"
#include "system/Speicherabbild.h"
#include "window-win32/HauptframeWin32.h"

#include <system_error>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int anzeige) {
    tanlisten::SchuetzeVorAbbruch();
    tanlisten::SchuetzeVorSpeicherabbild();
    try {
        tanlisten::Hauptframe fenster;
        fenster.ZeigeMittig(anzeige);
        return fenster.Nachrichtenschleife();
    } catch (const std::system_error&) {
        return 1; // the system gave no window
    }
}
