// tanlisten-cli against what can happen to its folder while it works: an
// interrupt in the middle of writing, a folder that other users could
// change, and another run replacing its files at the same moment.
#include "tests/cli/Konsolentest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanlisten {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Names the case in the output, not its bytes.
template <typename Fall> void ZeigeName(const Fall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

// An output folder that only its owner may change, as the run wants it.
void LegeOrdnerAn(const fs::path& ordner) {
    fs::create_directory(ordner);
    fs::permissions(ordner, fs::perms::owner_all, fs::perm_options::replace);
}

// Holds the lock a run takes on its folder while it renames its files: a
// flock on the folder's lock file, which only the user can open.
class Ordnersperre {
public:
    explicit Ordnersperre(const fs::path& ordner)
        : Deskriptor(::open((ordner / ".tanlisten-sperre").c_str(),
                            O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
        if (Deskriptor >= 0 && ::flock(Deskriptor, LOCK_EX) != 0) {
            GibFrei();
        }
    }
    ~Ordnersperre() { GibFrei(); }
    Ordnersperre(const Ordnersperre&) = delete;
    Ordnersperre& operator=(const Ordnersperre&) = delete;

    bool Gehalten() const { return Deskriptor >= 0; }

    void GibFrei() {
        if (Deskriptor >= 0) {
            ::close(Deskriptor); // the lock goes with the last descriptor
            Deskriptor = -1;
        }
    }

private:
    int Deskriptor;
};

// --- An interrupt while the files are written: the program ends by the
// signal, its temporary files are gone and the earlier list is untouched. ---

struct Abbruchfall {
    std::string Name;
    int Signal;
};

void PrintTo(const Abbruchfall& fall, std::ostream* aus) {
    ZeigeName(fall, aus);
}

class Abbruch : public Konsolenprogramm, public ::testing::WithParamInterface<Abbruchfall> {};

TEST_P(Abbruch, EndetMitDemSignalUndLaesstDieFruehereListe) {
    ASSERT_EQ(Starte({"--sets", "3", "--tans", "20", "--dir", ordner_.string()}).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);

    // The largest list with 8 digits: its files take long enough to write
    // that the signal comes while they are written. The test holds the
    // folder's lock, so that the run, however fast it is or however late
    // this test looks, cannot begin its renames before the signal: one that
    // came then would wait for them, and the new list would stand.
    Ordnersperre sperre(ordner_);
    ASSERT_TRUE(sperre.Gehalten());
    Programmlauf lauf =
        Lauf({"--sets", "99", "--tans", "99999", "--digits", "8", "--dir", ordner_.string()});
    lauf.AmTerminal = true;
    std::vector<std::string> tempBeimSignal;
    lauf.Beobachter = [&](int prozess, const std::string& bild) {
        if (!tempBeimSignal.empty() || bild.find("Schreibe Set") == std::string::npos) {
            return;
        }
        tempBeimSignal = OffeneTempdateien(prozess, ordner_);
        if (!tempBeimSignal.empty()) {
            ::kill(prozess, GetParam().Signal);
        }
    };

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    ASSERT_THAT(tempBeimSignal, ::testing::Not(IsEmpty()))
        << "no temporary file seen while the run wrote:\n"
        << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Signal, GetParam().Signal) << "exit status " << ergebnis.Status;
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
    const auto nachher = Ordnerinhalt(ordner_);
    EXPECT_TRUE(nachher == vorher) << "the files of the earlier run were changed";
}

INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, Abbruch,
                         ::testing::Values(Abbruchfall{"SIGINT", SIGINT},
                                           Abbruchfall{"SIGTERM", SIGTERM},
                                           Abbruchfall{"SIGHUP", SIGHUP},
                                           Abbruchfall{"SIGQUIT", SIGQUIT}),
                         [](const auto& info) { return info.param.Name; });

// --- A folder that someone else could change is refused. ---

struct Ordnerrechtefall {
    std::string Name;
    fs::perms Rechte;
    bool Fremd;        // owned by another user (uid 65534)
    std::string Grund; // the reason given; empty: the folder is used
};

void PrintTo(const Ordnerrechtefall& fall, std::ostream* aus) {
    ZeigeName(fall, aus);
}

class Ordnerrechte : public Konsolenprogramm,
                     public ::testing::WithParamInterface<Ordnerrechtefall> {};

