#include "cli/Befehlszeile.h"

#include "cli/Konsolenausgabe.h"
#include "cli/Konsolenprogramm.h"
#include "cli/Terminaltext.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace tanlisten {

namespace {

// An argument in a message: in »«, its control characters escaped.
std::string Zitiert(std::string_view argument) {
    return "»" + Terminaltext(argument, Fehlerausgabe().Satz()) + "«";
}

bool BeginntMit(std::string_view text, std::string_view anfang) {
    return text.substr(0, anfang.size()) == anfang;
}

// The name an option is known by in messages: its first long name, else its first.
std::string Hauptname(const std::string& namen) {
    std::vector<std::string> liste = CLI::detail::split_names(namen);
    const auto lang = std::find_if(liste.begin(), liste.end(),
                                   [](const std::string& name) { return BeginntMit(name, "--"); });
    return lang != liste.end() ? *lang : liste.front();
}

// A fault for the value of an option that takes none ("--help=ja"); CLI11
// hands an option without a value "true".
void PruefeOhneWert(const std::string& name, const CLI::results_t& werte) {
    if (std::any_of(werte.begin(), werte.end(),
                    [](const std::string& wert) { return wert != "true"; })) {
        throw Aufruffehler{"Option " + Zitiert(name) + " erlaubt keinen Wert"};
    }
}

std::string WertFehlt(std::string_view name) {
    return "Option " + Zitiert(name) +
           " verlangt einen Wert (ein Wert kann nicht mit »--« beginnen)";
}

// Writes a usage error: the fault and where to read more, status 2.
int MeldeAufruffehler(std::string_view programmname, std::string_view fehler) {
    Fehlerausgabe().Schreibe(std::string(programmname) + ": " + std::string(fehler) +
                             "\nMehr Informationen mit »" + std::string(programmname) +
                             " --help«.\n");
    return AusgangAufruffehler;
}

// --help and --version: what GNU tools do on exit, a failed write to stdout
// is an error of its own.
int GibAus(std::string_view programmname, const std::string& text) {
    const Fehlergrund grund = SchreibeStandardausgabe(text);
    if (!grund) {
        return AusgangAllesGeschrieben;
    }
    Fehlerausgabe().Schreibe(std::string(programmname) + ": Schreibfehler: " + *grund + "\n");
    return AusgangSchreibfehler;
}

// The options an abbreviation stands for are kept apart from the options
// themselves by this group (hidden from CLI11's own help, which is not used).
constexpr const char* Abkuerzungsgruppe = "";
constexpr std::string_view Abkuerzungsmarke = "Abkürzung von ";

bool IstAbkuerzung(const CLI::Option& option) {
    return BeginntMit(option.get_description(), Abkuerzungsmarke);
}

// The long names of a command's own options (not the abbreviations).
std::vector<std::pair<std::string, const CLI::Option*>> Langnamen(const CLI::App& befehl) {
    std::vector<std::pair<std::string, const CLI::Option*>> namen;
    for (const CLI::Option* option : befehl.get_options()) {
        if (IstAbkuerzung(*option)) {
            continue;
        }
        for (const std::string& name : option->get_lnames()) {
            namen.emplace_back(name, option);
        }
    }
    return namen;
}

// Registers every prefix of a long name that names no other option of the
// command as an option of its own doing the same, as getopt_long accepts it.
// An option's callback, value count and policy are taken over, so options
// that act where they stand (trigger_on_parse, as all of the helpers below
// do) keep the order of the line whichever way they are written.
void ErlaubeAbkuerzungen(CLI::App& befehl) {
    const auto namen = Langnamen(befehl);
    for (const auto& [name, option] : namen) {
        for (std::size_t laenge = 1; laenge < name.size(); ++laenge) {
            const std::string_view anfang(name.data(), laenge);
            const bool eindeutig =
                std::all_of(namen.begin(), namen.end(), [&](const auto& anderer) {
                    return anderer.second == option || !BeginntMit(anderer.first, anfang);
                });
            if (!eindeutig) {
                continue;
            }
            CLI::Option* abkuerzung = befehl.add_option(
                "--" + std::string(anfang), option->get_callback(),
                std::string(Abkuerzungsmarke) + "--" + option->get_lnames().front());
            // expected(0) alone makes an option without a value a flag.
            if (option->get_expected_max() == 0) {
                abkuerzung->expected(0);
            } else {
                abkuerzung->expected(option->get_expected_min(), option->get_expected_max());
            }
            abkuerzung->type_size(option->get_type_size_min(), option->get_type_size_max());
            abkuerzung->group(Abkuerzungsgruppe)
                ->multi_option_policy(option->get_multi_option_policy())
                ->trigger_on_parse(option->get_trigger_on_parse());
        }
    }
    for (CLI::App* unterbefehl : befehl.get_subcommands({})) {
        ErlaubeAbkuerzungen(*unterbefehl);
    }
}

// The command that read an argument last: the deepest chosen subcommand.
const CLI::App& GewaehlterBefehl(const CLI::App& befehl) {
    const std::vector<CLI::App*> gewaehlt = befehl.get_subcommands();
    return gewaehlt.empty() ? befehl : GewaehlterBefehl(*gewaehlt.back());
}

// The full name of a long option as given, perhaps abbreviated ("--ta").
std::string VollerName(const CLI::App& befehl, std::string_view gegeben) {
    const std::string name(gegeben.substr(0, gegeben.find('=')));
    if (!BeginntMit(name, "--")) {
        return name;
    }
    for (const CLI::Option* option : befehl.get_options()) {
        if (option->check_lname(name.substr(2))) {
            return IstAbkuerzung(*option)
                       ? option->get_description().substr(Abkuerzungsmarke.size())
                       : option->get_name();
        }
    }
    return name;
}

// An argument the command could not place: an unknown option, an
// abbreviation of more than one, or an operand.
std::string Unbekannt(const CLI::App& befehl, const std::string& argument, bool operand) {
    if (operand || !BeginntMit(argument, "-") || argument == "-") {
        return "zusätzlicher Operand " + Zitiert(argument);
    }
    if (BeginntMit(argument, "--")) {
        const std::string_view name = std::string_view(argument).substr(0, argument.find('='));
        std::string moeglich;
        for (const auto& [langname, option] : Langnamen(befehl)) {
            if (BeginntMit(langname, name.substr(2))) {
                moeglich += " " + Zitiert("--" + langname);
            }
        }
        if (!moeglich.empty()) {
            return "Option " + Zitiert(name) + " ist mehrdeutig; Möglichkeiten:" + moeglich;
        }
    }
    return "unbekannte Option " + Zitiert(argument);
}

// CLI11 hands a switch "true" both for "--quiet" and for "--quiet=" (also
// "--quiet=true", "--quiet={}"). A value given to a switch is therefore handed
// on behind a NUL, which no argument of a command line can hold: the switch
// sees a value and refuses it, and a message shows the argument as typed.
constexpr char Schaltermarke = '\0';

std::string WieGetippt(std::string argument) {
    argument.erase(std::remove(argument.begin(), argument.end(), Schaltermarke), argument.end());
    return argument;
}

// Whether a long name (perhaps abbreviated, without "--") names a switch in
// some command of the line and an option that takes a value in none.
void SammleArten(const CLI::App& befehl, const std::string& name, bool& schalter, bool& wert) {
    for (const CLI::Option* option : befehl.get_options()) {
        if (option->check_lname(name)) {
            (option->get_expected_max() == 0 ? schalter : wert) = true;
        }
    }
    for (const CLI::App* unterbefehl : befehl.get_subcommands({})) {
        SammleArten(*unterbefehl, name, schalter, wert);
    }
}

bool IstSchalter(const CLI::App& befehl, const std::string& name) {
    bool schalter = false;
    bool wert = false;
    SammleArten(befehl, name, schalter, wert);
    return schalter && !wert;
}

// The first argument a command left over, as a fault; "" when there is none.
std::string ErsterFehlerIn(const CLI::App& befehl) {
    const std::vector<std::string> uebrig = befehl.remaining(false);
    if (!uebrig.empty()) {
        // After "--" every argument is an operand; "--" itself is no fault.
        if (uebrig.front() == "--") {
            return uebrig.size() > 1 ? Unbekannt(befehl, uebrig.at(1), true) : std::string();
        }
        return Unbekannt(befehl, WieGetippt(uebrig.front()), false);
    }
    for (const CLI::App* unterbefehl : befehl.get_subcommands()) {
        if (std::string fehler = ErsterFehlerIn(*unterbefehl); !fehler.empty()) {
            return fehler;
        }
    }
    return {};
}

} // namespace

