// Who may open the list on Windows: only the user who ran it, whatever the
// folder above lets others do.
#include "generation/Generierungslauf.h"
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

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Field;
using ::testing::IsSubsetOf;

// The local system account's well-known SID, the only allowed entry besides the user's that these
// tests accept.
constexpr const char* LocalSystem = "S-1-5-18";

// One entry of an access list.
struct Eintrag {
    // Stays empty for entries that are neither allowed nor denied, and so does Rechte.
    std::string Sid;
    // True only for access-allowed entries; denied and other entry types stay false.
    bool Erlaubt = false;
    ACCESS_MASK Rechte = 0;
};

// Reads the DACL of a folder or file entry by entry, in list order. If it cannot be read, the test
// fails and an empty list comes back.
std::vector<Eintrag> Zugriffsliste(const fs::path& pfad) {
    PACL liste = nullptr;
    PSECURITY_DESCRIPTOR beschreibung = nullptr;
    std::vector<Eintrag> eintraege;
    if (GetNamedSecurityInfoW(pfad.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &liste, nullptr, &beschreibung) != ERROR_SUCCESS) {
        ADD_FAILURE() << "no access list for " << pfad.string();
        return eintraege;
    }
    // A null DACL means no list at all, so the loop runs zero times and the result is empty.
    for (DWORD i = 0; liste != nullptr && i < liste->AceCount; ++i) {
        void* ace = nullptr;
        // An entry that GetAce cannot read is skipped, so the result may hold fewer entries than
        // AceCount.
        if (!GetAce(liste, i, &ace))
            continue;
        const auto* kopf = static_cast<const ACE_HEADER*>(ace);
        Eintrag eintrag;
        eintrag.Erlaubt = kopf->AceType == ACCESS_ALLOWED_ACE_TYPE;
        if (eintrag.Erlaubt || kopf->AceType == ACCESS_DENIED_ACE_TYPE) {
            // Allowed and denied entries share their layout.
            auto* erlaubt = static_cast<ACCESS_ALLOWED_ACE*>(ace);
            // SidStart is the first part of the SID, which is stored inline at the end of the
            // entry.
            eintrag.Sid = SidText(&erlaubt->SidStart);
            eintrag.Rechte = erlaubt->Mask;
        }
        eintraege.push_back(eintrag);
    }
    // The DACL lies inside this descriptor, so the descriptor is freed only after the loop has
    // copied out each SID and mask.
    LocalFree(beschreibung);
    return eintraege;
}

// Keeps the allowed entries in order, duplicates included; denied entries never count against
// IsSubsetOf.
std::vector<std::string> ErlaubteSids(const std::vector<Eintrag>& liste) {
    std::vector<std::string> sids;
    for (const Eintrag& e : liste)
        if (e.Erlaubt)
            sids.push_back(e.Sid);
    return sids;
}

TEST(Zugriffsrechte, NurDerBenutzerDarfAnDenNeuenOrdnerUndDieListe) {
    TempVerzeichnis temp;
    AufzeichnendesFenster fenster("2", "3", "5", temp.Text() + "\\Listen\\");
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    ASSERT_EQ(fenster.Status.back(), StatusFertig);
    ASSERT_TRUE(ergebnis.Fehlerliste.empty());
    const std::string benutzer = BenutzerSidText();
    // A SID text of "?" would match no entry, so the checks below stop here.
    ASSERT_NE(benutzer, "?");
    const fs::path ordner = temp.Ort() / "Listen";
    // The folder the run created and each of the three files of its 2 sets. SCOPED_TRACE tags each
    // failure with its path.
    for (const fs::path& pfad :
         {ordner, ordner / "TANSet01.TAN", ordner / "TANSet02.TAN", ordner / "TAN_Alle.TAN"}) {
        SCOPED_TRACE(pfad.string());
        const std::vector<Eintrag> liste = Zugriffsliste(pfad);
        // Wine always reports an entry for the system account beside the
        // owner; Windows shows the user's one entry.
        EXPECT_THAT(ErlaubteSids(liste), IsSubsetOf({benutzer, std::string(LocalSystem)}));
        // The user's entry must grant exactly FILE_ALL_ACCESS, not just contain it.
        EXPECT_THAT(liste,
                    Contains(AllOf(Field(&Eintrag::Sid, benutzer), Field(&Eintrag::Erlaubt, true),
                                   Field(&Eintrag::Rechte, ACCESS_MASK{FILE_ALL_ACCESS}))));
    }
}

TEST(Zugriffsrechte, EineErsetzteDateiGehoertDanachNurDemBenutzer) {
    TempVerzeichnis temp;
    // An earlier list anyone could read.
    const fs::path alt = temp.Ort() / "TAN_Alle.TAN";
    // Null security attributes: the old file takes whatever DACL the temporary folder passes on.
    HANDLE h = CreateFileW(alt.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    AufzeichnendesFenster fenster("1", "3", "5", temp.Text());
    Laufzustand zustand;

    // With 1 set the run writes a new TAN_Alle.TAN over the old one. Afterwards only the user and
    // the system account may hold an allowed entry.
    ASSERT_TRUE(Generierungslauf(fenster, zustand).Fehlerliste.empty());

    EXPECT_THAT(ErlaubteSids(Zugriffsliste(alt)),
                IsSubsetOf({BenutzerSidText(), std::string(LocalSystem)}));
}

} // namespace
} // namespace tanlisten::test