TEST_P(Ordnerrechte, NurEinOrdnerDenKeinAndererAendernKannWirdBenutzt) {
    if (GetParam().Fremd && ::geteuid() != 0) {
        GTEST_SKIP() << "giving a folder to another user needs root";
    }
    fs::create_directory(ordner_);
    fs::permissions(ordner_, GetParam().Rechte, fs::perm_options::replace);
    if (GetParam().Fremd) {
        ASSERT_EQ(::chown(ordner_.c_str(), 65534, 65534), 0);
    }

    const Programmergebnis ergebnis =
        Starte({"--sets", "2", "--tans", "10", "--dir", ordner_.string()});

    if (GetParam().Grund.empty()) {
        EXPECT_EQ(ergebnis.Status, 0);
        EXPECT_EQ(ergebnis.Meldungen, "");
        PruefeDateien(ordner_, 2, 10, 6);
        return;
    }
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(ergebnis.Meldungen,
              Fehler + "tanlisten-cli: " + ordner_.string() + ": " + GetParam().Grund + "\n");
    EXPECT_TRUE(fs::is_empty(ordner_));
    // The commands that read a list refuse such a folder for the same reason.
    for (const char* befehl : {"check", "sheets"}) {
        const Programmergebnis lesen = Starte({befehl, "--dir", ordner_.string()});
        EXPECT_EQ(lesen.Status, 1) << befehl;
        EXPECT_THAT(lesen.Ausgabe + lesen.Meldungen,
                    HasSubstr(ordner_.string() + ": " + GetParam().Grund + "\n"))
            << befehl;
    }
    EXPECT_TRUE(fs::is_empty(ordner_));
}

constexpr fs::perms AlleDuerfenAlles = fs::perms::all;
constexpr fs::perms WieTmp = fs::perms::all | fs::perms::sticky_bit;

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, Ordnerrechte,
    ::testing::Values(
        Ordnerrechtefall{"JederDarfAendern", AlleDuerfenAlles, false,
                         "abgelehnt: andere Benutzer dürfen den Ordner ändern (Modus 0777)"},
        Ordnerrechtefall{"GruppeDarfAendern", fs::perms::owner_all | fs::perms::group_all, false,
                         "abgelehnt: andere Benutzer dürfen den Ordner ändern (Modus 0770)"},
        Ordnerrechtefall{"FremderBesitzer", fs::perms::owner_all, true,
                         "abgelehnt: der Ordner gehört einem anderen Benutzer (UID 65534)"},
        Ordnerrechtefall{"FremderBesitzerWieTmp", WieTmp, true,
                         "abgelehnt: der Ordner gehört einem anderen Benutzer (UID 65534)"},
        // Writable by all but with the sticky bit, like /tmp: nobody can
        // rename or remove another's files there.
        Ordnerrechtefall{"WieTmp", WieTmp, false, ""},
        Ordnerrechtefall{"NurFuerDenBesitzer", fs::perms::owner_all, false, ""}),
    [](const auto& info) { return info.param.Name; });

TEST_F(Konsolenprogramm, EinNeuerOrdnerIstNurFuerDenBesitzer) {
    const Programmergebnis ergebnis = Starte({"--tans", "10", "--dir", ordner_.string()});

    EXPECT_EQ(ergebnis.Status, 0);
    EXPECT_EQ(fs::status(ordner_).permissions(), fs::perms::owner_all);
}

// --- Two runs in one folder: one waits while the other renames. ---

TEST_F(Konsolenprogramm, WartetAufDieSperreEinesAnderenLaufs) {
    LegeOrdnerAn(ordner_);
    Ordnersperre sperre(ordner_);
    ASSERT_TRUE(sperre.Gehalten());
    // A second after the first temporary file appeared, the run is still
    // waiting with all its files written; then the lock goes.
    std::optional<std::chrono::steady_clock::time_point> ersteTempdatei;
    std::vector<std::string> tempBeiFreigabe;
    bool listeVorFreigabe = false;
    Programmlauf lauf = Lauf({"--sets", "2", "--tans", "10", "--dir", ordner_.string()});
    lauf.Beobachter = [&](int prozess, const std::string&) {
        if (!sperre.Gehalten()) {
            return;
        }
        const auto jetzt = std::chrono::steady_clock::now();
        if (!ersteTempdatei) {
            if (!OffeneTempdateien(prozess, ordner_).empty()) {
                ersteTempdatei = jetzt;
            }
        } else if (jetzt - *ersteTempdatei >= std::chrono::seconds(1)) {
            tempBeiFreigabe = OffeneTempdateien(prozess, ordner_);
            listeVorFreigabe = fs::exists(ordner_ / "TAN_Alle.TAN");
            sperre.GibFrei();
        }
    };

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(tempBeiFreigabe.size(), 3U) << "two sets and the whole list, waiting";
    EXPECT_FALSE(listeVorFreigabe);
    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Meldungen, "");
    PruefeDateien(ordner_, 2, 10, 6);
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
}

