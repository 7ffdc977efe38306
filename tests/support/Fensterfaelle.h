#pragma once

// What both windows, the Qt one and the native Windows one, must show: the
// window's properties and each control with its text, place, font and
// alignment, as the user is to see them. The tests of both windows check
// their window against these tables.

#include <array>
#include <cmath>
#include <ostream>
#include <string_view>

namespace tanlisten::test {

inline constexpr std::string_view Fenstertitel = "Riraduvirurivuverirerav";
// Client area in twips (1/1440 inch): 457 x 291 pixels at 96 DPI.
inline constexpr int FensterbreiteTwips = 6855;
inline constexpr int FensterhoeheTwips = 4365;
// Background red, green, blue.
inline constexpr int HintergrundRot = 0xE0, HintergrundGruen = 0xE0, HintergrundBlau = 0xE0;
// Points of the font of every control that names none.
inline constexpr double Grundschriftpunkte = 9.75;

enum class Art { Label, Zahlfeld, Textfeld, Knopf, Statuszeile };
enum class Ausrichtung { Links, Rechts, Mitte };

struct Twips {
    int Links, Oben, Breite, Hoehe;
};

struct Steuerelementfall {
    std::string_view Name;
    Art Typ;
    std::string_view Anfangstext;
    Twips Rechteck;
    double Schriftpunkte;
    Ausrichtung Textausrichtung;
    // A field: the label that names it, for screen readers.
    std::string_view Beschriftung;
};

inline void PrintTo(const Steuerelementfall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

// In focus order: the order of creation, and top to bottom where controls
// overlap (Start over Status).
inline constexpr std::array<Steuerelementfall, 11> Steuerelementfaelle{{
    {"Label1",
     Art::Label,
     "Generierung von Wirbelzahlen",
     {240, 240, 6375, 495},
     18,
     Ausrichtung::Links,
     ""},
    {"Label2",
     Art::Label,
     "TAN-Sets sollen angelegt werden (max. 99)",
     {1800, 960, 4215, 255},
     Grundschriftpunkte,
     Ausrichtung::Links,
     ""},
    {"Label3",
     Art::Label,
     "TAN soll jedes Set enthalten (max. 99999)",
     {1800, 1440, 4095, 255},
     Grundschriftpunkte,
     Ausrichtung::Links,
     ""},
    {"Label4",
     Art::Label,
     "Stellen soll jede TAN haben (max. 9)",
     {1800, 1920, 3975, 255},
     Grundschriftpunkte,
     Ausrichtung::Links,
     ""},
    {"AnzahlSets",
     Art::Zahlfeld,
     "1",
     {960, 960, 735, 285},
     Grundschriftpunkte,
     Ausrichtung::Rechts,
     "Label2"},
    {"AnzahlTANs",
     Art::Zahlfeld,
     "100",
     {960, 1440, 735, 285},
     Grundschriftpunkte,
     Ausrichtung::Rechts,
     "Label3"},
    {"StellenTANs",
     Art::Zahlfeld,
     "6",
     {960, 1920, 735, 285},
     Grundschriftpunkte,
     Ausrichtung::Rechts,
     "Label4"},
    {"Start", Art::Knopf, "Start", {960, 3360, 4935, 735}, 12, Ausrichtung::Mitte, ""},
    {"Status", Art::Statuszeile, "", {1560, 3480, 3735, 495}, 13.5, Ausrichtung::Mitte, ""},
    {"Label5",
     Art::Label,
     "Verzeichnis, in dem die TAN-Sets gespeichert werden:",
     {960, 2400, 5175, 255},
     Grundschriftpunkte,
     Ausrichtung::Links,
     ""},
    {"Verzeichnis",
     Art::Textfeld,
     "C:\\TAN\\",
     {960, 2760, 4935, 360},
     Grundschriftpunkte,
     Ausrichtung::Links,
     "Label5"},
}};

// Where Tab leads from AnzahlSets, which has the keyboard on opening, round
// to AnzahlSets again.
inline constexpr std::array<std::string_view, 5> Tabfolge{"AnzahlTANs", "StellenTANs", "Start",
                                                          "Verzeichnis", "AnzahlSets"};

// The fields, in which Enter starts nothing.
inline constexpr std::array<std::string_view, 4> Eingabefelder{"AnzahlSets", "AnzahlTANs",
                                                               "StellenTANs", "Verzeichnis"};

inline const Steuerelementfall& Fall(std::string_view name) {
    for (const Steuerelementfall& fall : Steuerelementfaelle)
        if (fall.Name == name)
            return fall;
    return Steuerelementfaelle.front();
}

// Twips and points in pixels at a DPI, rounded (96 DPI unless named).
inline int Pixel(int twips, int dpi = 96) {
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}
inline int Schriftpixel(double punkte, int dpi = 96) {
    return static_cast<int>(std::lround(punkte * dpi / 72.0));
}

} // namespace tanlisten::test