Befehlszeile::Befehlszeile(std::string programmname)
    : Programmname(std::move(programmname)), App("", Programmname) {
    // Help, version and faults are this program's own, in German.
    App.set_help_flag();
    // Whatever the parser cannot place is kept, in order, for the first fault.
    App.allow_extras();
    // One subcommand a line: the name of another (or the same) after it is
    // an operand of it, not a second command.
    App.require_subcommand(0, 1);
}

CLI::App& Befehlszeile::Unterbefehl(const std::string& name, Befehlsaktion aktion) {
    CLI::App* befehl = App.add_subcommand(name);
    befehl->set_help_flag();
    Unterbefehle.emplace_back(befehl, std::move(aktion));
    return *befehl;
}

std::string Befehlszeile::ErsterUebrigerFehler() const {
    return ErsterFehlerIn(App);
}

int Befehlszeile::FuehreAus(std::vector<std::string> argumente) {
    ErlaubeAbkuerzungen(App);
    // CLI11 reads "--name=" as "--name" without a value and would take the
    // next argument for it: the empty text goes as an argument of its own.
    std::vector<std::string> zeile;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        std::string& argument = argumente[i];
        if (argument == "--") {
            zeile.insert(zeile.end(), argumente.begin() + static_cast<std::ptrdiff_t>(i),
                         argumente.end());
            break;
        }
        const std::size_t gleich = argument.find('=');
        if (BeginntMit(argument, "--") && gleich != std::string::npos &&
            IstSchalter(App, argument.substr(2, gleich - 2))) {
            argument.insert(gleich + 1, 1, Schaltermarke);
            zeile.push_back(std::move(argument));
            continue;
        }
        if (BeginntMit(argument, "--") && argument.size() > 3 && gleich == argument.size() - 1) {
            argument.pop_back();
            zeile.push_back(std::move(argument));
            zeile.emplace_back();
            continue;
        }
        zeile.push_back(std::move(argument));
    }
    const std::string letztes = zeile.empty() ? std::string() : zeile.back();

    // CLI11 takes the arguments last first.
    std::reverse(zeile.begin(), zeile.end());
    // A fault found where it stands counts only when none came before it.
    std::string fehler;
    try {
        App.parse(zeile);
    } catch (const Sofortausgabe& ausgabe) {
        fehler = ErsterUebrigerFehler();
        if (fehler.empty()) {
            return GibAus(Programmname, ausgabe.Text);
        }
    } catch (const Aufruffehler& aufruffehler) {
        fehler = ErsterUebrigerFehler();
        if (fehler.empty()) {
            fehler = aufruffehler.Text;
        }
    } catch (const CLI::ArgumentMismatch&) {
        // Only an option at the very end can lack its value.
        fehler = ErsterUebrigerFehler();
        if (fehler.empty()) {
            fehler = WertFehlt(VollerName(GewaehlterBefehl(App), letztes));
        }
    } catch (const CLI::ParseError& parsefehler) {
        fehler = ErsterUebrigerFehler();
        if (fehler.empty()) {
            fehler = Terminaltext(parsefehler.what(), Fehlerausgabe().Satz());
        }
    }
    if (fehler.empty()) {
        fehler = ErsterUebrigerFehler();
    }
    if (!fehler.empty()) {
        return MeldeAufruffehler(Programmname, fehler);
    }
    for (const auto& [befehl, aktion] : Unterbefehle) {
        if (befehl->parsed()) {
            return aktion();
        }
    }
    return Haupt();
}

