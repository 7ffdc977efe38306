#include "system/Abbruchschutz.h"
#include "system/Speicherabbild.h"
#include "window/HauptframeQt.h"

#include <QApplication>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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

// Whether the X display Qt will open answers (DISPLAY=:199 names one that
// does not exist). Qt would end the program with an abort, so the program
// asks first. Only when X is the one way: a platform named by the user or a
// Wayland display are Qt's to open.
bool XBildschirmErreichbar() {
    if (Gesetzt("QT_QPA_PLATFORM") || Gesetzt("WAYLAND_DISPLAY") || !Gesetzt("DISPLAY")) {
        return true;
    }
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> verbindung(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    return xcb_connection_has_error(verbindung.get()) == 0;
}

constexpr const char* OhneBildschirm =
    "Ohne Bildschirm schreibt tanlisten-cli die Listen, oder QT_QPA_PLATFORM=offscreen "
    "tanlisten zeichnet das Fenster nur in den Speicher.\n";

} // namespace

int main(int argc, char* argv[]) {
    if (!BildschirmDa()) {
        std::fputs("tanlisten: kein Bildschirm gefunden: weder DISPLAY noch WAYLAND_DISPLAY ist "
                   "gesetzt.\n",
                   stderr);
        std::fputs(OhneBildschirm, stderr);
        return EXIT_FAILURE;
    }
    if (!XBildschirmErreichbar()) {
        const std::string meldung = std::string("tanlisten: kein Bildschirm gefunden: DISPLAY=") +
                                    std::getenv("DISPLAY") + " ist nicht erreichbar.\n";
        std::fputs(meldung.c_str(), stderr);
        std::fputs(OhneBildschirm, stderr);
        return EXIT_FAILURE;
    }
    tanlisten::SchuetzeVorAbbruch();
    tanlisten::SchuetzeVorSpeicherabbild();
    // The desktop entry this window belongs to (its icon and name in a
    // taskbar, a Wayland app id); on X its WM_CLASS is "tanlisten", the
    // entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral(TANLISTEN_ID));
    QApplication anwendung(argc, argv);
    tanlisten::Hauptframe fenster;
    fenster.ZeigeMittig();
    return QApplication::exec();
}
