#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tanlisten {

// What one call of a program produced.
struct Programmergebnis {
    // The exit status, or -1 when the program was ended by a signal.
    int Status = -1;
    int Signal = 0;
    std::string Ausgabe;   // stdout (empty on a terminal: all goes to Meldungen)
    std::string Meldungen; // stderr, or everything the terminal showed
    double Sekunden = 0;
};

// Calls a program as a user would: with arguments, its own HOME, the default
// handling of every signal, and stdout and stderr either on pipes or on a
// pseudo terminal.
struct Programmlauf {
    std::filesystem::path Programm;
    std::vector<std::string> Argumente;
    // A program that starts it, with its arguments in front of Programm
    // (strace, setpriv); empty: Programm is started itself.
    std::vector<std::string> Vorprogramm;
    std::filesystem::path Heim; // empty: HOME is not set
    // Further variables ("LC_ALL=C.UTF-8"), over the caller's.
    std::vector<std::string> Umgebung;
    // A file size limit in bytes (ulimit -f) for the program.
    std::optional<long> Dateigrenze;
    // A limit of the address space in bytes (ulimit -v) for the program.
    std::optional<long> Speichergrenze;
    // Signals the program inherits as ignored (as from nohup).
    std::vector<int> IgnorierteSignale;
    // Lets the system write a core file (ulimit -c unlimited), into Arbeitsordner.
    bool Kernabbild = false;
    // The working folder of the program; empty: the caller's.
    std::filesystem::path Arbeitsordner;
    bool AmTerminal = false;
    // Called about every 10 ms while the program runs, with its process id
    // and what stderr (or the terminal) showed so far: to send it a signal
    // or to look at its files mid-run.
    std::function<void(int prozess, const std::string& meldungen)> Beobachter;

    Programmergebnis Fuehreaus() const;
};

} // namespace tanlisten
