// tanlisten-cli traced and disturbed at the system calls that make a list
// whole and durable: the order of the calls, renames and syncs that fail
// on purpose (strace's fault injection), another user's file in a shared
// sticky folder, symbolic links of other users, an interrupt in the middle
// of the renames, and a crash that must leave no core file.
#include "cli/Konsolenausgabe.h"
#include "tests/cli/Konsolentest.h"
#include "tests/cli/Systemprotokoll.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tanlisten {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

bool HatStrace() {
    return std::system("strace -V >/dev/null 2>&1") == 0;
}

// LeakSanitizer cannot work under ptrace and would fail a traced run built
// with AddressSanitizer.
const std::string OhneLeckpruefung = "ASAN_OPTIONS=detect_leaks=0";

class Systemaufrufe : public Konsolenprogramm {
protected:
    void SetUp() override {
        if (!HatStrace()) {
            GTEST_SKIP() << "strace is missing (Debian package strace)";
        }
        Konsolenprogramm::SetUp();
        protokoll_ = wurzel_ / "strace.log";
    }

    // tanlisten-cli under strace, to adjust before it runs: every
    // descriptor shown with its path (-y), the trace into protokoll_.
    Programmlauf VerfolgterLauf(std::vector<std::string> argumente,
                                const std::vector<std::string>& strace = {}) const {
        Programmlauf lauf = Lauf(std::move(argumente));
        lauf.Vorprogramm = {"strace", "-f", "-qq", "-y", "-o", protokoll_.string()};
        lauf.Vorprogramm.insert(lauf.Vorprogramm.end(), strace.begin(), strace.end());
        lauf.Umgebung = {OhneLeckpruefung};
        return lauf;
    }

    Programmergebnis Verfolgt(std::vector<std::string> argumente,
                              const std::vector<std::string>& strace = {}) const {
        return VerfolgterLauf(std::move(argumente), strace).Fuehreaus();
    }

    fs::path protokoll_;
};

// A FUSE folder (bindfs) over a folder of the test's, for the time of the
// test: a file system that makes no file without a name (O_TMPFILE), so a
// run there creates its temporary files by name.
class FuseOrdner {
public:
    FuseOrdner(const fs::path& quelle, const fs::path& ziel) : Ziel(ziel) {
        fs::create_directories(quelle);
        fs::create_directories(ziel);
        Eingehaengt =
            std::system(("bindfs '" + quelle.string() + "' '" + ziel.string() + "' >/dev/null 2>&1")
                            .c_str()) == 0;
    }
    ~FuseOrdner() {
        if (Eingehaengt &&
            std::system(("fusermount -u '" + Ziel.string() + "' >/dev/null 2>&1").c_str()) != 0)
            ADD_FAILURE() << "fusermount -u " << Ziel;
    }
    FuseOrdner(const FuseOrdner&) = delete;
    FuseOrdner& operator=(const FuseOrdner&) = delete;
    bool Eingehaengt = false;

private:
    fs::path Ziel;
};

// The calls that make a list durable and whole, in their order: a new
// folder's entry synced in its parent, every temporary file created without
// a name (nothing of it stays if the run is killed) and written, then all of
// them synced, only then the lock, the temporary names, the renames, and
// the folder synced before the lock goes.
TEST_F(Systemaufrufe, InDerReihenfolgeDieEineListeGanzUndDauerhaftMacht) {
    const std::string o = ordner_.string();
    const std::string tempname = "(TANSet0[12]|TAN_Alle)\\.TAN\\.tmp-[0-9a-f]{12}";
    // A file without a name, as strace -y shows it.
    const std::string namenlos = o + "/#[0-9]+>\\(deleted\\)";
    const std::vector<std::string> argumente = {"--sets", "2", "--tans", "10", "--dir", o};
    const std::vector<std::string> spur = {
        "-e",
        "trace=mkdir,mkdirat,openat,write,fdatasync,fsync,flock,linkat,rename,renameat,renameat2"};

    for (const bool ersterLauf : {true, false}) {
        SCOPED_TRACE(ersterLauf ? "into a new folder" : "over the list of the run before");
        const Programmergebnis ergebnis = Verfolgt(argumente, spur);
        ASSERT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
        const auto aufrufe = LiesProtokoll(protokoll_);
        const std::string auszug = Protokollauszug(aufrufe);

        // Three files: each created without a name, readable by the owner
        // only; none is created by a name.
        std::vector<long> angelegt;
        const std::string anlegen = "openat\\([0-9]+<" + o + ">, \"\\.\", [^)]*O_TMPFILE";
        for (long i = Finde(aufrufe, anlegen); i >= 0; i = Finde(aufrufe, anlegen, i + 1)) {
            EXPECT_THAT(aufrufe[i].Zeile, ContainsRegex("0600\\) = [0-9]"));
            angelegt.push_back(i);
        }
        ASSERT_EQ(angelegt.size(), 3u) << auszug;
        EXPECT_LT(Finde(aufrufe, "openat\\(.*\\.tmp-[0-9a-f]{12}\", [^)]*O_CREAT"), 0) << auszug;

        if (ersterLauf) {
            const long mkdir = Finde(aufrufe, "mkdirat?\\(.*\"out\", 0700\\) = 0");
            const long elternSync = Finde(aufrufe, "fsync\\([0-9]+<" + wurzel_.string() + ">\\)");
            ASSERT_GE(mkdir, 0) << auszug;
            EXPECT_GT(elternSync, mkdir) << "the new folder's entry is not synced\n" << auszug;
            EXPECT_LT(elternSync, angelegt.front()) << auszug;
        }

        const long letztesSchreiben = FindeLetzten(aufrufe, "write\\([0-9]+<" + namenlos);
        const long ersterSync = Finde(aufrufe, "fdatasync\\([0-9]+<" + namenlos + "\\) = 0");
        // The lock: the folder's own lock file, which only the user can open.
        const std::string sperrdatei = o + "/\\.tanlisten-sperre";
        const long sperre = Finde(aufrufe, "flock\\([0-9]+<" + sperrdatei + ">, LOCK_EX");
        const long erstesBenennen = Finde(aufrufe, "linkat\\(.*\"" + tempname + "\".*\\) = 0");
        const long letztesBenennen =
            FindeLetzten(aufrufe, "linkat\\(.*\"" + tempname + "\".*\\) = 0");
        const long ersteUmbenennung = Finde(aufrufe, "rename");
        const long letzteUmbenennung = FindeLetzten(aufrufe, "rename");
        const long ordnerSync = FindeLetzten(aufrufe, "fsync\\([0-9]+<" + o + ">\\) = 0");
        const long entsperrt = FindeLetzten(aufrufe, "flock\\([0-9]+<" + sperrdatei + ">, LOCK_UN");

        EXPECT_EQ(std::count_if(aufrufe.begin(), aufrufe.end(),
                                [&](const Aufruf& a) {
                                    return a.Name == "fdatasync" &&
                                           std::regex_search(a.Zeile, std::regex(namenlos));
                                }),
                  3)
            << "every file synced\n"
            << auszug;
        EXPECT_EQ(std::count_if(aufrufe.begin(), aufrufe.end(),
                                [&](const Aufruf& a) {
                                    return a.Name == "linkat" &&
                                           std::regex_search(a.Zeile,
                                                             std::regex(tempname + "\".*\\) = 0"));
                                }),
                  3)
            << "every file named\n"
            << auszug;
        EXPECT_GT(ersterSync, letztesSchreiben) << auszug;
        EXPECT_GT(sperre, FindeLetzten(aufrufe, "fdatasync")) << auszug;
        ASSERT_GE(sperre, 0) << auszug;
        EXPECT_GT(erstesBenennen, sperre) << auszug;
        EXPECT_GT(ersteUmbenennung, letztesBenennen) << auszug;
        EXPECT_GT(ordnerSync, letzteUmbenennung) << "the renames are not synced\n" << auszug;
        EXPECT_GT(entsperrt, ordnerSync) << auszug;
        // Over an old list the old file swaps places with the new one, so
        // that it can be put back; a new name is taken only if still free.
        const long ersteErsetzung = Finde(aufrufe, "rename.* = 0$");
        ASSERT_GE(ersteErsetzung, 0) << auszug;
        EXPECT_THAT(aufrufe[static_cast<std::size_t>(ersteErsetzung)].Zeile,
                    ContainsRegex(ersterLauf ? "RENAME_NOREPLACE" : "RENAME_EXCHANGE"))
            << auszug;
        PruefeDateien(ordner_, 2, 10, 6);
        EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
    }
}

// Each file of a run is on the disk before it can take a name in the
// folder: file by file, a sync comes after its last write and before it is
// linked under its temporary name (and so before its rename). The files
// take several blocks each, written while the next ones are formatted; a
// sync of the wrong file or one left out is seen even when the number of
// syncs is right. The long list is synced beside the run as well, the file
// with all TANs while it is still written: its last sync must come after.
TEST_F(Systemaufrufe, JedeDateiIstGesichertBevorSieEinenNamenBekommt) {
    struct Lauf {
        int Sets, Tans, Stellen;
    };
    for (const Lauf lauf : {Lauf{5, 40000, 7}, Lauf{13, 99999, 8}}) {
        SCOPED_TRACE(std::to_string(lauf.Sets) + " sets");
        const std::string o = ordner_.string();
        const Programmergebnis ergebnis =
            Verfolgt({"--sets", std::to_string(lauf.Sets), "--tans", std::to_string(lauf.Tans),
                      "--digits", std::to_string(lauf.Stellen), "--dir", o},
                     {"-e", "trace=write,fdatasync,fsync,linkat"});
        ASSERT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
        const auto aufrufe = LiesProtokoll(protokoll_);
        // A file without a name, known by its inode number as strace -y shows it.
        const std::regex namenlos(o + "/#([0-9]+)>\\(deleted\\)");
        std::map<std::string, long> letztesSchreiben;
        std::map<std::string, std::vector<long>> syncs;
        std::vector<std::pair<std::string, long>> benannt;
        for (std::size_t i = 0; i < aufrufe.size(); ++i) {
            const Aufruf& aufruf = aufrufe[i];
            std::smatch datei;
            if (!std::regex_search(aufruf.Zeile, datei, namenlos))
                continue;
            const bool gelungen = aufruf.Zeile.ends_with(" = 0");
            if (aufruf.Name == "write")
                letztesSchreiben[datei[1]] = static_cast<long>(i);
            else if ((aufruf.Name == "fdatasync" || aufruf.Name == "fsync") && gelungen)
                syncs[datei[1]].push_back(static_cast<long>(i));
            else if (aufruf.Name == "linkat" && gelungen)
                benannt.emplace_back(datei[1], static_cast<long>(i));
        }
        const std::string auszug = Protokollauszug(aufrufe);
        ASSERT_EQ(benannt.size(), static_cast<std::size_t>(lauf.Sets) + 1) << auszug;
        std::vector<std::string> ungesichert;
        for (const auto& [inode, benennen] : benannt) {
            const long geschrieben = letztesSchreiben.count(inode) ? letztesSchreiben[inode] : -1;
            const std::vector<long>& gesichert = syncs[inode];
            if (geschrieben < 0 || std::none_of(gesichert.begin(), gesichert.end(), [&](long sync) {
                    return sync > geschrieben && sync < benennen;
                }))
                ungesichert.push_back("#" + inode);
        }
        EXPECT_THAT(ungesichert, IsEmpty()) << "named before its own sync\n" << auszug;
        PruefeDateien(ordner_, lauf.Sets, lauf.Tans, lauf.Stellen);
    }
}

// The list is drawn, and the files written so far are synced, on threads
// of their own beside the run. Where none of them can start, or none but
// the draw's, the run does that work on its own thread, and the list is
// whole all the same.
class OhneFaeden : public Systemaufrufe, public ::testing::WithParamInterface<const char*> {};

