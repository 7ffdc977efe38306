#include "generation/Ausgabepfad.h"
#include "generation/Statustakt.h"
#include "generation/TANDateien.h"
#include "system/Systempfad.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/TempVerzeichnis.h"
#include "tests/support/Testliste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

std::string Zeilen(std::initializer_list<const char*> tans) {
    std::string text;
    for (const char* tan : tans)
        text += std::string(tan) + "\r\n";
    return text;
}

// The names a folder holds after a run that took its lock: on POSIX systems
// the lock file stays (its name stays the user's); on Windows it goes with
// the run.
std::vector<std::string> MitSperrdatei(std::vector<std::string> namen) {
#if !defined(_WIN32)
    namen.insert(namen.begin(), ".tanlisten-sperre");
#endif
    return namen;
}

class TANDateienTest : public ::testing::Test {
protected:
    // Writes the files of "zustand" into "verzeichnis" through a recording window.
    void Schreibe(const std::string& verzeichnis) {
        AufzeichnendesFenster fenster("", "", "", "");
        Statustakt takt(fenster, &SekundeJeAblesung);
        fehler = SchreibeTANDateien(takt, zustand, verzeichnis, Systemdateisystem(), hinweise);
        status = fenster.Status;
    }

    TempVerzeichnis temp;
    Laufzustand zustand = DreiSetsZuVier();
    std::vector<std::string> status;
    std::vector<Schreibfehler> fehler;
    std::vector<Schreibfehler> hinweise;
};

TEST_F(TANDateienTest, JedesSetUndAlleTANsZeilenweiseMitCRLF) {
    const fs::path ordner = temp.Ort() / "Listen";

    Schreibe(ordner.string()); // no closing separator, created one level deep

    const auto set1 = Zeilen({"100000", "999998", "512345", "100001"});
    const auto set2 = Zeilen({"234567", "345678", "456789", "567890"});
    const auto set3 = Zeilen({"678901", "789012", "890123", "901234"});
    EXPECT_EQ(LiesDatei(ordner / "TANSet01.TAN"), set1);
    EXPECT_EQ(LiesDatei(ordner / "TANSet02.TAN"), set2);
    EXPECT_EQ(LiesDatei(ordner / "TANSet03.TAN"), set3);
    EXPECT_EQ(LiesDatei(ordner / "TAN_Alle.TAN"), set1 + set2 + set3);
    EXPECT_EQ(DateienIn(ordner),
              MitSperrdatei({"TANSet01.TAN", "TANSet02.TAN", "TANSet03.TAN", "TAN_Alle.TAN"}));
    EXPECT_EQ(status,
              (std::vector<std::string>{"Schreibe Set 1", "Schreibe Set 2", "Schreibe Set 3"}));
    EXPECT_TRUE(fehler.empty());
}

TEST_F(TANDateienTest, BestehenderOrdnerWirdBenutztAlteDateienUeberschriebenOderBelassen) {
    const fs::path ordner = temp.Ort() / "Listen";
    fs::create_directory(ordner);
    SchreibeDatei(ordner / "TANSet01.TAN", "alter Inhalt, viel laenger als die neuen Zeilen\r\n");
    SchreibeDatei(ordner / "TANSet05.TAN", "von einem frueheren Lauf\r\n");
    zustand.SetAnzahl = 1;

    Schreibe("  " + ordner.string() + "/  "); // spaces around are dropped

    EXPECT_EQ(LiesDatei(ordner / "TANSet01.TAN"), Zeilen({"100000", "999998", "512345", "100001"}));
    EXPECT_EQ(LiesDatei(ordner / "TANSet05.TAN"), "von einem frueheren Lauf\r\n");
    EXPECT_TRUE(fehler.empty());
}

// ---- Every digit count, byte for byte ----

