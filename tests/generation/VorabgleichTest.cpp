// Files synced beside the run: in the order given, each failure reported
// with its file, the sync under way waited for at the end and the others
// dropped, interrupts held away from the thread; and a run whose list is
// long enough syncs while it writes, a failure there failing the run.
#include "generation/Vorabgleich.h"
#include "generation/TANDateien.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/FehlerDateisystem.h"
#include "tests/support/TempVerzeichnis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include "system/posix/PosixAbbruch.h"

#include <pthread.h>
#include <signal.h>
#endif

namespace tanlisten::test {
namespace {

using Vorgang = FehlerDateisystem::Vorgang;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

constexpr auto Frist = std::chrono::seconds(60);

// A folder that only syncs: it notes each file synced, fails the sync
// number ScheitertBei (from 1), and holds a sync of Haelt until Freigeben.
class Abgleichordner final : public Ausgabeordner {
public:
    Fehlergrund SynchronisiereDatei(const std::string& tempname) override {
        std::unique_lock sperre(Zugriff);
#if !defined(_WIN32)
        sigset_t maske;
        ::pthread_sigmask(SIG_BLOCK, nullptr, &maske);
        for (const int signal : Abbruchsignale)
            AlleGehalten = AlleGehalten && sigismember(&maske, signal) == 1;
#endif
        Begonnen.push_back(tempname);
        Signal.notify_all();
        if (tempname == Haelt)
            Signal.wait(sperre, [this] { return Frei; });
        if (Begonnen.size() == ScheitertBei)
            return "kaputt";
        if (Begonnen.size() == WirftBei)
            throw std::bad_alloc();
        return std::nullopt;
    }

    // Waits until n syncs have begun.
    bool WarteAufBeginn(std::size_t n) {
        std::unique_lock sperre(Zugriff);
        return Signal.wait_for(sperre, Frist, [&] { return Begonnen.size() >= n; });
    }
    void Freigeben() {
        const std::lock_guard sperre(Zugriff);
        Frei = true;
        Signal.notify_all();
    }
    std::vector<std::string> BegonneneSyncs() {
        const std::lock_guard sperre(Zugriff);
        return Begonnen;
    }

    std::size_t ScheitertBei = 0;
    std::size_t WirftBei = 0; // the sync that runs out of memory
    std::string Haelt;
    bool AlleGehalten = true;

    const Ordnerangabe& Angabe() const override {
        return Ort;
    }
    std::unique_ptr<Tempdatei> NeueTempdatei(const std::string&, Fehlergrund& grund) override {
        grund = "unused";
        return nullptr;
    }
    Fehlergrund Sperre() override {
        return Unbenutzt();
    }
    void Entsperre() override {}
    Fehlergrund PruefeZiel(const std::string&) override {
        return Unbenutzt();
    }
    Fehlergrund Benenne(const std::string&) override {
        return Unbenutzt();
    }
    Fehlergrund Ersetze(const std::string&, const std::string&) override {
        return Unbenutzt();
    }
    Fehlergrund NimmZurueck(const std::string&, const std::string&) override {
        return Unbenutzt();
    }
    Fehlergrund Entferne(const std::string&) override {
        return Unbenutzt();
    }
    std::vector<Rest> Reste() override {
        return {};
    }
    Fehlergrund EntferneRest(const std::string&) override {
        return Unbenutzt();
    }
    Fehlergrund Synchronisiere() override {
        return Unbenutzt();
    }

private:
    static Fehlergrund Unbenutzt() {
        ADD_FAILURE() << "only SynchronisiereDatei may be called beside the run";
        return "unused";
    }