TEST_F(Konsolenprogramm, GibtEineZuLangeSperreAufUndErsetztNichts) {
    ASSERT_EQ(Starte({"--sets", "2", "--tans", "10", "--dir", ordner_.string()}).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);
    Ordnersperre sperre(ordner_);
    ASSERT_TRUE(sperre.Gehalten());

    // Held for the whole run: the run gives up after its 10 s.
    const Programmergebnis ergebnis =
        Starte({"--sets", "3", "--tans", "30", "--digits", "7", "--dir", ordner_.string()});

    // The system tells who holds it: this test program.
    std::string name;
    std::getline(std::ifstream("/proc/self/comm"), name);
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(ergebnis.Meldungen, Fehler + "tanlisten-cli: " + ordner_.string() +
                                      ": die Sperre dieses Ordners hält Prozess " +
                                      std::to_string(::getpid()) + " (" + name +
                                      "); nach 10 s aufgegeben\n");
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
    EXPECT_EQ(Ordnerinhalt(ordner_), vorher);
}

// In a container the lock may be held by process 1 of its PID namespace:
// it is named as any other. There python3 is process 1; it takes the lock
// and starts the run, which gives up after its 10 s.
TEST_F(Konsolenprogramm, NenntAuchProzessEinsAlsHalterDerSperre) {
    if (std::system("unshare --pid --fork --mount-proc true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no PID namespace of its own to be had (unshare, as root)";
    LegeOrdnerAn(ordner_);
    Programmlauf lauf = Lauf({"--sets", "2", "--tans", "10", "--dir", ordner_.string()});
    lauf.Vorprogramm = {"unshare",
                        "--pid",
                        "--fork",
                        "--mount-proc",
                        "/usr/bin/python3",
                        "-c",
                        "import fcntl, os, subprocess, sys\n"
                        "sperre = os.open(sys.argv[1], os.O_RDONLY | os.O_CREAT, 0o600)\n"
                        "fcntl.flock(sperre, fcntl.LOCK_EX)\n"
                        "sys.exit(subprocess.run(sys.argv[2:]).returncode)\n",
                        (ordner_ / ".tanlisten-sperre").string()};

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(ergebnis.Meldungen, Fehler + "tanlisten-cli: " + ordner_.string() +
                                      ": die Sperre dieses Ordners hält Prozess 1 (python3); "
                                      "nach 10 s aufgegeben\n");
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
    EXPECT_FALSE(fs::exists(ordner_ / "TAN_Alle.TAN"));
}

TEST_F(Konsolenprogramm, ZweiLaeufeZugleichHinterlassenEineGanzeListe) {
    LegeOrdnerAn(ordner_);
    // Each run puts 100 files in place; a few rounds, as the timing of the runs varies.
    const std::vector<std::string> argumente = {"--sets", "99",    "--tans",
                                                "100",    "--dir", ordner_.string()};
    for (int runde = 0; runde < 3; ++runde) {
        auto eins = std::async(std::launch::async, [&] { return Starte(argumente); });
        auto zwei = std::async(std::launch::async, [&] { return Starte(argumente); });
        const Programmergebnis ergebnisEins = eins.get();
        const Programmergebnis ergebnisZwei = zwei.get();

        EXPECT_EQ(ergebnisEins.Status, 0) << ergebnisEins.Meldungen;
        EXPECT_EQ(ergebnisZwei.Status, 0) << ergebnisZwei.Meldungen;
        // TAN_Alle.TAN is the sets joined: every set file of the same run.
        PruefeDateien(ordner_, 99, 100, 6);
        EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
        if (HasFailure()) {
            break;
        }
    }
}

} // namespace
} // namespace tanlisten