// Values of an n-digit TAN that trip up a digit formatter: both ends of the
// range, zeros in every place, every digit in every place, and the halves a
// split formatter works on.
std::vector<std::int32_t> Musterwerte(int stellen) {
    std::int32_t unten = 1;
    for (int i = 1; i < stellen; ++i)
        unten *= 10;
    const std::int32_t oben = unten * 10 - 2;
    std::vector<std::int32_t> werte = {unten, unten + 1, oben, oben - 1, unten + 9, unten + 10};
    for (std::int32_t stelle = 1; stelle < unten; stelle *= 10) {
        werte.push_back(unten + stelle);                         // 10..010..0
        werte.push_back(std::min(unten * 9 + stelle * 9, oben)); // 90..090..0
        werte.push_back(oben - stelle * 9);                      // a 0 in one place among 9s
    }
    for (int ziffer = 1; ziffer <= 9; ++ziffer) {
        std::int32_t gleich = 0; // 11..1, 22..2, ..., 99..98 for the last
        for (int i = 0; i < stellen; ++i)
            gleich = gleich * 10 + ziffer;
        werte.push_back(std::min(gleich, oben));
    }
    return werte;
}

class JedeStellenzahl : public TANDateienTest, public ::testing::WithParamInterface<int> {};

// More TANs than fit the writer's buffer at once, so that the lines cross
// it in every file; the expected lines come from std::to_string.
TEST_P(JedeStellenzahl, JedeZeileGenauDieZiffernDerTANMitCRLF) {
    const int stellen = GetParam();
    const std::vector<std::int32_t> muster = Musterwerte(stellen);
    const std::int32_t unten = muster[0];
    const std::int32_t spanne = muster[2] - unten + 1;
    const auto proSet = static_cast<std::int32_t>((1 << 20) / (stellen + 2) + 3);
    zustand.SetAnzahl = 2;
    zustand.TANAnzahl = proSet;
    zustand.GesamtAnzahl = 2 * proSet;
    zustand.TANStellen = static_cast<std::int16_t>(stellen);
    zustand.TANListe.clear();
    std::uint32_t lcg = 12345;
    for (std::int32_t i = 0; i < zustand.GesamtAnzahl; ++i) {
        // The pattern at the start, at the end and around the buffer's edge
        // of each file; values spread over the range in between.
        const auto stelle = static_cast<std::size_t>(i) % static_cast<std::size_t>(proSet);
        if (stelle < muster.size()) {
            zustand.TANListe.push_back(muster[stelle]);
        } else if (static_cast<std::size_t>(proSet) - stelle <= muster.size()) {
            zustand.TANListe.push_back(muster[static_cast<std::size_t>(proSet) - stelle - 1]);
        } else {
            lcg = lcg * 1664525u + 1013904223u;
            zustand.TANListe.push_back(unten + static_cast<std::int32_t>(lcg % spanne));
        }
    }
    std::string erwartet[2];
    for (std::int32_t i = 0; i < zustand.GesamtAnzahl; ++i)
        erwartet[i / proSet] +=
            std::to_string(zustand.TANListe[static_cast<std::size_t>(i)]) + "\r\n";

    Schreibe(temp.Text());

    ASSERT_TRUE(fehler.empty()) << fehler[0].Pfad << ": " << fehler[0].Grund;
    EXPECT_TRUE(LiesDatei(temp.Ort() / "TANSet01.TAN") == erwartet[0]) << "set 1";
    EXPECT_TRUE(LiesDatei(temp.Ort() / "TANSet02.TAN") == erwartet[1]) << "set 2";
    EXPECT_TRUE(LiesDatei(temp.Ort() / "TAN_Alle.TAN") == erwartet[0] + erwartet[1]) << "all";
    EXPECT_EQ(fs::file_size(temp.Ort() / "TAN_Alle.TAN"),
              static_cast<std::uintmax_t>(zustand.GesamtAnzahl) *
                  static_cast<std::uintmax_t>(stellen + 2));
}

INSTANTIATE_TEST_SUITE_P(Stellen, JedeStellenzahl, ::testing::Range(2, 10),
                         [](const auto& info) { return std::to_string(info.param) + "Stellen"; });

