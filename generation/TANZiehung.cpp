#include "generation/TANZiehung.h"

#include "generation/Statustexte.h"
#include "generation/Systemdienste.h"
#include "generation/TANMenge.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tanlisten {

std::int32_t KleinsteTAN(int stellen) {
    if (stellen < 2 || stellen > 9)
        throw std::out_of_range("TAN digit count must be 2 to 9");
    std::int32_t wert = 1;
    for (int i = 1; i < stellen; ++i)
        wert *= 10;
    return wert;
}

std::int32_t GroessteTAN(int stellen) {
    return KleinsteTAN(stellen) * 10 - 2;
}

namespace {

template <typename Status> void Ziehe(Status& status, Laufzustand& zustand, Zufallsquelle& zufall) {
    const auto unten = static_cast<std::uint32_t>(KleinsteTAN(zustand.TANStellen));
    const auto oben = static_cast<std::uint32_t>(GroessteTAN(zustand.TANStellen));
    const std::uint32_t spanne = oben - unten + 1;
    if (zustand.TANListe.size() > spanne)
        throw std::invalid_argument("more TANs asked for than the digit count allows");

    TANMenge gezogen(unten, oben, zustand.TANListe.size());
    status.BeginnePhase(StatusZiehung);

    // Candidates are drawn in blocks: the random source is asked once for
    // many, and while one candidate is tested the set fetches the places of
    // the next few from memory (more at once only stall the processor's
    // queue of loads). A block holds no more candidates than TANs are still
    // missing, so the draw takes exactly the random values it would take one
    // by one, and the list is the same. Blocks are small, so that a TAN is
    // handed on, and an end asked for seen, soon after it is drawn even from
    // a slow source. The candidates are secret memory, wiped however the
    // draw ends.
    constexpr std::size_t Block = 256;
    constexpr std::size_t Vorlauf = 16;
    std::vector<std::uint32_t, Geheimallokator<std::uint32_t>> kandidaten(Block);
    auto ziel = zustand.TANListe.begin();
    const auto ende = zustand.TANListe.end();
    if (ziel != ende)
        status.Weiter();
    while (ziel != ende) {
        const std::span<std::uint32_t> block(
            kandidaten.data(), std::min<std::size_t>(Block, static_cast<std::size_t>(ende - ziel)));
        zufall.ZahlenUnter(spanne, block);
        for (std::size_t i = 0; i < std::min(Vorlauf, block.size()); ++i)
            gezogen.Vorab(unten + block[i]);
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (i + Vorlauf < block.size())
                gezogen.Vorab(unten + block[i + Vorlauf]);
            const std::uint32_t kandidat = unten + block[i];
            if (!gezogen.Einfuegen(kandidat))
                continue;
            *ziel++ = static_cast<std::int32_t>(kandidat);
            // The step of the next TAN says that this one is stored.
            if (ziel != ende)
                status.Weiter();
        }
    }
}

} // namespace

void ZieheTANs(Statustakt& status, Laufzustand& zustand, Zufallsquelle& zufall) {
    Ziehe(status, zustand, zufall);
}

void ZieheTANs(Ziehungsstand& stand, Laufzustand& zustand, Zufallsquelle& zufall) {
    Ziehe(stand, zustand, zufall);
}

Ziehungsfaden::Ziehungsfaden(Statustakt& status, Laufzustand& zustand, Zufallsquelle& zufall,
                             Phasenzeiten* zeiten)
    : Status(status), Gesamt(zustand.TANListe.size()), Zeiten(zeiten) {
    try {
        Faden = std::thread([this, &zustand, &zufall] {
            // Interrupts go to the thread that shows the status and writes.
            AngemeldeteSystemdienste().HalteAbbruecheFern();
            std::exception_ptr fehler;
            try {
                const Phasenmessung messung(Zeiten, &Phasenzeiten::Ziehen);
                ZieheTANs(Stand, zustand, zufall);
            } catch (...) {
                fehler = std::current_exception();
            }
            const std::lock_guard sperre(Zugriff);
            Fehler = fehler;
            Fertig = true;
            Signal.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the whole list is drawn here, with its
        // status texts, before a file is written. What ends the draw ends
        // the run from here.
        const Phasenmessung messung(Zeiten, &Phasenzeiten::Ziehen);
        ZieheTANs(Status, zustand, zufall);
        Fertig = true;
    }
}

Ziehungsfaden::~Ziehungsfaden() {
    if (!Faden.joinable())
        return;
    Stand.Halte();
    Faden.join();
}

void Ziehungsfaden::ZeigeStand() {
    const std::size_t schritte = Stand.SchritteBisher();
    if (!PhaseGezeigt && Stand.PhaseBegonnen()) {
        Status.BeginnePhase(StatusZiehung);
        PhaseGezeigt = true;
    }
    Status.Weiter(schritte - Gezeigt);
    Gezeigt = schritte;
}

void Ziehungsfaden::Zwischendurch() {
    ZeigeStand();
}

void Ziehungsfaden::WarteBis(std::size_t anzahl) {
    const Phasenmessung messung(Zeiten, &Phasenzeiten::Warten);
    for (;;) {
        ZeigeStand();
        // TAN anzahl - 1 is stored before the step of TAN anzahl is counted.
        if (anzahl < Gesamt && Gezeigt > anzahl)
            return;
        std::unique_lock sperre(Zugriff);
        if (Fertig) {
            sperre.unlock();
            ZeigeStand();
            if (Fehler)
                std::rethrow_exception(Fehler);
            return;
        }
        // Woken at the draw's end; meanwhile the status texts go on.
        Signal.wait_for(sperre, std::chrono::milliseconds(1), [this] { return Fertig; });
    }
}

} // namespace tanlisten
