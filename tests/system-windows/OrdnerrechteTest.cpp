// Which existing folders a run may write into on Windows: the user's own, or
// one that only the administrators, the system and TrustedInstaller could
// change besides; reading and listing by others is fine.
#include "system/windows/Ordnerrechte.h"
#include "generation/Generierungslauf.h"
#include "generation/Meldungstexte.h"
#include "generation/Statustexte.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/TempVerzeichnis.h"
#include "tests/system-windows/Benutzerkonto.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
// aclapi.h and sddl.h need the types of windows.h.
#include <aclapi.h>
#include <sddl.h>

#include <filesystem>
#include <string>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// An account without a name on any system.
constexpr const char* Fremd = "S-1-5-21-1-2-3-1001";

// "ICH" stands for the running user's SID.
std::wstring Sddl(std::string text) {
    const std::string ich = BenutzerSidText();
    for (std::size_t stelle; (stelle = text.find("ICH")) != std::string::npos;)
        text.replace(stelle, 3, ich);
    return std::wstring(text.begin(), text.end());
}

struct Rechtefall {
    const char* Name;
    const char* Beschreibung;
    // nullptr: the folder is fine. Else what the reason must name.
    const char* Konto;
    const char* Recht;
};

void PrintTo(const Rechtefall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

const Rechtefall Rechtefaelle[] = {
    // Made by the program.
    {"EigenerOrdner", "O:ICHD:P(A;OICI;FA;;;ICH)", nullptr, nullptr},
    // Wine's reading of a 0755 folder.
    {"AndereLesenUndListen", "O:ICHD:(A;OICI;FA;;;SY)(A;OICI;FA;;;ICH)(A;OICI;0x1200a9;;;WD)",
     nullptr, nullptr},
    {"AdministratorenBesitzen", "O:BAD:(A;;FA;;;BA)(A;;FA;;;SY)(A;;FR;;;BU)", nullptr, nullptr},
    {"SystemBesitzt", "O:SYD:(A;;FA;;;SY)(A;;FA;;;ICH)", nullptr, nullptr},
    {"TrustedInstallerBesitzt",
     "O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
     "D:(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)",
     nullptr, nullptr},
    {"FremdesVerweigert", "O:ICHD:(D;;FA;;;S-1-5-21-1-2-3-1001)(A;;FA;;;ICH)", nullptr, nullptr},
    {"FremdesNurVererbt", "O:ICHD:(A;OICIIO;GA;;;S-1-5-21-1-2-3-1001)", nullptr, nullptr},
    {"FremderBesitzer", "O:S-1-5-21-1-2-3-1001D:(A;;FA;;;ICH)", Fremd, "der Ordner gehört"},
    // Wine's reading of a 0777 folder.
    {"JederAendert", "O:ICHD:(A;OICI;FA;;;ICH)(A;OICI;0x1301ff;;;WD)", nullptr, "Dateien anlegen"},
    {"GenerischesSchreiben", "O:ICHD:(A;;GW;;;S-1-5-21-1-2-3-1001)", Fremd, "Dateien anlegen"},
    {"GenerischAlles", "O:ICHD:(A;;GA;;;S-1-5-21-1-2-3-1001)", Fremd, "Dateien anlegen"},
    {"Unterordner", "O:ICHD:(A;;0x4;;;S-1-5-21-1-2-3-1001)", Fremd, "Unterordner anlegen"},
    {"InhaltLoeschen", "O:ICHD:(A;;0x40;;;S-1-5-21-1-2-3-1001)", Fremd, "seinen Inhalt löschen"},
    {"Loeschen", "O:ICHD:(A;;SD;;;S-1-5-21-1-2-3-1001)", Fremd, "ihn löschen oder umbenennen"},
    {"Attribute", "O:ICHD:(A;;0x100;;;S-1-5-21-1-2-3-1001)", Fremd, "seine Attribute schreiben"},
    {"ErweiterteAttribute", "O:ICHD:(A;;0x10;;;S-1-5-21-1-2-3-1001)", Fremd,
     "seine erweiterten Attribute schreiben"},
    {"Zugriffsliste", "O:ICHD:(A;;WD;;;S-1-5-21-1-2-3-1001)", Fremd, "seine Zugriffsliste ändern"},
    {"Besitz", "O:ICHD:(A;;WO;;;S-1-5-21-1-2-3-1001)", Fremd, "ihn in Besitz nehmen"},
};

class OrdnerrechteTest : public ::testing::TestWithParam<Rechtefall> {};

TEST_P(OrdnerrechteTest, NurWasAndereNichtAendernKoennen) {
    const Rechtefall& fall = GetParam();
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        Sddl(fall.Beschreibung).c_str(), SDDL_REVISION_1, &beschreibung, nullptr))
        << GetLastError();
    PSID ich = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(Sddl("ICH").c_str(), &ich));

    const Fehlergrund grund = PruefeOrdnerrechte(beschreibung, ich);

    if (fall.Recht == nullptr) {
        EXPECT_EQ(grund, std::nullopt);
    } else {
        ASSERT_NE(grund, std::nullopt);
        EXPECT_THAT(*grund, AllOf(HasSubstr(fall.Recht), EndsWith(OrdnerNeuAnlegen)));
        if (fall.Konto != nullptr) {
            EXPECT_THAT(*grund, HasSubstr(fall.Konto));
        }
    }
    LocalFree(ich);
    LocalFree(beschreibung);
}

