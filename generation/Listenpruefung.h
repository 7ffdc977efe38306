#pragma once

#include "generation/Laufzustand.h"
#include "generation/Listenordner.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tanlisten {

// The facts of a whole list.
struct Listenangaben {
    int Sets = 0;      // 1 .. 99
    int TANsJeSet = 0; // 1 .. 99999
    int Stellen = 0;   // 2 .. 9
};

// What checking a list folder found.
struct Listenbefund {
    // The list obeys every rule: each line digits and CR LF; all TANs with
    // the same number of digits n (2..9), within 10^(n-1) .. 10^n - 2; no
    // TAN twice; all sets of the same length; TAN_Alle.TAN the sets joined
    // in order.
    bool Ganz = false;
    // Set when Ganz.
    Listenangaben Angaben;
    // Each fault as "<path>:<line>: <reason>" (or "<path>: <reason>" for a
    // whole file or the folder), in the order found; of each kind the first
    // few, then one line "… und N weitere …". Empty when Ganz.
    std::vector<std::string> Fehler;
    // Set files of an earlier, larger run, not part of the list (paths).
    std::vector<std::string> Uebrige;
    // When TAN_Alle.TAN was written: the date the list was made.
    std::chrono::system_clock::time_point Erstellt{};
    // Every TAN of the list, set after set, only when asked for and Ganz.
    // Secret memory, wiped when it goes.
    TANFolge TANs;

    // The TANs of set 1 .. Angaben.Sets (of TANs).
    std::span<const std::int32_t> Set(int set) const {
        const auto je = static_cast<std::size_t>(Angaben.TANsJeSet);
        return std::span<const std::int32_t>(TANs).subspan(static_cast<std::size_t>(set - 1) * je,
                                                           je);
    }
};

// How many faults of one kind are shown before the rest is only counted.
inline constexpr int FehlerJeArt = 3;

// Reads and checks the list in an open folder, streaming each file once.
// With mitTANs the befund holds the list's TANs when it is whole.
Listenbefund PruefeListe(Listenordner& ordner, bool mitTANs);

// The same for the folder named by a Verzeichnis text, read as a run reads
// it (Dateisystem::Ordner of the system's file system) and opened with
// OeffneListenordner. A folder that cannot be opened is a fault
// "<folder>: <reason>".
Listenbefund PruefeListe(std::string_view verzeichnis, bool mitTANs);

} // namespace tanlisten
