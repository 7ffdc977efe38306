// The sheets and the verifier file against a file system that fails on
// purpose: whatever step fails, the command reports it with the file's path
// (a failure never looks like success), no temporary file stays, and the
// sheets or verifier file of the time before stay as they were.
#include "generation/Listenpruefung.h"
#include "generation/Meldungstexte.h"
#include "generation/Pruefwerte.h"
#include "generation/TANBlatt.h"
#include "system/Systemableitung.h"
#include "tests/support/Ausgabeordnerhilfe.h"
#include "tests/support/FehlerDateisystem.h"
#include "tests/support/TempVerzeichnis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;
using Vorgang = FehlerDateisystem::Vorgang;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::Not;

struct Schrittfehler {
    const char* Name;
    FehlerDateisystem::Fehlschlag Fehlschlag;
    // The file named first: its index among the command's files, or -1 for
    // the folder itself.
    int Datei;
    // The new files are in place (only the folder's sync failed).
    bool NeuAmPlatz = false;
};

void PrintTo(const Schrittfehler& fall, std::ostream* aus) {
    *aus << fall.Name;
}

// Three sheets, one verifier file: the n-th call of a step fails.
const Schrittfehler Blattfaelle[] = {
    {"OrdnerOeffnen", {Vorgang::OeffneOrdner, 1}, -1},
    {"ErsteTempdatei", {Vorgang::NeueTempdatei, 1}, 0},
    {"DritteTempdatei", {Vorgang::NeueTempdatei, 3}, 2},
    {"ZweitesSchreiben", {Vorgang::Schreibe, 2}, 1},
    {"Abgleich", {Vorgang::BeginneAbgleich, 1}, 0},
    {"Schliessen", {Vorgang::Schliesse, 3}, 2},
    {"Sync", {Vorgang::Synchronisiere, 2}, 1},
    {"Sperre", {Vorgang::Sperre, 1}, -1},
    {"ZielPruefen", {Vorgang::PruefeZiel, 1}, 0},
    {"Benennen", {Vorgang::Benenne, 2}, 1},
    {"LetztesErsetzen", {Vorgang::Ersetze, 3}, 2},
    {"OrdnerSync", {Vorgang::OrdnerSynchronisiere, 1}, -1, true},
};

const Schrittfehler Pruefwertfaelle[] = {
    {"Tempdatei", {Vorgang::NeueTempdatei, 1}, 0},
    {"Schreiben", {Vorgang::Schreibe, 1}, 0},
    {"Abgleich", {Vorgang::BeginneAbgleich, 1}, 0},
    {"Schliessen", {Vorgang::Schliesse, 1}, 0},
    {"Sync", {Vorgang::Synchronisiere, 1}, 0},
    {"Sperre", {Vorgang::Sperre, 1}, -1},
    {"ZielPruefen", {Vorgang::PruefeZiel, 1}, 0},
    {"Benennen", {Vorgang::Benenne, 1}, 0},
    {"Ersetzen", {Vorgang::Ersetze, 1}, 0},
    {"OrdnerSync", {Vorgang::OrdnerSynchronisiere, 1}, -1, true},
};

// Secret memory, so made only once the system's services are there.
TANFolge ZwoelfTANs() {
    return {100000, 999998, 512345, 100001, 234567, 345678,
            456789, 567890, 678901, 789012, 890123, 901234};
}

// Salts that need no random source: the test looks at files, not values.
void Zaehlersalz(void* ziel, std::size_t laenge) {
    static unsigned char zaehler = 0;
    std::memset(ziel, ++zaehler, laenge);
}

class Nachlistenfehler : public ::testing::Test {
protected:
    // The files of the time before, each with a text of its own.
    void LegeAlteAn(const std::vector<std::string>& namen) {
        Namen = namen;
        for (const std::string& name : namen)
            SchreibeDatei(temp.Ort() / name, "alt " + name + "\r\n");
    }

