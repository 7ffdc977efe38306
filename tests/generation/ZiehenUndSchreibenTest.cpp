// A run writes each set while the next ones are drawn. What must hold all
// the same: the files are the list, byte for byte; the status texts come in
// order; a draw that fails after files were written leaves the list before
// as it was and every file made removed; a write that fails mid-draw fails
// the run.
#include "generation/Generierungslauf.h"
#include "generation/TANZiehung.h"
#include "generation/Zufallsquelle.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/FehlerDateisystem.h"
#include "tests/support/TempVerzeichnis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#if !defined(_WIN32)
#include "system/posix/PosixAbbruch.h"

#include <pthread.h>
#include <signal.h>
#endif

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;
using Vorgang = FehlerDateisystem::Vorgang;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int Sets = 3;
constexpr int ProSet = 1000;
constexpr std::uint32_t Kleinste = 100000000; // the smallest 9-digit TAN

// Hands out 0, 1, 2, ... (TANs 100000000, 100000001, ...: never a repeat),
// and once the first set is certainly drawn (more values handed out than
// a set and the draw's look-ahead) waits until the run has written into a
// file, at most Frist. With nachDemWarten > 0 it fails once it has handed
// out that many.
class AufSchreibenWartenderZufall final : public Zufallsquelle {
public:
    explicit AufSchreibenWartenderZufall(std::size_t nachDemWarten = 0) : Versagen(nachDemWarten) {}

    std::uint32_t ZahlUnter(std::uint32_t) override {
        if (Ausgegeben == 2 * ProSet) {
            std::unique_lock sperre(Zugriff);
            SchreibenVorDemEnde = Signal.wait_for(sperre, Frist, [this] { return Geschrieben; });
        }
        if (Versagen > 0 && Ausgegeben == Versagen)
            throw std::runtime_error("random source gone");
        return static_cast<std::uint32_t>(Ausgegeben++);
    }

    // For the file system's observer: the run wrote into a file.
    void Beobachte(Vorgang vorgang) {
        if (vorgang != Vorgang::Schreibe)
            return;
        const std::lock_guard sperre(Zugriff);
        Geschrieben = true;
        Signal.notify_all();
    }

    static constexpr std::chrono::seconds Frist{60};
    bool SchreibenVorDemEnde = false;

private:
    const std::size_t Versagen;
    std::size_t Ausgegeben = 0;
    std::mutex Zugriff;
    std::condition_variable Signal;
    bool Geschrieben = false;
};

// The lines of list positions von to bis - 1 as the draw above makes them.
std::string Zeilen(int von, int bis) {
    std::string text;
    for (int i = von; i < bis; ++i)
        text += std::to_string(Kleinste + static_cast<std::uint32_t>(i)) + "\r\n";
    return text;
}

class ZiehenUndSchreiben : public ::testing::Test {
protected:
    // A run on the system's file system, with the failures planned.
    Laufergebnis Lauf(AufSchreibenWartenderZufall& zufall,
                      std::vector<FehlerDateisystem::Fehlschlag> plan = {}) {
        FehlerDateisystem system(std::move(plan));
        system.Beobachter = [&](Vorgang vorgang) {
            zufall.Beobachte(vorgang);
            if (vorgang == Vorgang::NeueTempdatei)
                ++angelegt;
            else if (vorgang == Vorgang::Entferne)
                ++entfernt;
        };
        return Generierungslauf(fenster, zustand, JederStatus(&zufall, &system));
    }

    void LegeAlteListeAn() {
        for (int set = 1; set <= Sets; ++set)
            SchreibeDatei(temp.Ort() / ("TANSet0" + std::to_string(set) + ".TAN"), "alt\r\n");
        SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", "alt\r\n");
        vorher = DateienIn(temp.Ort());
    }

    void PruefeAlteListe() {
        std::vector<std::string> namen = DateienIn(temp.Ort());
        std::erase(namen, ".tanlisten-sperre");
        EXPECT_EQ(namen, vorher);
        for (const std::string& name : namen)
            EXPECT_EQ(LiesDatei(temp.Ort() / name), "alt\r\n") << name;
    }

