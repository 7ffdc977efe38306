#include "cli/Konsolenprogramm.h"

#include "cli/Befehlszeile.h"
#include "cli/Konsolenausgabe.h"
#include "cli/Konsolenfenster.h"
#include "cli/Terminaltext.h"
#include "fensterplan/Fensterplan.h"
#include "generation/Generierungslauf.h"
#include "generation/Laufzustand.h"
#include "system/Abbruchschutz.h"
#include "system/Speicherabbild.h"
#include "system/Systemumgebung.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tanlisten {

namespace {

constexpr std::string_view Programmname = "tanlisten-cli";

std::string Hilfetext(const Konsolenfenster::Eingaben& vorgaben) {
    std::string text =
        "Aufruf: tanlisten-cli [OPTION]…\n"
        "Zieht Sets zufälliger, paarweise verschiedener TANs und schreibt sie als\n"
        "Textdateien TANSet01.TAN, TANSet02.TAN, … und TAN_Alle.TAN, wie das Fenster\n"
        "von tanlisten. Jeder Wert wird gelesen wie ein im Fenster getipptes Feld und\n"
        "ebenso korrigiert; jede Korrektur wird auf stderr gemeldet.\n"
        "\n"
        "Optionen:\n"
        "      --sets TEXT     Anzahl der Sets, 1 bis 99 (Vorgabe: " +
        vorgaben.AnzahlSets +
        ")\n"
        "      --tans TEXT     TANs je Set, 1 bis 99999 (Vorgabe: " +
        vorgaben.AnzahlTANs +
        ")\n"
        "      --digits TEXT   Stellen je TAN, bis 9 und mindestens eine mehr, als die\n"
        "                        Gesamtzahl der TANs hat (Vorgabe: " +
        vorgaben.StellenTANs +
        ")\n"
        "      --dir TEXT      " +
        VerzeichnisHilfe + "\n" + "                        (Vorgabe: " + vorgaben.Verzeichnis +
        ")\n"
        "  -h, --help          diese Hilfe zeigen und beenden\n"
        "  -V, --version       Versionsnummer zeigen und beenden\n"
        "\n"
        "Eine wiederholte Option gilt mit ihrem letzten Wert; ein leerer Wert wird\n"
        "als --sets \"\" oder --sets= angegeben.\n"
        "\n"
        "Rückgabewert: 0, wenn jede Datei geschrieben wurde; 1, wenn eine Datei oder\n"
        "der Ordner nicht geschrieben werden konnte (jeder Pfad steht mit seinem\n"
        "Grund auf stderr); 2 bei einem Aufruffehler.\n";
    return text;
}

// One list run with the fields' texts from the command line.
int Listenlauf(Konsolenfenster::Eingaben eingaben) {
    // An interrupt leaves no temporary file, a size limit is a write failure,
    // a crash leaves no TAN in a core dump.
    SchuetzeVorAbbruch();
    SchuetzeVorSpeicherabbild();

    Konsolenausgabe& meldungen = Fehlerausgabe();
    Konsolenfenster fenster(std::move(eingaben), meldungen, meldungen.IstTerminal());
    Laufzustand zustand;
    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand, Systemumgebung());
    return fenster.Abschluss(ergebnis) == 0 ? AusgangAllesGeschrieben : AusgangSchreibfehler;
}

} // namespace

int Konsolenprogramm(int argc, const char* const* argv) {
    // The window's initial texts are the defaults.
    const Konsolenfenster::Eingaben vorgaben{
        std::string(fensterplan::Element("AnzahlSets").Anfangstext),
        std::string(fensterplan::Element("AnzahlTANs").Anfangstext),
        std::string(fensterplan::Element("StellenTANs").Anfangstext),
        std::string(fensterplan::Element("Verzeichnis").Anfangstext)};
    Konsolenfenster::Eingaben eingaben = vorgaben;

    Befehlszeile zeile{std::string(Programmname)};
    CLI::App& liste = zeile.Hauptbefehl();
    Ausgabeoption(liste, "-h,--help", [&vorgaben] { return Hilfetext(vorgaben); });
    Ausgabeoption(liste, "-V,--version",
                  [] { return std::string(Programmname) + " " + TANLISTEN_VERSION + "\n"; });
    Wertoption(liste, "--sets", eingaben.AnzahlSets);
    Wertoption(liste, "--tans", eingaben.AnzahlTANs);
    Wertoption(liste, "--digits", eingaben.StellenTANs);
    Wertoption(liste, "--dir", eingaben.Verzeichnis);
    zeile.Hauptaktion([&eingaben] { return Listenlauf(std::move(eingaben)); });

    // Subcommands: one Unterbefehl each, here.

    return zeile.FuehreAus(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
}

} // namespace tanlisten