CLI::Option* Wertoption(CLI::App& befehl, const std::string& namen, std::string& ziel) {
    const std::string name = Hauptname(namen);
    return befehl
        .add_option(namen,
                    [name, &ziel](const CLI::results_t& werte) {
                        const std::string& wert = werte.back();
                        if (BeginntMit(wert, "--")) {
                            throw Aufruffehler{WertFehlt(name)};
                        }
                        ziel = wert;
                        return true;
                    })
        ->expected(1)
        ->trigger_on_parse();
}

CLI::Option* Schalter(CLI::App& befehl, const std::string& namen, bool& ziel) {
    const std::string name = Hauptname(namen);
    return befehl
        .add_option(namen,
                    [name, &ziel](const CLI::results_t& werte) {
                        PruefeOhneWert(name, werte);
                        ziel = true;
                        return true;
                    })
        ->expected(0)
        ->trigger_on_parse();
}

CLI::Option* Ausgabeoption(CLI::App& befehl, const std::string& namen,
                           std::function<std::string()> text) {
    const std::string name = Hauptname(namen);
    return befehl
        .add_option(namen,
                    [name, text = std::move(text)](const CLI::results_t& werte) -> bool {
                        PruefeOhneWert(name, werte);
                        throw Sofortausgabe{text()};
                    })
        ->expected(0)
        ->trigger_on_parse();
}

} // namespace tanlisten
