/*
 * Reads a benchmark program's command line with CLI11 into a base folder, a repeat count and a
 * phase flag, then creates the measurement folder under that base. The constructor settles the
 * base folder that LegeMessordnerAn later builds on, and Beendet tells the caller to stop at once.
 */
#include "bench/Benchaufruf.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>

namespace tanlisten::bench {

Benchaufruf::Benchaufruf(int argc, const char* const* argv, const std::string& beschreibung,
                         int wiederholungen)
    : Ordner(std::filesystem::temp_directory_path()), Anzahl(wiederholungen) {
    CLI::App programm(beschreibung);
    std::string ordner;
    programm
        .add_option("--dir", ordner,
                    "folder to measure in (default: the system's temporary folder)")
        ->option_text("FOLDER");
    programm.add_option("--repeat", Anzahl, "measurements of each kind (the median counts)")
        ->option_text("N");
    programm.add_flag("--phasen", MitPhasen,
                      "show where the time of a run goes: draw, format, write, sync, rename");
    try {
        programm.parse(argc, argv);
    } catch (const CLI::ParseError& fehler) {
        Ende = true;
        // --help is no error; every usage error ends with status 2.
        Status = programm.exit(fehler) == 0 ? 0 : 2;
        return;
    }
    // An empty --dir counts as none, so the temporary folder stays the base.
    if (!ordner.empty())
        Ordner = ordner;
    // A --repeat of 0 or less becomes 1, so callers always collect at least one measurement.
    Anzahl = std::max(1, Anzahl);
}

std::filesystem::path Benchaufruf::LegeMessordnerAn(const std::string& name,
                                                    unsigned long prozess) const {
    // For example, name "tanlisten-bench" and process 4242 give "<Ordner>/tanlisten-bench-4242".
    std::filesystem::path messordner = Ordner / (name + "-" + std::to_string(prozess));
    std::filesystem::create_directories(messordner);
    return messordner;
}

} // namespace tanlisten::bench