TEST_P(OhneFaeden, WirdDieListeGanz) {
    const std::string o = ordner_.string();
    const Programmergebnis ergebnis = Verfolgt(
        {"--sets", "9", "--tans", "99999", "--digits", "9", "--dir", o},
        {"-e", "trace=clone3", "-e", std::string("inject=clone3:error=EAGAIN:when=") + GetParam()});
    ASSERT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_THAT(ergebnis.Meldungen, Not(HasSubstr("Fehler")));
    PruefeDateien(ordner_, 9, 99999, 9);
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Systemaufrufe, OhneFaeden, ::testing::Values("1+", "2+"),
                         [](const auto& info) {
                             return std::string(info.param) == "1+" ? "KeinFaden" : "NurDerZiehung";
                         });

// Into a folder without a list: the last file cannot be put in place, so
// the two put there before it are removed again. The run names that one
// failure only (each removal worked) and leaves no file of the list.
TEST_F(Systemaufrufe, OhneAlteListeGehtDasSchonHingestellteWiederWeg) {
    const std::string o = ordner_.string();
    // Each file: an exchange that finds no old file, then the rename.
    const Programmergebnis ergebnis =
        Verfolgt({"--sets", "2", "--tans", "10", "--dir", o},
                 {"-e", "trace=renameat2", "-e", "inject=renameat2:error=EIO:when=6"});
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(ergebnis.Meldungen, "tanlisten-cli:   Fehler beim Schreiben!\ntanlisten-cli: " + o +
                                      "/TAN_Alle.TAN: Input/output error\n");
    EXPECT_THAT(Ordnerinhalt(ordner_), ::testing::ElementsAre(::testing::Key(".tanlisten-sperre")));
}

// --- A call that fails on purpose: the earlier list stays whole. ---

struct Eingriffsfall {
    std::string Name;
    std::vector<std::string> Strace; // strace's -e inject options
    int Status;
    std::string Meldung; // a line of stderr it must show (a regex)
    bool NeueListe;      // the new list is in place afterwards (else the old one)
};

