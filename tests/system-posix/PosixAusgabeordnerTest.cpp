// The POSIX output folder on its own, where a whole run cannot show it: what
// becomes of a temporary name once the run's file has left it.
#include "generation/Dateisystem.h"
#include "generation/Tempdatei.h"
#include "system/posix/PosixTempdateiliste.h"
#include "tests/support/TempVerzeichnis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

// A new file that took a name no file had is no longer under its temporary
// name, which anyone may take now: a file made there meanwhile (by another
// run, say) is not the run's, and neither the interrupt handler nor the
// run's clean-up removes it.
TEST(PosixAusgabeordner, EinFreigewordenerTempnameGehoertNichtMehrDemLauf) {
    TempVerzeichnis temp;
    const fs::path ort = temp.Ort() / "liste";
    Fehlergrund grund;
    auto ordner =
        Systemdateisystem().OeffneAusgabeordner(Systemdateisystem().Ordner(ort.string()), grund);
    ASSERT_NE(ordner, nullptr) << *grund;
    auto datei = ordner->NeueTempdatei("TANSet01.TAN", grund);
    ASSERT_NE(datei, nullptr) << *grund;
    const std::string tempname = datei->Name();
    ASSERT_EQ(datei->Schreibe(std::string_view("123456\r\n")), std::nullopt);
    ASSERT_EQ(datei->Schliesse(), std::nullopt);
    ASSERT_EQ(ordner->SynchronisiereDatei(tempname), std::nullopt);
    ASSERT_EQ(ordner->Sperre(), std::nullopt);
    ASSERT_EQ(ordner->Benenne(tempname), std::nullopt);
    ASSERT_EQ(ordner->Ersetze(tempname, "TANSet01.TAN"), std::nullopt);
    ASSERT_FALSE(fs::exists(ort / tempname));

    SchreibeDatei(ort / tempname, "fremd\n");
    // An interrupt now.
    EntferneAlleTempdateien();
    EXPECT_TRUE(fs::exists(ort / tempname)) << "removed by the interrupt handler";
    // Again, whatever the handler did, for the run's part on its own.
    SchreibeDatei(ort / tempname, "fremd\n");
    EXPECT_EQ(ordner->Entferne(tempname), std::nullopt);
    ordner->Entsperre();
    ordner.reset();

    EXPECT_EQ(LiesDatei(ort / tempname), "fremd\n") << "removed by the run";
    EXPECT_EQ(LiesDatei(ort / "TANSet01.TAN"), "123456\r\n");
}

// A file of the run that never had a name holds no slot of the interrupt
// handler's list: removing it leaves listed the file that has a name, and an
// interrupt then still removes that one. (Each test runs in a process of its
// own, so the named file takes the first slot.)
TEST(PosixAusgabeordner, EineDateiOhneNamenGibtBeimEntfernenKeinenFremdenSlotFrei) {
    TempVerzeichnis temp;
    const fs::path ort = temp.Ort() / "liste";
    Fehlergrund grund;
    auto ordner =
        Systemdateisystem().OeffneAusgabeordner(Systemdateisystem().Ordner(ort.string()), grund);
    ASSERT_NE(ordner, nullptr) << *grund;
    auto benannt = ordner->NeueTempdatei("TANSet01.TAN", grund);
    ASSERT_NE(benannt, nullptr) << *grund;
    auto namenlos = ordner->NeueTempdatei("TANSet02.TAN", grund);
    ASSERT_NE(namenlos, nullptr) << *grund;
    for (Tempdatei* datei : {benannt.get(), namenlos.get()}) {
        ASSERT_EQ(datei->Schreibe(std::string_view("123456\r\n")), std::nullopt);
        ASSERT_EQ(datei->Schliesse(), std::nullopt);
    }
    ASSERT_EQ(ordner->Sperre(), std::nullopt);
    ASSERT_EQ(ordner->Benenne(benannt->Name()), std::nullopt);
    ASSERT_TRUE(fs::exists(ort / benannt->Name()));

    EXPECT_EQ(ordner->Entferne(namenlos->Name()), std::nullopt);
    // An interrupt now.
    EntferneAlleTempdateien();

    EXPECT_FALSE(fs::exists(ort / benannt->Name())) << "left behind by the interrupt handler";
    ordner->Entsperre();
}

} // namespace
} // namespace tanlisten::test
