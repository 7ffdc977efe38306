/*
 * Builds the tanlisten-cli command line and runs what it picks. The main command's options write
 * into a Listenauftrag that starts from the window plan's initial texts. The check and sheets
 * subcommands each get their own folder text. Befehlszeile::FuehreAus parses the arguments and
 * starts one action. The list action builds a Konsolenfenster and, under --strict, first rejects
 * any correction. It then installs interrupt and core-dump protection, runs Generierungslauf and
 * turns the window's Abschluss into exit status 0 or 1. Options fill the Listenauftrag while
 * parsing; the action moves it out only afterwards.
 */
#include "cli/Konsolenprogramm.h"

#include "cli/Befehlszeile.h"
#include "cli/Konsolenausgabe.h"
#include "cli/Konsolenfenster.h"
#include "cli/Listenbefehle.h"
#include "fensterplan/Fensterplan.h"
#include "generation/Generierungslauf.h"
#include "generation/Laufzustand.h"
#include "system/Abbruchschutz.h"
#include "system/Speicherabbild.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tanlisten {

namespace {

// Used as the prefix of every --strict message, as the name in the version text and as the name
// given to Befehlszeile.
constexpr std::string_view Programmname = "tanlisten-cli";

// The four defaults are spliced into the option lines, so the help always shows the window's
// current initial texts.
std::string Hilfetext(const Konsolenfenster::Eingaben& vorgaben) {
    std::string text =
        "Aufruf: tanlisten-cli [OPTION]…\n"
        "  oder: tanlisten-cli check [--dir TEXT]\n"
        "  oder: tanlisten-cli sheets [--dir TEXT]\n"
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
        "      --strict        einen Wert, der korrigiert werden müsste, als\n"
        "                        Aufruffehler ablehnen, statt ihn zu korrigieren\n"
        "  -q, --quiet         nach einem gelungenen Lauf nichts melden, auch am Terminal\n"
        "  -h, --help          diese Hilfe zeigen und beenden\n"
        "  -V, --version       Versionsnummer zeigen und beenden\n"
        "\n"
        "Eine wiederholte Option gilt mit ihrem letzten Wert; ein leerer Wert wird\n"
        "als --sets \"\" oder --sets= angegeben. Eine lange Option darf abgekürzt\n"
        "werden, solange sie eindeutig bleibt (--ta für --tans); kurze Optionen\n"
        "lassen sich zusammenfassen (-qV).\n"
        "\n"
        "Auf stderr stehen Korrekturen und Fehler; der Status eines gelungenen Laufs\n"
        "und der Fortschritt nur, wenn stderr ein Terminal ist und -q fehlt.\n"
        "\n"
        "Befehle (je mit --help für mehr):\n"
        "  check               die Liste in einem Ordner prüfen\n"
        "  sheets              die Liste prüfen und je Set ein Blatt TANSetNN.html\n"
        "                        zum Drucken schreiben\n"
        "\n"
        "Rückgabewert: 0, wenn jede Datei geschrieben wurde; 1, wenn eine Datei oder\n"
        "der Ordner nicht geschrieben werden konnte (jeder Pfad steht mit seinem\n"
        "Grund auf stderr); 2 bei einem Aufruffehler.\n"
        "\n"
        "Fehler melden an: <" TANLISTEN_HOMEPAGE "/issues>\n"
        "Homepage von tanlisten: <" TANLISTEN_HOMEPAGE ">\n";
    return text;
}

std::string Versionstext() {
    // TANLISTEN_VERSION and TANLISTEN_COPYRIGHT are joined to the neighbouring literals at compile
    // time, so both must expand to string literals.
    return std::string(Programmname) + " " TANLISTEN_VERSION "\n" TANLISTEN_COPYRIGHT "\n"
                                       "Lizenz MIT: <https://opensource.org/licenses/MIT>\n"
                                       "Dies ist freie Software: Sie dürfen sie ändern und "
                                       "weitergeben.\n"
                                       "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n";
}

// What the command line asks of a list run.
struct Listenauftrag {
    // The four field texts exactly as given, still uncorrected; the window reads and corrects them
    // as it does typed fields.
    Konsolenfenster::Eingaben Eingaben;
    bool Leise = false;  // -q: nothing said after a good run
    bool Streng = false; // --strict: a value to correct is a usage error
};

// --strict: every field the run would correct, as a usage error; status 2
// when there is one, else 0.
int LehneKorrekturenAb(const Konsolenfenster& fenster) {
    // An empty list means the texts are already what the run would use, so 0 lets Listenlauf go
    // on.
    const std::vector<Korrektur> korrekturen = NoetigeKorrekturen(fenster);
    if (korrekturen.empty()) {
        return 0;
    }
    Konsolenausgabe& meldungen = Fehlerausgabe();
    // All rejection lines are collected and written with one Schreibe call, ending in a single
    // pointer to --help.
    std::string zeilen;
    for (const Korrektur& korrektur : korrekturen) {
        zeilen += std::string(Programmname) + ": " +
                  Konsolenfenster::Korrekturtext(korrektur, meldungen.Satz()) +
                  " wäre eine Korrektur, mit --strict nicht erlaubt\n";
    }
    meldungen.Schreibe(zeilen + "Mehr Informationen mit »tanlisten-cli --help«.\n");
    // Returns 2 before any protection is installed or any file is touched.
    return AusgangAufruffehler;
}

// One list run with the fields' texts from the command line.
int Listenlauf(Listenauftrag auftrag) {
    Konsolenausgabe& meldungen = Fehlerausgabe();
    // A person at a terminal sees the run work and end; a script hears only
    // of corrections and failures.
    const bool gespraechig = !auftrag.Leise && meldungen.IstTerminal();
    // The texts move into the window, which owns them for the run; gespraechig decides whether
    // status and progress appear.
    Konsolenfenster fenster(std::move(auftrag.Eingaben), meldungen, gespraechig);
    // The strict check comes before the protections and the run, so a rejected call writes nothing
    // at all.
    if (auftrag.Streng) {
        if (const int status = LehneKorrekturenAb(fenster); status != 0) {
            return status;
        }
    }

    // An interrupt leaves no temporary file, a size limit is a write failure,
    // a crash leaves no TAN in a core dump.
    SchuetzeVorAbbruch();
    SchuetzeVorSpeicherabbild();

    Laufzustand zustand;
    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);
    // Only Abschluss's result counts: 0 becomes status 0, anything else status 1.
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
    // Every field starts as its default, so an option that is not given keeps the window's initial
    // text.
    Listenauftrag auftrag{vorgaben};

