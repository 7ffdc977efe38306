// The output folder as Windows reads it: drive letters, backslashes, the
// root of the current drive. Runs the real generation run with the system's
// random source.
#include "generation/Generierungslauf.h"
#include "generation/Statustexte.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/TempVerzeichnis.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

// The lines of a list file; each must be "stellen" digits without a
// leading zero, ended by CR LF.
std::vector<std::string> Zeilen(const std::string& text, std::size_t stellen) {
    std::vector<std::string> zeilen;
    for (std::size_t anfang = 0; anfang < text.size();) {
        const std::size_t ende = text.find("\r\n", anfang);
        if (ende == std::string::npos) {
            ADD_FAILURE() << "the last line must end with CR LF";
            break;
        }
        zeilen.push_back(text.substr(anfang, ende - anfang));
        anfang = ende + 2;
    }
    for (const std::string& zeile : zeilen)
        EXPECT_TRUE(
            zeile.size() == stellen && zeile[0] != '0' &&
            std::all_of(zeile.begin(), zeile.end(), [](char c) { return c >= '0' && c <= '9'; }))
            << zeile;
    return zeilen;
}

// Checks the files of a good run of 3 sets of 4 six-digit TANs in "ordner".
void PruefeDreiSetsZuVier(const fs::path& ordner) {
    EXPECT_EQ(DateienIn(ordner), (std::vector<std::string>{"TANSet01.TAN", "TANSet02.TAN",
                                                           "TANSet03.TAN", "TAN_Alle.TAN"}));
    std::string sets;
    for (const char* set : {"TANSet01.TAN", "TANSet02.TAN", "TANSet03.TAN"}) {
        const std::string text = LiesDatei(ordner / set);
        EXPECT_EQ(Zeilen(text, 6).size(), 4u) << set;
        sets += text;
    }
    const std::string alle = LiesDatei(ordner / "TAN_Alle.TAN");
    EXPECT_EQ(alle, sets);
    const std::vector<std::string> tans = Zeilen(alle, 6);
    EXPECT_EQ(std::set<std::string>(tans.begin(), tans.end()).size(), 12u);
    for (const std::string& tan : tans)
        EXPECT_LE(tan, "999998");
}

// ---- A folder named with drive letter and backslashes ----

struct Schreibweise {
    const char* Name;
    // Builds the directory text from the temporary folder, "C:\...\tanlisten-test-N".
    std::string (*Verzeichnis)(const std::string& temp);
};

void PrintTo(const Schreibweise& fall, std::ostream* aus) {
    *aus << fall.Name;
}

const Schreibweise Schreibweisen[] = {
    {"MitSchliessendemBackslash", [](const std::string& t) { return t + "\\Listen\\"; }},
    {"OhneSchliessendenBackslash", [](const std::string& t) { return t + "\\Listen"; }},
    {"LeerzeichenRundherum", [](const std::string& t) { return "   " + t + "\\Listen\\  "; }},
    {"KleinerLaufwerksbuchstabe",
     [](const std::string& t) {
         std::string s = t + "\\Listen";
         s[0] = static_cast<char>(s[0] - 'A' + 'a');
         return s;
     }},
    // '/' is a separator for Windows too; the closing '\' is appended.
    {"SchraegstrichStattBackslash", [](const std::string& t) { return t + "/Listen/"; }},
    {"DoppelterBackslash", [](const std::string& t) { return t + "\\\\Listen\\\\"; }},
};

class WindowsPfadTest : public ::testing::TestWithParam<Schreibweise> {};

TEST_P(WindowsPfadTest, DreiSetsZuVierByteGenauMitCRLF) {
    TempVerzeichnis temp;
    const std::string text = temp.Text();
    ASSERT_TRUE(text.size() > 3 && text[1] == ':' && text[2] == '\\') << text;
    AufzeichnendesFenster fenster("3", "4", "6", GetParam().Verzeichnis(text));
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    EXPECT_EQ(fenster.Status.back(), StatusFertig);
    EXPECT_TRUE(ergebnis.Fehlerliste.empty());
    PruefeDreiSetsZuVier(temp.Ort() / "Listen");
    EXPECT_EQ(DateienIn(temp.Ort()), std::vector<std::string>{"Listen"});
}

