#include "cli/Konsolenausgabe.h"
#include "cli/Konsolenprogramm.h"
#include "cli/Listenbefehle.h"

#include <string>

namespace tanlisten {

int Blattbefehl(std::string_view) {
    Fehlerausgabe().Schreibe("tanlisten-cli: sheets: noch nicht fertig\n");
    return AusgangSchreibfehler;
}

std::string Blatthilfe(std::string_view vorgabe) {
    return "Aufruf: tanlisten-cli sheets [--dir TEXT]\n(Vorgabe: " + std::string(vorgabe) + ")\n";
}

} // namespace tanlisten
