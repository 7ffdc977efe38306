// tanlisten-cli's entry on POSIX systems.
#include "cli/Konsolenprogramm.h"

#include <clocale>

int main(int argc, char** argv) {
    // The user's language for the system's reasons (strerror) and the
    // character set of the terminal. Numbers are read without the locale.
    std::setlocale(LC_ALL, "");
    return tanlisten::Konsolenprogramm(argc, argv);
}
