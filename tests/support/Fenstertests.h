#pragma once

// The behaviours both windows share, written once and run against each
// window through an adapter of its toolkit (type-parameterized tests): each
// test binary includes this header once and instantiates the suite with its
// adapter, e.g.
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(Qt, Fenstertest, QtBedienung);
//
// An adapter satisfies Fensterbedienung below: it owns one window, not yet
// shown, and names its controls as the tables of Fensterfaelle.h do.

#include "generation/Statustexte.h"
#include "tests/support/Fensterfaelle.h"
#include "tests/support/TempVerzeichnis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <concepts>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tanlisten::test {

struct Pixelrechteck {
    int Links, Oben, Breite, Hoehe;
    bool operator==(const Pixelrechteck&) const = default;
};

inline void PrintTo(const Pixelrechteck& r, std::ostream* aus) {
    *aus << "{" << r.Links << ", " << r.Oben << ", " << r.Breite << " x " << r.Hoehe << "}";
}

struct Pixelgroesse {
    int Breite, Hoehe;
    bool operator==(const Pixelgroesse&) const = default;
};

inline void PrintTo(const Pixelgroesse& g, std::ostream* aus) {
    *aus << g.Breite << " x " << g.Hoehe;
}

struct Pixelfarbe {
    int Rot, Gruen, Blau;
    bool operator==(const Pixelfarbe&) const = default;
};

inline void PrintTo(const Pixelfarbe& f, std::ostream* aus) {
    *aus << "rgb(" << f.Rot << ", " << f.Gruen << ", " << f.Blau << ")";
}

// What the shared tests ask of a window's adapter, the one list of it. Texts
// are UTF-8; a name is a control's name in the plan ("AnzahlSets", "Start",
// "Status" ...).
template <class B>
concept Fensterbedienung = std::default_initializable<B> &&
    requires(B b, const B k, std::string_view name, const std::string& text,
             const std::filesystem::path& pfad) {
    b.ZeigeAktiv(); // shows it, centred, ready for the keyboard
    { k.Titel() } -> std::same_as<std::string>;
    { k.Innenflaeche() } -> std::same_as<Pixelgroesse>; // the client area in pixels
    { k.FesteGroesseOhneMinMax() } -> std::same_as<bool>;
    { k.AbstandVonDerMitte() } -> std::same_as<int>; // frame centre to work area centre, pixels
    { k.Hintergrund() } -> std::same_as<Pixelfarbe>; // between the controls
    { k.InHervorhebungsfarbe(name) } -> std::same_as<bool>;
    { k.Text(name) } -> std::same_as<std::string>;
    b.SetzeText(name, text);
    { k.Rechteck(name) } -> std::same_as<Pixelrechteck>; // in the client area
    { k.Schriftpixel(name) } -> std::same_as<int>;
    { k.Ausrichtung(name) } -> std::same_as<test::Ausrichtung>;
    { k.GenanntNach(name) } -> std::same_as<std::string>; // the label a field is named by
    { k.Fokus() } -> std::same_as<std::string>;           // the control with the keyboard
    b.Tab();
    b.Enter(name);     // Enter in a control, as a user presses it
    b.Klick();         // a click on Start
    b.KlickeNochmal(); // Start clicked again, also past the hidden button
    { k.Sichtbar(name) } -> std::same_as<bool>;
    { k.Bedienbar(name) } -> std::same_as<bool>;
    { k.ObenAufStatus() } -> std::same_as<std::string>; // the topmost visible control there
    { k.Hinweiszeilen() } -> std::same_as<std::vector<std::string>>; // the status line's tool tip
    // What assistive technology reads.
    { k.ZugangName(name) } -> std::same_as<std::string>;
    { k.ZugangBeschreibung(name) } -> std::same_as<std::string>;
    // A folder as typed into the folder field and shown.
    { B::Pfadtext(pfad) } -> std::same_as<std::string>;
};

template <Fensterbedienung Bedienung> class Fenstertest : public ::testing::Test {
protected:
    void SetzeFelder(const std::string& sets, const std::string& tans, const std::string& stellen,
                     const std::filesystem::path& ordner) {
        Fenster.SetzeText("AnzahlSets", sets);
        Fenster.SetzeText("AnzahlTANs", tans);
        Fenster.SetzeText("StellenTANs", stellen);
        Fenster.SetzeText("Verzeichnis", Bedienung::Pfadtext(ordner));
    }

    Bedienung Fenster;
};

TYPED_TEST_SUITE_P(Fenstertest);

