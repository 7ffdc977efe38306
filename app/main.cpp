#include "Abbruchschutz.h"
#include "Geheimspeicher.h"
#include "Hauptframe.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    tanlisten::SchuetzeVorAbbruch();
    tanlisten::SchuetzeVorSpeicherabbild();
    QApplication anwendung(argc, argv);
    tanlisten::Hauptframe fenster;
    fenster.ZeigeMittig();
    return QApplication::exec();
}