    void PruefeFolgen(const Schrittfehler& fall, const std::vector<Schreibfehler>& fehler,
                      std::string_view grund = FehlerDateisystem::Grund) {
        ASSERT_THAT(fehler, Not(IsEmpty())) << "a failed step was reported as success";
        const std::string erwartet =
            fall.Datei < 0 ? temp.Text() : (temp.Ort() / Namen[fall.Datei]).string();
        // The folder is named by its path as given, with or without the last separator.
        if (fall.Datei < 0)
            EXPECT_EQ(fs::path(fehler.front().Pfad).lexically_normal(),
                      fs::path(erwartet).lexically_normal());
        else
            EXPECT_EQ(fehler.front().Pfad, erwartet);
        EXPECT_THAT(fehler.front().Grund, EndsWith(grund));

        std::vector<std::string> namen = DateienIn(temp.Ort());
#if !defined(_WIN32)
        std::erase(namen, ".tanlisten-sperre");
#endif
        EXPECT_EQ(namen, Namen) << "a temporary file stayed, or a file is missing";
        for (const std::string& name : Namen) {
            const std::string alt = "alt " + name + "\r\n";
            if (fall.NeuAmPlatz)
                EXPECT_NE(LiesDatei(temp.Ort() / name), alt) << name;
            else
                EXPECT_EQ(LiesDatei(temp.Ort() / name), alt) << name;
        }
    }

    TempVerzeichnis temp;
    std::vector<std::string> Namen;
};

class Blattfehler : public Nachlistenfehler, public ::testing::WithParamInterface<Schrittfehler> {};

TEST_P(Blattfehler, GemeldetUndDieFrueherenBlaetterBleiben) {
    LegeAlteAn({"TANSet01.html", "TANSet02.html", "TANSet03.html"});
    Listenbefund befund;
    befund.Ganz = true;
    befund.Angaben.Sets = 3;
    befund.Angaben.TANsJeSet = 4;
    befund.Angaben.Stellen = 6;
    befund.TANs = ZwoelfTANs();
    FehlerDateisystem system({GetParam().Fehlschlag});
    std::vector<Schreibfehler> hinweise;

    PruefeFolgen(GetParam(), SchreibeTANBlaetter(befund, temp.Text(), system, hinweise));
}