TYPED_TEST_P(Fenstertest, OeffnetMittigMitAnfangswertenUndFokusImErstenFeld) {
    auto& fenster = this->Fenster;
    fenster.ZeigeAktiv();

    EXPECT_EQ(fenster.Titel(), Fenstertitel);
    EXPECT_EQ(fenster.Innenflaeche(),
              (Pixelgroesse{Pixel(FensterbreiteTwips), Pixel(FensterhoeheTwips)}));
    EXPECT_TRUE(fenster.FesteGroesseOhneMinMax());
    EXPECT_LE(fenster.AbstandVonDerMitte(), 1);
    EXPECT_EQ(fenster.Hintergrund(),
              (Pixelfarbe{HintergrundRot, HintergrundGruen, HintergrundBlau}));
    EXPECT_TRUE(fenster.InHervorhebungsfarbe("Label1"));
    EXPECT_FALSE(fenster.InHervorhebungsfarbe("Label2"));

    for (const std::string_view feld : Eingabefelder)
        EXPECT_EQ(fenster.Text(feld), Fall(feld).Anfangstext) << feld;
    EXPECT_EQ(fenster.Fokus(), "AnzahlSets");

    // The empty status line lies beneath Start, and nobody is told of it.
    EXPECT_EQ(fenster.Text("Status"), "");
    EXPECT_EQ(fenster.ObenAufStatus(), "Start");
    EXPECT_FALSE(fenster.Sichtbar("Status"));
}

// Text, place, font and alignment of each control, and the label each field
// is named after.
TYPED_TEST_P(Fenstertest, JedesSteuerelementLiegtMitSchriftAnSeinemPlatz) {
    auto& fenster = this->Fenster;
    for (const Steuerelementfall& soll : Steuerelementfaelle) {
        SCOPED_TRACE(soll.Name);
        const Twips& r = soll.Rechteck;
        EXPECT_EQ(fenster.Rechteck(soll.Name),
                  (Pixelrechteck{Pixel(r.Links), Pixel(r.Oben), Pixel(r.Breite), Pixel(r.Hoehe)}));
        EXPECT_EQ(fenster.Schriftpixel(soll.Name), Schriftpixel(soll.Schriftpunkte));
        EXPECT_EQ(fenster.Text(soll.Name), soll.Anfangstext);
        EXPECT_EQ(fenster.Ausrichtung(soll.Name), soll.Textausrichtung);
        if (!soll.Beschriftung.empty()) {
            EXPECT_EQ(fenster.GenanntNach(soll.Name), Fall(soll.Beschriftung).Anfangstext);
        }
    }
}

TYPED_TEST_P(Fenstertest, TabFuehrtDurchFelderUndStart) {
    auto& fenster = this->Fenster;
    fenster.ZeigeAktiv();
    std::vector<std::string> folge, soll;
    for (const std::string_view name : Tabfolge) {
        fenster.Tab();
        folge.push_back(fenster.Fokus());
        soll.emplace_back(name);
    }
    EXPECT_EQ(folge, soll);
}

TYPED_TEST_P(Fenstertest, EnterInEinemFeldStartetNichts) {
    auto& fenster = this->Fenster;
    fenster.ZeigeAktiv();
    TempVerzeichnis ordner;
    this->SetzeFelder("1", "100", "6", ordner.Ort());
    for (const std::string_view name : Eingabefelder)
        fenster.Enter(name);
    EXPECT_TRUE(fenster.Sichtbar("Start"));
    EXPECT_EQ(fenster.Text("Status"), "");
    EXPECT_TRUE(std::filesystem::is_empty(ordner.Ort()));
}

// One click: the fields are corrected, Start is gone for good and uncovers
// the final status, and the files are written; a second click does nothing.
TYPED_TEST_P(Fenstertest, KlickKorrigiertSchreibtUndStartetNurEinmal) {
    auto& fenster = this->Fenster;
    fenster.ZeigeAktiv();
    TempVerzeichnis ordner;
    const std::filesystem::path ziel = ordner.Ort() / "neu";
    this->SetzeFelder("150", "0", "1", ziel);

    fenster.Klick();

    EXPECT_EQ(fenster.Text("AnzahlSets"), "99");
    EXPECT_EQ(fenster.Text("AnzahlTANs"), "1");
    EXPECT_EQ(fenster.Text("StellenTANs"), "3");
    EXPECT_FALSE(fenster.Sichtbar("Start"));
    EXPECT_EQ(fenster.ObenAufStatus(), "Status");
    EXPECT_EQ(fenster.Text("Status"), StatusFertig);
    EXPECT_TRUE(fenster.Hinweiszeilen().empty());
#if defined(_WIN32)
    const std::size_t sperrdatei = 0;
#else
    // The folder's lock file stays on POSIX systems.
    const std::size_t sperrdatei = 1;
#endif
    EXPECT_EQ(DateienIn(ziel).size(), 100u + sperrdatei);
    EXPECT_TRUE(std::filesystem::exists(ziel / "TANSet01.TAN"));
    EXPECT_TRUE(std::filesystem::exists(ziel / "TANSet99.TAN"));
    const std::string alle = LiesDatei(ziel / "TAN_Alle.TAN");
    EXPECT_EQ(alle.size(), 99u * 5u);

    fenster.KlickeNochmal();
    EXPECT_FALSE(fenster.Sichtbar("Start"));
    EXPECT_EQ(LiesDatei(ziel / "TAN_Alle.TAN"), alle);
}

