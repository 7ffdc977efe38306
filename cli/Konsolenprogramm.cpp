#include "cli/Konsolenprogramm.h"

#include "cli/Konsolenausgabe.h"
#include "cli/Konsolenfenster.h"
#include "cli/Listenbefehle.h"
#include "cli/Terminaltext.h"
#include "fensterplan/Fensterplan.h"
#include "generation/Generierungslauf.h"
#include "generation/Laufzustand.h"
#include "system/Abbruchschutz.h"
#include "system/Speicherabbild.h"
#include "system/Systemumgebung.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tanlisten {

namespace {

constexpr std::string_view Programmname = "tanlisten-cli";

// The options that take a field's text.
constexpr std::array<std::string_view, 4> Feldoptionen = {"--sets", "--tans", "--digits", "--dir"};

bool IstFeldoption(std::string_view name) {
    return std::find(Feldoptionen.begin(), Feldoptionen.end(), name) != Feldoptionen.end();
}

bool BeginntMit(std::string_view text, std::string_view anfang) {
    return text.substr(0, anfang.size()) == anfang;
}

// What the command line asks for, read the way GNU getopt reads it: options
// in the order given, "--name=text" or "--name text", the last of a repeated
// option wins, --help and --version take effect where they stand, and the
// first fault ends the reading.
struct Aufruf {
    enum class Art { Lauf, Hilfe, Version, Fehler };
    Art Was = Art::Lauf;
    std::string Fehler; // the fault, for Art::Fehler
    // The field options as "--name=text" (or "--name" "" for an empty text),
    // for CLI11, which then cannot take a text such as "-x" for an option.
    std::vector<std::string> Feldangaben;
};

// An argument in a message: in »«, its control characters escaped.
std::string Zitiert(std::string_view argument) {
    return "»" + Terminaltext(argument, Fehlerausgabe().Satz()) + "«";
}

Aufruf LiesAufruf(int argc, const char* const* argv) {
    Aufruf aufruf;
    const auto fehler = [&aufruf](std::string text) {
        aufruf.Was = Aufruf::Art::Fehler;
        aufruf.Fehler = std::move(text);
        return aufruf;
    };
    bool nurNochOperanden = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (nurNochOperanden) {
            return fehler("zusätzlicher Operand " + Zitiert(argument));
        }
        if (argument == "--") {
            nurNochOperanden = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            aufruf.Was = Aufruf::Art::Hilfe;
            return aufruf;
        }
        if (argument == "-V" || argument == "--version") {
            aufruf.Was = Aufruf::Art::Version;
            return aufruf;
        }
        const std::size_t gleich = argument.find('=');
        const std::string_view name =
            BeginntMit(argument, "--") ? argument.substr(0, gleich) : argument;
        if (name == "--help" || name == "--version") {
            return fehler("Option " + Zitiert(name) + " erlaubt keinen Wert");
        }
        if (IstFeldoption(name)) {
            std::string_view text;
            if (gleich != std::string_view::npos) {
                text = argument.substr(gleich + 1);
            } else if (i + 1 < argc && !BeginntMit(argv[i + 1], "--")) {
                text = argv[++i];
            } else {
                // "--digits --sets 2" has forgotten the text of --digits.
                return fehler("Option " + Zitiert(name) +
                              " verlangt einen Wert (ein Wert kann nicht mit »--« beginnen)");
            }
            if (text.empty()) {
                aufruf.Feldangaben.emplace_back(name);
                aufruf.Feldangaben.emplace_back();
            } else {
                aufruf.Feldangaben.push_back(std::string(name) + "=" + std::string(text));
            }
            continue;
        }
        if (BeginntMit(argument, "-") && argument != "-") {
            return fehler("unbekannte Option " + Zitiert(argument));
        }
        return fehler("zusätzlicher Operand " + Zitiert(argument));
    }
    return aufruf;
}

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
        "  -h, --help          diese Hilfe zeigen und beenden\n"
        "  -V, --version       Versionsnummer zeigen und beenden\n"
        "\n"
        "Eine wiederholte Option gilt mit ihrem letzten Wert; ein leerer Wert wird\n"
        "als --sets \"\" oder --sets= angegeben.\n"
        "\n"
        "Befehle (je mit --help für mehr):\n"
        "  check               die Liste in einem Ordner prüfen\n"
        "  sheets              die Liste prüfen und je Set ein Blatt TANSetNN.html\n"
        "                        zum Drucken schreiben\n"
        "\n"
        "Rückgabewert: 0, wenn jede Datei geschrieben wurde; 1, wenn eine Datei oder\n"
        "der Ordner nicht geschrieben werden konnte (jeder Pfad steht mit seinem\n"
        "Grund auf stderr); 2 bei einem Aufruffehler.\n";
    return text;
}

