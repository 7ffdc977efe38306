#pragma once

#include <filesystem>
#include <string>

namespace tanlisten::bench {

// What a benchmark program is asked for on its command line:
//   [--dir FOLDER] [--repeat N] [--phasen]
class Benchaufruf {
public:
    // Reads the arguments with CLI11. beschreibung: the first line of --help;
    // wiederholungen: the repeats unless --repeat names others.
    Benchaufruf(int argc, const char* const* argv, const std::string& beschreibung,
                int wiederholungen);

    // Whether the program ends at once (--help, or a usage error, which has
    // been reported): then with Ausgang() as its status.
    bool Beendet() const { return Ende; }
    int Ausgang() const { return Status; }

    // The folder the measurement folder goes into: --dir, or the system's
    // temporary folder.
    const std::filesystem::path& Basis() const { return Ordner; }
    // At least 1.
    int Wiederholungen() const { return Anzahl; }
    // Whether the time of each phase of a run is to be shown (--phasen).
    bool Phasen() const { return MitPhasen; }

    // Creates the folder the measurements write into, "<Basis>/<name>-<prozess>"
    // (the process id keeps two benchmarks at once apart), and returns it.
    std::filesystem::path LegeMessordnerAn(const std::string& name, unsigned long prozess) const;

private:
    std::filesystem::path Ordner;
    int Anzahl;
    bool MitPhasen = false;
    bool Ende = false;
    int Status = 0;
};

} // namespace tanlisten::bench
