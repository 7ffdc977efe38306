#include "generation/TANZiehung.h"

#include "generation/Geheimspeicher.h"
#include "generation/Statustexte.h"
#include "generation/Systemdienste.h"
#include "generation/TANMenge.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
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

// Candidates drawn per round, and the smallest round worth a second thread.
constexpr std::size_t Stapel = 65536;
constexpr std::size_t MitHelferAb = 4096;

// The candidates of a round that fall into one half of the range, in the
// order they were drawn: neu[j] tells whether candidate j is new to the
// half. The place of a candidate a few ahead is fetched while one is
// tested (16 measured best; 64 fill the processor's queue of loads).
void PruefeHaelfte(TANMenge& menge, std::span<const std::uint32_t> werte, std::uint8_t* neu) {
    constexpr std::size_t Vorlauf = 16;
    for (std::size_t j = 0; j < std::min(Vorlauf, werte.size()); ++j)
        menge.Vorab(werte[j]);
    for (std::size_t j = 0; j < werte.size(); ++j) {
        if (j + Vorlauf < werte.size())
            menge.Vorab(werte[j + Vorlauf]);
        neu[j] = menge.Einfuegen(werte[j]) ? 1 : 0;
    }
}

// The test of the upper half of a round on a second thread, while the
// drawing thread tests the lower half. Where no thread can start, Da() is
// false and the drawing thread tests both.
class Haelftenfaden {
public:
    struct Auftrag {
        TANMenge* Menge = nullptr;
        std::span<const std::uint32_t> Werte;
        std::uint8_t* Neu = nullptr;
    };

    Haelftenfaden() {
        try {
            Faden = std::thread([this] { Arbeite(); });
        } catch (const std::system_error&) {
            // No thread to be had: the drawing thread does it all.
        }
    }
    ~Haelftenfaden() {
        if (!Faden.joinable())
            return;
        {
            std::unique_lock sperre(Zugriff);
            Signal.wait(sperre, [this] { return !Offen; });
            Ende = true;
        }
        Signal.notify_all();
        Faden.join();
    }
    Haelftenfaden(const Haelftenfaden&) = delete;
    Haelftenfaden& operator=(const Haelftenfaden&) = delete;

    bool Da() const { return Faden.joinable(); }

    void Gib(const Auftrag& auftrag) {
        {
            const std::lock_guard sperre(Zugriff);
            Aktuell = auftrag;
            Offen = true;
        }
        Signal.notify_all();
    }

    void Warte() {
        std::unique_lock sperre(Zugriff);
        Signal.wait(sperre, [this] { return !Offen; });
    }

private:
    void Arbeite() {
        // Interrupts go to the thread that shows the status and writes.
        AngemeldeteSystemdienste().HalteAbbruecheFern();
        std::unique_lock sperre(Zugriff);
        for (;;) {
            Signal.wait(sperre, [this] { return Offen || Ende; });
            if (Ende)
                return;
            const Auftrag auftrag = Aktuell;
            sperre.unlock();
            PruefeHaelfte(*auftrag.Menge, auftrag.Werte, auftrag.Neu);
            sperre.lock();
            Offen = false;
            Signal.notify_all();
        }
    }

    std::mutex Zugriff;
    std::condition_variable Signal;
    Auftrag Aktuell;
    bool Offen = false;
    bool Ende = false;
    std::thread Faden;
};

template <typename Status> void Ziehe(Status& status, Laufzustand& zustand, Zufallsquelle& zufall) {
    const auto unten = static_cast<std::uint32_t>(KleinsteTAN(zustand.TANStellen));
    const auto oben = static_cast<std::uint32_t>(GroessteTAN(zustand.TANStellen));
    const std::uint32_t spanne = oben - unten + 1;
    const std::size_t gesamt = zustand.TANListe.size();
    if (gesamt > spanne)
        throw std::invalid_argument("more TANs asked for than the digit count allows");

    // Whether a candidate is new depends only on the earlier candidates of
    // its own half of the range. So the TANs drawn are kept in two sets,
    // one per half, and the candidates of a round are tested in both
    // halves at once, on two threads, each half in the order they were
    // drawn; the list then takes the new ones in that order. A round has
    // never more candidates than TANs are still missing: the draw takes
    // exactly the random values it would take one by one, and the list is
    // the same. Each half expects half the list, yet takes the whole of it
    // from a source that is not random.
    const std::uint32_t mitte = unten + spanne / 2;
    TANMenge untere(unten, mitte - 1, gesamt, gesamt / 2);
    TANMenge obere(mitte, oben, gesamt, gesamt / 2);
    status.BeginnePhase(StatusZiehung);

    // A round is never longer than a set: the writer has each set as soon
    // as it is drawn.
    const std::size_t jeSet =
        zustand.TANAnzahl > 0 ? static_cast<std::size_t>(zustand.TANAnzahl) : gesamt;
    const std::size_t stapel = std::min({Stapel, gesamt, jeSet});
    using Werte = std::vector<std::uint32_t, Geheimallokator<std::uint32_t>>;
    Werte kandidaten(stapel), werteUnten(stapel), werteOben(stapel);
    std::vector<std::uint8_t> neuUnten(stapel + 1), neuOben(stapel + 1);
    // Only for the table of values: one bit per value is small enough that
    // a second thread gains nothing and takes a core from the writer.
    const bool zweiterFaden = untere.AlsTabelle();
    std::optional<Haelftenfaden> helfer; // started for the first large round
    auto tan = zustand.TANListe.begin();
    std::size_t fehlend = gesamt;
    // A TAN's status step is counted before it is drawn, and once the TAN
    // before it is stored.
    if (fehlend > 0)
        status.Weiter();
    while (fehlend > 0) {
        const std::span<std::uint32_t> runde(kandidaten.data(), std::min(stapel, fehlend));
        zufall.ZahlenUnter(spanne, runde);
        // Each candidate to its half, without a branch the processor could
        // guess wrong (half of them would).
        std::size_t inUnterer = 0, inOberer = 0;
        for (std::uint32_t& zahl : runde) {
            zahl += unten;
            const std::size_t oben1 = zahl >= mitte;
            werteUnten[inUnterer] = zahl;
            werteOben[inOberer] = zahl;
            inUnterer += 1 - oben1;
            inOberer += oben1;
        }
        const std::span<const std::uint32_t> rundeUnten(werteUnten.data(), inUnterer);
        const std::span<const std::uint32_t> rundeOben(werteOben.data(), inOberer);
        const bool zuZweit = zweiterFaden && runde.size() >= MitHelferAb;
        if (zuZweit && !helfer)
            helfer.emplace();
        if (zuZweit && helfer->Da()) {
            helfer->Gib({&obere, rundeOben, neuOben.data()});
            PruefeHaelfte(untere, rundeUnten, neuUnten.data());
            helfer->Warte();
        } else {
            PruefeHaelfte(untere, rundeUnten, neuUnten.data());
            PruefeHaelfte(obere, rundeOben, neuOben.data());
        }
        // The new ones in the order they were drawn.
        std::size_t ju = 0, jo = 0;
        for (const std::uint32_t kandidat : runde) {
            const std::size_t oben1 = kandidat >= mitte;
            // Both read (each array has a place more than a round), one counts.
            const std::size_t neu = oben1 * neuOben[jo] + (1 - oben1) * neuUnten[ju];
            jo += oben1;
            ju += 1 - oben1;
            if (neu == 0)
                continue;
            *tan++ = static_cast<std::int32_t>(kandidat);
            if (--fehlend > 0)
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
