// Putting a list in place on Windows: what the run wrote is what ends up
// under the list's names, all files or none, and the folder stays put while
// the run works. The folder's steps are taken in the order the file writer
// takes them, with another program's moves in between.
#include "generation/Dateisystem.h"
#include "generation/Meldungstexte.h"
#include "system/windows/WindowsAusgabeordner.h"
#include "tests/support/TempVerzeichnis.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Ausgabeordner> OeffneOrdner(const TempVerzeichnis& temp) {
    Fehlergrund grund;
    auto ordner = Systemdateisystem().OeffneAusgabeordner(temp.Text() + "\\", grund);
    EXPECT_NE(ordner, nullptr) << grund.value_or("");
    return ordner;
}

// A closed temporary file for zielname with the given bytes; its name.
std::string SchreibeTempdatei(Ausgabeordner& ordner, const std::string& zielname,
                              const std::string& inhalt) {
    Fehlergrund grund;
    const auto datei = ordner.NeueTempdatei(zielname, grund);
    if (datei == nullptr) {
        ADD_FAILURE() << grund.value_or("");
        return {};
    }
    EXPECT_EQ(datei->Schreibe(inhalt), std::nullopt);
    EXPECT_EQ(datei->Schliesse(), std::nullopt);
    return datei->Name();
}

// Another program writes a file by name: true when it could.
bool SchreibeFremd(const fs::path& pfad, DWORD anlegen) {
    HANDLE h = CreateFileW(pfad.c_str(), GENERIC_WRITE, 0, nullptr, anlegen, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD geschrieben = 0;
    WriteFile(h, "666666\r\n", 8, &geschrieben, nullptr);
    CloseHandle(h);
    return true;
}

// Puts one written temporary file in place as the file writer does, each
// step expected to work, and lets the folder go.
void SetzeEin(std::unique_ptr<Ausgabeordner> ordner, const std::string& tempname,
              const std::string& zielname) {
    EXPECT_EQ(ordner->SynchronisiereDatei(tempname), std::nullopt);
    ASSERT_EQ(ordner->Sperre(), std::nullopt);
    EXPECT_EQ(ordner->PruefeZiel(zielname), std::nullopt);
    EXPECT_EQ(ordner->Ersetze(tempname, zielname), std::nullopt);
    EXPECT_EQ(ordner->Synchronisiere(), std::nullopt);
    ordner->Entferne(tempname);
    ordner->Entsperre();
}

// ---- Another program swaps the closed temporary file before the rename ----

struct Angriff {
    const char* Name;
    void (*Tausche)(const fs::path& tempdatei);
};

void PrintTo(const Angriff& angriff, std::ostream* aus) {
    *aus << angriff.Name;
}

const Angriff Angriffe[] = {
    {"LoeschenUndNeuAnlegen",
     [](const fs::path& t) {
         DeleteFileW(t.c_str());
         SchreibeFremd(t, CREATE_NEW);
     }},
    {"WegbenennenUndNeuAnlegen",
     [](const fs::path& t) {
         MoveFileW(t.c_str(), (t.wstring() + L".weg").c_str());
         SchreibeFremd(t, CREATE_NEW);
     }},
    {"Ueberschreiben", [](const fs::path& t) { SchreibeFremd(t, TRUNCATE_EXISTING); }},
};

class TempdateiTausch : public ::testing::TestWithParam<Angriff> {};

TEST_P(TempdateiTausch, DieListeHaeltWasDerLaufSchrieb) {
    TempVerzeichnis temp;
    SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", "alt\r\n");
    auto ordner = OeffneOrdner(temp);
    ASSERT_NE(ordner, nullptr);
    const std::string tempname = SchreibeTempdatei(*ordner, "TAN_Alle.TAN", "123456\r\n");
    ASSERT_FALSE(tempname.empty());

    GetParam().Tausche(temp.Ort() / tempname);

    SetzeEin(std::move(ordner), tempname, "TAN_Alle.TAN");
    EXPECT_EQ(LiesDatei(temp.Ort() / "TAN_Alle.TAN"), "123456\r\n");
    EXPECT_EQ(DateienIn(temp.Ort()), std::vector<std::string>{"TAN_Alle.TAN"});
}

INSTANTIATE_TEST_SUITE_P(Angriffe, TempdateiTausch, ::testing::ValuesIn(Angriffe),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- A rename that fails after another: the list of the run before ----

TEST(Ersetzen, ScheitertEinUmbenennenKommtDieAlteListeZurueck) {
    TempVerzeichnis temp;
    SchreibeDatei(temp.Ort() / "TANSet01.TAN", "alt 1\r\n");
    SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", "alt alle\r\n");
    auto ordner = OeffneOrdner(temp);
    ASSERT_NE(ordner, nullptr);
    const std::vector<std::string> ziele{"TANSet01.TAN", "TAN_Alle.TAN", "TANSet02.TAN"};
    std::vector<std::string> tempnamen;
    for (const std::string& ziel : ziele)
        tempnamen.push_back(SchreibeTempdatei(*ordner, ziel, "neu " + ziel + "\r\n"));
    ASSERT_EQ(ordner->Sperre(), std::nullopt);
    for (const std::string& ziel : ziele)
        EXPECT_EQ(ordner->PruefeZiel(ziel), std::nullopt) << ziel;
    // After the check another program creates the third target.
    ASSERT_TRUE(SchreibeFremd(temp.Ort() / "TANSet02.TAN", CREATE_NEW));

    EXPECT_EQ(ordner->Ersetze(tempnamen[0], ziele[0]), std::nullopt);
    EXPECT_EQ(ordner->Ersetze(tempnamen[1], ziele[1]), std::nullopt);
    EXPECT_NE(ordner->Ersetze(tempnamen[2], ziele[2]), std::nullopt) << "planted file replaced";
    EXPECT_EQ(ordner->NimmZurueck(tempnamen[1], ziele[1]), std::nullopt);
    EXPECT_EQ(ordner->NimmZurueck(tempnamen[0], ziele[0]), std::nullopt);
    for (const std::string& tempname : tempnamen)
        ordner->Entferne(tempname);
    ordner->Entsperre();
    ordner.reset();

    EXPECT_EQ(DateienIn(temp.Ort()),
              (std::vector<std::string>{"TANSet01.TAN", "TANSet02.TAN", "TAN_Alle.TAN"}));
    EXPECT_EQ(LiesDatei(temp.Ort() / "TANSet01.TAN"), "alt 1\r\n");
    EXPECT_EQ(LiesDatei(temp.Ort() / "TAN_Alle.TAN"), "alt alle\r\n");
    EXPECT_EQ(LiesDatei(temp.Ort() / "TANSet02.TAN"), "666666\r\n");
}

// ---- A file system without hard links ----

// Where the system cannot take back the mark a file was created with (Wine
// 8), the file takes a second name by a hard link before its rename; where
// the file system has none, a copy of its bytes does (larger than the copy's
// buffer here). The list holds what the run wrote, and no temporary file
// stays.
int Verknuepfungen = 0;

DWORD OhneHarteLinks(const std::wstring&) {
    ++Verknuepfungen;
    return ERROR_NOT_SUPPORTED;
}

class OhneHarteLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Verknuepfungen = 0;
        Verknuepfungseingriff = &OhneHarteLinks;
    }
    void TearDown() override { Verknuepfungseingriff = nullptr; }
};