void PrintTo(const Eingriffsfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class Eingriff : public Systemaufrufe, public ::testing::WithParamInterface<Eingriffsfall> {};

TEST_P(Eingriff, DieListeIstGanzDieNeueOderGanzDieAlte) {
#if defined(__SANITIZE_ADDRESS__)
    // The program's first write is the list file's only in a build without
    // sanitizers: with them, the runtime's own output comes first and takes
    // the injected failure.
    if (GetParam().Name == "SchreibenOhneFortschritt")
        GTEST_SKIP() << "the first write is the sanitizer runtime's in this build";
#endif
    const std::string o = ordner_.string();
    ASSERT_EQ(Starte({"--sets", "4", "--tans", "10", "--dir", o}).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);

    const Programmergebnis ergebnis =
        Verfolgt({"--sets", "4", "--tans", "10", "--digits", "7", "--dir", o}, GetParam().Strace);

    EXPECT_EQ(ergebnis.Status, GetParam().Status) << ergebnis.Meldungen;
    EXPECT_THAT(ergebnis.Meldungen, ContainsRegex(GetParam().Meldung));
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
    if (GetParam().NeueListe) {
        PruefeDateien(ordner_, 4, 10, 7);
    } else {
        EXPECT_TRUE(Ordnerinhalt(ordner_) == vorher) << "the list of the run before was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, Eingriff,
    ::testing::Values(
        // The third file fails to go in place: the two before it go back.
        Eingriffsfall{"DritteUmbenennung",
                      {"-e", "inject=renameat2:error=EIO:when=3"},
                      1,
                      "TANSet03.TAN: Input/output error",
                      false},
        Eingriffsfall{"LetzteUmbenennung",
                      {"-e", "inject=renameat2:error=EIO:when=5"},
                      1,
                      "TAN_Alle.TAN: Input/output error",
                      false},
        // A file cannot take its temporary name: nothing is replaced.
        Eingriffsfall{"Benennen",
                      {"-e", "inject=linkat:error=EIO:when=2"},
                      1,
                      "TANSet02.TAN: Input/output error",
                      false},
        // A kernel that links a file without a name only through /proc (for
        // users without CAP_DAC_READ_SEARCH before Linux 6.10).
        Eingriffsfall{
            "BenennenUeberProc", {"-e", "inject=linkat:error=ENOENT:when=1+2"}, 0, "^$", true},
        // A file system that cannot exchange two names (NFS, FUSE): the old
        // file moves aside first; the list goes in place all the same...
        Eingriffsfall{"OhneTausch", {"-e", "inject=renameat2:error=EINVAL"}, 0, "^$", true},
        // ... or, when a file fails to take its name there, back as it was
        // (linkat 1-5: the five files' temporary names; 6: the first set
        // takes its name, 7: the second).
        Eingriffsfall{
            "OhneTauschZweiteUmbenennung",
            {"-e", "inject=renameat2:error=EINVAL", "-e", "inject=linkat:error=EIO:when=7"},
            1,
            "TANSet02.TAN: Input/output error",
            false},
        // ... or, on a file system without hard links (FAT, some FUSE ones:
        // EPERM), by a plain rename, the first set's (linkat 6) and all after.
        Eingriffsfall{
            "OhneTauschOhneLinks",
            {"-e", "inject=renameat2:error=EINVAL", "-e", "inject=linkat:error=EPERM:when=6+"},
            0,
            "^$",
            true},
        // A write that makes no progress (returns 0 for bytes to write)
        // fails the file with the program's own reason instead of looping
        // or passing a stale errno off as the reason.
        Eingriffsfall{"SchreibenOhneFortschritt",
                      {"-e", "inject=write:retval=0:when=1"},
                      1,
                      "TANSet01.TAN: es konnte nichts geschrieben werden",
                      false},
        // The folder's sync fails after every rename: the new list is in
        // place, and the run says so instead of claiming nothing changed.
        Eingriffsfall{"OrdnerSync",
                      {"-e", "inject=fsync:error=EIO"},
                      1,
                      "out: die neue Liste steht im Ordner, ist aber nicht als auf dem "
                      "Datenträger gesichert bestätigt: "
                      "Input/output error",
                      true}),
    [](const auto& info) { return info.param.Name; });

// Every rename from the third on fails, putting back too: the two files
// replaced stay new, and the old ones they replaced are not thrown away but
// kept under their temporary names, which the reasons name.
TEST_F(Systemaufrufe, EinAltesDasNichtZurueckKannBleibtErhalten) {
    const std::string o = ordner_.string();
    ASSERT_EQ(Starte({"--sets", "4", "--tans", "10", "--dir", o}).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);

    const Programmergebnis ergebnis =
        Verfolgt({"--sets", "4", "--tans", "10", "--digits", "7", "--dir", o},
                 {"-e", "inject=renameat2:error=EIO:when=3+"});

    EXPECT_EQ(ergebnis.Status, 1);
    const auto behalten = Tempdateien(ordner_);
    ASSERT_EQ(behalten.size(), 2u) << ergebnis.Meldungen;
    for (const std::string& name : behalten) {
        const std::string ziel = name.substr(0, name.find(".tmp-"));
        EXPECT_EQ(LiesDatei(ordner_ / name), vorher.at(ziel)) << name;
        EXPECT_NE(LiesDatei(ordner_ / ziel), vorher.at(ziel)) << ziel;
        EXPECT_THAT(
            ergebnis.Meldungen,
            ContainsRegex(ziel + ": konnte nicht zurückgelegt werden.*liegt jetzt unter " + name));
    }
    for (const char* gleich : {"TANSet03.TAN", "TANSet04.TAN", "TAN_Alle.TAN"}) {
        EXPECT_EQ(LiesDatei(ordner_ / gleich), vorher.at(gleich)) << gleich;
    }
}

// --- One call of the program fails on purpose, known by what it does: its
// number among the calls of its kind is taken from a run before that goes
// the same way. ---

enum class Befehl { Liste, Blaetter, Pruefwerte };

struct Zielfall {
    std::string Name;
    Befehl Was;
    std::string Aufruf;  // the system call
    std::string Muster;  // its line in the trace, a regex: {o} the folder, {s} the key file
    std::string Wirkung; // strace's injection
    int Status;
    std::string Meldung; // what stderr must show (a regex)
    bool Neu;            // the new files are in place (else the folder is as before)
    bool Fuse = false;   // in a folder that makes no file without a name (bindfs)
    int SetsVorher = 4;  // the list before; the new one has 4 sets
    // Where the fault is injected: {n} the call's number, {n+2} two later.
    std::string Wann = "{n}";
};

void PrintTo(const Zielfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

std::string Ersetze(std::string text, const std::string& platzhalter, const std::string& wert) {
    for (auto stelle = text.find(platzhalter); stelle != std::string::npos;
         stelle = text.find(platzhalter, stelle + wert.size())) {
        text.replace(stelle, platzhalter.size(), wert);
    }
    return text;
}

class GezielterEingriff : public Systemaufrufe, public ::testing::WithParamInterface<Zielfall> {};

TEST_P(GezielterEingriff, NenntDenGrundUndLaesstDenOrdnerGanz) {
    const Zielfall& fall = GetParam();
    std::unique_ptr<FuseOrdner> fuse;
    if (fall.Fuse) {
        fuse = std::make_unique<FuseOrdner>(wurzel_ / "quelle", ordner_);
        if (!fuse->Eingehaengt) {
            GTEST_SKIP() << "no FUSE folder here (Debian package bindfs, /dev/fuse)";
        }
    }
    const std::string o = ordner_.string();
    const fs::path schluessel = wurzel_ / "schluessel";
    std::ofstream(schluessel) << std::string(40, 'k');
    ASSERT_EQ(
        Starte({"--sets", std::to_string(fall.SetsVorher), "--tans", "10", "--dir", o}).Status, 0);
    std::vector<std::string> befehl = {"--sets", "4", "--tans", "10", "--digits", "7"};
    std::string neu; // the file a good run of the command puts in place
    if (fall.Was == Befehl::Blaetter) {
        befehl = {"sheets"};
        neu = "TANSet01.html";
    } else if (fall.Was == Befehl::Pruefwerte) {
        befehl = {"verifier", "--iterations", "1000", "--pepper", schluessel.string()};
        neu = "TAN_Pruefwerte.csv";
    }
    befehl.insert(befehl.end(), {"--dir", o});
    const std::string muster = Ersetze(Ersetze(fall.Muster, "{o}", o), "{s}", schluessel.string());

    // The same run without the fault, over what the run with it will find.
    ASSERT_EQ(Verfolgt(befehl, {"-e", "trace=" + fall.Aufruf}).Status, 0);
    const auto aufrufe = LiesProtokoll(protokoll_);
    const long nummer = Finde(aufrufe, muster) + 1;
    ASSERT_GT(nummer, 0) << Protokollauszug(aufrufe);
    // Back to what it found: a new set of that run, a sheet or the verifier file goes.
    for (int set = fall.SetsVorher + 1; set <= 4; ++set) {
        fs::remove(ordner_ / SetDatei(set));
    }
    if (!neu.empty()) {
        fs::remove(ordner_ / neu);
    }
    const auto vorher = Ordnerinhalt(ordner_);
    const std::string wann = Ersetze(Ersetze(fall.Wann, "{n}", std::to_string(nummer)), "{n+2}",
                                     std::to_string(nummer + 2));

    const Programmergebnis ergebnis =
        Verfolgt(befehl, {"-e", "trace=" + fall.Aufruf, "-e",
                          "inject=" + fall.Aufruf + ":" + fall.Wirkung + ":when=" + wann});

    EXPECT_EQ(ergebnis.Status, fall.Status) << ergebnis.Meldungen;
    EXPECT_THAT(ergebnis.Meldungen, ContainsRegex(fall.Meldung));
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
    if (!fall.Neu) {
        EXPECT_TRUE(Ordnerinhalt(ordner_) == vorher) << "the folder was changed";
    } else if (fall.Was == Befehl::Liste) {
        PruefeDateien(ordner_, 4, 10, 7);
    } else {
        EXPECT_TRUE(fs::exists(ordner_ / neu)) << neu;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, GezielterEingriff,
    ::testing::Values(
        // Making, duplicating, writing and syncing the files of the list.
        Zielfall{"TempdateiNichtAngelegt", Befehl::Liste, "openat", "O_TMPFILE", "error=EACCES", 1,
                 "TANSet01\\.TAN: Permission denied", false},
        Zielfall{"TempdateiNichtVerdoppelt", Befehl::Liste, "fcntl",
                 "\\(deleted\\), F_DUPFD_CLOEXEC", "error=EMFILE", 1,
                 "TANSet01\\.TAN: Too many open files", false},
        Zielfall{"SchreibenUnterbrochen", Befehl::Liste, "write", "\\(deleted\\)", "error=EINTR", 0,
                 "^$", true},
        Zielfall{"AbgleichNichtBegonnen", Befehl::Liste, "sync_file_range", "\\(deleted\\)",
                 "error=EIO", 1, "TANSet01\\.TAN: Input/output error", false},
        Zielfall{"DateiNichtGesichert", Befehl::Liste, "fdatasync", "\\(deleted\\)", "error=EIO", 1,
                 "TANSet01\\.TAN: Input/output error", false},
        // On a file system without files without a name, made by their names.
        Zielfall{"BenannteTempdateiVergeben", Befehl::Liste, "openat",
                 "\\.tmp-[0-9a-f]{12}\", [^)]*O_CREAT", "error=EEXIST", 0, "^$", true, true},
        Zielfall{"BenannteTempdateiNichtAngelegt", Befehl::Liste, "openat",
                 "\\.tmp-[0-9a-f]{12}\", [^)]*O_CREAT", "error=EACCES", 1,
                 "TANSet01\\.TAN: Permission denied", false, true},
        Zielfall{"BenannteTempdateiNichtVerdoppelt", Befehl::Liste, "fcntl",
                 "\\.tmp-[0-9a-f]{12}>, F_DUPFD_CLOEXEC", "error=EMFILE", 1,
                 "TANSet01\\.TAN: Too many open files", false, true},
        // The folder, its lock and the renames.
        Zielfall{"OrdnerNichtGeoeffnet", Befehl::Liste, "openat", "{o}>, \"\\.\", O_RDONLY",
                 "error=EACCES", 1, "out: Permission denied", false},
        Zielfall{"SperreUnterbrochen", Befehl::Liste, "flock", "tanlisten-sperre>, LOCK_EX",
                 "error=EINTR", 0, "^$", true},
        Zielfall{"SperreVerweigert", Befehl::Liste, "flock", "tanlisten-sperre>, LOCK_EX",
                 "error=ENOLCK", 1, "out: Sperrdatei \\.tanlisten-sperre: No locks available",
                 false},
        Zielfall{"SperrdateiNichtGeprueft", Befehl::Liste, "newfstatat", "tanlisten-sperre>, \"\"",
                 "error=EIO", 1, "out: Sperrdatei \\.tanlisten-sperre: Input/output error", false},
        Zielfall{"TempdateiVorDemUmbenennenNichtGeprueft", Befehl::Liste, "newfstatat",
                 "\"TANSet02\\.TAN\\.tmp-", "error=EIO", 1, "TANSet02\\.TAN: Input/output error",
                 false},
        // A set the list before did not have takes a name that must be free.
        Zielfall{"NeuerNameVerweigert", Befehl::Liste, "renameat2", "RENAME_NOREPLACE", "error=EIO",
                 1, "TANSet04\\.TAN: Input/output error", false, false, 3},
        Zielfall{"NeuerNameInzwischenVergeben", Befehl::Liste, "renameat2", "RENAME_NOREPLACE",
                 "error=EEXIST", 0, "^$", true, false, 3},
        Zielfall{"NeuerNameImmerWiederVergeben", Befehl::Liste, "renameat2", "RENAME_NOREPLACE",
                 "error=EEXIST", 1, "TANSet04\\.TAN: File exists", false, false, 3, "{n}..{n+2}+2"},
        // Left-overs are looked for in a folder that cannot be read: none
        // is found, the good run stays good.
        Zielfall{"RestsucheOhneOrdner", Befehl::Liste, "fcntl", "{o}>, F_GETFL", "error=EBADF", 0,
                 "^$", true},
        // Reading the list for the sheets.
        Zielfall{"ListenordnerNichtGeoeffnet", Befehl::Blaetter, "openat",
                 "{o}>, \"\\.\", O_RDONLY", "error=EACCES", 1, "out: Permission denied", false},
        Zielfall{"ListendateiNichtGeoeffnet", Befehl::Blaetter, "openat", "\"TANSet01\\.TAN\"",
                 "error=EACCES", 1, "TANSet01\\.TAN: Permission denied", false},
        Zielfall{"ListendateiNichtGeprueft", Befehl::Blaetter, "newfstatat",
                 "TANSet01\\.TAN>, \"\"", "error=EIO", 1, "TANSet01\\.TAN: Input/output error",
                 false},
        Zielfall{"ListendateiNichtUmgestellt", Befehl::Blaetter, "fcntl",
                 "TANSet01\\.TAN>, F_SETFL", "error=EBADF", 1,
                 "TANSet01\\.TAN: Bad file descriptor", false},
        Zielfall{"ListeLesenUnterbrochen", Befehl::Blaetter, "read", "TANSet01\\.TAN>",
                 "error=EINTR", 0, "^$", true},
        Zielfall{"ListeNichtGelesen", Befehl::Blaetter, "read", "TANSet01\\.TAN>", "error=EIO", 1,
                 "TANSet01\\.TAN: Input/output error", false},
        // Reading the key of the verifier file.
        Zielfall{"SchluesselNichtGeprueft", Befehl::Pruefwerte, "newfstatat", "{s}>, \"\"",
                 "error=EIO", 1, "schluessel: Input/output error", false},
        Zielfall{"SchluesselLesenUnterbrochen", Befehl::Pruefwerte, "read", "{s}>", "error=EINTR",
                 0, "^$", true},
        Zielfall{"SchluesselNichtGelesen", Befehl::Pruefwerte, "read", "{s}>", "error=EIO", 1,
                 "schluessel: Input/output error", false}),
    [](const auto& info) { return info.param.Name; });

// --- A run ended by force: nothing left while it writes, the next run
// cleans up. ---

// A kill at every write, write-back and sync of the files and at the lock,
// that is at every moment before the names are given: the files had no
// name yet, nothing of them stays, and the list of the run before is whole.
TEST_F(Systemaufrufe, EinKillVorDenUmbenennungenLaesstKeineTempdatei) {
    const std::string o = ordner_.string();
    const std::vector<std::string> argumente = {"--sets",   "3", "--tans", "99999",
                                                "--digits", "7", "--dir",  o};
    const std::vector<std::string> spur = {
        "-e", "trace=write,sync_file_range,fdatasync,flock,linkat,rename,renameat,renameat2"};
    ASSERT_EQ(Verfolgt(argumente, spur).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);
    const auto aufrufe = LiesProtokoll(protokoll_);
    const long benennen = Finde(aufrufe, "^(\\d+ +)?(linkat|rename)");
    ASSERT_GT(benennen, 0) << Protokollauszug(aufrufe);

    // Each call before the first name, as the how-many-th of its kind.
    std::vector<std::pair<std::string, int>> stellen;
    std::map<std::string, int> gezaehlt;
    for (long i = 0; i < benennen; ++i) {
        const Aufruf& aufruf = aufrufe[static_cast<std::size_t>(i)];
        stellen.emplace_back(aufruf.Name, ++gezaehlt[aufruf.Name]);
    }
    ASSERT_GE(gezaehlt["write"], 6) << Protokollauszug(aufrufe);

    for (const auto& [name, nummer] : stellen) {
#if defined(__SANITIZE_ADDRESS__)
        // Under ASan the runtime writes to pipes of its own, a varying
        // number of times, so the n-th write of one run can be a later call
        // in the next; the writes are killed in the build without sanitizers.
        if (name == "write")
            continue;
#endif
        SCOPED_TRACE("SIGKILL at " + name + " #" + std::to_string(nummer));
        const Programmergebnis ergebnis =
            Verfolgt(argumente, {"-e", "trace=" + name, "-e",
                                 "inject=" + name + ":signal=KILL:when=" + std::to_string(nummer)});
        EXPECT_EQ(ergebnis.Signal, SIGKILL) << ergebnis.Meldungen;
        EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
        EXPECT_TRUE(Ordnerinhalt(ordner_) == vorher) << "the list of the run before was changed";
    }
}

// Killed after the first file took its temporary name: that file stays. The
// next run names it and, as it is one of this program's, removes it; a
// file of the user's under another temporary name and a link are named but
// kept, and a file a run holds open is neither.
TEST_F(Systemaufrufe, EinUebrigerLaufRestWirdGenanntUndEntfernt) {
    const std::string o = ordner_.string();
    const std::vector<std::string> argumente = {"--sets", "2", "--tans", "10", "--dir", o};
    ASSERT_EQ(Starte(argumente).Status, 0);
    const Programmergebnis abgebrochen =
        Verfolgt(argumente, {"-e", "trace=linkat", "-e", "inject=linkat:signal=KILL:when=2"});
    ASSERT_EQ(abgebrochen.Signal, SIGKILL) << abgebrochen.Meldungen;
    const auto rest = Tempdateien(ordner_);
    ASSERT_EQ(rest.size(), 1u) << LiesDatei(protokoll_);

    std::ofstream(ordner_ / "Notiz.txt.tmp-1") << "meins\n";
    fs::create_symlink(ordner_ / "TANSet01.TAN", ordner_ / "TANSet02.TAN.tmp-0123456789ab");
    // A file another run holds open (its shared lock ends with it).
    const fs::path offen = ordner_ / "TAN_Alle.TAN.tmp-aaaaaaaaaaaa";
    std::ofstream(offen) << "123456\r\n";
    const int gehalten = ::open(offen.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(gehalten, 0);
    ASSERT_EQ(::flock(gehalten, LOCK_SH), 0);

    // Another user's file (root can make one): not this user's to name.
    const fs::path fremd = ordner_ / "TANSet01.TAN.tmp-bbbbbbbbbbbb";
    const bool alsRoot = ::geteuid() == 0;
    if (alsRoot) {
        std::ofstream(fremd) << "fremd\r\n";
        ASSERT_EQ(::chown(fremd.c_str(), 4242, 4242), 0);
    }

    const Programmergebnis ergebnis = Starte(argumente);
    ::close(gehalten);
    if (alsRoot) {
        EXPECT_THAT(ergebnis.Meldungen, Not(HasSubstr(fremd.filename().string())));
        EXPECT_EQ(LiesDatei(fremd), "fremd\r\n");
        fs::remove(fremd);
    }

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr("tanlisten-cli:   Fertig!\n"));
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr(o + "/" + rest.front() +
                                              ": übrig aus einem abgebrochenen Lauf, entfernt"));
    EXPECT_THAT(ergebnis.Meldungen, ContainsRegex("Notiz.txt.tmp-1: übrig aus einem abgebrochenen "
                                                  "Lauf\\? Nicht entfernt"));
    EXPECT_THAT(ergebnis.Meldungen, ContainsRegex("TANSet02.TAN.tmp-0123456789ab: übrig aus einem "
                                                  "abgebrochenen Lauf\\? Nicht entfernt"));
    EXPECT_THAT(ergebnis.Meldungen, Not(HasSubstr("TAN_Alle.TAN.tmp-aaaaaaaaaaaa")));
    EXPECT_FALSE(fs::exists(ordner_ / rest.front()));
    EXPECT_THAT(Tempdateien(ordner_),
                UnorderedElementsAre("Notiz.txt.tmp-1", "TANSet02.TAN.tmp-0123456789ab",
                                     "TAN_Alle.TAN.tmp-aaaaaaaaaaaa"));
    EXPECT_EQ(LiesDatei(offen), "123456\r\n");
    fs::remove(offen);
    fs::remove(ordner_ / "Notiz.txt.tmp-1");
    fs::remove(ordner_ / "TANSet02.TAN.tmp-0123456789ab");
    PruefeDateien(ordner_, 2, 10, 6);
}

// Standard output that takes no byte (write returns 0) is a write error with
// its own reason, not a stale errno nor a success.
TEST_F(Systemaufrufe, EineAusgabeOhneFortschrittIstEinSchreibfehler) {
#if defined(__SANITIZE_ADDRESS__)
    // With sanitizers the runtime's own probing writes come first and take
    // the injected result (UBSan then reports memory it takes for unreadable).
    GTEST_SKIP() << "the first write is the sanitizer runtime's in this build";
#endif
    const Programmergebnis ergebnis =
        Verfolgt({"--help"}, {"-e", "trace=write", "-e", "inject=write:retval=0:when=1"});

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(ergebnis.Meldungen, "tanlisten-cli: Schreibfehler: nichts geschrieben\n");
}

// A write that takes no byte right after one that was interrupted: errno
// still says EINTR from that one, yet the 0 is no interruption but a write
// error, on standard output and on standard error alike. The child makes
// every write to them return 0 (a seccomp filter, which holds for root
// too) and leaves errno at EINTR before each.
TEST(Standardausgabe, NullBytesNachEinerUnterbrechungSindEinFehler) {
    const pid_t kind = ::fork();
    ASSERT_NE(kind, -1);
    if (kind == 0) {
        // write(1 or 2, ...) returns 0; every other call goes through.
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 0, 4),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, STDOUT_FILENO, 1, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, STDERR_FILENO, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog programm{static_cast<unsigned short>(std::size(filter)), filter};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programm) != 0)
            ::_exit(2);
        errno = EINTR;
        const Fehlergrund grund = SchreibeStandardausgabe("TAN");
        // Standard error gives up as well: there is nowhere left to report
        // it. (Made first: making it looks at the terminal and sets errno.)
        Konsolenausgabe& fehlerausgabe = Fehlerausgabe();
        errno = EINTR;
        fehlerausgabe.Schreibe("Fehler");
        ::_exit(grund == std::string("nichts geschrieben") ? 0 : 1);
    }
    int status = 0;
    pid_t fertig = 0;
    for (int versuch = 0; versuch < 1000 && fertig == 0; ++versuch) {
        fertig = ::waitpid(kind, &status, WNOHANG);
        if (fertig == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fertig == 0) {
        ::kill(kind, SIGKILL);
        ::waitpid(kind, &status, 0);
        FAIL() << "still writing after 10 s: the 0 was taken for an interruption";
    }
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "the system takes no seccomp filter here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another reason than \"nichts geschrieben\", or none";
}

// Standard error that takes no byte either, at any write: the run gives its
// messages up and ends with its status instead of trying them again for
// ever. (Ended from outside if it is still writing after a megabyte of
// trace, some ten thousand writes; a run that gives up makes two or three.)
TEST_F(Systemaufrufe, EineFehlerausgabeOhneFortschrittHaeltDenLaufNichtAuf) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer runtime's own writes take the injected result in this build";
#endif
    std::ofstream(wurzel_ / "datei") << "keine Ordner hier\n";
    Programmlauf lauf =
        VerfolgterLauf({"--tans", "5", "--dir", (wurzel_ / "datei" / "out").string()},
                       {"-e", "trace=write", "-e", "inject=write:retval=0"});
    bool festgefahren = false;
    lauf.Beobachter = [&](int prozess, const std::string&) {
        std::error_code fehlt;
        const auto spur = fs::file_size(protokoll_, fehlt);
        if (!fehlt && spur > (1u << 20) && !festgefahren) {
            festgefahren = true;
            ::kill(prozess, SIGKILL);
        }
    };

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_FALSE(festgefahren) << "still writing to stderr after a megabyte of trace";
    EXPECT_EQ(ergebnis.Status, 1);
}