TEST(SetDateiname, ZweistelligMitFuehrenderNull) {
    EXPECT_EQ(SetDateiname(1), "TANSet01.TAN");
    EXPECT_EQ(SetDateiname(9), "TANSet09.TAN");
    EXPECT_EQ(SetDateiname(12), "TANSet12.TAN");
    EXPECT_EQ(SetDateiname(99), "TANSet99.TAN");
}

TEST(Ausgabepfad, OhneRandleerzeichenMitSchliessendemBackslash) {
    const std::pair<std::string, std::string> faelle[] = {{"C:\\TAN\\", "C:\\TAN\\"},
                                                          {"D:\\Listen", "D:\\Listen\\"},
                                                          {"  D:\\Listen  ", "D:\\Listen\\"},
                                                          {"", "\\"},
                                                          {"   ", "\\"},
                                                          {"/tmp/x/", "/tmp/x/\\"}};
    for (const auto& [text, erwartet] : faelle)
        EXPECT_EQ(Ausgabepfad(text), erwartet) << "'" << text << "'";
}

// ---- Failures: the error status, each failure listed, nothing replaced ----

TEST_F(TANDateienTest, FehlenderElternordnerEinFehlerUndNichtsGeschrieben) {
    const fs::path ordner = temp.Ort() / "fehlt" / "Listen";

    Schreibe(ordner.string());

    EXPECT_FALSE(fs::exists(temp.Ort() / "fehlt"));
    EXPECT_EQ(status,
              (std::vector<std::string>{"Schreibe Set 1", "Schreibe Set 2", "Schreibe Set 3"}));
    // The folder once, with the system's reason; no file is tried without it.
    ASSERT_EQ(fehler.size(), 1u);
    EXPECT_EQ(fehler[0].Pfad, ordner.string());
    EXPECT_FALSE(fehler[0].Grund.empty());
}

TEST_F(TANDateienTest, ElternpfadIstEineDateiEinFehler) {
    SchreibeDatei(temp.Ort() / "datei", "kein Ordner");

    Schreibe((temp.Ort() / "datei" / "Listen").string());

    ASSERT_EQ(fehler.size(), 1u);
    EXPECT_EQ(fehler[0].Pfad, (temp.Ort() / "datei" / "Listen").string());
    EXPECT_EQ(LiesDatei(temp.Ort() / "datei"), "kein Ordner");
}

TEST_F(TANDateienTest, ZielnameIstEinOrdnerNichtsWirdErsetzt) {
    const std::string alt = Zeilen({"111111"});
    SchreibeDatei(temp.Ort() / "TANSet01.TAN", alt);
    SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", alt);
    fs::create_directories(temp.Ort() / "TANSet02.TAN");

    Schreibe(temp.Text());

    ASSERT_EQ(fehler.size(), 1u);
    EXPECT_EQ(fehler[0].Pfad, (temp.Ort() / "TANSet02.TAN").string());
    EXPECT_TRUE(fs::is_directory(temp.Ort() / "TANSet02.TAN"));
    // The list of the earlier run stays whole, and no temporary file is left.
    EXPECT_EQ(LiesDatei(temp.Ort() / "TANSet01.TAN"), alt);
    EXPECT_EQ(LiesDatei(temp.Ort() / "TAN_Alle.TAN"), alt);
    EXPECT_EQ(DateienIn(temp.Ort()),
              MitSperrdatei({"TANSet01.TAN", "TANSet02.TAN", "TAN_Alle.TAN"}));
}

#if !defined(_WIN32)

// Lowers the largest file this process may write, as a full disk would stop it.
class Dateigrenze {
public:
    explicit Dateigrenze(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &Vorher);
        rlimit grenze = Vorher;
        grenze.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &grenze);
    }
    ~Dateigrenze() { setrlimit(RLIMIT_FSIZE, &Vorher); }

private:
    rlimit Vorher{};
};