    Befehlszeile zeile{std::string(Programmname)};
    CLI::App& liste = zeile.Hauptbefehl();
    // The help lambda holds vorgaben by reference; this is sound because vorgaben lives until
    // FuehreAus returns.
    Ausgabeoption(liste, "-h,--help", [&vorgaben] { return Hilfetext(vorgaben); });
    Ausgabeoption(liste, "-V,--version", Versionstext);
    Wertoption(liste, "--sets", auftrag.Eingaben.AnzahlSets);
    Wertoption(liste, "--tans", auftrag.Eingaben.AnzahlTANs);
    Wertoption(liste, "--digits", auftrag.Eingaben.StellenTANs);
    Wertoption(liste, "--dir", auftrag.Eingaben.Verzeichnis);
    Schalter(liste, "--strict", auftrag.Streng);
    Schalter(liste, "-q,--quiet", auftrag.Leise);
    // Captured by reference: the options write into auftrag during parsing, and the action moves
    // it out only once it runs.
    zeile.Hauptaktion([&auftrag] { return Listenlauf(std::move(auftrag)); });

    // Subcommands: one Unterbefehl each, here.
    // check and sheets read a list folder; --dir as for making a list.
    std::string pruefordner = vorgaben.Verzeichnis;
    CLI::App& pruefen =
        zeile.Unterbefehl("check", [&pruefordner] { return Pruefbefehl(pruefordner); });
    Ausgabeoption(pruefen, "-h,--help", [&vorgaben] { return Pruefhilfe(vorgaben.Verzeichnis); });
    Wertoption(pruefen, "--dir", pruefordner);
    std::string blattordner = vorgaben.Verzeichnis;
    CLI::App& blaetter =
        zeile.Unterbefehl("sheets", [&blattordner] { return Blattbefehl(blattordner); });
    Ausgabeoption(blaetter, "-h,--help", [&vorgaben] { return Blatthilfe(vorgaben.Verzeichnis); });
    Wertoption(blaetter, "--dir", blattordner);

    // Skips argv[0]; with argc 0 the range is argv..argv, an empty vector, so no argument is read.
    return zeile.FuehreAus(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
}

} // namespace tanlisten