struct Sperrfall {
    std::string Name;
    std::string Vorher;   // at the lock file's name first: "" nothing, "lesbar", "ordner"
    std::string Eingriff; // strace's injection into the calls on that name
    std::string Grund;    // the reason given; empty: the run succeeds
};

void PrintTo(const Sperrfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class Sperrdatei : public Systemaufrufe, public ::testing::WithParamInterface<Sperrfall> {};

// The folder's lock file as the run finds and makes it. Of the calls on its
// name, the opens without O_CREAT are the 1st, 3rd, ..., a creation the
// 2nd, 4th, ...: one made meanwhile by another run is opened instead (a
// new round); a file that cannot be made, put in place of one that others
// could open, or is no file at all fails the run with its reason and
// writes no list.
TEST_P(Sperrdatei, WirdAngelegtOderNenntIhrenGrund) {
    const Sperrfall& fall = GetParam();
    const std::string o = ordner_.string();
    if (!fall.Vorher.empty()) {
        fs::create_directory(ordner_);
        if (fall.Vorher == "ordner") {
            fs::create_directory(ordner_ / ".tanlisten-sperre");
        } else {
            std::ofstream{ordner_ / ".tanlisten-sperre"};
            fs::permissions(ordner_ / ".tanlisten-sperre",
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read,
                            fs::perm_options::replace);
        }
    }
    std::vector<std::string> strace = {"-P", ".tanlisten-sperre"};
    if (!fall.Eingriff.empty()) {
        strace.insert(strace.end(), {"-e", "inject=" + fall.Eingriff});
    }

    const Programmergebnis ergebnis = Verfolgt({"--sets", "2", "--tans", "10", "--dir", o}, strace);

    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
    if (fall.Grund.empty()) {
        EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
        PruefeDateien(ordner_, 2, 10, 6);
        struct stat info {};
        ASSERT_EQ(::lstat((ordner_ / ".tanlisten-sperre").c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        return;
    }
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(
        ergebnis.Meldungen,
        HasSubstr("tanlisten-cli: " + o + ": Sperrdatei .tanlisten-sperre: " + fall.Grund + "\n"));
    EXPECT_FALSE(fs::exists(ordner_ / "TAN_Alle.TAN"));
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, Sperrdatei,
    ::testing::Values(
        // A full disk: every creation fails.
        Sperrfall{"NichtAngelegt", "", "openat:error=ENOSPC:when=2+2", std::strerror(ENOSPC)},
        Sperrfall{"InzwischenDa", "", "openat:error=EEXIST:when=2", ""},
        Sperrfall{"ImmerWiederDa", "", "openat:error=EEXIST:when=2+2", std::strerror(EEXIST)},
        // A lock file of the user's that others may open is replaced.
        Sperrfall{"LesbarErsetzt", "lesbar", "", ""},
        Sperrfall{"LesbarNichtEntfernt", "lesbar", "unlinkat:error=EPERM", std::strerror(EPERM)},
        Sperrfall{"Ordner", "ordner", "", "abgelehnt: sie ist keine gewöhnliche Datei"}),
    [](const auto& info) { return info.param.Name; });

struct Restfall {
    std::string Name;
    std::string Eingriff; // strace's inject option, for the left-over's name only
    // The calls on the opened file count too (by its path), not only those
    // that name it in the folder.
    bool Geoeffnet = false;
};

void PrintTo(const Restfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class RestNichtEntfernt : public Systemaufrufe, public ::testing::WithParamInterface<Restfall> {};

// A left-over of a run ended by force that cannot be removed, at each step
// of its removal: the run says so with the reason, never that it was
// removed, and the file stays. (Its name is opened and looked up once to
// find it, then again to remove it.)
TEST_P(RestNichtEntfernt, WirdMitGrundGenanntUndBleibt) {
    const std::string o = ordner_.string();
    const std::vector<std::string> argumente = {"--sets", "2", "--tans", "10", "--dir", o};
    ASSERT_EQ(Starte(argumente).Status, 0);
    const std::string name = "TANSet01.TAN.tmp-0123456789ab";
    const fs::path rest = ordner_ / name;
    std::ofstream(rest) << "123456\r\n";
    fs::permissions(rest, fs::perms::owner_read | fs::perms::owner_write);

    const Programmergebnis ergebnis =
        Verfolgt(argumente,
                 GetParam().Geoeffnet
                     ? std::vector<std::string>{"-P", name, "-P", rest.string(), "-e",
                                                "inject=" + GetParam().Eingriff}
                     : std::vector<std::string>{"-P", name, "-e", "inject=" + GetParam().Eingriff});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_THAT(ergebnis.Meldungen,
                HasSubstr(rest.string() + ": übrig aus einem abgebrochenen Lauf, nicht entfernt: " +
                          std::strerror(EIO) + "\n"));
    EXPECT_EQ(LiesDatei(rest), "123456\r\n");
    PruefeDateien(ordner_, 2, 10, 6);
}

INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, RestNichtEntfernt,
                         ::testing::Values(Restfall{"Oeffnen", "openat:error=EIO:when=2"},
                                           Restfall{"Nachsehen", "newfstatat:error=EIO:when=2"},
                                           Restfall{"Entfernen", "unlinkat:error=EIO"},
                                           // Looked for: its name (1), then removed: the
                                           // opened file (2), its lock (2 of the flocks).
                                           Restfall{"OffenNachsehen", "newfstatat:error=EIO:when=2",
                                                    true},
                                           Restfall{"Sperren", "flock:error=EIO:when=2", true}),
                         [](const auto& info) { return info.param.Name; });

// A left-over of a run ended by force stays after a run that failed: it is
// named as such, not removed.
TEST_F(Systemaufrufe, EinRestBleibtNachEinemFehlgeschlagenenLauf) {
    const std::string o = ordner_.string();
    const std::vector<std::string> argumente = {"--sets", "2", "--tans", "10", "--dir", o};
    ASSERT_EQ(Starte(argumente).Status, 0);
    const fs::path rest = ordner_ / "TANSet01.TAN.tmp-0123456789ab";
    std::ofstream(rest) << "123456\r\n";
    fs::permissions(rest, fs::perms::owner_read | fs::perms::owner_write);

    const Programmergebnis ergebnis =
        Verfolgt(argumente, {"-e", "trace=renameat2", "-e", "inject=renameat2:error=EIO:when=1"});

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(ergebnis.Meldungen,
                HasSubstr(rest.string() + ": übrig aus einem abgebrochenen Lauf, nicht entfernt: "
                                          "der Lauf ist fehlgeschlagen"));
    EXPECT_EQ(LiesDatei(rest), "123456\r\n");
}

// A run of sheets killed after its first sheet took its temporary name: the
// next list run names that sheet's temporary file and removes it.
TEST_F(Systemaufrufe, EinUebrigesBlattWirdVomNaechstenLaufEntfernt) {
    const std::string o = ordner_.string();
    const std::vector<std::string> argumente = {"--sets", "2", "--tans", "10", "--dir", o};
    ASSERT_EQ(Starte(argumente).Status, 0);
    const Programmergebnis abgebrochen = Verfolgt(
        {"sheets", "--dir", o}, {"-e", "trace=linkat", "-e", "inject=linkat:signal=KILL:when=2"});
    ASSERT_EQ(abgebrochen.Signal, SIGKILL) << abgebrochen.Meldungen;
    const auto rest = Tempdateien(ordner_);
    ASSERT_EQ(rest.size(), 1u) << LiesDatei(protokoll_);
    ASSERT_THAT(rest.front(), ::testing::StartsWith("TANSet01.html.tmp-"));

    const Programmergebnis ergebnis = Starte(argumente);

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr(o + "/" + rest.front() +
                                              ": übrig aus einem abgebrochenen Lauf, entfernt"));
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
}

// The old files cannot be removed after the renames: the new list is whole
// and synced, so the run ends with Fertig, and it names each file that
// still holds the TANs of the list before, where it lies.
TEST_F(Systemaufrufe, AlteDateienDieBleibenWerdenGenannt) {
    const std::string o = ordner_.string();
    ASSERT_EQ(Starte({"--sets", "2", "--tans", "10", "--dir", o}).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);

    const Programmergebnis ergebnis =
        Verfolgt({"--sets", "2", "--tans", "10", "--digits", "7", "--dir", o},
                 {"-e", "trace=unlinkat", "-e", "inject=unlinkat:error=EPERM"});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr("tanlisten-cli:   Fertig!\n"));
    PruefeDateien(ordner_, 2, 10, 7);
    const auto bleiben = Tempdateien(ordner_);
    ASSERT_EQ(bleiben.size(), 3u) << ergebnis.Meldungen;
    for (const std::string& name : bleiben) {
        const std::string ziel = name.substr(0, name.find(".tmp-"));
        EXPECT_EQ(LiesDatei(ordner_ / name), vorher.at(ziel)) << name;
        EXPECT_THAT(ergebnis.Meldungen,
                    HasSubstr("tanlisten-cli: " + o + "/" + ziel +
                              ": die neue Liste steht, aber die Datei mit den TANs der vorigen "
                              "Liste konnte nicht entfernt werden: Operation not permitted; sie "
                              "liegt unter " +
                              o + "/" + name + "\n"));
    }
}

struct Nachlauffall {
    std::string Name;
    std::vector<std::string> Befehl;  // the command and its options
    std::vector<std::string> Dateien; // the files it writes
};

void PrintTo(const Nachlauffall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class AlteFassungen : public Systemaufrufe, public ::testing::WithParamInterface<Nachlauffall> {};

// The sheets and the verifier file of a new list replace those of the list
// before, and no old file can be removed (every unlinkat fails): the new
// files are in place, exit 0, and each old file is named where it lies,
// with its old bytes there.
TEST_P(AlteFassungen, DieNichtEntferntWerdenKoennenWerdenGenannt) {
    const Nachlauffall& fall = GetParam();
    const std::string o = ordner_.string();
    std::vector<std::string> befehl = fall.Befehl;
    befehl.insert(befehl.end(), {"--dir", o});
    ASSERT_EQ(Starte({"--sets", "3", "--tans", "10", "--dir", o}).Status, 0);
    ASSERT_EQ(Starte(befehl).Status, 0);
    ASSERT_EQ(Starte({"--sets", "3", "--tans", "10", "--dir", o}).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);

    const Programmergebnis ergebnis =
        Verfolgt(befehl, {"-e", "trace=unlinkat", "-e", "inject=unlinkat:error=EPERM"});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    const auto bleiben = Tempdateien(ordner_);
    std::vector<std::string> ziele;
    for (const std::string& name : bleiben) {
        const std::string ziel = name.substr(0, name.find(".tmp-"));
        ziele.push_back(ziel);
        EXPECT_EQ(LiesDatei(ordner_ / name), vorher.at(ziel)) << name;
        EXPECT_NE(LiesDatei(ordner_ / ziel), vorher.at(ziel)) << ziel << " is not the new file";
        EXPECT_THAT(ergebnis.Meldungen,
                    HasSubstr("tanlisten-cli: " + o + "/" + ziel +
                              ": die neue Datei steht, aber ihre vorige Fassung konnte nicht "
                              "entfernt werden: Operation not permitted; sie liegt unter " +
                              o + "/" + name + "\n"));
    }
    EXPECT_THAT(ziele, ::testing::UnorderedElementsAreArray(fall.Dateien)) << ergebnis.Meldungen;
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, AlteFassungen,
    ::testing::Values(
        Nachlauffall{"Blaetter", {"sheets"}, {"TANSet01.html", "TANSet02.html", "TANSet03.html"}},
        Nachlauffall{"Pruefwerte", {"verifier", "--iterations", "1000"}, {"TAN_Pruefwerte.csv"}}),
    [](const auto& info) { return info.param.Name; });

// --- A file system that cannot swap files (FUSE, NFS): real, not injected. ---

// bindfs (FUSE) over a folder of the test: it refuses every rename flag, as
// NFS does; for a name that does not exist the system itself answers the
// exchange with ENOENT first, which injecting the error cannot show.
class OhneTauschFuse : public Systemaufrufe {
protected:
    void SetUp() override {
        Systemaufrufe::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (std::system("bindfs --version >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "bindfs is missing (Debian package bindfs): no FUSE file system";
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            GTEST_SKIP() << "/dev/fuse cannot be opened here: no FUSE file system";
        }
        const fs::path quelle = wurzel_ / "quelle";
        einhaengepunkt_ = wurzel_ / "fuse";
        fs::create_directory(quelle);
        fs::create_directory(einhaengepunkt_);
        const std::string einhaengen =
            "bindfs " + quelle.string() + " " + einhaengepunkt_.string() + " 2>&1";
        if (std::system(einhaengen.c_str()) != 0) {
            GTEST_SKIP() << "bindfs could not mount (no FUSE in this container?)";
        }
        eingehaengt_ = true;
        ordner_ = einhaengepunkt_ / "out";
        // Else these tests would not reach the way without rename flags.
        const fs::path probe = einhaengepunkt_ / "probe";
        std::ofstream(probe) << "x";
        ASSERT_NE(::renameat2(AT_FDCWD, probe.c_str(), AT_FDCWD, (einhaengepunkt_ / "neu").c_str(),
                              RENAME_NOREPLACE),
                  0)
            << "this bindfs takes rename flags: the tests below prove nothing";
        ASSERT_EQ(errno, EINVAL);
        fs::remove(probe);
    }

    void TearDown() override {
        if (eingehaengt_) {
            const std::string aushaengen = "fusermount3 -u -z " + einhaengepunkt_.string() +
                                           " 2>/dev/null || fusermount -u -z " +
                                           einhaengepunkt_.string();
            EXPECT_EQ(std::system(aushaengen.c_str()), 0);
        }
        Systemaufrufe::TearDown();
    }

    fs::path einhaengepunkt_;
    bool eingehaengt_ = false;
};

struct Fusefall {
    std::string Name;
    bool OrdnerDa;  // the folder exists before the run (empty or with a list)
    int SetsVorher; // the list of the run before (0: none)
    int Sets;
};

void PrintTo(const Fusefall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class OhneTauschFuseLauf : public OhneTauschFuse, public ::testing::WithParamInterface<Fusefall> {};

TEST_P(OhneTauschFuseLauf, MachtEineGanzeListe) {
    const Fusefall& fall = GetParam();
    const std::string o = ordner_.string();
    if (fall.OrdnerDa) {
        fs::create_directory(ordner_);
        fs::permissions(ordner_, fs::perms::owner_all);
    }
    if (fall.SetsVorher > 0) {
        const Programmergebnis vorher =
            Starte({"--sets", std::to_string(fall.SetsVorher), "--tans", "10", "--dir", o});
        ASSERT_EQ(vorher.Status, 0) << vorher.Meldungen;
        PruefeDateien(ordner_, fall.SetsVorher, 10, 6);
    }

    const Programmergebnis ergebnis =
        Starte({"--sets", std::to_string(fall.Sets), "--tans", "10", "--digits", "7", "--dir", o});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Meldungen, "");
    PruefeDateien(ordner_, fall.Sets, 10, 7);
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, OhneTauschFuseLauf,
                         ::testing::Values(Fusefall{"InEinenNeuenOrdner", false, 0, 3},
                                           Fusefall{"InEinenLeerenOrdner", true, 0, 3},
                                           Fusefall{"MitMehrSetsAlsZuvor", true, 2, 4},
                                           Fusefall{"UeberDieListeZuvor", true, 3, 3}),
                         [](const auto& info) { return info.param.Name; });

struct Rueckgabefall {
    std::string Name;
    std::vector<std::string> Eingriffe; // strace's inject options
    std::size_t Behalten;               // old files that cannot go back and stay
};

void PrintTo(const Rueckgabefall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class OhneTauschFuseRueckgabe : public OhneTauschFuse,
                                public ::testing::WithParamInterface<Rueckgabefall> {};

// Without rename flags each old file moves aside (renameat) before the new
// one takes its name (linkat, then the temporary name goes). The second
// set's new file fails to go in place; then putting old files back works or
// fails too. Every old file is either back under its name or kept under the
// temporary name the reason gives, with its old bytes: never removed.
TEST_P(OhneTauschFuseRueckgabe, EinAltesDasNichtZurueckKannBleibtErhalten) {
    const std::string o = ordner_.string();
    ASSERT_EQ(Starte({"--sets", "4", "--tans", "10", "--dir", o}).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);

    std::vector<std::string> strace = {"-e", "trace=renameat,renameat2,linkat,unlinkat"};
    for (const std::string& eingriff : GetParam().Eingriffe) {
        strace.insert(strace.end(), {"-e", "inject=" + eingriff});
    }
    const Programmergebnis ergebnis =
        Verfolgt({"--sets", "4", "--tans", "10", "--digits", "7", "--dir", o}, strace);

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(ergebnis.Meldungen, ContainsRegex("TANSet02.TAN: Input/output error"));
    const auto behalten = Tempdateien(ordner_);
    EXPECT_EQ(behalten.size(), GetParam().Behalten) << ergebnis.Meldungen << LiesDatei(protokoll_);
    std::set<std::string> woanders;
    for (const std::string& name : behalten) {
        const std::string ziel = name.substr(0, name.find(".tmp-"));
        woanders.insert(ziel);
        EXPECT_EQ(LiesDatei(ordner_ / name), vorher.at(ziel)) << name;
        EXPECT_THAT(ergebnis.Meldungen,
                    ContainsRegex(ziel +
                                  ": .*konnte nicht zurückgelegt werden, der Ordner enthält "
                                  "Dateien dieses und des vorigen Laufs: Input/output error; "
                                  "die Datei, die ersetzt werden sollte, liegt jetzt unter " +
                                  name));
    }
    for (const auto& [name, inhalt] : vorher) {
        if (!woanders.contains(name)) {
            EXPECT_EQ(LiesDatei(ordner_ / name), inhalt) << name << " is not the old file";
        }
    }
    if (behalten.empty()) {
        EXPECT_THAT(ergebnis.Meldungen, Not(HasSubstr("zurückgelegt")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, OhneTauschFuseRueckgabe,
    ::testing::Values(
        // Only the second set's new file fails to go in: both old files
        // go back, and nothing says otherwise.
        Rueckgabefall{"AllesZurueckgelegt", {"linkat:error=EIO:when=2"}, 0},
        // The second set's old file cannot even move aside: nothing of
        // that set changes, the first set goes back.
        Rueckgabefall{"BeiseitelegenScheitert", {"renameat:error=EIO:when=2"}, 0},
        // The second set's new file has its name, but its temporary name
        // cannot go: that name is taken back, the old file goes back.
        Rueckgabefall{"TempnameBleibt", {"unlinkat:error=EIO:when=2"}, 0},
        // The first set's old file goes back after the second set's own
        // put-back worked. renameat: 1 set 1 aside, 2 set 2 aside, 3 set 1
        // back over its new file; linkat: 1 set 1 in, 2 set 2 in, 3 set 2
        // back to its free name.
        Rueckgabefall{"ZuruecklegenDesErstenScheitert",
                      {"linkat:error=EIO:when=2", "renameat:error=EIO:when=3"},
                      1},
        // The second set's old file cannot go back either: its name is
        // then missing, the old file waits under its temporary name.
        Rueckgabefall{"AuchDasEigeneZuruecklegenScheitert",
                      {"linkat:error=EIO:when=2+", "renameat:error=EIO:when=3+"},
                      2}),
    [](const auto& info) { return info.param.Name; });

struct Pflanzfall {
    std::string Name;
    int SetsVorher; // the list of the run before in the FUSE folder (0: none)
};

void PrintTo(const Pflanzfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class OhneTauschFuseGepflanzt : public OhneTauschFuse,
                                public ::testing::WithParamInterface<Pflanzfall> {};

// Without rename flags, nothing but the run's own check keeps a new file
// from replacing a file at its target. Right after the first set's target
// was found free or its old file moved aside (the first renameat; strace
// stops the run there with SIGSTOP), the test makes a file at that name, as
// root too. The run must not replace it: it fails, the planted file stays
// as it was, the rest of the folder is the list of the run before, and an
// old file that cannot go back because of the planted one is kept and named.
TEST_P(OhneTauschFuseGepflanzt, EinNeuerNameErsetztKeineDateiDieInzwischenDaIst) {
    const Pflanzfall& fall = GetParam();
    const std::string o = ordner_.string();
    fs::create_directory(ordner_);
    fs::permissions(ordner_, fs::perms::owner_all);
    if (fall.SetsVorher > 0) {
        ASSERT_EQ(
            Starte({"--sets", std::to_string(fall.SetsVorher), "--tans", "10", "--dir", o}).Status,
            0);
    }
    const auto vorher = Ordnerinhalt(ordner_);
    const std::string gepflanzt = "gepflanzt\r\n";

    Programmlauf lauf = VerfolgterLauf(
        {"--sets", "2", "--tans", "10", "--digits", "7", "--dir", o},
        {"-e", "trace=renameat,linkat", "-e", "inject=renameat:signal=SIGSTOP:when=1"});
    bool fortgesetzt = false;
    // strace's line for the stop starts with the process id, padded to the
    // width of the largest one the system gives.
    lauf.Beobachter = [&](int, const std::string&) {
        std::smatch treffer;
        const std::string protokoll = LiesDatei(protokoll_);
        if (fortgesetzt ||
            !std::regex_search(protokoll, treffer, std::regex("(\\d+) +--- stopped by SIGSTOP"))) {
            return;
        }
        std::ofstream(ordner_ / "TANSet01.TAN", std::ios::binary) << gepflanzt;
        fortgesetzt = ::kill(std::stoi(treffer[1]), SIGCONT) == 0;
    };
    const Programmergebnis ergebnis = lauf.Fuehreaus();

    ASSERT_TRUE(fortgesetzt) << LiesDatei(protokoll_);
    EXPECT_EQ(ergebnis.Status, 1) << ergebnis.Meldungen;
    EXPECT_EQ(LiesDatei(ordner_ / "TANSet01.TAN"), gepflanzt)
        << ergebnis.Meldungen << LiesDatei(protokoll_);
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr(o + "/TANSet01.TAN: File exists"));
    // The folder: the run before's files, the planted one, the lock file
    // and, if there was one, the old first set where it waited.
    auto erwartet = vorher;
    erwartet["TANSet01.TAN"] = gepflanzt;
    erwartet[".tanlisten-sperre"] = "";
    const auto behalten = Tempdateien(ordner_);
    if (fall.SetsVorher == 0) {
        EXPECT_THAT(behalten, IsEmpty());
    } else {
        ASSERT_EQ(behalten.size(), 1u) << ergebnis.Meldungen;
        erwartet[behalten[0]] = vorher.at("TANSet01.TAN");
        EXPECT_THAT(ergebnis.Meldungen,
                    HasSubstr("konnte nicht zurückgelegt werden, der Ordner enthält Dateien "
                              "dieses und des vorigen Laufs: File exists; die Datei, die ersetzt "
                              "werden sollte, liegt jetzt unter " +
                              behalten[0]));
    }
    EXPECT_EQ(Ordnerinhalt(ordner_), erwartet) << ergebnis.Meldungen;
}

INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, OhneTauschFuseGepflanzt,
                         ::testing::Values(Pflanzfall{"AnEinemFreienNamen", 0},
                                           Pflanzfall{"AnDerStelleEinerAltenDatei", 2}),
                         [](const auto& info) { return info.param.Name; });

// --- Other users: a stranger's file in a shared sticky folder, links. ---

constexpr uid_t Ich = 4243;
constexpr uid_t Fremder = 4242;

void SchreibeFremdeDatei(const fs::path& pfad) {
    std::ofstream(pfad) << "fremd\r\n";
    ASSERT_EQ(::chown(pfad.c_str(), Fremder, Fremder), 0);
}

class AndereBenutzer : public Konsolenprogramm {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "files of other users need root to be made";
        }
        Konsolenprogramm::SetUp();
        // The runs as uid 4243 must reach their folders and HOME.
        fs::permissions(wurzel_,
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        ASSERT_EQ(::chown(heim_.c_str(), Ich, Ich), 0);
    }

    Programmergebnis StarteAlsIch(std::vector<std::string> argumente) const {
        Programmlauf lauf = Lauf(std::move(argumente));
        lauf.Vorprogramm = {"setpriv", "--reuid=" + std::to_string(Ich),
                            "--regid=" + std::to_string(Ich), "--clear-groups", "--"};
        return lauf.Fuehreaus();
    }
};

TEST_F(AndereBenutzer, EineFremdeDateiImGeteiltenOrdnerErsetztNichts) {
    // Shared like /tmp: everyone may create files, nobody may replace another's.
    const fs::path geteilt = wurzel_ / "geteilt";
    fs::create_directory(geteilt);
    fs::permissions(geteilt, fs::perms::all | fs::perms::sticky_bit);
    ASSERT_EQ(StarteAlsIch({"--sets", "4", "--tans", "10", "--dir", geteilt.string()}).Status, 0);
    // The stranger puts a file where the next, larger run wants its fifth set.
    SchreibeFremdeDatei(geteilt / "TANSet05.TAN");
    const auto vorher = Ordnerinhalt(geteilt);

    const Programmergebnis ergebnis =
        StarteAlsIch({"--sets", "5", "--tans", "10", "--dir", geteilt.string()});

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(
        ergebnis.Meldungen,
        Fehler + "tanlisten-cli: " + (geteilt / "TANSet05.TAN").string() +
            ": Operation not permitted (die Datei gehört einem anderen Benutzer, UID 4242)\n");
    EXPECT_TRUE(Ordnerinhalt(geteilt) == vorher) << "the list of the run before was changed";
    EXPECT_THAT(Tempdateien(geteilt), IsEmpty());
}

// Without HOME, a drive at the start of the folder stands for the home
// folder of the user's entry in the password database: nobody's, which does
// not exist, fails with its path named; a user without an entry writes under
// the working folder.
TEST_F(AndereBenutzer, OhneHomeStehtDasLaufwerkFuerDenHeimordnerDesBenutzers) {
    const bool ichOhneEintrag = ::getpwuid(Ich) == nullptr;
    const passwd* niemand = ::getpwuid(65534);
    if (!ichOhneEintrag || niemand == nullptr || fs::exists(niemand->pw_dir)) {
        GTEST_SKIP() << "needs uid " << Ich << " without an entry, nobody with a missing home";
    }
    const fs::path arbeit = wurzel_ / "arbeit";
    fs::create_directory(arbeit);
    ASSERT_EQ(::chown(arbeit.c_str(), Ich, Ich), 0);
    const std::string niemandsOrdner = std::string(niemand->pw_dir) + "/TAN";
    for (const uid_t uid : {Ich, uid_t{65534}}) {
        Programmlauf lauf = Lauf({"--sets", "1", "--tans", "10", "--dir", "C:\\TAN"});
        lauf.Heim.clear();
        lauf.Arbeitsordner = arbeit;
        lauf.Vorprogramm = {"setpriv", "--reuid=" + std::to_string(uid),
                            "--regid=" + std::to_string(uid), "--clear-groups", "--"};

        const Programmergebnis ergebnis = lauf.Fuehreaus();

        if (uid == Ich) {
            EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
            PruefeDateien(arbeit / "TAN", 1, 10, 6);
        } else {
            EXPECT_EQ(ergebnis.Status, 1);
            EXPECT_THAT(ergebnis.Meldungen, HasSubstr("tanlisten-cli: " + niemandsOrdner + ": " +
                                                      std::strerror(ENOENT) + "\n"));
        }
    }
}

struct Linkfall {
    std::string Name;
    bool Zwischenstufe; // the link stands for a folder on the way, not the last one
    uid_t Besitzer;
    bool Gefolgt;
};

void PrintTo(const Linkfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class Links : public AndereBenutzer, public ::testing::WithParamInterface<Linkfall> {};

// A link planted by another user must not send the run into a folder of
// the user's that the link names; a link of the user or of root is fine.
TEST_P(Links, WerdenNurGefolgtWennSieDemBenutzerOderRootGehoeren) {
    const Linkfall& fall = GetParam();
    const fs::path bank = wurzel_ / "bank";
    fs::create_directories(bank / "TAN");
    for (const fs::path& p : {bank, bank / "TAN"}) {
        fs::permissions(p, fs::perms::owner_all);
        ASSERT_EQ(::chown(p.c_str(), Ich, Ich), 0);
    }
    const fs::path link = wurzel_ / "link";
    fs::create_directory_symlink(fall.Zwischenstufe ? bank : bank / "TAN", link);
    ASSERT_EQ(::lchown(link.c_str(), fall.Besitzer, fall.Besitzer), 0);
    const fs::path ziel = fall.Zwischenstufe ? link / "TAN" : link;

    const Programmergebnis ergebnis =
        StarteAlsIch({"--sets", "1", "--tans", "10", "--dir", ziel.string()});

    if (fall.Gefolgt) {
        EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
        PruefeDateien(bank / "TAN", 1, 10, 6);
        return;
    }
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(ergebnis.Meldungen, Fehler + "tanlisten-cli: " + ziel.string() +
                                      ": abgelehnt: der Pfad führt über einen symbolischen Link "
                                      "eines anderen Benutzers (UID " +
                                      std::to_string(fall.Besitzer) + ")\n");
    EXPECT_TRUE(fs::is_empty(bank / "TAN"));
}

INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, Links,
                         ::testing::Values(Linkfall{"EigenerLink", false, Ich, true},
                                           Linkfall{"LinkVonRoot", false, 0, true},
                                           Linkfall{"FremderLink", false, Fremder, false},
                                           Linkfall{"FremderLinkAufDemWeg", true, Fremder, false},
                                           Linkfall{"EigenerLinkAufDemWeg", true, Ich, true}),
                         [](const auto& info) { return info.param.Name; });

// --- Strangers racing the renames, and strangers holding locks. ---

// A process of another user, forked from the test: it takes its uid, does
// its part, reports once whether that worked and stays until the object
// goes. What it runs after fork uses no allocation.
class Fremdprozess {
public:
    template <typename Tat> Fremdprozess(uid_t uid, Tat tat) {
        int kanal[2];
        if (::pipe(kanal) != 0) {
            return;
        }
        prozess_ = ::fork();
        if (prozess_ == 0) {
            ::close(kanal[0]);
            const bool gut = ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 &&
                             ::setresuid(uid, uid, uid) == 0;
            tat(gut, kanal[1]);
            ::_exit(0);
        }
        ::close(kanal[1]);
        char antwort = 0;
        bereit_ = prozess_ > 0 && ::read(kanal[0], &antwort, 1) == 1 && antwort == '1';
        ::close(kanal[0]);
    }
    ~Fremdprozess() {
        if (prozess_ > 0) {
            ::kill(prozess_, SIGKILL);
            ::waitpid(prozess_, nullptr, 0);
        }
    }
    Fremdprozess(const Fremdprozess&) = delete;
    Fremdprozess& operator=(const Fremdprozess&) = delete;

    bool Bereit() const { return bereit_; }

private:
    pid_t prozess_ = -1;
    bool bereit_ = false;
};

void Melde(int kanal, bool gut) {
    const char antwort = gut ? '1' : '0';
    (void)!::write(kanal, &antwort, 1);
}

// Another user holds a flock on the path (opened for reading) until the
// object goes.
Fremdprozess FremdeSperre(const fs::path& pfad) {
    const std::string p = pfad.string();
    return Fremdprozess(Fremder, [&p](bool gut, int kanal) {
        const int d = gut ? ::open(p.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        Melde(kanal, d >= 0 && ::flock(d, LOCK_EX | LOCK_NB) == 0);
        for (;;) {
            ::pause();
        }
    });
}

// Another user who watches a shared folder: the moment a rename frees a
// temporary name of the run, takes that name with a file of their own and
// puts their own file at the name of the set after next, so that a rename
// fails after the one before it took a new name, which has to be undone.
Fremdprozess Lauerer(const fs::path& ordner) {
    const std::string o = ordner.string();
    return Fremdprozess(Fremder, [&o](bool gut, int kanal) {
        const int d = gut ? ::open(o.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        const int wache = ::inotify_init1(IN_CLOEXEC);
        Melde(kanal,
              d >= 0 && wache >= 0 && ::inotify_add_watch(wache, o.c_str(), IN_MOVED_FROM) >= 0);
        alignas(inotify_event) char puffer[8192];
        for (;;) {
            const ssize_t n = ::read(wache, puffer, sizeof puffer);
            if (n <= 0) {
                ::_exit(1);
            }
            for (ssize_t i = 0; i < n;) {
                const auto* ereignis = reinterpret_cast<const inotify_event*>(puffer + i);
                i += static_cast<ssize_t>(sizeof(inotify_event) + ereignis->len);
                const char* name = ereignis->name;
                if (ereignis->len == 0 || std::strstr(name, ".tmp-") == nullptr) {
                    continue;
                }
                ::close(::openat(d, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
                int set = 0;
                if (std::sscanf(name, "TANSet%2d.TAN", &set) == 1) {
                    char naechstes[32];
                    std::snprintf(naechstes, sizeof naechstes, "TANSet%02d.TAN", set + 2);
                    const int f =
                        ::openat(d, naechstes, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                    if (f >= 0) {
                        (void)!::write(f, "fremd\r\n", 7);
                        ::close(f);
                    }
                }
            }
        }
    });
}

struct Lauerfall {
    std::string Name;
    int SetsVorher; // the list of the run before (0: none)
    int Sets;
};

void PrintTo(const Lauerfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class GeteilterOrdner : public AndereBenutzer, public ::testing::WithParamInterface<Lauerfall> {};

// Each rename of the run waits 500 ms, time enough for the stranger even on a loaded machine.
// Undoing a new name must not need its temporary name back: the list in the folder is the one of
// the run before, and the stranger's files are untouched.
TEST_P(GeteilterOrdner, EinFremderDerDieUmbenennungenStoertMischtKeineListe) {
    if (!HatStrace()) {
        GTEST_SKIP() << "strace is missing (Debian package strace)";
    }
    const Lauerfall& fall = GetParam();
    const fs::path geteilt = wurzel_ / "geteilt";
    fs::create_directory(geteilt);
    fs::permissions(geteilt, fs::perms::all | fs::perms::sticky_bit);
    if (fall.SetsVorher > 0) {
        ASSERT_EQ(StarteAlsIch({"--sets", std::to_string(fall.SetsVorher), "--tans", "10", "--dir",
                                geteilt.string()})
                      .Status,
                  0);
    }
    const auto vorher = Ordnerinhalt(geteilt);
    const Fremdprozess lauerer = Lauerer(geteilt);
    ASSERT_TRUE(lauerer.Bereit());

    Programmlauf lauf = Lauf({"--sets", std::to_string(fall.Sets), "--tans", "10", "--digits", "7",
                              "--dir", geteilt.string()});
    lauf.Vorprogramm = {"strace",
                        "-f",
                        "-qq",
                        "-o",
                        (wurzel_ / "strace.log").string(),
                        "-e",
                        "trace=renameat2,unlinkat",
                        "-e",
                        "inject=renameat2:delay_exit=500000",
                        "setpriv",
                        "--reuid=" + std::to_string(Ich),
                        "--regid=" + std::to_string(Ich),
                        "--clear-groups",
                        "--"};
    lauf.Umgebung = {OhneLeckpruefung};
    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(ergebnis.Status, 1) << ergebnis.Meldungen;
    bool gestoert = false;
    for (const fs::directory_entry& eintrag : fs::directory_iterator(geteilt)) {
        const std::string name = eintrag.path().filename().string();
        struct stat info {};
        ASSERT_EQ(::lstat(eintrag.path().c_str(), &info), 0);
        if (info.st_uid == Fremder) {
            gestoert = gestoert || name.find(".tmp-") == std::string::npos;
            continue;
        }
        // Every file of the user's is one of the run before, as it was.
        if (name != ".tanlisten-sperre") {
            ASSERT_TRUE(vorher.contains(name))
                << name << " is left of the new list\n"
                << ergebnis.Meldungen << LiesDatei(wurzel_ / "strace.log");
            EXPECT_EQ(LiesDatei(eintrag.path()), vorher.at(name)) << name;
        }
    }
    for (const auto& [name, inhalt] : vorher) {
        EXPECT_TRUE(fs::exists(geteilt / name)) << name << " of the run before is gone";
    }
    ASSERT_TRUE(gestoert) << "the stranger planted no set file: the race did not happen";
}

INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, GeteilterOrdner,
                         ::testing::Values(Lauerfall{"InDenLeerenOrdner", 0, 3},
                                           Lauerfall{"MitMehrSetsAlsZuvor", 1, 4}),
                         [](const auto& info) { return info.param.Name; });

// Another process of the same user, which ignores the lock: the moment the
// run's first set takes its name, puts a file of its own there.
Fremdprozess Ueberschreiber(const fs::path& ordner) {
    const std::string o = ordner.string();
    return Fremdprozess(::geteuid(), [&o](bool gut, int kanal) {
        const int d = gut ? ::open(o.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        const int wache = ::inotify_init1(IN_CLOEXEC);
        Melde(kanal,
              d >= 0 && wache >= 0 && ::inotify_add_watch(wache, o.c_str(), IN_MOVED_TO) >= 0);
        bool ersetzt = false; // once: its own rename is an event too
        alignas(inotify_event) char puffer[8192];
        for (;;) {
            const ssize_t n = ::read(wache, puffer, sizeof puffer);
            if (n <= 0) {
                ::_exit(1);
            }
            for (ssize_t i = 0; i < n;) {
                const auto* ereignis = reinterpret_cast<const inotify_event*>(puffer + i);
                i += static_cast<ssize_t>(sizeof(inotify_event) + ereignis->len);
                if (ersetzt || ereignis->len == 0 ||
                    std::strcmp(ereignis->name, "TANSet01.TAN") != 0) {
                    continue;
                }
                ersetzt = true;
                const int f = ::openat(d, "anders", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (f >= 0) {
                    (void)!::write(f, "anders\r\n", 8);
                    ::close(f);
                    ::renameat(d, "anders", d, "TANSet01.TAN");
                }
            }
        }
    });
}

struct Fremdersatzfall {
    std::string Name;
    int SetsVorher;       // the list of the run before (0: none)
    std::string Eingriff; // strace's inject option: the second set's rename fails
};

void PrintTo(const Fremdersatzfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class FremderErsatz : public Systemaufrufe,
                      public ::testing::WithParamInterface<Fremdersatzfall> {};

// The second set fails to go in place (after 1 s, time enough for the other
// process even on a loaded machine), and meanwhile another process has put
// its own file at the first set's name. Undoing the first set takes only
// the run's own file from that name: the other one stays, the old file (if
// any) is kept where it waits, and the run says so.
TEST_P(FremderErsatz, NurDieEigeneDateiWirdZurueckgenommen) {
    const Fremdersatzfall& fall = GetParam();
    const std::string o = ordner_.string();
    fs::create_directory(ordner_);
    fs::permissions(ordner_, fs::perms::owner_all);
    if (fall.SetsVorher > 0) {
        ASSERT_EQ(
            Starte({"--sets", std::to_string(fall.SetsVorher), "--tans", "10", "--dir", o}).Status,
            0);
    }
    const auto vorher = Ordnerinhalt(ordner_);
    const Fremdprozess anderer = Ueberschreiber(ordner_);
    ASSERT_TRUE(anderer.Bereit());

    const Programmergebnis ergebnis =
        Verfolgt({"--sets", "2", "--tans", "10", "--digits", "7", "--dir", o},
                 {"-e", "trace=renameat2,unlinkat", "-e", "inject=renameat2:" + fall.Eingriff});

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(LiesDatei(ordner_ / "TANSet01.TAN"), "anders\r\n") << LiesDatei(protokoll_);
    EXPECT_THAT(ergebnis.Meldungen,
                ContainsRegex("TANSet01.TAN: konnte nicht zurückgelegt werden, .*: die Datei "
                              "unter diesem Namen ist nicht mehr die dieses Laufs, sie bleibt"))
        << LiesDatei(protokoll_);
    const auto behalten = Tempdateien(ordner_);
    if (fall.SetsVorher == 0) {
        EXPECT_THAT(behalten, IsEmpty());
        EXPECT_FALSE(fs::exists(ordner_ / "TANSet02.TAN"));
        EXPECT_FALSE(fs::exists(ordner_ / "TAN_Alle.TAN"));
        return;
    }
    ASSERT_EQ(behalten.size(), 1u) << ergebnis.Meldungen;
    EXPECT_EQ(LiesDatei(ordner_ / behalten[0]), vorher.at("TANSet01.TAN"));
    EXPECT_THAT(ergebnis.Meldungen, ContainsRegex("liegt jetzt unter " + behalten[0]));
    for (const char* gleich : {"TANSet02.TAN", "TAN_Alle.TAN"}) {
        EXPECT_EQ(LiesDatei(ordner_ / gleich), vorher.at(gleich)) << gleich;
    }
}

INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, FremderErsatz,
                         ::testing::Values(
                             // renameat2 1-2: the first set (exchange: ENOENT, then no-replace);
                             // 3: the second set's exchange.
                             Fremdersatzfall{"NeuerName", 0, "error=EIO:delay_exit=1000000:when=3"},
                             // 1: the first set's exchange; 2: the second set's.
                             Fremdersatzfall{"NachDemTausch", 2,
                                             "error=EIO:delay_exit=1000000:when=2"}),
                         [](const auto& info) { return info.param.Name; });

struct Fremdsperrfall {
    std::string Name;
    // What the stranger holds a flock on: the folder, or a lock file the
    // user made by hand, readable by everyone.
    bool Sperrdatei;
};

void PrintTo(const Fremdsperrfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class FremdeSperren : public AndereBenutzer,
                      public ::testing::WithParamInterface<Fremdsperrfall> {};

// The user's own folder, which others may read: another user's flock,
// held for the whole run, neither holds it up nor fails it.
TEST_P(FremdeSperren, HaltenDenLaufNichtAuf) {
    const fs::path eigen = wurzel_ / "eigen";
    fs::create_directory(eigen);
    fs::permissions(eigen, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    ASSERT_EQ(::chown(eigen.c_str(), Ich, Ich), 0);
    fs::path gesperrt = eigen;
    if (GetParam().Sperrdatei) {
        gesperrt = eigen / ".tanlisten-sperre";
        std::ofstream{gesperrt};
        fs::permissions(gesperrt, fs::perms::owner_read | fs::perms::owner_write |
                                      fs::perms::group_read | fs::perms::others_read);
        ASSERT_EQ(::chown(gesperrt.c_str(), Ich, Ich), 0);
    }
    const Fremdprozess sperre = FremdeSperre(gesperrt);
    ASSERT_TRUE(sperre.Bereit());

    const Programmergebnis ergebnis =
        StarteAlsIch({"--sets", "2", "--tans", "10", "--dir", eigen.string()});

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Meldungen, "");
    PruefeDateien(eigen, 2, 10, 6);
    struct stat info {};
    ASSERT_EQ(::lstat((eigen / ".tanlisten-sperre").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_uid, Ich);
}

INSTANTIATE_TEST_SUITE_P(Konsolenprogramm, FremdeSperren,
                         ::testing::Values(Fremdsperrfall{"AufDemOrdner", false},
                                           Fremdsperrfall{"AufEinerLesbarenSperrdatei", true}),
                         [](const auto& info) { return info.param.Name; });

struct Sperrdateifall {
    std::string Name;
    bool Link; // a symbolic link to a file of the user's, else a file
    std::string Grund;
    // The file's: its owner, and whether its owner alone may read it.
    uid_t Besitzer = Fremder;
    bool Unlesbar = false;
};

void PrintTo(const Sperrdateifall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class UntergeschobeneSperrdatei : public AndereBenutzer,
                                  public ::testing::WithParamInterface<Sperrdateifall> {};

// In a shared sticky folder the stranger was first to make the lock file's
// name: the run neither uses it nor follows it, says why, and replaces
// nothing.
TEST_P(UntergeschobeneSperrdatei, WirdAbgelehnt) {
    const fs::path geteilt = wurzel_ / "geteilt";
    fs::create_directory(geteilt);
    fs::permissions(geteilt, fs::perms::all | fs::perms::sticky_bit);
    ASSERT_EQ(StarteAlsIch({"--sets", "2", "--tans", "10", "--dir", geteilt.string()}).Status, 0);
    const fs::path sperrdatei = geteilt / ".tanlisten-sperre";
    fs::remove(sperrdatei);
    if (GetParam().Link) {
        // A file of the user's elsewhere, that the run must not take.
        const fs::path eigene = heim_ / "eigene";
        std::ofstream{eigene};
        fs::permissions(eigene, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_EQ(::chown(eigene.c_str(), Ich, Ich), 0);
        fs::create_symlink(eigene, sperrdatei);
        ASSERT_EQ(::lchown(sperrdatei.c_str(), Fremder, Fremder), 0);
    } else {
        std::ofstream{sperrdatei};
        if (GetParam().Unlesbar) {
            fs::permissions(sperrdatei, fs::perms::none, fs::perm_options::replace);
        }
        ASSERT_EQ(::chown(sperrdatei.c_str(), GetParam().Besitzer, GetParam().Besitzer), 0);
    }
    const auto vorher = Ordnerinhalt(geteilt);

    const Programmergebnis ergebnis =
        StarteAlsIch({"--sets", "2", "--tans", "10", "--digits", "7", "--dir", geteilt.string()});

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(ergebnis.Meldungen, Fehler + "tanlisten-cli: " + geteilt.string() +
                                      ": Sperrdatei .tanlisten-sperre: " + GetParam().Grund + "\n");
    EXPECT_TRUE(Ordnerinhalt(geteilt) == vorher) << "the list of the run before was changed";
    EXPECT_THAT(Tempdateien(geteilt), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Konsolenprogramm, UntergeschobeneSperrdatei,
    ::testing::Values(Sperrdateifall{"FremdeDatei", false,
                                     "Operation not permitted (die Datei gehört einem anderen "
                                     "Benutzer, UID 4242)"},
                      Sperrdateifall{"FremderLink", true, "Too many levels of symbolic links"},
                      // One the user may not even open: whose it is decides the reason.
                      Sperrdateifall{"FremdeUnlesbareDatei", false,
                                     "Operation not permitted (die Datei gehört einem anderen "
                                     "Benutzer, UID 4242)",
                                     Fremder, true},
                      Sperrdateifall{"EigeneUnlesbareDatei", false, "Permission denied", Ich,
                                     true}),
    [](const auto& info) { return info.param.Name; });

// --- Signals in the middle of the renames, ignored ones, and crashes. ---

// The traced program itself (strace's child).
int KindVon(int prozess) {
    std::ifstream kinder("/proc/" + std::to_string(prozess) + "/task/" + std::to_string(prozess) +
                         "/children");
    int kind = -1;
    kinder >> kind;
    return kind;
}

// Every rename takes 50 ms; the interrupt comes after the first of six. It
// waits until the last file is in place: the new list is whole. Then it is
// delivered: the program ends by that signal, not with a status of its own.
class AbbruchBeimUmbenennen : public Systemaufrufe, public ::testing::WithParamInterface<int> {};

TEST_P(AbbruchBeimUmbenennen, WartetBisAlleErsetztSindUndEndetDannMitDemSignal) {
    const int signal = GetParam();
    const std::string o = ordner_.string();
    ASSERT_EQ(Starte({"--sets", "5", "--tans", "10", "--dir", o}).Status, 0);

    Programmlauf lauf =
        VerfolgterLauf({"--sets", "5", "--tans", "10", "--digits", "7", "--dir", o},
                       {"-e", "trace=renameat2", "-e", "inject=renameat2:delay_exit=50000"});
    bool gesendet = false;
    lauf.Beobachter = [&](int prozess, const std::string&) {
        if (gesendet || LiesDatei(protokoll_).find("renameat2(") == std::string::npos) {
            return;
        }
        if (const int kind = KindVon(prozess); kind > 0) {
            gesendet = ::kill(kind, signal) == 0;
        }
    };

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    ASSERT_TRUE(gesendet);
    EXPECT_EQ(LiesProtokoll(protokoll_).size(), 6u) << LiesDatei(protokoll_);
    EXPECT_THAT(LiesDatei(protokoll_),
                ContainsRegex(std::string("--- SIG") + sigabbrev_np(signal) + " "));
    EXPECT_EQ(ergebnis.Signal, signal) << "exit status " << ergebnis.Status << "\n"
                                       << ergebnis.Meldungen;
    PruefeDateien(ordner_, 5, 10, 7);
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Systemaufrufe, AbbruchBeimUmbenennen,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT), [](const auto& info) {
                             return std::string("SIG") + sigabbrev_np(info.param);
                         });

// The interrupt comes the moment the last temporary file exists by name,
// before the program could note it for the handler: strace holds the
// creating openat at its exit for 300 ms, the signal is sent then. That file
// and the two made before it must all go. On a FUSE folder, where files are
// created by name.
TEST_F(Systemaufrufe, EinAbbruchGleichNachDemAnlegenLaesstKeineTempdatei) {
    const FuseOrdner fuse(wurzel_ / "quelle", ordner_);
    if (!fuse.Eingehaengt) {
        GTEST_SKIP() << "no FUSE folder here (Debian package bindfs, /dev/fuse)";
    }
    const std::string o = ordner_.string();
    const std::vector<std::string> argumente = {"--sets", "2", "--tans", "10", "--dir", o};
    // A list there first, made beside FUSE: the runs on FUSE replace files.
    ASSERT_EQ(
        Starte({"--sets", "2", "--tans", "10", "--dir", (wurzel_ / "quelle").string()}).Status, 0);
    // Which openat of the program creates the first temporary file (this
    // run also leaves the list that must stay).
    ASSERT_EQ(Verfolgt(argumente, {"-e", "trace=openat"}).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);
    const auto aufrufe = LiesProtokoll(protokoll_);
    const long anlegen = FindeLetzten(aufrufe, "openat\\(.*\\.tmp-[0-9a-f]{12}\", [^)]*O_CREAT");
    ASSERT_GE(anlegen, 0) << Protokollauszug(aufrufe);

    Programmlauf lauf = VerfolgterLauf(
        argumente, {"-e", "trace=openat", "-e",
                    "inject=openat:delay_exit=300000:when=" + std::to_string(anlegen + 1)});
    bool gesendet = false;
    lauf.Beobachter = [&](int prozess, const std::string&) {
        // Both sets' files and the one of all TANs.
        if (gesendet || Tempdateien(ordner_).size() < 3) {
            return;
        }
        if (const int kind = KindVon(prozess); kind > 0) {
            gesendet = ::kill(kind, SIGTERM) == 0;
        }
    };

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    ASSERT_TRUE(gesendet);
    EXPECT_EQ(ergebnis.Signal, SIGTERM) << ergebnis.Meldungen << LiesDatei(protokoll_);
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
    EXPECT_TRUE(Ordnerinhalt(ordner_) == vorher) << "the list of the run before was changed";
}

// Started with SIGTERM ignored (nohup, a service manager): the program
// leaves it ignored, and a SIGTERM does not end the run.
TEST_F(Konsolenprogramm, EinIgnoriertesSignalBleibtIgnoriert) {
    Programmlauf lauf =
        Lauf({"--sets", "99", "--tans", "99999", "--digits", "8", "--dir", ordner_.string()});
    lauf.IgnorierteSignale = {SIGTERM, SIGHUP};
    lauf.AmTerminal = true;
    const auto alleBytes = 99U * 99999U * 10U;
    int gesendet = 0;
    lauf.Beobachter = [&](int prozess, const std::string& bild) {
        if (gesendet < 2 && (bild.find("Erzeuge TAN") != std::string::npos ||
                             bild.find("Schreibe Set") != std::string::npos)) {
            ::kill(prozess, gesendet++ == 0 ? SIGTERM : SIGHUP);
        }
    };

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(gesendet, 2);
    EXPECT_EQ(ergebnis.Status, 0) << "signal " << ergebnis.Signal;
    EXPECT_EQ(fs::file_size(ordner_ / "TAN_Alle.TAN"), alleBytes);
}

bool KernabbildWirdAlsDateiGeschrieben() {
    std::ifstream muster("/proc/sys/kernel/core_pattern");
    std::string zeile;
    std::getline(muster, zeile);
    return !zeile.empty() && zeile.front() != '|' && zeile.front() != '/';
}

// A crash (an abort) in the middle of the draw: the system would write the program's
// memory, and with it the TANs, into a core file. It must write none.
TEST_F(Konsolenprogramm, EinAbsturzHinterlaesstKeinKernabbild) {
    if (!KernabbildWirdAlsDateiGeschrieben()) {
        GTEST_SKIP() << "core files do not go to the working folder here (core_pattern)";
    }
    const fs::path arbeit = wurzel_ / "arbeit";
    fs::create_directory(arbeit);
    Programmlauf lauf =
        Lauf({"--sets", "99", "--tans", "99999", "--digits", "8", "--dir", ordner_.string()});
    lauf.Kernabbild = true;
    lauf.Arbeitsordner = arbeit;
    lauf.AmTerminal = true;
    bool gesendet = false;
    lauf.Beobachter = [&](int prozess, const std::string& bild) {
        if (!gesendet && bild.find("Erzeuge TAN") != std::string::npos) {
            gesendet = ::kill(prozess, SIGABRT) == 0;
        }
    };

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    ASSERT_TRUE(gesendet);
    EXPECT_EQ(ergebnis.Signal, SIGABRT);
    EXPECT_TRUE(fs::is_empty(arbeit)) << "a core file was written";
}

// The commands that read a list hold its TANs too. A crash right after their
// first read of TAN_Alle.TAN (strace sends SIGABRT there) writes no core
// file either.
class AbsturzNachDemLesen : public Systemaufrufe,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(AbsturzNachDemLesen, HinterlaesstKeinKernabbild) {
    if (!KernabbildWirdAlsDateiGeschrieben()) {
        GTEST_SKIP() << "core files do not go to the working folder here (core_pattern)";
    }
    ASSERT_EQ(Starte({"--sets", "2", "--tans", "10", "--dir", ordner_.string()}).Status, 0);
    const fs::path arbeit = wurzel_ / "arbeit";
    fs::create_directory(arbeit);
    Programmlauf lauf = VerfolgterLauf({GetParam(), "--dir", ordner_.string()},
                                       {"-P", (ordner_ / "TAN_Alle.TAN").string(), "-e",
                                        "trace=read", "-e", "inject=read:signal=SIGABRT:when=1"});
    lauf.Kernabbild = true;
    lauf.Arbeitsordner = arbeit;

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_THAT(LiesDatei(protokoll_), HasSubstr("--- SIGABRT")) << "the crash never came";
    EXPECT_EQ(ergebnis.Signal, SIGABRT) << "exit status " << ergebnis.Status;
    EXPECT_TRUE(fs::is_empty(arbeit)) << "a core file was written";
}

INSTANTIATE_TEST_SUITE_P(Systemaufrufe, AbsturzNachDemLesen,
                         ::testing::Values("check", "sheets", "verifier"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tanlisten
