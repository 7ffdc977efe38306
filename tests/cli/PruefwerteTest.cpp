// tanlisten-cli verifier as a user calls it: every line of the file it
// writes is checked by an independent PBKDF2 (Python's hashlib, in
// pruefwerte.py), with and without a key; a broken list, an unfit key and
// an interrupt leave no file; the file is made durable and whole like the
// list files.
#include "generation/Pruefwerte.h"
#include "tests/cli/Konsolentest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <signal.h>

namespace tanlisten {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::string Pruefwerte = "TAN_Pruefwerte.csv";

class Pruefwertbefehl : public Konsolenprogramm {
protected:
    void SetUp() override {
        Konsolenprogramm::SetUp();
        ASSERT_EQ(
            Starte({"--sets", "3", "--tans", "20", "--digits", "7", "--dir", ordner_.string()})
                .Status,
            0);
    }

    Programmergebnis Verifier(std::vector<std::string> optionen) const {
        std::vector<std::string> argumente = {"verifier", "--dir", ordner_.string()};
        argumente.insert(argumente.end(), optionen.begin(), optionen.end());
        return Starte(argumente);
    }

    // Python's check of the file; its report on failure.
    Programmergebnis PruefeMitPython(const std::string& iterationen,
                                     const std::string& schluessel = "") const {
        Programmlauf lauf;
        lauf.Programm = "/usr/bin/python3";
        lauf.Argumente = {TANLISTEN_PRUEFWERTSKRIPT, ordner_.string(), iterationen};
        if (!schluessel.empty())
            lauf.Argumente.push_back(schluessel);
        lauf.Heim = heim_;
        return lauf.Fuehreaus();
    }

    fs::path SchreibeSchluessel(const std::string& bytes) const {
        const fs::path pfad = wurzel_ / "schluessel";
        std::ofstream(pfad, std::ios::binary) << bytes;
        return pfad;
    }

    // 32 bytes with a NUL and bytes that are no UTF-8: the key is bytes, not text.
    static std::string Schluessel32() {
        std::string schluessel(32, '\0');
        for (std::size_t i = 0; i < schluessel.size(); ++i)
            schluessel[i] = static_cast<char>(i * 37 + 200);
        return schluessel;
    }
};

TEST_F(Pruefwertbefehl, JedeZeilePasstZuIhrerTANUndNichtZurNachbarTAN) {
    const Programmergebnis ergebnis = Verifier({});
    ASSERT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Ausgabe, "");

