// The core on its own: this program links the generation library and no
// system layer, and announces services of its own. A run handed an empty
// Laufumgebung must take everything it needs of the system from them.
#include "generation/Systemdienste.h"
#include "generation/Dateisystem.h"
#include "generation/Generierungslauf.h"
#include "tests/support/AufzeichnendesFenster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <new>
#include <random>

namespace tanlisten {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

inline constexpr const char* OrdnerGrund = "kein Ordner in diesem Test";

// A file system that opens no folder, so that the run ends at once after
// the draw, with a reason only this test gives.
class KeinOrdner final : public Dateisystem {
public:
    std::string Systempfad(std::string_view ausgabepfad) const override {
        return std::string(ausgabepfad);
    }
    std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const Ordnerangabe&,
                                                       Fehlergrund& grund) override {
        grund = OrdnerGrund;
        return nullptr;
    }
};

// Services that keep count: every block of secret memory handed out and not
// yet given back, by its size, and how many random bytes were asked for.
class ZaehlendeDienste final : public Systemdienste {
public:
    void* HoleGeheimspeicher(std::size_t bytes) override {
        void* speicher = ::operator new(bytes > 0 ? bytes : 1);
        std::memset(speicher, 0, bytes);
        Offen[speicher] = bytes;
        Genommen.push_back(bytes);
        return speicher;
    }
    void GibGeheimspeicherZurueck(void* speicher, std::size_t bytes) noexcept override {
        if (speicher == nullptr)
            return;
        if (Offen.count(speicher) == 0 || Offen[speicher] != bytes)
            FalschZurueck = true;
        Offen.erase(speicher);
        ::operator delete(speicher);
    }
    void LoescheSicher(void* speicher, std::size_t bytes) noexcept override {
        std::memset(speicher, 0, bytes);
    }
    Fehlergrund Zufallsbytes(void* ziel, std::size_t laenge) override {
        auto* p = static_cast<unsigned char*>(ziel);
        for (std::size_t i = 0; i < laenge; ++i)
            p[i] = static_cast<unsigned char>(Erzeuger());
        Zufallsbyteszahl += laenge;
        return std::nullopt;
    }
    Dateisystem& Dateien() override { return Ordnerlos; }

    std::map<void*, std::size_t> Offen;
    std::vector<std::size_t> Genommen;
    bool FalschZurueck = false;
    std::size_t Zufallsbyteszahl = 0;

private:
    std::mt19937 Erzeuger{20};
    KeinOrdner Ordnerlos;
};

TEST(Systemdienste, EinLaufOhneUmgebungNimmtAllesVonDenAngemeldetenDiensten) {
    ZaehlendeDienste dienste;
    MeldeSystemdiensteAn(dienste);
    test::AufzeichnendesFenster fenster("1", "100", "6", "C:\\TAN\\");
    Laufzustand zustand;

    const Laufergebnis ergebnis = Generierungslauf(fenster, zustand);

    // The file system announced: the folder it refused, with its reason.
    EXPECT_EQ(ergebnis.Art, Laufergebnis::Ausgang::Schreibfehler);
    EXPECT_THAT(ergebnis.Fehlerliste,
                ElementsAre(Field(&Schreibfehler::Grund, std::string(OrdnerGrund))));
    // The random bytes announced: at least four for each of the 100 TANs.
    EXPECT_GE(dienste.Zufallsbyteszahl, 400u);
    // The secret memory announced: the list of 100 TANs of 4 bytes was
    // among it, and every block went back, each with the size it was taken.
    EXPECT_THAT(dienste.Genommen, Contains(400u));
    EXPECT_THAT(dienste.Offen, IsEmpty());
    EXPECT_FALSE(dienste.FalschZurueck);
}

} // namespace
} // namespace tanlisten