INSTANTIATE_TEST_SUITE_P(Schritte, Blattfehler, ::testing::ValuesIn(Blattfaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

class Pruefwertfehler : public Nachlistenfehler,
                        public ::testing::WithParamInterface<Schrittfehler> {};

TEST_P(Pruefwertfehler, GemeldetUndDieFruehereDateiBleibt) {
    LegeAlteAn({std::string(PruefwerteDateiname)});
    FehlerDateisystem system({GetParam().Fehlschlag});
    Fehlergrund grund;
    const std::unique_ptr<Ausgabeordner> ordner = OeffneAlsAusgabeordner(system, temp, grund);
    ASSERT_TRUE(ordner) << grund.value_or("");
    Pruefwertvorgaben vorgaben;
    vorgaben.Iterationen = PruefwertIterationenMindestens;

    const TANFolge tans = ZwoelfTANs();
    std::vector<Schreibfehler> hinweise;

    PruefeFolgen(GetParam(),
                 SchreibePruefwerte(*ordner, Pruefliste{3, 4, 6, tans}, vorgaben,
                                    SystemSchluesselableitung(), &Zaehlersalz, {}, hinweise));
}

INSTANTIATE_TEST_SUITE_P(Schritte, Pruefwertfehler, ::testing::ValuesIn(Pruefwertfaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// The system's key derivation, except that the value of one TAN cannot be
// derived: its PBKDF2 or, with a key, its HMAC reports a failure.
class BrechendeAbleitung final : public Schluesselableitung {
public:
    static constexpr const char* Grund = "derivation failed";

    BrechendeAbleitung(std::string_view ziffern, bool imHmac) : Ziffern(ziffern), ImHmac(imHmac) {}

    Fehlergrund Pbkdf2Sha256(std::span<const unsigned char> passwort,
                             std::span<const unsigned char> salz, std::uint32_t iterationen,
                             std::span<unsigned char> ziel) const override {
        if (!ImHmac && Trifft(passwort))
            return Fehlergrund(Grund);
        return SystemSchluesselableitung().Pbkdf2Sha256(passwort, salz, iterationen, ziel);
    }

    Fehlergrund HmacSha256(std::span<const unsigned char> schluessel,
                           std::span<const unsigned char> nachricht,
                           std::span<unsigned char, Sha256Bytes> ziel) const override {
        if (ImHmac && Trifft(nachricht))
            return Fehlergrund(Grund);
        return SystemSchluesselableitung().HmacSha256(schluessel, nachricht, ziel);
    }

private:
    bool Trifft(std::span<const unsigned char> ziffern) const {
        return std::string_view(reinterpret_cast<const char*>(ziffern.data()), ziffern.size()) ==
               Ziffern;
    }

    std::string_view Ziffern;
    bool ImHmac;
};

// A TAN whose value cannot be derived, first, in the middle or last of the
// list, with and without a key: the failure is reported with the verifier
// file's path, no temporary file stays and the file of before is kept.
TEST_F(Nachlistenfehler, AbleitungsfehlerGemeldetUndDieFruehereDateiBleibt) {
    const std::vector<unsigned char> pfeffer(PfefferMindestBytes, 0x5a);
    for (const auto& [ziffern, imHmac] : {std::pair{"100000", false},
                                          {"456789", false},
                                          {"901234", false},
                                          {"100000", true},
                                          {"901234", true}}) {
        SCOPED_TRACE(std::string(ziffern) + (imHmac ? " in HMAC" : " in PBKDF2"));
        LegeAlteAn({std::string(PruefwerteDateiname)});
        Fehlergrund grund;
        const std::unique_ptr<Ausgabeordner> ordner =
            OeffneAlsAusgabeordner(Systemdateisystem(), temp, grund);
        ASSERT_TRUE(ordner) << grund.value_or("");
        Pruefwertvorgaben vorgaben;
        vorgaben.Iterationen = PruefwertIterationenMindestens;
        if (imHmac)
            vorgaben.Pfeffer = pfeffer;
        const TANFolge tans = ZwoelfTANs();
        std::vector<Schreibfehler> hinweise;

        PruefeFolgen({"Ableitung", {}, 0},
                     SchreibePruefwerte(*ordner, Pruefliste{3, 4, 6, tans}, vorgaben,
                                        BrechendeAbleitung(ziffern, imHmac), &Zaehlersalz, {},
                                        hinweise),
                     BrechendeAbleitung::Grund);
    }
}

// No random bytes for the salts: the system's generator throws, as
// SystemZufallsbytes does.
void KeinSalz(void*, std::size_t) {
    throw std::runtime_error(std::string(KeineZufallszahlen) + "kein Generator");
}

TEST_F(Nachlistenfehler, OhneSalzGemeldetUndDieFruehereDateiBleibt) {
    LegeAlteAn({std::string(PruefwerteDateiname)});
    Fehlergrund grund;
    const std::unique_ptr<Ausgabeordner> ordner =
        OeffneAlsAusgabeordner(Systemdateisystem(), temp, grund);
    ASSERT_TRUE(ordner) << grund.value_or("");
    const TANFolge tans = ZwoelfTANs();
    std::vector<Schreibfehler> hinweise;

    PruefeFolgen({"Salz", {}, 0},
                 SchreibePruefwerte(*ordner, Pruefliste{3, 4, 6, tans}, Pruefwertvorgaben{},
                                    SystemSchluesselableitung(), &KeinSalz, {}, hinweise),
                 std::string(KeineZufallszahlen) + "kein Generator");
}

} // namespace
} // namespace tanlisten::test