INSTANTIATE_TEST_SUITE_P(Schreibweisen, WindowsPfadTest, ::testing::ValuesIn(Schreibweisen),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(WindowsPfad, FehlenderElternordnerGibtFehlerstatusUndSchreibtNichts) {
    TempVerzeichnis temp;
    AufzeichnendesFenster fenster("3", "4", "6", temp.Text() + "\\fehlt\\Listen\\");
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    EXPECT_EQ(fenster.Status.back(), StatusFehler);
    // The folder once: no file is tried without it.
    EXPECT_EQ(ergebnis.Fehlerliste.size(), 1u);
    EXPECT_TRUE(fs::is_empty(temp.Ort()));
}

TEST(WindowsPfad, BestehenderOrdnerWirdBenutzt) {
    TempVerzeichnis temp;
    fs::create_directory(temp.Ort() / "Listen");
    AufzeichnendesFenster fenster("3", "4", "6", temp.Text() + "\\Listen\\");
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    EXPECT_EQ(fenster.Status.back(), StatusFertig);
    PruefeDreiSetsZuVier(temp.Ort() / "Listen");
}

// ---- An empty text: the root of the current drive ----

// Sets the current folder for the life of the object.
class AktuellerOrdner {
public:
    explicit AktuellerOrdner(const fs::path& ordner) : Vorher(fs::current_path()) {
        fs::current_path(ordner);
    }
    ~AktuellerOrdner() {
        std::error_code ignoriert;
        fs::current_path(Vorher, ignoriert);
    }
    AktuellerOrdner(const AktuellerOrdner&) = delete;
    AktuellerOrdner& operator=(const AktuellerOrdner&) = delete;

private:
    fs::path Vorher;
};

// Removes the files when the object goes.
class Aufraeumen {
public:
    explicit Aufraeumen(std::vector<fs::path> dateien) : Dateien(std::move(dateien)) {}
    ~Aufraeumen() {
        std::error_code ignoriert;
        for (const auto& datei : Dateien)
            fs::remove(datei, ignoriert);
    }
    Aufraeumen(const Aufraeumen&) = delete;
    Aufraeumen& operator=(const Aufraeumen&) = delete;

private:
    std::vector<fs::path> Dateien;
};

class LeererVerzeichnistext : public ::testing::TestWithParam<const char*> {};

TEST_P(LeererVerzeichnistext, SchreibtInDieWurzelDesAktuellenLaufwerks) {
    // The current folder is a temporary one, so the current drive is the one
    // that holds it (under Wine the C: drive of the test's own Wine prefix).
    TempVerzeichnis temp;
    const AktuellerOrdner ordner(temp.Ort());
    const fs::path wurzel = temp.Ort().root_path();
    ASSERT_EQ(wurzel.string().size(), 3u) << wurzel.string();
    const std::vector<fs::path> dateien{wurzel / "TANSet01.TAN", wurzel / "TANSet02.TAN",
                                        wurzel / "TAN_Alle.TAN"};
    for (const auto& datei : dateien)
        if (fs::exists(datei))
            GTEST_SKIP() << datei.string() << " exists already and is left alone";
    {
        // A drive whose root this user may not write to (Windows itself,
        // without administrator rights) cannot show the rule.
        const fs::path probe = wurzel / "tanlisten-probe.tmp";
        HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            GTEST_SKIP() << "the root " << wurzel.string() << " is not writable here";
        CloseHandle(h);
    }
    const Aufraeumen aufraeumen(dateien);
    AufzeichnendesFenster fenster("2", "5", "4", GetParam());
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    EXPECT_EQ(fenster.Status.back(), StatusFertig);
    EXPECT_TRUE(ergebnis.Fehlerliste.empty());
    const std::string set1 = LiesDatei(dateien[0]);
    const std::string set2 = LiesDatei(dateien[1]);
    EXPECT_EQ(Zeilen(set1, 4).size(), 5u);
    EXPECT_EQ(Zeilen(set2, 4).size(), 5u);
    EXPECT_EQ(LiesDatei(dateien[2]), set1 + set2);
    EXPECT_TRUE(fs::is_empty(temp.Ort())) << "nothing goes to the current folder itself";
}

INSTANTIATE_TEST_SUITE_P(Texte, LeererVerzeichnistext, ::testing::Values("", "   "),
                         [](const auto& info) {
                             return std::string(info.param[0] == '\0' ? "Leer" : "NurLeerzeichen");
                         });

} // namespace
} // namespace tanlisten::test