    // The status texts up to the last one: the draw's, counted without a
    // gap from 1, then the sets' and the end.
    void PruefeStatus(std::size_t gezaehlt, const std::vector<std::string>& danach) {
        ASSERT_GE(fenster.Status.size(), gezaehlt + danach.size());
        for (std::size_t i = 0; i < gezaehlt; ++i)
            ASSERT_EQ(fenster.Status[i], "Erzeuge TAN " + std::to_string(i + 1));
        EXPECT_EQ(std::vector<std::string>(fenster.Status.begin() + static_cast<long>(gezaehlt),
                                           fenster.Status.end()),
                  danach);
    }

    TempVerzeichnis temp;
    AufzeichnendesFenster fenster{std::to_string(Sets), std::to_string(ProSet), "9", temp.Text()};
    Laufzustand zustand;
    std::vector<std::string> vorher;
    int angelegt = 0;
    int entfernt = 0;
};

// The first set's file is written while later sets are still drawn, and
// every file holds its lines, the file with all TANs all of them in order.
TEST_F(ZiehenUndSchreiben, SchreibtDasErsteSetWaehrendWeiterGezogenWird) {
    AufSchreibenWartenderZufall quelle;
    const Laufergebnis ergebnis = Lauf(quelle);

    ASSERT_TRUE(ergebnis.Erfolgreich()) << ergebnis.Statustext();
    EXPECT_TRUE(quelle.SchreibenVorDemEnde) << "nothing was written before the draw ended";
    for (int set = 1; set <= Sets; ++set)
        EXPECT_EQ(LiesDatei(temp.Ort() / ("TANSet0" + std::to_string(set) + ".TAN")),
                  Zeilen((set - 1) * ProSet, set * ProSet))
            << set;
    EXPECT_EQ(LiesDatei(temp.Ort() / "TAN_Alle.TAN"), Zeilen(0, Sets * ProSet));
    PruefeStatus(Sets * ProSet,
                 {"Schreibe Set 1", "Schreibe Set 2", "Schreibe Set 3", "  Fertig!"});
}

// The draw fails after the first set is written: the run cannot be made,
// every file it made is removed, and the list before stays.
TEST_F(ZiehenUndSchreiben, EineZiehungDieSpaeterScheitertNimmtIhreDateienMit) {
    LegeAlteListeAn();
    AufSchreibenWartenderZufall quelle(2 * ProSet + 100);
    const Laufergebnis ergebnis = Lauf(quelle);

    EXPECT_EQ(ergebnis.Art, Laufergebnis::Ausgang::NichtMoeglich);
    EXPECT_EQ(ergebnis.Grund, "random source gone");
    EXPECT_TRUE(quelle.SchreibenVorDemEnde);
    EXPECT_EQ(angelegt, Sets + 1);
    EXPECT_EQ(entfernt, angelegt) << "every file made is removed";
    PruefeAlteListe();
    // Status steps are counted before a TAN is drawn: the one that failed
    // is the last one shown.
    ASSERT_GE(fenster.Status.size(), 2u);
    const std::size_t gezaehlt = fenster.Status.size() - 1;
    EXPECT_GT(gezaehlt, static_cast<std::size_t>(2 * ProSet - 16));
    PruefeStatus(gezaehlt, {"  Fehler beim Erzeugen!"});
}

// A write that fails while the draw goes on fails the run once the draw
// has ended, with the file's reason; the list before stays.
TEST_F(ZiehenUndSchreiben, EinSchreibfehlerWaehrendDerZiehungScheitertDenLauf) {
    LegeAlteListeAn();
    AufSchreibenWartenderZufall quelle;
    const Laufergebnis ergebnis = Lauf(quelle, {{Vorgang::Schreibe, 1}});

    EXPECT_EQ(ergebnis.Art, Laufergebnis::Ausgang::Schreibfehler);
    EXPECT_THAT(ergebnis.Fehlerliste,
                ElementsAre(Schreibfehler{(temp.Ort() / "TANSet01.TAN").string(),
                                          FehlerDateisystem::Grund}));
    EXPECT_THAT(ergebnis.Hinweise, IsEmpty());
    PruefeAlteListe();
    PruefeStatus(Sets * ProSet, {"Schreibe Set 1", "Schreibe Set 2", "Schreibe Set 3",
                                 "  Fehler beim Schreiben!"});
}