TEST_F(OhneHarteLinksTest, KommtEineKopieAnDenPlatz) {
    TempVerzeichnis temp;
    SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", "alt\r\n");
    std::string inhalt;
    for (int i = 0; i < 400000; ++i)
        inhalt += "1234567\r\n";
    auto ordner = OeffneOrdner(temp);
    ASSERT_NE(ordner, nullptr);
    const std::string tempname = SchreibeTempdatei(*ordner, "TAN_Alle.TAN", inhalt);
    SetzeEin(std::move(ordner), tempname, "TAN_Alle.TAN");

    EXPECT_EQ(LiesDatei(temp.Ort() / "TAN_Alle.TAN"), inhalt);
    EXPECT_EQ(DateienIn(temp.Ort()), std::vector<std::string>{"TAN_Alle.TAN"});
    // Once, where the system cannot take the mark back (Wine 8); never elsewhere.
    EXPECT_LE(Verknuepfungen, 1);
}

// ---- The new file cannot take the target's name: the old one goes back ----

// Renames onto TAN_Alle.TAN fail with ERROR_ACCESS_DENIED: the first
// Umbenennungsfehler of them (all when negative).
int Umbenennungsfehler = 0;
int UmbenennungenAufsZiel = 0;

DWORD ScheitereAufsZiel(const std::wstring& pfad) {
    const std::wstring ziel = L"\\TAN_Alle.TAN";
    if (pfad.size() < ziel.size() ||
        pfad.compare(pfad.size() - ziel.size(), ziel.size(), ziel) != 0)
        return 0;
    ++UmbenennungenAufsZiel;
    return Umbenennungsfehler < 0 || UmbenennungenAufsZiel <= Umbenennungsfehler
               ? ERROR_ACCESS_DENIED
               : 0;
}

class ZielUmbenennung : public ::testing::Test {
protected:
    void SetUp() override {
        UmbenennungenAufsZiel = 0;
        Umbenennungseingriff = &ScheitereAufsZiel;
    }
    void TearDown() override { Umbenennungseingriff = nullptr; }

    // Ersetze of TAN_Alle.TAN over an old file; the reason it fails with,
    // after the run's steps to the end.
    Fehlergrund ErsetzeUeberAlt(const TempVerzeichnis& temp) {
        SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", "alt alle\r\n");
        auto ordner = OeffneOrdner(temp);
        if (ordner == nullptr)
            return "no folder";
        const std::string tempname = SchreibeTempdatei(*ordner, "TAN_Alle.TAN", "neu\r\n");
        EXPECT_EQ(ordner->Sperre(), std::nullopt);
        EXPECT_EQ(ordner->PruefeZiel("TAN_Alle.TAN"), std::nullopt);
        Fehlergrund grund = ordner->Ersetze(tempname, "TAN_Alle.TAN");
        ordner->Entferne(tempname);
        ordner->Entsperre();
        ordner.reset();
        return grund;
    }
};