INSTANTIATE_TEST_SUITE_P(Faelle, OrdnerrechteTest, ::testing::ValuesIn(Rechtefaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// A null access list lets everyone do everything. (Built by hand: Wine reads
// "D:NO_ACCESS_CONTROL" as an empty list.)
TEST(Ordnerrechte, OhneZugriffslisteDarfJederAlles) {
    PSID ich = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(Sddl("ICH").c_str(), &ich));
    SECURITY_DESCRIPTOR beschreibung;
    ASSERT_TRUE(InitializeSecurityDescriptor(&beschreibung, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorOwner(&beschreibung, ich, FALSE));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&beschreibung, TRUE, nullptr, FALSE));

    const Fehlergrund grund = PruefeOrdnerrechte(&beschreibung, ich);

    ASSERT_NE(grund, std::nullopt);
    EXPECT_THAT(*grund, AllOf(HasSubstr(OrdnerOhneZugriffsliste), EndsWith(OrdnerNeuAnlegen)));
    LocalFree(ich);
}

// Under Wine the access list is the folder's Unix mode: this one becomes
// 0777 and reads back as Everyone with the right to change it.
TEST(Ordnerrechte, EinOrdnerDenJederAendernDarfWirdAbgelehntUndBleibtLeer) {
    TempVerzeichnis temp;
    const fs::path ordner = temp.Ort() / "Listen";
    ASSERT_TRUE(CreateDirectoryW(ordner.c_str(), nullptr));
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        Sddl("D:(A;OICI;FA;;;ICH)(A;OICI;0x1301ff;;;WD)").c_str(), SDDL_REVISION_1, &beschreibung,
        nullptr));
    BOOL vorhanden = FALSE;
    BOOL vorgegeben = FALSE;
    PACL liste = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(beschreibung, &vorhanden, &liste, &vorgegeben));
    ASSERT_EQ(SetNamedSecurityInfoW(const_cast<wchar_t*>(ordner.c_str()), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION, nullptr, nullptr, liste, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
    LocalFree(beschreibung);
    AufzeichnendesFenster fenster("2", "3", "5", ordner.string() + "\\");
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    EXPECT_EQ(fenster.Status.back(), StatusFehler);
    ASSERT_EQ(ergebnis.Fehlerliste.size(), 1u);
    EXPECT_THAT(ergebnis.Fehlerliste[0].Grund,
                AllOf(HasSubstr(OrdnerAendern), EndsWith(OrdnerNeuAnlegen)));
    EXPECT_TRUE(fs::is_empty(ordner));
}

} // namespace
} // namespace tanlisten::test
