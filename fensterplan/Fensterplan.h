#pragma once

// The plan of the program's only window, for every toolkit alike: its
// caption, client size and background, and each control with its name,
// kind, initial text, place in twips (1/1440 inch), font size, alignment,
// text colour and the label that names it. The controls stand in the order
// of creation: each field right after the label that names it (where screen
// readers look for its name), Start before the status line it covers. Tab
// leads through the controls that take the keyboard in this same order.

#include <array>
#include <cstddef>
#include <string_view>

namespace tanlisten::fensterplan {

enum class Art { Label, Zahlfeld, Textfeld, Knopf, Statuszeile };
enum class Ausrichtung { Links, Rechts, Mitte };
enum class Textfarbe { Fenstertext, Hervorhebung };

struct Twips {
    int Links, Oben, Breite, Hoehe;
};

struct Farbe {
    int Rot, Gruen, Blau;
};

struct Steuerelement {
    std::string_view Name;
    Art Typ;
    std::string_view Anfangstext; // UTF-8
    Twips Rechteck;
    double Schriftpunkte;
    Ausrichtung Textausrichtung;
    Textfarbe Farbe;
    // A field: the label that names it.
    std::string_view Beschriftung;
    // The control this one lies beneath, hidden until that one is hidden.
    std::string_view Unter;
};

inline constexpr std::string_view Titel = "Riraduvirurivuverirerav";
// The client area: 457 x 291 pixels at 96 DPI.
inline constexpr int BreiteTwips = 6855;
inline constexpr int HoeheTwips = 4365;
inline constexpr Farbe Hintergrund{0xE0, 0xE0, 0xE0};
// The typeface of every control. Where it is missing, the toolkit's
// substitute stands in.
inline constexpr std::string_view Schriftfamilie = "MS Sans Serif";
// Points of the font of every control that names no other.
inline constexpr double Grundschriftpunkte = 9.75;

constexpr bool NimmtTastatur(Art art) {
    return art == Art::Zahlfeld || art == Art::Textfeld || art == Art::Knopf;
}

inline constexpr std::array<Steuerelement, 11> Steuerelemente{{
    {"Label1",
     Art::Label,
     "Generierung von Wirbelzahlen",
     {240, 240, 6375, 495},
     18,
     Ausrichtung::Links,
     Textfarbe::Hervorhebung,
     "",
     ""},
    {"Label2",
     Art::Label,
     "TAN-Sets sollen angelegt werden (max. 99)",
     {1800, 960, 4215, 255},
     Grundschriftpunkte,
     Ausrichtung::Links,
     Textfarbe::Fenstertext,
     "",
     ""},
    {"AnzahlSets",
     Art::Zahlfeld,
     "1",
     {960, 960, 735, 285},
     Grundschriftpunkte,
     Ausrichtung::Rechts,
     Textfarbe::Fenstertext,
     "Label2",
     ""},
    {"Label3",
     Art::Label,
     "TAN soll jedes Set enthalten (max. 99999)",
     {1800, 1440, 4095, 255},
     Grundschriftpunkte,
     Ausrichtung::Links,
     Textfarbe::Fenstertext,
     "",
     ""},
    {"AnzahlTANs",
     Art::Zahlfeld,
     "100",
     {960, 1440, 735, 285},
     Grundschriftpunkte,
     Ausrichtung::Rechts,
     Textfarbe::Fenstertext,
     "Label3",
     ""},
    {"Label4",
     Art::Label,
     "Stellen soll jede TAN haben (max. 9)",
     {1800, 1920, 3975, 255},
     Grundschriftpunkte,
     Ausrichtung::Links,
     Textfarbe::Fenstertext,
     "",
     ""},
    {"StellenTANs",
     Art::Zahlfeld,
     "6",
     {960, 1920, 735, 285},
     Grundschriftpunkte,
     Ausrichtung::Rechts,
     Textfarbe::Fenstertext,
     "Label4",
     ""},
    {"Start",
     Art::Knopf,
     "Start",
     {960, 3360, 4935, 735},
     12,
     Ausrichtung::Mitte,
     Textfarbe::Fenstertext,
     "",
     ""},
    {"Status",
     Art::Statuszeile,
     "",
     {1560, 3480, 3735, 495},
     13.5,
     Ausrichtung::Mitte,
     Textfarbe::Fenstertext,
     "",
     "Start"},
    {"Label5",
     Art::Label,
     "Verzeichnis, in dem die TAN-Sets gespeichert werden:",
     {960, 2400, 5175, 255},
     Grundschriftpunkte,
     Ausrichtung::Links,
     Textfarbe::Fenstertext,
     "",
     ""},
    {"Verzeichnis",
     Art::Textfeld,
     "C:\\TAN\\",
     {960, 2760, 4935, 360},
     Grundschriftpunkte,
     Ausrichtung::Links,
     Textfarbe::Fenstertext,
     "Label5",
     ""},
}};

inline constexpr std::size_t AnzahlSteuerelemente = Steuerelemente.size();

// The number of a control in Steuerelemente; AnzahlSteuerelemente for an
// unknown name.
constexpr std::size_t Nummer(std::string_view name) {
    for (std::size_t i = 0; i < Steuerelemente.size(); ++i)
        if (Steuerelemente[i].Name == name)
            return i;
    return AnzahlSteuerelemente;
}

constexpr const Steuerelement& Element(std::string_view name) {
    return Steuerelemente[Nummer(name)];
}

// The field that has the keyboard when the window opens.
inline constexpr std::string_view ErsterFokus = "AnzahlSets";

// Every label a field names, every control one lies beneath, stands before
// it: created first, and on Win32 what is made first lies on top.
constexpr bool VerweiseStehenDavor() {
    for (std::size_t i = 0; i < Steuerelemente.size(); ++i) {
        for (const std::string_view name :
             {Steuerelemente[i].Beschriftung, Steuerelemente[i].Unter})
            if (!name.empty() && Nummer(name) >= i)
                return false;
    }
    return true;
}
static_assert(VerweiseStehenDavor());
static_assert(Nummer(ErsterFokus) < AnzahlSteuerelemente &&
              NimmtTastatur(Element(ErsterFokus).Typ));

} // namespace tanlisten::fensterplan
