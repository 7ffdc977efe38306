#pragma once

#include "generation/Ausgabeordner.h"
#include "generation/Fehlergrund.h"
#include "generation/Phasenzeiten.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tanlisten {

// Syncs files of an output folder on a thread of its own while the run goes
// on writing: the disk then works beside the draw, and the syncs before the
// renames find little left to wait for. The files are synced one after the
// other, in the order they are given. The thread calls nothing of the folder
// but SynchronisiereDatei; no file of the folder may be made, named or
// removed until Beende. Where no thread can start, nothing is synced here
// and the run syncs every file itself, as it always does for the files not
// reported synced.
class Vorabgleich {
public:
    // zeiten: where the thread's time goes (Phasenzeiten::Vorabgleichen).
    explicit Vorabgleich(Ausgabeordner& ordner, Phasenzeiten* zeiten = nullptr);
    // Beende, the result let go.
    ~Vorabgleich();
    Vorabgleich(const Vorabgleich&) = delete;
    Vorabgleich& operator=(const Vorabgleich&) = delete;

    // Files to sync, by their temporary names.
    void Gib(const std::vector<std::string>& tempnamen);

    struct Bilanz {
        // The files synced, in their order; a file given twice is named at
        // its last sync.
        std::vector<std::string> Gesichert;
        // A sync that failed: the temporary name and the system's reason.
        // The file's later syncs need not see that failure again.
        std::vector<std::pair<std::string, std::string>> Fehler;
    };
    // Waits for the sync under way, drops those not begun and ends the
    // thread; what was synced and what failed until then. Throws on what
    // ended the thread early (no memory), since a failed sync may then be
    // lost.
    Bilanz Beende();

private:
    void Arbeite();
    void ArbeiteAb();

    Ausgabeordner& Ordner;
    Phasenzeiten* const Zeiten;
    std::mutex Zugriff;
    std::condition_variable Signal;
    std::vector<std::string> Offen; // given, not begun
    Bilanz Stand;
    bool Ende = false;
    std::exception_ptr Ausfall;
    std::thread Faden;
};

} // namespace tanlisten
