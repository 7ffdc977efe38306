// tanlisten-cli's entry on POSIX systems.
#include "Konsolenprogramm.h"

int main(int argc, char** argv) {
    return tanlisten::Konsolenprogramm(argc, argv);
}
