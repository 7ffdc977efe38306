#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tanlisten {

// A fault in the command line, in the words the user reads after
// "tanlisten-cli: " ("unbekannte Option »--x«"): nothing is done, status 2.
// Thrown by an option's callback while the line is read.
struct Aufruffehler {
    std::string Text;
};

// What an option such as --help prints on stdout instead of doing anything.
// Thrown by its callback where it stands, so that later arguments are not read.
struct Sofortausgabe {
    std::string Text;
};

// What a command does once its whole line has been read: returns the exit status.
using Befehlsaktion = std::function<int()>;

// The command line of tanlisten-cli, read once by one CLI11 parser: the main
// command, its options and every subcommand with its own options. It reads
// the way GNU getopt_long does:
// - options in the order given, "--name=text" or "--name text", "--name="
//   for an empty text; short options bundle ("-hV");
// - a long option may be shortened to any prefix that names no other option
//   of its command ("--ta" for --tans);
// - the first fault ends the reading: an unknown option, an operand, a
//   missing value or one an option refuses; an option that prints (--help)
//   takes effect where it stands;
// - "--" ends the options; what follows is an operand.
//
// A new subcommand is one call of Unterbefehl, with its options registered
// on the CLI::App it returns by the helpers below.
class Befehlszeile {
public:
    explicit Befehlszeile(std::string programmname);

    Befehlszeile(const Befehlszeile&) = delete;
    Befehlszeile& operator=(const Befehlszeile&) = delete;

    // The command without a subcommand, and what it does.
    CLI::App& Hauptbefehl() { return App; }
    void Hauptaktion(Befehlsaktion aktion) { Haupt = std::move(aktion); }

    // A subcommand ("check") and what it does when it is chosen.
    CLI::App& Unterbefehl(const std::string& name, Befehlsaktion aktion);

    // Reads the arguments (without the program's name) and does what they
    // ask: the chosen command's action, the text of --help or --version on
    // stdout, or the first fault on stderr with status 2. Returns the exit
    // status.
    int FuehreAus(std::vector<std::string> argumente);

private:
    // The first fault the reading left unread, or an empty text.
    std::string ErsterUebrigerFehler() const;

    std::string Programmname;
    CLI::App App;
    Befehlsaktion Haupt;
    std::vector<std::pair<CLI::App*, Befehlsaktion>> Unterbefehle;
};

// An option that takes a text: "--sets TEXT", "--sets=TEXT"; the last one
// given wins. A text that starts with "--" is taken for a forgotten value
// ("--digits --sets 2"), a fault.
CLI::Option* Wertoption(CLI::App& befehl, const std::string& namen, std::string& ziel);

// An option without a value ("-q,--quiet"): sets ziel when given.
CLI::Option* Schalter(CLI::App& befehl, const std::string& namen, bool& ziel);

// An option without a value that prints a text on stdout and ends the
// program ("-h,--help"), where it stands.
CLI::Option* Ausgabeoption(CLI::App& befehl, const std::string& namen,
                           std::function<std::string()> text);

} // namespace tanlisten
