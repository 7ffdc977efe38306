// The list check when the folder cannot be read as it should: a file that
// fails to read at its start or at its end, no secret memory for the
// buffers, a folder text the system cannot take. Each is one fault line
// that names the file or folder with its reason; nothing looks whole.
#include "generation/Listenpruefung.h"
#include "generation/Meldungstexte.h"
#include "generation/Systemdienste.h"
#include "tests/support/DurchreichendeDienste.h"
#include "tests/support/TempVerzeichnis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace tanlisten::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* Lesegrund = "Eingabe-/Ausgabefehler";

// A list file in memory; a read error instead of its first bytes, or
// instead of the end of the file once its bytes are read.
class Speicherdatei final : public Lesedatei {
public:
    enum class Fehler { Keiner, AmAnfang, AmEnde };

    Speicherdatei(std::string inhalt, Fehler fehler) : Inhalt(std::move(inhalt)), Art(fehler) {}

    std::uint64_t Groesse() const override { return Inhalt.size(); }
    std::chrono::system_clock::time_point Geaendert() const override { return {}; }
    Fehlergrund Lies(std::span<char> puffer, std::size_t& gelesen) override {
        gelesen = 0;
        if (Art == Fehler::AmAnfang || (Art == Fehler::AmEnde && Stelle == Inhalt.size()))
            return Fehlergrund(Lesegrund);
        gelesen = std::min(puffer.size(), Inhalt.size() - Stelle);
        std::memcpy(puffer.data(), Inhalt.data() + Stelle, gelesen);
        Stelle += gelesen;
        return std::nullopt;
    }

private:
    std::string Inhalt;
    Fehler Art;
    std::size_t Stelle = 0;
};

// A list of two sets of three TANs in /liste/; one file fails to read.
class Speicherordner final : public Listenordner {
public:
    Speicherordner(const std::string& fehlerhaft, Speicherdatei::Fehler fehler)
        : Fehlerhaft(fehlerhaft), Art(fehler) {}

    const Ordnerangabe& Angabe() const override { return Ordner; }
    Dateioeffnung OeffneDatei(const std::string& name) override {
        const auto datei = Dateien.find(name);
        if (datei == Dateien.end())
            return {nullptr, true, {}};
        return {std::make_unique<Speicherdatei>(
                    datei->second, name == Fehlerhaft ? Art : Speicherdatei::Fehler::Keiner),
                false,
                {}};
    }

private:
    const Ordnerangabe Ordner{"/liste/"};
    const std::map<std::string, std::string> Dateien = {
        {"TANSet01.TAN", "100000\r\n100001\r\n100002\r\n"},
        {"TANSet02.TAN", "200000\r\n200001\r\n200002\r\n"},
        {"TAN_Alle.TAN", "100000\r\n100001\r\n100002\r\n200000\r\n200001\r\n200002\r\n"}};
    std::string Fehlerhaft;
    Speicherdatei::Fehler Art;
};

struct Lesefall {
    const char* Name;
    const char* Datei;
    Speicherdatei::Fehler Fehler;
};

void PrintTo(const Lesefall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class Lesefehler : public ::testing::TestWithParam<Lesefall> {};

TEST_P(Lesefehler, NenntDieDateiMitDemGrundDesSystems) {
    Speicherordner ganz("", Speicherdatei::Fehler::Keiner);
    ASSERT_TRUE(PruefeListe(ganz, false).Ganz) << "the list without a read error is whole";
    Speicherordner ordner(GetParam().Datei, GetParam().Fehler);

    const Listenbefund befund = PruefeListe(ordner, true);

    EXPECT_FALSE(befund.Ganz);
    EXPECT_THAT(befund.Fehler,
                ElementsAre(std::string("/liste/") + GetParam().Datei + ": " + Lesegrund));
    EXPECT_TRUE(befund.TANs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Listenpruefung, Lesefehler,
    ::testing::Values(Lesefall{"SetAmAnfang", "TANSet02.TAN", Speicherdatei::Fehler::AmAnfang},
                      Lesefall{"SetAmEnde", "TANSet01.TAN", Speicherdatei::Fehler::AmEnde},
                      Lesefall{"AlleAmAnfang", "TAN_Alle.TAN", Speicherdatei::Fehler::AmAnfang},
                      // Found only when the sets are read and the list should end.
                      Lesefall{"AlleAmEnde", "TAN_Alle.TAN", Speicherdatei::Fehler::AmEnde}),
    [](const auto& info) { return std::string(info.param.Name); });

// The services of the system, except that they have no secret memory.
class OhneGeheimspeicher final : public DurchreichendeDienste {
public:
    using DurchreichendeDienste::DurchreichendeDienste;
    void* HoleGeheimspeicher(std::size_t) override { throw std::bad_alloc(); }
};

TEST(Listenpruefung, OhneSpeicherNenntSieDenOrdnerUndDenMangel) {
    TempVerzeichnis temp;
    const std::string liste = "123456\r\n654321\r\n";
    SchreibeDatei(temp.Ort() / "TANSet01.TAN", liste);
    SchreibeDatei(temp.Ort() / "TAN_Alle.TAN", liste);
    Systemdienste& echt = AngemeldeteSystemdienste();
    OhneGeheimspeicher ohne(echt);
    MeldeSystemdiensteAn(ohne);

    const Listenbefund befund = PruefeListe(temp.Text(), true);

    MeldeSystemdiensteAn(echt);
    EXPECT_FALSE(befund.Ganz);
    EXPECT_THAT(befund.Fehler,
                ElementsAre(temp.Text() + ": " + std::string(KeinSpeicherFuerPruefung)));
}

// A NUL would end the path where the system reads it: another folder.
TEST(Listenpruefung, EinOrdnertextMitNulWirdNichtGelesen) {
    TempVerzeichnis temp;
    const std::string text = temp.Text() + std::string("\0x", 2);

    const Listenbefund befund = PruefeListe(text, false);

    EXPECT_FALSE(befund.Ganz);
    ASSERT_EQ(befund.Fehler.size(), 1u);
    EXPECT_THAT(befund.Fehler.front(), ::testing::EndsWith(": der Pfad enthält ein NUL-Zeichen"));
}

} // namespace
} // namespace tanlisten::test