TEST_F(TANDateienTest, VolleDateiLaesstDieAlteListeUnversehrt) {
    const std::string alt = Zeilen({"111111", "222222"});
    SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", alt);
    {
        // The set files (32 bytes) fit, the file with all TANs (96 bytes) does not.
        Dateigrenze grenze(40);
        Schreibe(temp.Text());
    }

    ASSERT_EQ(fehler.size(), 1u);
    EXPECT_EQ(fehler[0].Pfad, (temp.Ort() / "TAN_Alle.TAN").string());
    // Not even the set files that fitted replace anything.
    EXPECT_EQ(LiesDatei(temp.Ort() / "TAN_Alle.TAN"), alt);
    EXPECT_EQ(DateienIn(temp.Ort()), std::vector<std::string>{"TAN_Alle.TAN"});
}

// The lines are formatted on a second thread: a failure there ends the run
// on the run's own thread, as a failure of its own would, with the thread
// gone and the list of the run before untouched. Every file's lines fail
// to format (no TAN has ten digits), the first as soon as it is written.
TEST_F(TANDateienTest, EinFehlerBeimFormatierenEndetDenLaufUndLaesstDieAlteListe) {
    Schreibe(temp.Text());
    ASSERT_TRUE(fehler.empty());
    const std::string alt = LiesDatei(temp.Ort() / "TAN_Alle.TAN");
    zustand.TANStellen = 10;

    EXPECT_THROW(Schreibe(temp.Text()), std::out_of_range);

    EXPECT_EQ(LiesDatei(temp.Ort() / "TAN_Alle.TAN"), alt);
    EXPECT_EQ(DateienIn(temp.Ort()),
              MitSperrdatei({"TANSet01.TAN", "TANSet02.TAN", "TANSet03.TAN", "TAN_Alle.TAN"}));
}