    Ordnerangabe Ort{"/nirgends"};
    std::mutex Zugriff;
    std::condition_variable Signal;
    std::vector<std::string> Begonnen;
    bool Frei = false;
};

TEST(Vorabgleich, SynchronisiertDerReiheNachUndMeldetJedenFehlerMitSeinerDatei) {
    Abgleichordner ordner;
    ordner.ScheitertBei = 2;
    Vorabgleich abgleich(ordner);
    abgleich.Gib({"a", "b"});
    abgleich.Gib({"c", "a"});
    ASSERT_TRUE(ordner.WarteAufBeginn(4));
    const Vorabgleich::Bilanz bilanz = abgleich.Beende();

    EXPECT_THAT(ordner.BegonneneSyncs(), ElementsAre("a", "b", "c", "a"));
    EXPECT_THAT(bilanz.Gesichert, ElementsAre("c", "a"));
    EXPECT_THAT(bilanz.Fehler, ElementsAre(Pair("b", "kaputt")));
#if !defined(_WIN32)
    // Interrupts go to the thread that renames, whose guards hold there.
    EXPECT_TRUE(ordner.AlleGehalten);
#endif
}

// A file synced again and failing then is not reported as synced.
TEST(Vorabgleich, EineDateiDieBeimZweitenMalScheitertGiltNichtAlsGesichert) {
    Abgleichordner ordner;
    ordner.ScheitertBei = 3;
    Vorabgleich abgleich(ordner);
    abgleich.Gib({"a", "x", "a"});
    ASSERT_TRUE(ordner.WarteAufBeginn(3));
    const Vorabgleich::Bilanz bilanz = abgleich.Beende();
    EXPECT_THAT(bilanz.Gesichert, ElementsAre("x"));
    EXPECT_THAT(bilanz.Fehler, ElementsAre(Pair("a", "kaputt")));
}

// The end waits for the sync under way (its result counts) and drops the
// files not begun.
TEST(Vorabgleich, BeendenWartetAufDenLaufendenUndLaesstDieUebrigen) {
    Abgleichordner ordner;
    ordner.Haelt = "a";
    Vorabgleich abgleich(ordner);
    abgleich.Gib({"a", "b", "c"});
    ASSERT_TRUE(ordner.WarteAufBeginn(1));
    auto ende = std::async(std::launch::async, [&] { return abgleich.Beende(); });
    EXPECT_EQ(ende.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "ended before the sync under way";
    ordner.Freigeben();
    const Vorabgleich::Bilanz bilanz = ende.get();
    EXPECT_THAT(bilanz.Gesichert, ElementsAre("a"));
    EXPECT_THAT(ordner.BegonneneSyncs(), ElementsAre("a"));
    // Ended is ended: nothing given later is synced.
    abgleich.Gib({"d"});
    EXPECT_THAT(abgleich.Beende().Gesichert, IsEmpty());
    EXPECT_THAT(ordner.BegonneneSyncs(), ElementsAre("a"));
}

// A thread that ended early (no memory for a name or a reason) could have
// lost a failed sync: the end says so by what ended it, instead of a
// result that looks whole.
TEST(Vorabgleich, WasDenFadenBeendeteKommtBeimEndeWieder) {
    Abgleichordner ordner;
    ordner.ScheitertBei = 1;
    ordner.WirftBei = 2;
    Vorabgleich abgleich(ordner);
    abgleich.Gib({"a", "b", "c"});
    ASSERT_TRUE(ordner.WarteAufBeginn(2));
    EXPECT_THROW(abgleich.Beende(), std::bad_alloc);
    EXPECT_THAT(ordner.BegonneneSyncs(), ElementsAre("a", "b"));
}

// --- Within a run ---

constexpr int Sets = 9;
constexpr int ProSet = 99999;
constexpr std::int32_t Kleinste = 100000000;

// A list of 9 sets of 99999 TANs with 9 digits: 2.2 MB written per set,
// enough for the syncs beside the run to begin after the fourth and the
// eighth set, of those sets and the file with all TANs each time. The
// writer is held at the last set until those ten syncs have begun, so that
// it cannot end before, and the file with all TANs is written after them.
class LangeListe : public ::testing::Test {
protected:
    LangeListe() {
        zustand.SetAnzahl = Sets;
        zustand.TANAnzahl = ProSet;
        zustand.GesamtAnzahl = Sets * ProSet;
        zustand.TANStellen = 9;
        zustand.TANListe.resize(static_cast<std::size_t>(Sets) * ProSet);
        for (std::size_t i = 0; i < zustand.TANListe.size(); ++i)
            zustand.TANListe[i] = Kleinste + static_cast<std::int32_t>(i);
    }

    std::vector<Schreibfehler> Schreibe(FehlerDateisystem& system) {
        // Each set takes two blocks, written to its file and the one with all.
        constexpr int LetztesSetAb = (Sets - 1) * 4 + 1;
        int schreiben = 0;
        system.Beobachter = [&](Vorgang vorgang) {
            std::unique_lock sperre(zugriff);
            if (vorgang == Vorgang::Synchronisiere) {
                ++syncs;
                signal.notify_all();
            } else if (vorgang == Vorgang::Schreibe && ++schreiben == LetztesSetAb) {
                syncVorDemEnde = signal.wait_for(sperre, Frist, [&] { return syncs >= 10; });
            }
        };
        system.Dateibeobachter = [&](Vorgang vorgang, const std::string& tempname) {
            const std::lock_guard sperre(zugriff);
            ablauf.emplace_back(vorgang, tempname);
        };
        AufzeichnendesFenster fenster("", "", "", "");
        Statustakt takt(fenster, &SekundeJeAblesung);
        return SchreibeTANDateien(takt, zustand, temp.Text(), system, hinweise);
    }

    TempVerzeichnis temp;
    Laufzustand zustand;
    std::vector<Schreibfehler> hinweise;
    std::mutex zugriff;
    std::condition_variable signal;
    int syncs = 0;
    bool syncVorDemEnde = false;
    // Every write, sync and name of a file, in their order.
    std::vector<std::pair<Vorgang, std::string>> ablauf;
};

// Every file is synced after its last write and before its name, the
// file with all TANs too, though it was synced beside the run before.
TEST_F(LangeListe, SynchronisiertWaehrendSieSchreibtUndJedeDateiNachIhremLetztenSchreiben) {
    FehlerDateisystem system;
    EXPECT_THAT(Schreibe(system), IsEmpty());
    EXPECT_TRUE(syncVorDemEnde) << "not every file given synced before the last set";
    std::map<std::string, bool> gesichert;
    std::vector<std::string> ungesichert;
    for (const auto& [vorgang, tempname] : ablauf) {
        if (vorgang == Vorgang::Schreibe)
            gesichert[tempname] = false;
        else if (vorgang == Vorgang::Synchronisiere)
            gesichert[tempname] = true;
        else if (vorgang == Vorgang::Benenne && !gesichert[tempname])
            ungesichert.push_back(tempname);
    }
    EXPECT_EQ(gesichert.size(), std::size_t{Sets} + 1);
    EXPECT_THAT(ungesichert, IsEmpty()) << "named before its sync after its last write";
    EXPECT_EQ(LiesDatei(temp.Ort() / "TANSet09.TAN").size(), std::size_t{ProSet} * 11);
    EXPECT_EQ(LiesDatei(temp.Ort() / "TAN_Alle.TAN").size(), std::size_t{Sets} * ProSet * 11);
}

// A sync beside the run fails: the run fails with that file and its
// reason, and no file of it stays, though a sync of the same file later
// would go through (as after a write-back error the system told once).
TEST_F(LangeListe, EinFehlerBeimSynchronisierenNebenherScheitertDenLauf) {
    SchreibeDatei(temp.Ort() / "TANSet01.TAN", "alt\r\n");
    FehlerDateisystem system(Vorgang::Synchronisiere, 1);
    const std::vector<Schreibfehler> fehler = Schreibe(system);
    ASSERT_TRUE(syncVorDemEnde);
    EXPECT_THAT(fehler, ElementsAre(Schreibfehler{(temp.Ort() / "TANSet01.TAN").string(),
                                                  FehlerDateisystem::Grund}));
    std::vector<std::string> namen = DateienIn(temp.Ort());
    std::erase(namen, ".tanlisten-sperre");
    EXPECT_THAT(namen, ElementsAre("TANSet01.TAN"));
    EXPECT_EQ(LiesDatei(temp.Ort() / "TANSet01.TAN"), "alt\r\n");
}

} // namespace
} // namespace tanlisten::test
