#include "Hauptframe.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication anwendung(argc, argv);
    tanlisten::Hauptframe fenster;
    fenster.ZeigeMittig();
    return QApplication::exec();
}
