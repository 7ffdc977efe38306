#include "generation/TANZiehung.h"

#include "generation/Statustexte.h"
#include "generation/Systemdienste.h"
#include "generation/TANMenge.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <span>
#include <stdexcept>
#include <system_error>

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

    // Candidates are drawn a few ahead, so that the set can fetch their place
    // in memory while earlier ones are tested, and half a window at a time,
    // so that the random source is asked once for many. Never more are drawn
    // ahead than TANs are still missing: the draw takes exactly the random
    // values it would take one by one, and the list is the same. Eight
    // places are fetched at a time: more at once fill the processor's
    // queue of loads and stall it (16 to 64 measured; the draw of the
    // largest 8-digit run 0.155 s with 16, 0.189 s with 64).
    constexpr std::size_t Vorlauf = 16;
    // Twice the window, so that the candidates still waiting move to the
    // front as two copies of fixed length without overlap, which the
    // compiler does in a few instructions; a call of memmove for each move
    // took a sixth of the draw.
    std::array<std::uint32_t, 2 * Vorlauf> vorgezogen{};
    std::array<std::uint32_t, Vorlauf> umzug{};
    std::size_t vorn = 0;
    std::size_t wartend = 0;
    std::size_t fehlend = zustand.TANListe.size();

    for (auto& tan : zustand.TANListe) {
        status.Weiter();
        std::uint32_t kandidat;
        do {
            if (wartend <= Vorlauf / 2 && wartend < fehlend) {
                // The candidates still waiting go to the front, new ones behind.
                std::memcpy(umzug.data(), vorgezogen.data() + vorn, sizeof umzug);
                std::memcpy(vorgezogen.data(), umzug.data(), sizeof umzug);
                vorn = 0;
                const std::span<std::uint32_t> neu(vorgezogen.data() + wartend,
                                                   std::min(Vorlauf, fehlend) - wartend);
                zufall.ZahlenUnter(spanne, neu);
                for (std::uint32_t& zahl : neu) {
                    zahl += unten;
                    gezogen.Vorab(zahl);
                }
                wartend += neu.size();
            }
            kandidat = vorgezogen[vorn++];
            --wartend;
        } while (!gezogen.Einfuegen(kandidat));
        tan = static_cast<std::int32_t>(kandidat);
        --fehlend;
    }
    LoescheSicher(vorgezogen.data(), sizeof vorgezogen);
    LoescheSicher(umzug.data(), sizeof umzug);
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