// Folders where two of the files should go, in a folder named beyond ASCII:
// each failure is one line of the status line's tool tip, path and reason.
TYPED_TEST_P(Fenstertest, ZeigtSchreibfehlerMitPfadUndGrundAlsHinweis) {
    using ::testing::ElementsAre;
    using ::testing::StartsWith;
    auto& fenster = this->Fenster;
    fenster.ZeigeAktiv();
    TempVerzeichnis temp;
    const std::filesystem::path ordner = temp.Ort() / u8"Überweisungen-€ äöß";
    std::filesystem::create_directories(ordner / "TANSet01.TAN");
    std::filesystem::create_directories(ordner / "TAN_Alle.TAN");
    this->SetzeFelder("2", "10", "4", ordner);

    fenster.Klick();

    EXPECT_EQ(fenster.Text("Status"), StatusFehler);
    const std::vector<std::string> zeilen = fenster.Hinweiszeilen();
    EXPECT_THAT(zeilen,
                ElementsAre(StartsWith(TypeParam::Pfadtext(ordner / "TANSet01.TAN") + ": "),
                            StartsWith(TypeParam::Pfadtext(ordner / "TAN_Alle.TAN") + ": ")));
    for (const std::string& zeile : zeilen) // a reason after the path
        EXPECT_GT(zeile.size(), zeile.find(".TAN: ") + 6) << zeile;
    EXPECT_FALSE(std::filesystem::exists(ordner / "TANSet02.TAN"));
}

// The result of a failing run as a screen reader meets it: the status line,
// hidden until then, takes the keyboard, named with the final text and
// described by the corrections and failures in plain text; the hidden Start
// is out of reach.
TYPED_TEST_P(Fenstertest, DasErgebnisSagtEinScreenreaderAlsNaechstes) {
    using ::testing::StartsWith;
    auto& fenster = this->Fenster;
    fenster.ZeigeAktiv();
    TempVerzeichnis temp;
    SchreibeDatei(temp.Ort() / "datei", "kein Ordner");
    const std::filesystem::path ordner = temp.Ort() / "datei" / "x";
    this->SetzeFelder("150", "100", "3", ordner);

    fenster.Klick();

    EXPECT_EQ(fenster.Fokus(), "Status");
    EXPECT_TRUE(fenster.Sichtbar("Status"));
    EXPECT_FALSE(fenster.Sichtbar("Start"));
    EXPECT_FALSE(fenster.Bedienbar("Start")) << "the hidden Start still takes the keyboard";
    EXPECT_EQ(fenster.ZugangName("Status"), StatusFehler);
    const std::string beschrieben = fenster.ZugangBeschreibung("Status");
    EXPECT_THAT(beschrieben, StartsWith("Anzahl der Sets: 150 \u2192 99\n"
                                        "Stellen je TAN: 3 \u2192 5\n" +
                                        TypeParam::Pfadtext(ordner) + ": "));
    EXPECT_EQ(beschrieben.find('<'), std::string::npos) << beschrieben;
}

REGISTER_TYPED_TEST_SUITE_P(Fenstertest, OeffnetMittigMitAnfangswertenUndFokusImErstenFeld,
                            JedesSteuerelementLiegtMitSchriftAnSeinemPlatz,
                            TabFuehrtDurchFelderUndStart, EnterInEinemFeldStartetNichts,
                            KlickKorrigiertSchreibtUndStartetNurEinmal,
                            ZeigtSchreibfehlerMitPfadUndGrundAlsHinweis,
                            DasErgebnisSagtEinScreenreaderAlsNaechstes);

} // namespace tanlisten::test