TEST_F(ZielUmbenennung, ScheitertDieNeueDateiKommtDieAlteZurueck) {
    Umbenennungsfehler = 1;
    TempVerzeichnis temp;

    const Fehlergrund grund = ErsetzeUeberAlt(temp);

    ASSERT_NE(grund, std::nullopt);
    EXPECT_EQ(grund->find(NichtZurueckgesetzt), std::string::npos) << *grund;
    EXPECT_EQ(UmbenennungenAufsZiel, 2) << "the new file, then the old one back";
    EXPECT_EQ(DateienIn(temp.Ort()), std::vector<std::string>{"TAN_Alle.TAN"});
    EXPECT_EQ(LiesDatei(temp.Ort() / "TAN_Alle.TAN"), "alt alle\r\n");
}

// Neither goes: the old file is kept under its temporary name, and the
// reason says so and where, as on POSIX.
TEST_F(ZielUmbenennung, KannDieAlteNichtZurueckBleibtSieUndDerGrundSagtWo) {
    Umbenennungsfehler = -1;
    TempVerzeichnis temp;

    const Fehlergrund grund = ErsetzeUeberAlt(temp);

    ASSERT_NE(grund, std::nullopt);
    const std::vector<std::string> dateien = DateienIn(temp.Ort());
    ASSERT_EQ(dateien.size(), 1u);
    EXPECT_EQ(dateien[0].rfind("TAN_Alle.TAN.tmp-", 0), 0u) << dateien[0];
    EXPECT_EQ(LiesDatei(temp.Ort() / dateien[0]), "alt alle\r\n");
    EXPECT_NE(grund->find(std::string("; ") + NichtZurueckgesetzt), std::string::npos) << *grund;
    EXPECT_TRUE(grund->ends_with(AlteDateiBleibt + dateien[0])) << *grund;
}

// ---- Targets that cannot be replaced are found before the first rename ----

struct Zielfall {
    const char* Name;
    // Prepares the target; may return a handle held during the check.
    HANDLE (*Bereite)(const fs::path& ziel);
    bool Ersetzbar;
};

void PrintTo(const Zielfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

HANDLE OeffneFremd(const fs::path& ziel, DWORD teilen) {
    SchreibeDatei(ziel, "alt\r\n");
    return CreateFileW(ziel.c_str(), GENERIC_READ, teilen, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

const Zielfall Zielfaelle[] = {
    {"Fehlt", [](const fs::path&) { return INVALID_HANDLE_VALUE; }, true},
    {"Datei",
     [](const fs::path& z) {
         SchreibeDatei(z, "alt\r\n");
         return INVALID_HANDLE_VALUE;
     },
     true},
    {"OffenMitLoeschfreigabe",
     [](const fs::path& z) {
         return OeffneFremd(z, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
     },
     true},
    {"OffenOhneLoeschfreigabe",
     [](const fs::path& z) { return OeffneFremd(z, FILE_SHARE_READ | FILE_SHARE_WRITE); }, false},
    {"Ordner",
     [](const fs::path& z) {
         fs::create_directory(z);
         return INVALID_HANDLE_VALUE;
     },
     false},
};

class PruefeZielTest : public ::testing::TestWithParam<Zielfall> {};

TEST_P(PruefeZielTest, ErkenntWasNichtErsetztWerdenKann) {
    TempVerzeichnis temp;
    HANDLE fremd = GetParam().Bereite(temp.Ort() / "TAN_Alle.TAN");
    auto ordner = OeffneOrdner(temp);
    ASSERT_NE(ordner, nullptr);

    const Fehlergrund grund = ordner->PruefeZiel("TAN_Alle.TAN");

    if (GetParam().Ersetzbar)
        EXPECT_EQ(grund, std::nullopt);
    else
        EXPECT_NE(grund, std::nullopt);
    ordner.reset();
    if (fremd != INVALID_HANDLE_VALUE)
        CloseHandle(fremd);
}

INSTANTIATE_TEST_SUITE_P(Ziele, PruefeZielTest, ::testing::ValuesIn(Zielfaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- The folder itself ----

TEST(Ersetzen, DerOrdnerLaesstSichWaehrendDesLaufsNichtLoeschenOderUmbenennen) {
    TempVerzeichnis temp;
    const fs::path ordnerpfad = temp.Ort() / "Listen";
    fs::create_directory(ordnerpfad);
    Fehlergrund grund;
    auto ordner = Systemdateisystem().OeffneAusgabeordner(ordnerpfad.string() + "\\", grund);
    ASSERT_NE(ordner, nullptr) << grund.value_or("");

    // Deleting or renaming a folder needs a handle with delete access.
    HANDLE h = CreateFileW(ordnerpfad.c_str(), DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const DWORD fehlercode = GetLastError();
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fehlercode, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

} // namespace
} // namespace tanlisten::test
