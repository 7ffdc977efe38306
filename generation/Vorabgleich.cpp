/*
 * Runs a worker thread that syncs the output folder's files from a queue filled by Gib, and
 * reports what was synced and what failed once Beende stops it. The queue, the result and the end
 * flag are shared under Zugriff. The worker releases the lock while a sync runs, so Gib never
 * waits on the disk.
 */
#include "generation/Vorabgleich.h"

#include "generation/Systemdienste.h"

#include <system_error>

namespace tanlisten {

Vorabgleich::Vorabgleich(Ausgabeordner& ordner, Phasenzeiten* zeiten)
    : Ordner(ordner), Zeiten(zeiten) {
    try {
        // If the thread cannot start, Faden stays unjoinable, so Gib ignores names and Beende
        // returns an empty result.
        Faden = std::thread([this] { Arbeite(); });
    } catch (const std::system_error&) {
        // No thread: the run syncs every file before the renames itself.
    }
}

Vorabgleich::~Vorabgleich() {
    try {
        Beende();
    } catch (...) {
    }
}

void Vorabgleich::Gib(const std::vector<std::string>& tempnamen) {
    if (!Faden.joinable() || tempnamen.empty())
        return;
    {
        const std::lock_guard sperre(Zugriff);
        Offen.insert(Offen.end(), tempnamen.begin(), tempnamen.end());
    }
    Signal.notify_one();
}

Vorabgleich::Bilanz Vorabgleich::Beende() {
    if (Faden.joinable()) {
        {
            const std::lock_guard sperre(Zugriff);
            Ende = true;
        }
        Signal.notify_one();
        Faden.join();
    }
    const std::lock_guard sperre(Zugriff);
    Offen.clear();
    if (Ausfall)
        std::rethrow_exception(std::exchange(Ausfall, nullptr));
    return std::exchange(Stand, Bilanz{});
}

void Vorabgleich::Arbeite() {
    // Interrupts go to the thread that names and renames the files.
    AngemeldeteSystemdienste().HalteAbbruecheFern();
    try {
        ArbeiteAb();
    } catch (...) {
        const std::lock_guard sperre(Zugriff);
        Ausfall = std::current_exception();
    }
}

void Vorabgleich::ArbeiteAb() {
    std::unique_lock sperre(Zugriff);
    for (;;) {
        // Ende is checked before the queue, so queued names are dropped once Beende is called.
        Signal.wait(sperre, [this] { return Ende || !Offen.empty(); });
        if (Ende)
            return;
        const std::string tempname = std::move(Offen.front());
        Offen.erase(Offen.begin());
        sperre.unlock();
        Fehlergrund grund;
        {
            const Phasenmessung messung(Zeiten, &Phasenzeiten::Vorabgleichen);
            grund = Ordner.SynchronisiereDatei(tempname);
        }
        sperre.lock();
        // A file given again is removed from Gesichert first, so it is listed once, at its last
        // sync; a failed sync leaves it out.
        std::erase(Stand.Gesichert, tempname);
        if (grund)
            Stand.Fehler.emplace_back(tempname, std::move(*grund));
        else
            Stand.Gesichert.push_back(tempname);
    }
}

} // namespace tanlisten
