#include "generation/Generierungslauf.h"
#include "generation/Statustexte.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/TempVerzeichnis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

// A directory text that no file system takes. The run must end with the
// error status and a reason for every failure, write nothing anywhere, and
// above all not crash.
struct Fehlerfall {
    const char* Name;
    std::function<std::string(const fs::path& temp)> Verzeichnis;
};

void PrintTo(const Fehlerfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

std::string Unter(const fs::path& temp, const std::string& name) {
    return (temp / "").string() + name;
}

const Fehlerfall Faelle[] = {
    // Longer than any file name may be, and longer than a whole path may be.
    {"SehrLangerName", [](const fs::path& t) { return Unter(t, std::string(5000, 'a')); }},
    {"SehrLangerNameMitBackslash",
     [](const fs::path& t) { return Unter(t, std::string(5000, 'a') + "\\"); }},
    // A NUL byte ends a path for the system: a run must not write to the
    // shorter path in front of it instead.
    {"NulInDerMitte", [](const fs::path& t) { return Unter(t, std::string("Lis\0ten", 7)); }},
    {"NulAmEnde", [](const fs::path& t) { return Unter(t, std::string("Listen\0", 7)); }},
    // An existing file named as the folder.
    {"DateiStattOrdner", [](const fs::path& t) { return Unter(t, "datei"); }},
    {"DateiStattOrdnerMitBackslash", [](const fs::path& t) { return Unter(t, "datei\\"); }},
#if defined(_WIN32)
    // Characters that Windows refuses in a name.
    {"KleinerAls", [](const fs::path& t) { return Unter(t, "Li<sten"); }},
    {"GroesserAls", [](const fs::path& t) { return Unter(t, "Li>sten"); }},
    {"Senkrechtstrich", [](const fs::path& t) { return Unter(t, "Li|sten"); }},
    {"Anfuehrungszeichen", [](const fs::path& t) { return Unter(t, "Li\"sten"); }},
    {"Fragezeichen", [](const fs::path& t) { return Unter(t, "Li?sten"); }},
    {"Stern", [](const fs::path& t) { return Unter(t, "Li*sten\\"); }},
    // Not UTF-8: the program's texts are, the system's names are UTF-16.
    {"KeinUtf8", [](const fs::path& t) { return Unter(t, "Li\xff\xfesten"); }},
#endif
};

class VerzeichnisFehlerTest : public ::testing::TestWithParam<Fehlerfall> {};

TEST_P(VerzeichnisFehlerTest, FehlerstatusMitGrundUndNichtsGeschrieben) {
    TempVerzeichnis temp;
    SchreibeDatei(temp.Ort() / "datei", "kein Ordner");
    AufzeichnendesFenster fenster("2", "3", "4", GetParam().Verzeichnis(temp.Ort()));
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    ASSERT_FALSE(fenster.Status.empty());
    EXPECT_EQ(fenster.Status.back(), StatusFehler);
    EXPECT_FALSE(ergebnis.Fehlerliste.empty());
    for (const auto& fehler : ergebnis.Fehlerliste)
        EXPECT_FALSE(fehler.Grund.empty()) << fehler.Pfad;
    // The list was drawn, and is gone with the failed run.
    EXPECT_EQ(zustand.GesamtAnzahl, 6);
    EXPECT_TRUE(zustand.TANListe.empty());

    // Nothing was created beside the file, and the file is untouched.
    std::vector<std::string> namen;
    for (const auto& eintrag : fs::directory_iterator(temp.Ort()))
        namen.push_back(eintrag.path().filename().string());
    EXPECT_EQ(namen, std::vector<std::string>{"datei"});
    EXPECT_EQ(LiesDatei(temp.Ort() / "datei"), "kein Ordner");
}

INSTANTIATE_TEST_SUITE_P(Faelle, VerzeichnisFehlerTest, ::testing::ValuesIn(Faelle),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace tanlisten::test
