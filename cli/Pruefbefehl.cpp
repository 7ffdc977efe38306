/*
 * Runs the check subcommand. PruefeListe reads and judges the list folder, and each fault and
 * left-over set file becomes one report line. A summary line is added when the list is whole. Each
 * line is escaped for the charset of the error output, and the whole report goes to stdout in one
 * write. The exit status is 0 only for a whole list written out without error.
 */
#include "cli/Konsolenausgabe.h"
#include "cli/Konsolenprogramm.h"
#include "cli/Listenbefehle.h"
#include "cli/Terminaltext.h"
#include "generation/Listenpruefung.h"
#include "generation/Meldungstexte.h"
#include "system/Speicherabbild.h"

#include <string>

namespace tanlisten {

namespace {

// A report line made safe for the terminal: paths may hold control characters.
std::string Zeile(std::string_view text) {
    // Uses stderr's charset even for stdout lines, so a path with control characters prints as a
    // quoted, escaped form.
    return Terminaltext(text, Fehlerausgabe().Satz()) + "\n";
}

} // namespace

int Pruefbefehl(std::string_view verzeichnis) {
    // The buffers the files are read through hold TANs: no core dump.
    SchuetzeVorSpeicherabbild();
    const Listenbefund befund = PruefeListe(verzeichnis, false);
    std::string bericht;
    for (const std::string& fehler : befund.Fehler)
        bericht += Zeile(fehler);
    // Left-over set files are named whether or not the list is whole, matching the help text.
    for (const std::string& pfad : befund.Uebrige)
        bericht += Zeile(pfad + ": " + NichtTeilDerListe);
    if (befund.Ganz)
        bericht += Zeile(std::string(ListeGanz) + std::to_string(befund.Angaben.Sets) + SetsZuJe +
                         std::to_string(befund.Angaben.TANsJeSet) + TANsMit +
                         std::to_string(befund.Angaben.Stellen) + Stellen);
    // A failed stdout write is reported on stderr and gives status 1 even for a whole list.
    if (const Fehlergrund grund = SchreibeStandardausgabe(bericht)) {
        Fehlerausgabe().Schreibe("tanlisten-cli: Schreibfehler: " + *grund + "\n");
        return AusgangSchreibfehler;
    }
    // A faulty or unreadable list gives 1, the same as a write failure.
    return befund.Ganz ? AusgangAllesGeschrieben : AusgangSchreibfehler;
}

std::string Pruefhilfe(std::string_view vorgabe) {
    return "Aufruf: tanlisten-cli check [--dir TEXT]\n"
           "Prüft die TAN-Liste in einem Ordner: TAN_Alle.TAN und die Sets TANSet01.TAN,\n"
           "TANSet02.TAN, …, deren Zeilen der Reihe nach TAN_Alle.TAN ergeben. Jede Zeile\n"
           "muss aus Ziffern und CR LF bestehen, alle TANs dieselbe Stellenzahl n (2 bis 9)\n"
           "haben und zwischen 10^(n-1) und 10^n - 2 liegen, keine TAN darf doppelt\n"
           "vorkommen und alle Sets müssen gleich viele TANs haben. Es wird nichts\n"
           "geschrieben.\n"
           "\n"
           "Optionen:\n"
           "      --dir TEXT      Ordner der Liste, gelesen wie beim Erzeugen\n"
           "                        (Vorgabe: " +
           std::string(vorgabe) +
           ")\n"
           "  -h, --help          diese Hilfe zeigen und beenden\n"
           "\n"
           "Eine ganze Liste ergibt eine Zeile mit Sets, TANs je Set und Stellen. Sonst\n"
           "steht jeder Fehler als »Datei:Zeile: Grund« da, je Art die ersten wenigen und\n"
           "dann ihre Anzahl. Set-Dateien mit höherer Nummer, die nicht zur Liste gehören\n"
           "(übrig von einem früheren, größeren Lauf), werden genannt.\n"
           "\n"
           "Rückgabewert: 0, wenn die Liste ganz ist; 1, wenn sie fehlerhaft ist oder der\n"
           "Ordner keine Liste enthält oder nicht gelesen werden kann; 2 bei einem\n"
           "Aufruffehler.\n";
}

} // namespace tanlisten
