// Times the largest run (99 sets of 99999 TANs, 8 and 9 digits) from a click
// on Start to the final status in the real window, beside the same run
// without a window, alternately and into the same folder. The window runs
// on Qt's offscreen platform unless QT_QPA_PLATFORM names another.
//
//   tanlisten-bench-fenster [--dir FOLDER] [--repeat N]

#include "bench/Benchaufruf.h"
#include "bench/Fensterlaufvergleich.h"
#include "generation/Statustexte.h"
#include "window/HauptframeQt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tanlisten;
using namespace tanlisten::bench;

double MitFenster(const fs::path& ordner, int stellen) {
    Hauptframe fenster;
    fenster.findChild<QLineEdit*>(QStringLiteral("AnzahlSets"))
        ->setText(QString::number(GroessteSets));
    fenster.findChild<QLineEdit*>(QStringLiteral("AnzahlTANs"))
        ->setText(QString::number(GroessteTANs));
    fenster.findChild<QLineEdit*>(QStringLiteral("StellenTANs"))->setText(QString::number(stellen));
    fenster.findChild<QLineEdit*>(QStringLiteral("Verzeichnis"))
        ->setText(QString::fromStdString(ordner.string()));
    fenster.ZeigeMittig();
    QApplication::processEvents();

    const Uhr::time_point anfang = Uhr::now();
    fenster.findChild<QPushButton*>(QStringLiteral("Start"))->click();
    const double s = SekundenSeit(anfang);
    if (fenster.findChild<QLabel*>(QStringLiteral("Status"))->text().toStdString() !=
        StatusFertig) {
        std::fprintf(stderr, "window run failed\n");
        std::exit(1);
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication anwendung(argc, argv);

    // What Qt left of the arguments after taking its own.
    const tanlisten::bench::Benchaufruf aufruf(
        argc, argv, "The largest run through the window beside the run without one", 5);
    if (aufruf.Beendet())
        return aufruf.Ausgang();
    const int wiederholungen = aufruf.Wiederholungen();
    const fs::path ordner = aufruf.LegeMessordnerAn(
        "tanlisten-bench-fenster", static_cast<unsigned long>(QCoreApplication::applicationPid()));
    std::printf("folder: %s, platform: %s\n", ordner.c_str(),
                qPrintable(QGuiApplication::platformName()));
    const bool allesGut = VergleicheFensterlauf(
        ordner, wiederholungen, Fenstergrenze,
        [&](int stellen) { return LaufOhneFenster(ordner.string(), stellen); },
        [&](int stellen) { return MitFenster(ordner, stellen); });
    fs::remove_all(ordner);
    return allesGut ? 0 : 1;
}