// Hands out values spread evenly over the range (as random ones are, so
// that the set of drawn TANs takes them at its usual pace); once the first
// set is drawn, waits until the run writes into a file, then hands out the
// rest at once. The run's first write in turn waits until every value is
// handed out.
class ErstesSetAbwartenderZufall final : public Zufallsquelle {
public:
    ErstesSetAbwartenderZufall(std::size_t sperreBei, std::size_t gesamt)
        : SperreBei(sperreBei), Gesamt(gesamt) {}

    std::uint32_t ZahlUnter(std::uint32_t grenze) override {
        std::unique_lock sperre(Zugriff);
        if (Ausgegeben == SperreBei)
            Signal.wait_for(sperre, Frist, [this] { return Geschrieben; });
        const auto zahl = static_cast<std::uint32_t>(Ausgegeben++ * (grenze / Gesamt));
        if (Ausgegeben == Gesamt)
            Signal.notify_all();
        return zahl;
    }

    // For the run's first write.
    void LasseZiehen() {
        std::unique_lock sperre(Zugriff);
        Geschrieben = true;
        Signal.notify_all();
        Signal.wait_for(sperre, Frist, [this] { return Ausgegeben == Gesamt; });
    }

private:
    static constexpr std::chrono::seconds Frist{60};
    const std::size_t SperreBei;
    const std::size_t Gesamt;
    std::size_t Ausgegeben = 0;
    std::mutex Zugriff;
    std::condition_variable Signal;
    bool Geschrieben = false;
};

// The draw's status texts go on while a set is written, between its blocks,
// not only when the writer waits for the next set: a set of 9-digit TANs
// over two blocks, written while the rest of the list is drawn.
TEST(ZiehenUndSchreibenGross, ZeigtDieZiehungZwischenDenBloeckenEinesSets) {
    constexpr std::size_t GrossesSet = 99999; // 11 bytes a line: two blocks of 1 MiB
    TempVerzeichnis temp;
    AufzeichnendesFenster fenster("2", std::to_string(GrossesSet), "9", temp.Text());
    Laufzustand zustand;
    ErstesSetAbwartenderZufall zufall(GrossesSet + 100, 2 * GrossesSet);
    FehlerDateisystem system(std::vector<FehlerDateisystem::Fehlschlag>{});
    int schreibvorgaenge = 0;
    std::string vorDemZweitenBlock;
    system.Beobachter = [&](Vorgang vorgang) {
        if (vorgang != Vorgang::Schreibe)
            return;
        ++schreibvorgaenge;
        if (schreibvorgaenge == 1)
            zufall.LasseZiehen();
        // Writes go to the set's file, then to the file with all TANs.
        if (schreibvorgaenge == 3)
            vorDemZweitenBlock = fenster.Status.empty() ? "" : fenster.Status.back();
    };

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand, JederStatus(&zufall, &system));

    ASSERT_TRUE(ergebnis.Erfolgreich()) << ergebnis.Statustext();
    ASSERT_TRUE(vorDemZweitenBlock.starts_with("Erzeuge TAN ")) << vorDemZweitenBlock;
    // The whole list was drawn before the second block; the writer waited
    // for the first set alone, with the draw held at GrossesSet + 100.
    EXPECT_GT(std::stoul(vorDemZweitenBlock.substr(12)), GrossesSet + 1000) << vorDemZweitenBlock;
}

// Hands out 0, 1, 2, ... and stops at the value SperreBei until Freigeben.
class SperrbarerZufall final : public Zufallsquelle {
public:
    explicit SperrbarerZufall(std::size_t sperreBei) : SperreBei(sperreBei) {}

    std::uint32_t ZahlUnter(std::uint32_t) override {
        if (Ausgegeben == SperreBei) {
            std::unique_lock sperre(Zugriff);
            Gesperrt = true;
            Signal.notify_all();
            Signal.wait(sperre, [this] { return Frei; });
        }
        return static_cast<std::uint32_t>(Ausgegeben++);
    }

    void WarteAufSperre() {
        std::unique_lock sperre(Zugriff);
        Signal.wait(sperre, [this] { return Gesperrt; });
    }

    void Freigeben() {
        const std::lock_guard sperre(Zugriff);
        Frei = true;
        Signal.notify_all();
    }

private:
    const std::size_t SperreBei;
    std::size_t Ausgegeben = 0;
    std::mutex Zugriff;
    std::condition_variable Signal;
    bool Gesperrt = false;
    bool Frei = false;
};

