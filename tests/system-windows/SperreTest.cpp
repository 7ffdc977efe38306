// The lock of an output folder on Windows: a file in the folder that one
// handle at a time can hold, in whatever session. A run that finds it held
// waits, then gives up and replaces nothing.
#include "generation/Generierungslauf.h"
#include "generation/Meldungstexte.h"
#include "generation/Statustexte.h"
#include "tests/support/AufzeichnendesFenster.h"
#include "tests/support/TempVerzeichnis.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

// The lock file's name, as the program's Windows part names it.
constexpr const wchar_t* Sperrdatei = L".tanlisten-sperre";

TEST(Sperre, EineGehalteneSperrdateiLaesstDenLaufWartenUndAufgeben) {
    TempVerzeichnis temp;
    SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", "alt\r\n");
    // Held as another run holds it.
    HANDLE sperre = CreateFileW((temp.Ort() / Sperrdatei).c_str(), GENERIC_READ | DELETE, 0,
                                nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(sperre, INVALID_HANDLE_VALUE) << GetLastError();
    AufzeichnendesFenster fenster("1", "3", "5", temp.Text() + "\\");
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    EXPECT_EQ(fenster.Status.back(), StatusFehler);
    EXPECT_EQ(ergebnis.Fehlerliste,
              (std::vector<Schreibfehler>{{temp.Text(), std::string(SperreBelegt)}}));
    EXPECT_EQ(LiesDatei(temp.Ort() / "TAN_Alle.TAN"), "alt\r\n");
    EXPECT_EQ(DateienIn(temp.Ort()),
              (std::vector<std::string>{".tanlisten-sperre", "TAN_Alle.TAN"}));

    // Let go, the folder is free for the next run.
    CloseHandle(sperre);
    EXPECT_TRUE(Generierungslauf(fenster, zustand).Fehlerliste.empty());
    EXPECT_EQ(DateienIn(temp.Ort()), (std::vector<std::string>{"TANSet01.TAN", "TAN_Alle.TAN"}));
}

} // namespace
} // namespace tanlisten::test