// A usage error: the fault and where to read more, status 2.
int Aufruffehler(std::string_view fehler) {
    Fehlerausgabe().Schreibe(std::string(Programmname) + ": " + std::string(fehler) +
                             "\nMehr Informationen mit »tanlisten-cli --help«.\n");
    return AusgangAufruffehler;
}

// --help and --version: what GNU tools do on exit, a failed write to stdout
// is an error of its own.
int GibAus(const std::string& text) {
    const std::string grund = SchreibeStandardausgabe(text);
    if (grund.empty()) {
        return AusgangAllesGeschrieben;
    }
    Fehlerausgabe().Schreibe(std::string(Programmname) + ": Schreibfehler: " + grund + "\n");
    return AusgangSchreibfehler;
}

// "check" and "sheets": their options read like the others, --dir alone.
int Listenbefehl(int argc, const char* const* argv, const std::string& vorgabe) {
    const std::string_view befehl = argv[1];
    std::string verzeichnis = vorgabe;
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help")
            return GibAus(befehl == "check" ? Pruefhilfe(vorgabe) : Blatthilfe(vorgabe));
        const std::string_view name = argument.substr(0, argument.find('='));
        if (name == "--dir") {
            if (name.size() < argument.size())
                verzeichnis = argument.substr(name.size() + 1);
            else if (i + 1 < argc && !BeginntMit(argv[i + 1], "--"))
                verzeichnis = argv[++i];
            else
                return Aufruffehler("Option " + Zitiert(name) +
                                    " verlangt einen Wert (ein Wert kann nicht mit »--« beginnen)");
        } else if (BeginntMit(argument, "-") && argument != "-") {
            return Aufruffehler("unbekannte Option " + Zitiert(argument));
        } else {
            return Aufruffehler("zusätzlicher Operand " + Zitiert(argument));
        }
    }
    return befehl == "check" ? Pruefbefehl(verzeichnis) : Blattbefehl(verzeichnis);
}

} // namespace

int Konsolenprogramm(int argc, const char* const* argv) {
    // The window's initial texts are the defaults.
    Konsolenfenster::Eingaben eingaben{
        std::string(fensterplan::Element("AnzahlSets").Anfangstext),
        std::string(fensterplan::Element("AnzahlTANs").Anfangstext),
        std::string(fensterplan::Element("StellenTANs").Anfangstext),
        std::string(fensterplan::Element("Verzeichnis").Anfangstext)};

    if (argc > 1 && (std::string_view(argv[1]) == "check" || std::string_view(argv[1]) == "sheets"))
        return Listenbefehl(argc, argv, eingaben.Verzeichnis);

    Aufruf aufruf = LiesAufruf(argc, argv);
    switch (aufruf.Was) {
    case Aufruf::Art::Fehler:
        return Aufruffehler(aufruf.Fehler);
    case Aufruf::Art::Hilfe:
        return GibAus(Hilfetext(eingaben));
    case Aufruf::Art::Version:
        return GibAus(std::string(Programmname) + " " + TANLISTEN_VERSION + "\n");
    case Aufruf::Art::Lauf:
        break;
    }

    // CLI11 takes the field texts the reading above has checked and put in
    // one form; help and version are answered above.
    CLI::App app{"", std::string(Programmname)};
    app.set_help_flag();
    app.add_option("--sets", eingaben.AnzahlSets)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--tans", eingaben.AnzahlTANs)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--digits", eingaben.StellenTANs)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--dir", eingaben.Verzeichnis)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> argumente(aufruf.Feldangaben.rbegin(), aufruf.Feldangaben.rend());
        app.parse(argumente);
    } catch (const CLI::ParseError& fehler) {
        return Aufruffehler(Terminaltext(fehler.what(), Fehlerausgabe().Satz()));
    }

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

} // namespace tanlisten
