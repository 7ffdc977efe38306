#include "Konsolenprogramm.h"

#include "Abbruchschutz.h"
#include "Geheimspeicher.h"
#include "Generierungslauf.h"
#include "Konsolenausgabe.h"
#include "Konsolenfenster.h"
#include "Laufzustand.h"
#include "Terminaltext.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>
#include <string>
#include <utility>

namespace tanlisten {

int Konsolenprogramm(int argc, const char* const* argv) {
    // The window's initial texts are the defaults.
    Konsolenfenster::Eingaben eingaben{"1", "100", "6", "C:\\TAN\\"};

    CLI::App app{"Draws sets of random, pairwise distinct TANs and writes them as text files\n"
                 "TANSet01.TAN, TANSet02.TAN, ... and TAN_Alle.TAN, like the tanlisten window.\n"
                 "Values are taken as typed into the window's fields and corrected the same way;\n"
                 "every correction is reported on stderr.",
                 "tanlisten-cli"};
    app.footer("Exit status: 0 when every file was written, 1 when a file could not be\n"
               "written (each failed path is listed on stderr), 2 for a usage error.");
    app.set_version_flag("--version", std::string("tanlisten-cli ") + TANLISTEN_VERSION);
    // CLI11 takes the word after an option as its value even when that word is
    // the next option; "--digits --sets 2" is a forgotten value, not a text.
    const CLI::Validator keineOption(
        [](const std::string& wert) -> std::string {
            return wert.rfind("--", 0) == 0
                       ? "value missing (a value cannot start with --): " + wert
                       : std::string();
        },
        "", "KeineOption");

    app.add_option("--sets", eingaben.AnzahlSets, "Number of sets (1 to 99)")
        ->type_name("TEXT")
        ->check(keineOption)
        ->capture_default_str();
    app.add_option("--tans", eingaben.AnzahlTANs, "TANs per set (1 to 99999)")
        ->type_name("TEXT")
        ->check(keineOption)
        ->capture_default_str();
    app.add_option("--digits", eingaben.StellenTANs,
                   "Digits per TAN (up to 9; at least one more than the total has)")
        ->type_name("TEXT")
        ->check(keineOption)
        ->capture_default_str();
    app.add_option("--dir", eingaben.Verzeichnis, VerzeichnisHilfe)
        ->type_name("TEXT")
        ->check(keineOption)
        ->capture_default_str();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& fehler) {
        // --help and --version end here with status 0. A usage error is
        // reported like every other message (a value may be any text).
        std::ostringstream meldung;
        const int status = app.exit(fehler, std::cout, meldung);
        std::istringstream zeilen(meldung.str());
        for (std::string zeile; std::getline(zeilen, zeile);)
            Fehlerausgabe().Schreibe(Terminaltext(zeile) + '\n');
        return status == 0 ? AusgangAllesGeschrieben : AusgangAufruffehler;
    }

    // An interrupt leaves no temporary file, a size limit is a write failure,
    // a crash leaves no TAN in a core dump.
    SchuetzeVorAbbruch();
    SchuetzeVorSpeicherabbild();

    Konsolenausgabe& meldungen = Fehlerausgabe();
    Konsolenfenster fenster(std::move(eingaben), meldungen, meldungen.IstTerminal());
    Laufzustand zustand;
    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);
    return fenster.Abschluss(ergebnis) == 0 ? AusgangAllesGeschrieben : AusgangSchreibfehler;
}

} // namespace tanlisten
