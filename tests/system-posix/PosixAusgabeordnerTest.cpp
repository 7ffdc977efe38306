// The POSIX output folder on its own, where a whole run cannot show it: what
// becomes of a temporary name once the run's file has left it.
#include "generation/Dateisystem.h"
#include "generation/Tempdatei.h"
#include "system/posix/PosixTempdateiliste.h"
#include "tests/support/TempVerzeichnis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

// The folder "liste" in a folder of the test's, opened as a run opens its
// output folder.
class PosixAusgabeordner : public ::testing::Test {
protected:
    void SetUp() override {
        Fehlergrund grund;
        ordner_ = Systemdateisystem().OeffneAusgabeordner(Systemdateisystem().Ordner(ort_.string()),
                                                          grund);
        ASSERT_NE(ordner_, nullptr) << *grund;
    }

    // A new file of the run with one line, written and closed; its
    // temporary name.
    std::string GeschriebeneDatei(const std::string& zielname) {
        Fehlergrund grund;
        std::unique_ptr<Tempdatei> datei = ordner_->NeueTempdatei(zielname, grund);
        if (datei == nullptr) {
            ADD_FAILURE() << *grund;
            return {};
        }
        EXPECT_EQ(datei->Schreibe(std::string_view("123456\r\n")), std::nullopt);
        EXPECT_EQ(datei->Schliesse(), std::nullopt);
        return datei->Name();
    }

    TempVerzeichnis temp_;
    const fs::path ort_ = temp_.Ort() / "liste";
    std::unique_ptr<Ausgabeordner> ordner_;
};

// A new file that took a name no file had is no longer under its temporary
// name, which anyone may take now: a file made there meanwhile (by another
// run, say) is not the run's, and neither the interrupt handler nor the
// run's clean-up removes it.
TEST_F(PosixAusgabeordner, EinFreigewordenerTempnameGehoertNichtMehrDemLauf) {
    const std::string tempname = GeschriebeneDatei("TANSet01.TAN");
    ASSERT_EQ(ordner_->SynchronisiereDatei(tempname), std::nullopt);
    ASSERT_EQ(ordner_->Sperre(), std::nullopt);
    ASSERT_EQ(ordner_->Benenne(tempname), std::nullopt);
    ASSERT_EQ(ordner_->Ersetze(tempname, "TANSet01.TAN"), std::nullopt);
    ASSERT_FALSE(fs::exists(ort_ / tempname));

    SchreibeDatei(ort_ / tempname, "fremd\n");
    // An interrupt now.
    EntferneAlleTempdateien();
    EXPECT_TRUE(fs::exists(ort_ / tempname)) << "removed by the interrupt handler";
    // Again, whatever the handler did, for the run's part on its own.
    SchreibeDatei(ort_ / tempname, "fremd\n");
    EXPECT_EQ(ordner_->Entferne(tempname), std::nullopt);
    ordner_->Entsperre();
    ordner_.reset();

    EXPECT_EQ(LiesDatei(ort_ / tempname), "fremd\n") << "removed by the run";
    EXPECT_EQ(LiesDatei(ort_ / "TANSet01.TAN"), "123456\r\n");
}

// A file of the run that never had a name holds no slot of the interrupt
// handler's list: removing it leaves listed the file that has a name, and an
// interrupt then still removes that one. (Each test runs in a process of its
// own, so the named file takes the first slot.)
TEST_F(PosixAusgabeordner, EineDateiOhneNamenGibtBeimEntfernenKeinenFremdenSlotFrei) {
    const std::string benannt = GeschriebeneDatei("TANSet01.TAN");
    const std::string namenlos = GeschriebeneDatei("TANSet02.TAN");
    ASSERT_EQ(ordner_->Sperre(), std::nullopt);
    ASSERT_EQ(ordner_->Benenne(benannt), std::nullopt);
    ASSERT_TRUE(fs::exists(ort_ / benannt));

    EXPECT_EQ(ordner_->Entferne(namenlos), std::nullopt);
    // An interrupt now.
    EntferneAlleTempdateien();

    EXPECT_FALSE(fs::exists(ort_ / benannt)) << "left behind by the interrupt handler";
    ordner_->Entsperre();
}

} // namespace
} // namespace tanlisten::test