TEST_F(TANDateienTest, DateienGehoerenNurDemEigentuemer) {
    SchreibeDatei(temp.Ort() / "TANSet01.TAN", "alt\r\n");
    fs::permissions(temp.Ort() / "TANSet01.TAN", fs::perms(0644));
    const mode_t vorher = umask(0);

    Schreibe(temp.Text());

    umask(vorher);
    for (const char* name : {"TANSet01.TAN", "TANSet02.TAN", "TAN_Alle.TAN"}) {
        struct stat info {};
        ASSERT_EQ(stat((temp.Ort() / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

// Restores an environment variable when the test ends.
class Umgebung {
public:
    Umgebung(const char* name, const char* wert) : Name(name) {
        if (const char* alt = std::getenv(name))
            Alt = alt;
        setenv(name, wert, 1);
    }
    ~Umgebung() {
        if (Alt)
            setenv(Name, Alt->c_str(), 1);
        else
            unsetenv(Name);
    }

private:
    const char* Name;
    std::optional<std::string> Alt;
};

TEST(Systempfad, BackslashTrenntLaufwerkStehtFuerHeimordner) {
    Umgebung heim("HOME", "/home/nutzer/");
    const std::pair<std::string, std::string> faelle[] = {{"C:\\TAN\\", "/home/nutzer/TAN/"},
                                                          {"d:\\Listen\\", "/home/nutzer/Listen/"},
                                                          {"z:\\Listen\\", "/home/nutzer/Listen/"},
                                                          {"Z:\\Listen\\", "/home/nutzer/Listen/"},
                                                          {"a:\\", "/home/nutzer/"},
                                                          {"C:\\", "/home/nutzer/"},
                                                          {"C:TAN\\", "/home/nutzer/TAN/"},
                                                          {"\\", "/"},
                                                          {"/tmp/x/\\", "/tmp/x//"},
                                                          {"rel\\ordner\\", "rel/ordner/"},
                                                          {"1:\\x\\", "1:/x/"},
                                                          {"@:\\x\\", "@:/x/"},
                                                          {"[:\\x\\", "[:/x/"},
                                                          {"`:\\x\\", "`:/x/"},
                                                          {"{:\\x\\", "{:/x/"}};
    for (const auto& [pfad, erwartet] : faelle)
        EXPECT_EQ(Systempfad(pfad), erwartet) << pfad;
}

// The home folder as services and containers set it: the root folder itself
// (also written with several slashes) and a path without its last slash.
TEST(Systempfad, HeimordnerWurzelOderOhneSchraegstrichGibtGenauEinenTrenner) {
    const std::pair<std::string, std::string> faelle[] = {{"/", "/TAN/"},
                                                          {"///", "/TAN/"},
                                                          {"/home/nutzer", "/home/nutzer/TAN/"},
                                                          {"/home/nutzer//", "/home/nutzer/TAN/"}};
    for (const auto& [heimordner, erwartet] : faelle) {
        Umgebung heim("HOME", heimordner.c_str());
        EXPECT_EQ(Systempfad("C:\\TAN\\"), erwartet) << "HOME=" << heimordner;
    }
}

#endif

// The names a run takes for left-overs of its own: the name of a list
// file, a sheet or the verifier file, ".tmp-" and twelve lowercase
// hexadecimal digits, exactly.
struct Tempnamenfall {
    const char* Name;
    bool Eigen;
};

class EigenerTempname : public ::testing::TestWithParam<Tempnamenfall> {};

TEST_P(EigenerTempname, NurDasMusterNebenEinerListendatei) {
    EXPECT_EQ(IstEigenerTempname(GetParam().Name), GetParam().Eigen) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(Namen, EigenerTempname,
                         ::testing::Values(Tempnamenfall{"TANSet01.TAN.tmp-0123456789ab", true},
                                           Tempnamenfall{"TANSet99.TAN.tmp-ffffffffffff", true},
                                           Tempnamenfall{"TAN_Alle.TAN.tmp-a0b1c2d3e4f5", true},
                                           Tempnamenfall{"TANSet07.html.tmp-0123456789ab", true},
                                           Tempnamenfall{"TAN_Pruefwerte.csv.tmp-0123456789ab",
                                                         true},
                                           Tempnamenfall{"TANSet00.TAN.tmp-0123456789ab", false},
                                           Tempnamenfall{"TANSet00.html.tmp-0123456789ab", false},
                                           Tempnamenfall{"TANSet07.htm.tmp-0123456789ab", false},
                                           Tempnamenfall{"TANSet07.TANx.tmp-0123456789ab", false},
                                           Tempnamenfall{"TAN_Alle.html.tmp-0123456789ab", false},
                                           Tempnamenfall{"TANSet1.TAN.tmp-0123456789ab", false},
                                           Tempnamenfall{"TANSetAB.TAN.tmp-0123456789ab", false},
                                           // Each digit of the set number, just outside 0 to 9.
                                           Tempnamenfall{"TANSet/1.TAN.tmp-0123456789ab", false},
                                           Tempnamenfall{"TANSet:1.TAN.tmp-0123456789ab", false},
                                           Tempnamenfall{"TANSet0/.TAN.tmp-0123456789ab", false},
                                           Tempnamenfall{"TANSet0:.TAN.tmp-0123456789ab", false},
                                           Tempnamenfall{"TANSet01.TAN.tmp-0123456789AB", false},
                                           Tempnamenfall{"TANSet01.TAN.tmp-0123456789a", false},
                                           Tempnamenfall{"TANSet01.TAN.tmp-0123456789abc", false},
                                           Tempnamenfall{"TANSet01.TAN.tmp-0123456789ag", false},
                                           Tempnamenfall{"TANSet01.TAN.tmp-", false},
                                           Tempnamenfall{"TANSet01.tan.tmp-0123456789ab", false},
                                           Tempnamenfall{"Notiz.TAN.tmp-0123456789ab", false},
                                           Tempnamenfall{"xTAN_Alle.TAN.tmp-0123456789ab", false},
                                           Tempnamenfall{"TAN_Alle.TAN-tmp-0123456789ab", false},
                                           Tempnamenfall{".tmp-0123456789ab", false}));

} // namespace
} // namespace tanlisten::test