// The writer is let on to a TAN only once it is stored: the draw stopped
// in the middle of TAN n (its status step shown) lets the writer have the
// n - 1 TANs before it, and TAN n once the draw goes on.
TEST(Ziehungsfaden, GibtNurGespeicherteTANsFrei) {
    AufzeichnendesFenster fenster("", "", "", "");
    Statustakt takt(fenster, &SekundeJeAblesung);
    Laufzustand zustand;
    zustand.SetAnzahl = 1;
    zustand.TANAnzahl = zustand.GesamtAnzahl = 100;
    zustand.TANStellen = 9;
    zustand.TANListe.assign(100, 0);
    SperrbarerZufall zufall(40);
    Ziehungsfaden ziehung(takt, zustand, zufall);
    zufall.WarteAufSperre();

    ziehung.Zwischendurch();
    ASSERT_THAT(fenster.Status, ::testing::Not(IsEmpty()));
    const std::string& letzter = fenster.Status.back();
    ASSERT_TRUE(letzter.starts_with("Erzeuge TAN ")) << letzter;
    const std::size_t n = std::stoul(letzter.substr(12));
    ASSERT_GE(n, 1u);
    ziehung.WarteBis(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        EXPECT_EQ(zustand.TANListe[i], static_cast<std::int32_t>(Kleinste + i)) << i;

    std::atomic<bool> weiter{false};
    std::thread schreiber([&] {
        ziehung.WarteBis(n);
        weiter = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(weiter) << "let on to TAN " << n << " while it was drawn";
    zufall.Freigeben();
    schreiber.join();
    EXPECT_EQ(zustand.TANListe[n - 1], static_cast<std::int32_t>(Kleinste + n - 1));
    ziehung.WarteBis(100);
    EXPECT_EQ(fenster.Status.back(), "Erzeuge TAN 100");
}

// Hands out 0, 1, 2, ..., a millisecond each.
class LangsamerZufall final : public Zufallsquelle {
public:
    std::uint32_t ZahlUnter(std::uint32_t) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Ausgegeben++;
    }

    std::atomic<std::uint32_t> Ausgegeben{0};
};

// A run that ends early (a file could not be made, say) does not wait for
// the whole draw: the thread stops at its next TAN when the object goes.
TEST(Ziehungsfaden, EndetDieZiehungWennErGeht) {
    constexpr std::uint32_t Anzahl = 10000; // 10 s, drawn to the end
    Laufzustand zustand;
    zustand.TANStellen = 9;
    zustand.TANListe.assign(Anzahl, 0);
    AufzeichnendesFenster fenster("", "", "", "");
    Statustakt takt(fenster, &SekundeJeAblesung);
    LangsamerZufall zufall;
    {
        Ziehungsfaden ziehung(takt, zustand, zufall);
        ziehung.WarteBis(1);
    }
    EXPECT_LT(zufall.Ausgegeben.load(), Anzahl / 2);
}

#if !defined(_WIN32)
// Notes whether the thread that asks it for numbers holds back every
// interrupt; hands out 0, 1, 2, ...
class MaskeMerkenderZufall final : public Zufallsquelle {
public:
    std::uint32_t ZahlUnter(std::uint32_t) override {
        if (Ausgegeben == 0) {
            sigset_t maske;
            ::pthread_sigmask(SIG_BLOCK, nullptr, &maske);
            for (const int signal : Abbruchsignale)
                AlleGehalten = AlleGehalten && sigismember(&maske, signal) == 1;
        }
        return static_cast<std::uint32_t>(Ausgegeben++);
    }

    bool AlleGehalten = true;

private:
    std::uint32_t Ausgegeben = 0;
};

// Interrupts go to the thread that writes and renames, whose guards hold
// only for itself: the drawing thread holds every one of them back.
TEST(Ziehungsfaden, HaeltAlleAbbruecheFern) {
    Laufzustand zustand;
    zustand.TANStellen = 9;
    zustand.TANListe.assign(10, 0);
    AufzeichnendesFenster fenster("", "", "", "");
    Statustakt takt(fenster, &SekundeJeAblesung);
    MaskeMerkenderZufall zufall;
    {
        Ziehungsfaden ziehung(takt, zustand, zufall);
        ziehung.WarteBis(10);
    }
    EXPECT_TRUE(zufall.AlleGehalten);
}
#endif

} // namespace
} // namespace tanlisten::test
