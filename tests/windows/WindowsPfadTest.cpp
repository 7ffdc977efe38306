// The output folder as Windows reads it: drive letters, backslashes, the
// root of the current drive. Runs the real generation run with the system's
// random source.
#include "AufzeichnendesFenster.h"
#include "Generierungslauf.h"
#include "Statustexte.h"
#include "TempVerzeichnis.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

// The bytes a set file must hold: each TAN in decimal, CR, LF.
std::string ErwarteteZeilen(const std::vector<std::int32_t>& liste, std::size_t von,
                            std::size_t anzahl) {
    std::string text;
    for (std::size_t i = von; i < von + anzahl; ++i)
        text += std::to_string(liste[i]) + "\r\n";
    return text;
}

// Checks the files of a good run of 3 sets of 4 six-digit TANs in "ordner".
void PruefeDreiSetsZuVier(const fs::path& ordner, const Laufzustand& zustand) {
    ASSERT_EQ(zustand.TANListe.size(), 12u);
    EXPECT_EQ(DateienIn(ordner), (std::vector<std::string>{"TANSet01.TAN", "TANSet02.TAN",
                                                           "TANSet03.TAN", "TAN_Alle.TAN"}));
    for (std::size_t set = 0; set < 3; ++set)
        EXPECT_EQ(LiesDatei(ordner / ("TANSet0" + std::to_string(set + 1) + ".TAN")),
                  ErwarteteZeilen(zustand.TANListe, set * 4, 4))
            << "set " << set + 1;
    EXPECT_EQ(LiesDatei(ordner / "TAN_Alle.TAN"), ErwarteteZeilen(zustand.TANListe, 0, 12));
    const std::set<std::int32_t> verschieden(zustand.TANListe.begin(), zustand.TANListe.end());
    EXPECT_EQ(verschieden.size(), 12u);
    for (const auto tan : zustand.TANListe) {
        EXPECT_GE(tan, 100000);
        EXPECT_LE(tan, 999998);
    }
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
    PruefeDreiSetsZuVier(temp.Ort() / "Listen", zustand);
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
    PruefeDreiSetsZuVier(temp.Ort() / "Listen", zustand);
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
    EXPECT_EQ(LiesDatei(dateien[0]), ErwarteteZeilen(zustand.TANListe, 0, 5));
    EXPECT_EQ(LiesDatei(dateien[1]), ErwarteteZeilen(zustand.TANListe, 5, 5));
    EXPECT_EQ(LiesDatei(dateien[2]), ErwarteteZeilen(zustand.TANListe, 0, 10));
    EXPECT_TRUE(fs::is_empty(temp.Ort())) << "nothing goes to the current folder itself";
}

INSTANTIATE_TEST_SUITE_P(Texte, LeererVerzeichnistext, ::testing::Values("", "   "),
                         [](const auto& info) {
                             return std::string(info.param[0] == '\0' ? "Leer" : "NurLeerzeichen");
                         });

} // namespace
} // namespace tanlisten::test
