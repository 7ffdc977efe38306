#pragma once

#include "generation/Laufzustand.h"
#include "generation/Phasenzeiten.h"
#include "generation/Statustakt.h"
#include "generation/Zufallsquelle.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

namespace tanlisten {

// Smallest and largest TAN of a digit count (2..9): 10^(n-1) and 10^n - 2.
std::int32_t KleinsteTAN(int stellen);
std::int32_t GroessteTAN(int stellen);

// Fills zustand.TANListe (already sized to GesamtAnzahl) with distinct TANs of
// zustand.TANStellen digits, each drawn uniformly from the whole TAN range; a
// repeat of an earlier TAN is drawn again. One status step per stored TAN.
void ZieheTANs(Statustakt& status, Laufzustand& zustand, Zufallsquelle& zufall);

// The status steps of a draw on a thread of its own, for the thread that
// shows them: BeginnePhase and Weiter as Statustakt takes them, counted
// without a lock. A step is counted after the TAN before it is stored.
class Ziehungsstand {
public:
    void BeginnePhase(std::string_view) { Begonnen.store(true, std::memory_order_release); }
    void Weiter() {
        if (Halt.load(std::memory_order_relaxed))
            throw Abgebrochen();
        Schritte.store(++Gezaehlt, std::memory_order_release);
    }

    // Steps so far; the TANs before the last one counted are drawn.
    std::size_t SchritteBisher() const { return Schritte.load(std::memory_order_acquire); }
    bool PhaseBegonnen() const { return Begonnen.load(std::memory_order_acquire); }

    // Ends the draw at its next step (Weiter throws Abgebrochen).
    void Halte() { Halt.store(true, std::memory_order_relaxed); }
    struct Abgebrochen {};

private:
    std::atomic<bool> Begonnen{false};
    std::atomic<bool> Halt{false};
    std::atomic<std::size_t> Schritte{0};
    std::size_t Gezaehlt = 0; // the drawing thread's own
};

void ZieheTANs(Ziehungsstand& stand, Laufzustand& zustand, Zufallsquelle& zufall);

// How far the list is drawn, for a list whose files are written while it is
// drawn (SchreibeTANDateien).
class Ziehungsvorlauf {
public:
    // Waits until the first anzahl TANs of the list are drawn, showing the
    // draw's status texts meanwhile; anzahl the whole list waits until the
    // draw ended. Rethrows what ended the draw.
    virtual void WarteBis(std::size_t anzahl) = 0;
    // Shows the draw's status texts that are due; between two blocks.
    virtual void Zwischendurch() = 0;

protected:
    ~Ziehungsvorlauf() = default;
};

// Draws the list of zustand on a thread of its own (ZieheTANs), while the
// thread that made it writes the files; the status texts of the draw reach
// the window from that thread, the same texts in the same order as from a
// draw on it. The object ends the draw (if it still runs) and waits for the
// thread when it goes. Where no thread can start, the constructor draws the
// whole list on the calling thread, showing its status texts as it goes.
// The draw's time goes to zeiten, if given.
class Ziehungsfaden final : public Ziehungsvorlauf {
public:
    Ziehungsfaden(Statustakt& status, Laufzustand& zustand, Zufallsquelle& zufall,
                  Phasenzeiten* zeiten = nullptr);
    ~Ziehungsfaden();
    Ziehungsfaden(const Ziehungsfaden&) = delete;
    Ziehungsfaden& operator=(const Ziehungsfaden&) = delete;

    void WarteBis(std::size_t anzahl) override;
    void Zwischendurch() override;

private:
    void ZeigeStand();

    Statustakt& Status;
    const std::size_t Gesamt;
    Phasenzeiten* const Zeiten;
    Ziehungsstand Stand;
    bool PhaseGezeigt = false;
    std::size_t Gezeigt = 0;
    std::mutex Zugriff;
    std::condition_variable Signal;
    bool Fertig = false;
    std::exception_ptr Fehler;
    std::thread Faden;
};

} // namespace tanlisten
