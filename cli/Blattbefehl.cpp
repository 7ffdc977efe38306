/*
 * Checks the TAN list in a folder and, when it is whole, writes one printable sheet per set beside
 * it. Blattbefehl reads the list with PruefeListe, reports on stderr the files that do not belong
 * to it and, for a faulty list, every fault, and then writes nothing. Otherwise it hands the
 * result to SchreibeTANBlaetter and reports what failed, then what that call leaves in the folder.
 * Blatthilfe builds the text of --help around the default folder.
 */
#include "cli/Konsolenausgabe.h"
#include "cli/Konsolenprogramm.h"
#include "cli/Listenbefehle.h"
#include "cli/Terminaltext.h"
#include "generation/Dateisystem.h"
#include "generation/Listenpruefung.h"
#include "generation/Meldungstexte.h"
#include "generation/TANBlatt.h"
#include "system/Abbruchschutz.h"
#include "system/Speicherabbild.h"

#include <string>
#include <utility>

namespace tanlisten {

namespace {

void Melde(std::string_view text) {
    // Each report is one line behind the program's prefix, its text escaped by Terminaltext for
    // the character set stderr is read in.
    Fehlerausgabe().Schreibe("tanlisten-cli: " + Terminaltext(text, Fehlerausgabe().Satz()) + "\n");
}

} // namespace

int Blattbefehl(std::string_view verzeichnis) {
    // The TANs are in memory from here on: kept out of core dumps, and an
    // interrupt leaves no temporary sheet behind.
    SchuetzeVorAbbruch();
    SchuetzeVorSpeicherabbild();
    Listenbefund befund = PruefeListe(verzeichnis, true);
    // Stray files are reported in every case, also before a whole list's sheets are written.
    for (const std::string& pfad : befund.Uebrige)
        Melde(pfad + ": " + NichtTeilDerListe);
    // A list that is not whole gets no sheet at all: its faults, then one closing line, and status
    // AusgangSchreibfehler.
    if (!befund.Ganz) {
        for (const std::string& fehler : befund.Fehler)
            Melde(fehler);
        Melde(KeineBlaetter);
        return AusgangSchreibfehler;
    }
    std::vector<Schreibfehler> hinweise;
    const std::vector<Schreibfehler> fehler =
        SchreibeTANBlaetter(befund, verzeichnis, Systemdateisystem(), hinweise);
    // The TANs are dropped from the result as soon as the sheets are written, before any report is
    // printed.
    befund.TANs = {};
    // The failures, then what stays in the folder besides (also after
    // sheets that are all in place).
    for (const auto* liste : {&fehler, &std::as_const(hinweise)})
        for (const Schreibfehler& f : *liste)
            Melde(f.Pfad + ": " + f.Grund);
    // Only the failures decide the status; hints are printed but never turn a run into a failure.
    return fehler.empty() ? AusgangAllesGeschrieben : AusgangSchreibfehler;
}

std::string Blatthilfe(std::string_view vorgabe) {
    // vorgabe is spliced into the line for --dir as its default, so the help shows the folder this
    // call would read.
    return "Aufruf: tanlisten-cli sheets [--dir TEXT]\n"
           "Prüft die TAN-Liste in einem Ordner wie »tanlisten-cli check« und schreibt zu\n"
           "jedem Set ein Blatt neben seine Listendatei: TANSet01.html, TANSet02.html, …\n"
           "Jedes Blatt ist eine eigenständige HTML-Seite (UTF-8, ohne Skript, ohne Link,\n"
           "ohne nachgeladene Inhalte), die jeder Browser auf A4 druckt: Listennummer,\n"
           "Anzahl der TANs und Datum der Liste, eine kurze Anleitung und die TANs mit\n"
           "ihren Nummern 1 bis N in Spalten. Ab 5 Stellen stehen die Ziffern in Dreier-\n"
           "gruppen von rechts (12 345 678); ohne die Leerzeichen ist es wieder die TAN.\n"
           "Die Blätter werden wie die Listendateien geschrieben: nur für Sie lesbar, ganz\n"
           "oder gar nicht. Eine fehlerhafte Liste erhält keine Blätter.\n"
           "\n"
           "Optionen:\n"
           "      --dir TEXT      Ordner der Liste, gelesen wie beim Erzeugen\n"
           "                        (Vorgabe: " +
           std::string(vorgabe) +
           ")\n"
           "  -h, --help          diese Hilfe zeigen und beenden\n"
           "\n"
           "Rückgabewert: 0, wenn jedes Blatt geschrieben wurde; 1, wenn die Liste\n"
           "fehlerhaft ist oder ein Blatt nicht geschrieben werden konnte (jeder Fehler\n"
           "steht auf stderr); 2 bei einem Aufruffehler.\n";
}

} // namespace tanlisten