    const Programmergebnis python = PruefeMitPython("1000");
    EXPECT_EQ(python.Status, 0) << python.Ausgabe << python.Meldungen;
    EXPECT_THAT(python.Ausgabe, HasSubstr("60 lines checked"));
    EXPECT_EQ(fs::status(ordner_ / Pruefwerte).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
}

TEST_F(Pruefwertbefehl, MitSchluesselIstDasPasswortDerHmacDerZiffern) {
    const fs::path schluessel = SchreibeSchluessel(Schluessel32());
    const Programmergebnis ergebnis =
        Verifier({"--pepper", schluessel.string(), "--iterations=1500"});
    ASSERT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;

    const Programmergebnis python = PruefeMitPython("1500", schluessel.string());
    EXPECT_EQ(python.Status, 0) << python.Ausgabe << python.Meldungen;
    // Without the key no line verifies: the key is what the values rest on.
    const Programmergebnis ohne = PruefeMitPython("1500");
    EXPECT_NE(ohne.Status, 0);
    EXPECT_THAT(ohne.Ausgabe, HasSubstr("does not verify"));
}

// A key of the largest size allowed, 64 KiB, is taken whole, to its last
// byte: the values verify with the key file as it is.
TEST_F(Pruefwertbefehl, EinSchluesselDerGroesstenLaengeGiltBisZumLetztenByte) {
    std::string schluessel(PfefferHoechstBytes, '\0');
    for (std::size_t i = 0; i < schluessel.size(); ++i)
        schluessel[i] = static_cast<char>(i * 131 + i / 256);
    const fs::path datei = SchreibeSchluessel(schluessel);
    const Programmergebnis ergebnis = Verifier({"--pepper", datei.string(), "--iterations=1000"});
    ASSERT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;

    const Programmergebnis python = PruefeMitPython("1000", datei.string());
    EXPECT_EQ(python.Status, 0) << python.Ausgabe << python.Meldungen;
}

TEST_F(Pruefwertbefehl, ZweiLaeufeZiehenNeueSalze) {
    ASSERT_EQ(Verifier({}).Status, 0);
    const std::string erster = LiesDatei(ordner_ / Pruefwerte);
    ASSERT_EQ(Verifier({}).Status, 0);
    const std::string zweiter = LiesDatei(ordner_ / Pruefwerte);
    // Same TANs, same count: only the salts (and so the hashes) differ.
    const auto zeilen1 = Zeilen(erster);
    const auto zeilen2 = Zeilen(zweiter);
    ASSERT_EQ(zeilen1.size(), 61u);
    ASSERT_EQ(zeilen2.size(), 61u);
    for (std::size_t i = 1; i < zeilen1.size(); ++i)
        EXPECT_NE(zeilen1[i], zeilen2[i]) << "line " << i << " repeats its salt across runs";
}

// --- A key that does not fit: a reason, status 1, no file. ---

struct Schluesselfall {
    std::string Name;
    std::string Bytes; // the key file's content
    std::string Grund; // part of the reason
};

void PrintTo(const Schluesselfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class UntauglicherSchluessel : public Pruefwertbefehl,
                               public ::testing::WithParamInterface<Schluesselfall> {};

TEST_P(UntauglicherSchluessel, WirdAbgelehntUndKeineDateiGeschrieben) {
    const fs::path schluessel = SchreibeSchluessel(GetParam().Bytes);
    const Programmergebnis ergebnis = Verifier({"--pepper", schluessel.string()});
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(ergebnis.Meldungen,
                HasSubstr("tanlisten-cli: " + schluessel.string() + ": " + GetParam().Grund));
    EXPECT_FALSE(fs::exists(ordner_ / Pruefwerte));
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Pruefwerte, UntauglicherSchluessel,
    ::testing::Values(Schluesselfall{"Leer", "",
                                     "der Schlüssel hat 0 Bytes, verlangt sind mindestens 32"},
                      Schluesselfall{"EinByteZuKurz", std::string(31, 'k'),
                                     "der Schlüssel hat 31 Bytes, verlangt sind mindestens 32"},
                      Schluesselfall{"ZuGross", std::string(65537, 'k'),
                                     "Datei zu groß für einen Schlüssel (höchstens 65536 Bytes)"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(Pruefwertbefehl, FehlendeSchluesseldateiNenntDenGrundDesSystems) {
    const Programmlauf lauf = [&] {
        Programmlauf l =
            Lauf({"verifier", "--dir", ordner_.string(), "--pepper", (wurzel_ / "fehlt").string()});
        l.Umgebung = {"LC_ALL=C"};
        return l;
    }();
    const Programmergebnis ergebnis = lauf.Fuehreaus();
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr("fehlt: No such file or directory"));
    EXPECT_FALSE(fs::exists(ordner_ / Pruefwerte));
}

// --- OpenSSL failing: the message carries OpenSSL's own reason, and
// nothing in the folder changes. ---

// OpenSSL without its default provider: neither random numbers nor digests.
const std::string OhneAnbieter = "openssl_conf = start\n"
                                 "[start]\n"
                                 "providers = anbieter\n"
                                 "[anbieter]\n"
                                 "null = null_anbieter\n"
                                 "[null_anbieter]\n"
                                 "activate = 1\n";
// Random numbers from the default provider, every other algorithm from a
// provider OpenSSL does not have.
const std::string NurZufall = "openssl_conf = start\n"
                              "[start]\n"
                              "alg_section = algorithmen\n"
                              "random = zufall\n"
                              "[algorithmen]\n"
                              "default_properties = provider=keiner\n"
                              "[zufall]\n"
                              "random = CTR-DRBG\n"
                              "cipher = AES-256-CTR\n"
                              "properties = provider=default\n";

struct OpenSSLFall {
    std::string Name;
    bool Pruefwerte; // tanlisten-cli verifier, or a new list
    const std::string* Einstellungen;
    std::string Meldung; // OpenSSL's reason as ERR_error_string_n gives it (OpenSSL 3)
};

void PrintTo(const OpenSSLFall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class OpenSSLVersagt : public Pruefwertbefehl, public ::testing::WithParamInterface<OpenSSLFall> {};

TEST_P(OpenSSLVersagt, MitDessenGrundUndOhneAenderung) {
    ASSERT_EQ(Verifier({}).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);
    const fs::path einstellungen = wurzel_ / "openssl.cnf";
    std::ofstream(einstellungen) << *GetParam().Einstellungen;
    Programmlauf lauf =
        GetParam().Pruefwerte
            ? Lauf({"verifier", "--dir", ordner_.string()})
            : Lauf({"--sets", "2", "--tans", "30", "--digits", "7", "--dir", ordner_.string()});
    lauf.Umgebung = {"OPENSSL_CONF=" + einstellungen.string()};

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr(GetParam().Meldung + "\n"));
    EXPECT_EQ(Ordnerinhalt(ordner_), vorher);
}

INSTANTIATE_TEST_SUITE_P(
    Pruefwerte, OpenSSLVersagt,
    ::testing::Values(
        OpenSSLFall{"ZufallDerListe", false, &OhneAnbieter,
                    "tanlisten-cli: keine Zufallszahlen vom System: "
                    "error:0308010C:digital envelope routines::unsupported"},
        OpenSSLFall{"ZufallDerSalze", true, &OhneAnbieter,
                    "keine Zufallszahlen vom System: "
                    "error:12000090:random number generator::unable to fetch drbg"},
        OpenSSLFall{"Schluesselableitung", true, &NurZufall,
                    "PKCS5_PBKDF2_HMAC: error:0308010C:digital envelope routines::unsupported"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(Pruefwertbefehl, EinOrdnerAlsSchluesselWirdAbgelehnt) {
    const Programmergebnis ergebnis = Verifier({"--pepper", wurzel_.string()});
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr("keine gewöhnliche Datei"));
    EXPECT_FALSE(fs::exists(ordner_ / Pruefwerte));
}

// --- A list that fails the check gets no file, and an earlier file stays. ---

struct Listenfehler {
    std::string Name;
    std::string Datei;  // the file changed
    std::string Inhalt; // its new content
};

void PrintTo(const Listenfehler& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class FehlerhafteListe : public Pruefwertbefehl,
                         public ::testing::WithParamInterface<Listenfehler> {};

TEST_P(FehlerhafteListe, ErhaeltKeineDateiUndDieFruehereBleibt) {
    ASSERT_EQ(Verifier({}).Status, 0);
    const std::string frueher = LiesDatei(ordner_ / Pruefwerte);
    const fs::path datei = ordner_ / GetParam().Datei;
    std::string inhalt = LiesDatei(datei);
    if (GetParam().Inhalt == "doppelt") {
        // The first TAN once more in place of the second, in the set and in
        // TAN_Alle.TAN alike.
        std::string alle = LiesDatei(ordner_ / "TAN_Alle.TAN");
        const std::string erste = inhalt.substr(0, 9);
        inhalt.replace(9, 9, erste);
        alle.replace(9, 9, erste);
        std::ofstream(ordner_ / "TAN_Alle.TAN", std::ios::binary) << alle;
    } else if (GetParam().Inhalt == "ohne CR") {
        inhalt.erase(7, 1);
    } else {
        inhalt = GetParam().Inhalt;
    }
    std::ofstream(datei, std::ios::binary) << inhalt;

    const Programmergebnis ergebnis = Verifier({});
    EXPECT_EQ(ergebnis.Status, 1) << ergebnis.Meldungen;
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr("TAN_Pruefwerte.csv wurde nicht geschrieben"));
    EXPECT_EQ(LiesDatei(ordner_ / Pruefwerte), frueher);
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pruefwerte, FehlerhafteListe,
                         ::testing::Values(Listenfehler{"TANDoppelt", "TANSet02.TAN", "doppelt"},
                                           Listenfehler{"LFOhneCR", "TANSet01.TAN", "ohne CR"},
                                           Listenfehler{"SetFehlt", "TANSet03.TAN", ""},
                                           Listenfehler{"KeineTANDatei", "TAN_Alle.TAN",
                                                        "\x7f"
                                                        "ELF binary\n"}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(Pruefwertbefehl, OrdnerOhneListeErhaeltKeineDatei) {
    const fs::path leer = wurzel_ / "leer";
    fs::create_directory(leer);
    fs::permissions(leer, fs::perms::owner_all, fs::perm_options::replace);
    const Programmergebnis ergebnis = Starte({"verifier", "--dir", leer.string()});
    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr("tanlisten-cli: " + leer.string()));
    EXPECT_TRUE(fs::is_empty(leer));
}

// The list passed its check, but its folder cannot be opened for writing
// (strace makes the open fail, for root too): the folder with the system's
// reason, status 1, and the earlier file stays.
TEST_F(Pruefwertbefehl, OrdnerNichtZuOeffnenNenntOrdnerUndGrund) {
    if (std::system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing (Debian package strace)";
    ASSERT_EQ(Verifier({}).Status, 0);
    const std::string frueher = LiesDatei(ordner_ / Pruefwerte);

    Programmlauf lauf = Lauf({"verifier", "--dir", ordner_.string()});
    // Only the folder's own opening through its handle names the path ".";
    // the check opens it first, the writer second. The working folder lies
    // off the path, so that -P . matches nothing else.
    lauf.Arbeitsordner = heim_;
    lauf.Vorprogramm = {
        "strace", "--quiet=all", "-o",           "/dev/null", "-P",
        ".",      "-e",          "trace=openat", "-e",        "inject=openat:error=EACCES:when=2"};
    lauf.Umgebung = {"LC_ALL=C", "ASAN_OPTIONS=detect_leaks=0"};

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(ergebnis.Status, 1);
    EXPECT_EQ(ergebnis.Meldungen, "tanlisten-cli: " + ordner_.string() + ": Permission denied\n");
    EXPECT_EQ(LiesDatei(ordner_ / Pruefwerte), frueher);
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
}

// --- Usage errors: status 2, nothing written. ---

struct Aufruffall {
    std::string Name;
    std::vector<std::string> Optionen;
    std::string Meldung;
};

void PrintTo(const Aufruffall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class Aufruffehler : public Pruefwertbefehl, public ::testing::WithParamInterface<Aufruffall> {};

TEST_P(Aufruffehler, Status2OhneDatei) {
    const Programmergebnis ergebnis = Verifier(GetParam().Optionen);
    EXPECT_EQ(ergebnis.Status, 2);
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr(GetParam().Meldung));
    EXPECT_THAT(ergebnis.Meldungen, HasSubstr("Mehr Informationen mit »tanlisten-cli"));
    EXPECT_FALSE(fs::exists(ordner_ / Pruefwerte));
}

INSTANTIATE_TEST_SUITE_P(
    Pruefwerte, Aufruffehler,
    ::testing::Values(
        Aufruffall{"IterationenUnterDemMindestwert", {"--iterations", "999"}, "nicht »999«"},
        Aufruffall{"IterationenUeberDemHoechstwert", {"--iterations=10000001"}, "bis 10000000"},
        Aufruffall{"IterationenKeineZahl", {"--iterations", "1e4"}, "nicht »1e4«"},
        Aufruffall{"IterationenOhneWert", {"--iterations"}, "verlangt einen Wert"},
        // A value cannot start with "--": the value was forgotten.
        Aufruffall{"IterationenMitDoppelstrichWert",
                   {"--iterations=--5000"},
                   "Option »--iterations« verlangt einen Wert (ein Wert kann nicht mit »--« "
                   "beginnen)"},
        Aufruffall{"PepperMitDoppelstrichWert",
                   {"--pepper=--schluessel"},
                   "Option »--pepper« verlangt einen Wert (ein Wert kann nicht mit »--« "
                   "beginnen)"},
        Aufruffall{"PepperLeer", {"--pepper="}, "verlangt den Pfad einer Schlüsseldatei"},
        Aufruffall{"UnbekannteOption", {"--sets", "3"}, "unbekannte Option »--sets«"},
        // A switch of the list command is unknown here, shown as typed.
        Aufruffall{"UnbekannterSchalterMitWert", {"--strict="}, "unbekannte Option »--strict=«\n"},
        Aufruffall{"Operand", {"mehr"}, "zusätzlicher Operand »mehr«"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(Pruefwertbefehl, HilfeAufDeutschMitVorgabeUndOptionen) {
    const Programmergebnis ergebnis = Starte({"verifier", "--help"});
    EXPECT_EQ(ergebnis.Status, 0);
    EXPECT_THAT(ergebnis.Ausgabe, HasSubstr("Aufruf: tanlisten-cli verifier"));
    EXPECT_THAT(ergebnis.Ausgabe, HasSubstr("(Vorgabe: 1000)"));
    EXPECT_THAT(ergebnis.Ausgabe, HasSubstr("--pepper DATEI"));
    EXPECT_THAT(ergebnis.Ausgabe, HasSubstr("(Vorgabe: C:\\TAN\\)"));
}

// --- On a terminal: the progress, cleared at the end; with no thread to be
// had, the calling thread derives every value alone. ---

TEST_F(Pruefwertbefehl, AmTerminalFortschrittAuchWennKeinThreadStartet) {
    const bool mitStrace = std::system("strace -V >/dev/null 2>&1") == 0;
    for (const bool ohneThreads : {false, true}) {
        SCOPED_TRACE(ohneThreads ? "no thread starts" : "threads");
        if (ohneThreads && !mitStrace) {
            ADD_FAILURE() << "strace is missing (Debian package strace)";
            continue;
        }
        fs::remove(ordner_ / Pruefwerte);
        Programmlauf lauf = Lauf({"verifier", "--dir", ordner_.string()});
        lauf.AmTerminal = true;
        if (ohneThreads) {
            // Every new thread fails as with too many processes (glibc makes
            // threads with clone3).
            lauf.Vorprogramm = {"strace",       "-f",        "-qq",
                                "-o",           "/dev/null", "-e",
                                "trace=clone3", "-e",        "inject=clone3:error=EAGAIN"};
            lauf.Umgebung = {"ASAN_OPTIONS=detect_leaks=0"};
        }

        const Programmergebnis ergebnis = lauf.Fuehreaus();

        ASSERT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
        // Drawn at least once, then cleared with blanks.
        EXPECT_THAT(ergebnis.Meldungen,
                    ContainsRegex("^\rPrüfwerte: [0-9]+ von 60 TANs \\([0-9]+ %\\).*\r +\r$"));
        const Programmergebnis python = PruefeMitPython("1000");
        EXPECT_EQ(python.Status, 0) << python.Ausgabe << python.Meldungen;
    }
}

// --- An interrupt while the values are derived: the program ends by the
// signal, on a terminal it showed the time left, and no file is left: not
// the new one, no temporary one, and the earlier file is untouched. ---

TEST_F(Pruefwertbefehl, AbbruchLaesstKeineDateiUndDieFruehere) {
    ASSERT_EQ(Starte({"--sets", "10", "--tans", "100", "--digits", "7", "--dir", ordner_.string()})
                  .Status,
              0);
    ASSERT_EQ(Verifier({}).Status, 0);
    const auto vorher = Ordnerinhalt(ordner_);

    // 1000 TANs at a million iterations: a few minutes of one core per 1000
    // TANs, interrupted at the first estimate of the time left, which
    // comes after a second or after the first TAN.
    Programmlauf lauf = Lauf({"verifier", "--dir", ordner_.string(), "--iterations", "1000000"});
    lauf.AmTerminal = true;
    bool gesendet = false;
    lauf.Beobachter = [&](int prozess, const std::string& bild) {
        if (!gesendet && std::regex_search(bild, std::regex("Prüfwerte: [0-9]+ von 1000 TANs "
                                                            "\\([0-9]+ %\\), noch etwa [0-9]"))) {
            gesendet = true;
            ::kill(prozess, SIGINT);
        }
    };
    const Programmergebnis ergebnis = lauf.Fuehreaus();

    ASSERT_TRUE(gesendet) << "no progress with the time left on the terminal:\n"
                          << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Signal, SIGINT) << "exit status " << ergebnis.Status;
    EXPECT_THAT(Tempdateien(ordner_), IsEmpty());
    EXPECT_TRUE(Ordnerinhalt(ordner_) == vorher) << "the earlier files were changed";
}

// --- The file is made like the list files: created exclusively and
// private, synced before it takes its place, the folder synced after. ---

TEST_F(Pruefwertbefehl, DateiPrivatGesichertUndGanzAnIhremPlatz) {
    if (std::system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing (Debian package strace)";
    const fs::path protokoll = wurzel_ / "strace.log";
    Programmlauf lauf = Lauf({"verifier", "--dir", ordner_.string()});
    lauf.Vorprogramm = {
        "strace", "-f",
        "-qq",    "-y",
        "-o",     protokoll.string(),
        "-e",     "trace=openat,write,fdatasync,fsync,flock,rename,renameat,renameat2,linkat"};
    lauf.Umgebung = {"ASAN_OPTIONS=detect_leaks=0"};
    ASSERT_EQ(lauf.Fuehreaus().Status, 0);

    const std::vector<std::string> zeilen = Zeilen(LiesDatei(protokoll));
    const auto finde = [&](const std::string& muster) {
        const std::regex re(muster);
        for (std::size_t i = 0; i < zeilen.size(); ++i)
            if (std::regex_search(zeilen[i], re))
                return static_cast<long>(i);
        return -1L;
    };
    const std::string o = ordner_.string();
    // Made without a name (O_TMPFILE; "#inode (deleted)" until it is linked)
    // or, where the file system makes no nameless files, by its temporary name.
    const long angelegt = finde("openat\\(.*" + o + ".*(O_CREAT|O_TMPFILE).*0600\\) = [0-9]");
    const long gesichert = finde("fdatasync\\([0-9]+<" + o +
                                 "/(TAN_Pruefwerte.csv[^>]*|#[0-9]+>\\(deleted\\))>?\\) = 0");
    const long an_ort = finde("(rename|linkat).*TAN_Pruefwerte\\.csv\".* = 0");
    const long ordner_gesichert = finde("fsync\\([0-9]+<" + o + ">\\) = 0");
    std::string auszug;
    for (const std::string& z : zeilen)
        auszug += z + "\n";
    ASSERT_GE(angelegt, 0) << auszug;
    EXPECT_GT(gesichert, angelegt) << auszug;
    EXPECT_GT(an_ort, gesichert) << "the file is put in place before its bytes are on the disk\n"
                                 << auszug;
    EXPECT_GT(ordner_gesichert, an_ort) << auszug;
}

} // namespace
} // namespace tanlisten
