#include "system/Abbruchschutz.h"
#include "system/Speicherabbild.h"
#include "window/HauptframeQt.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool Gesetzt(const char* variable) {
    const char* wert = std::getenv(variable);
    return wert != nullptr && *wert != '\0';
}

// Whether Qt has somewhere to show the window: a platform named by the user
// (QT_QPA_PLATFORM=offscreen draws into memory only), an X display or a
// Wayland one. Without, Qt would end the program with an abort.
bool BildschirmDa() {
    return Gesetzt("QT_QPA_PLATFORM") || Gesetzt("DISPLAY") || Gesetzt("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[]) {
    if (!BildschirmDa()) {
        std::fputs("tanlisten: kein Bildschirm gefunden: weder DISPLAY noch WAYLAND_DISPLAY ist "
                   "gesetzt.\n"
                   "Ohne Bildschirm schreibt tanlisten-cli die Listen, oder "
                   "QT_QPA_PLATFORM=offscreen tanlisten zeichnet das Fenster nur in den "
                   "Speicher.\n",
                   stderr);
        return EXIT_FAILURE;
    }
    tanlisten::SchuetzeVorAbbruch();
    tanlisten::SchuetzeVorSpeicherabbild();
    QApplication anwendung(argc, argv);
    tanlisten::Hauptframe fenster;
    fenster.ZeigeMittig();
    return QApplication::exec();
}
