#include "Abbruchschutz.h"
#include "Hauptframe.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    tanlisten::SchuetzeVorAbbruch();
    QApplication anwendung(argc, argv);
    tanlisten::Hauptframe fenster;
    fenster.ZeigeMittig();
    return QApplication::exec();
}
