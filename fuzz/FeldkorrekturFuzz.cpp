// libFuzzer target: any bytes as the texts of the three number fields.
//
// The input is split at the first two '\n' into the texts of AnzahlSets,
// AnzahlTANs and StellenTANs (the last one takes the rest, further '\n'
// included). Every text is read by LiesFeldzahl and checked against a
// reading of its own (a regular expression for what is a number, strtod for
// its value); then the three fields are corrected through a window that
// records every replaced text, and the run state and the texts are checked.
// Any broken rule aborts, which libFuzzer reports as a finding.
#include "generation/Feldzahl.h"
#include "generation/Fensterschnittstelle.h"
#include "generation/Generierungslauf.h"
#include "generation/Laufzustand.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

namespace {

using namespace tanlisten;

[[noreturn]] void Verstoss(const char* regel, std::string_view text) {
    std::fprintf(stderr, "broken rule: %s\n  text: \"", regel);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02x", b);
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

void Pruefe(bool bedingung, const char* regel, std::string_view text) {
    if (!bedingung)
        Verstoss(regel, text);
}

// ---- Reading a field text -------------------------------------------------

bool IstLeerzeichen(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

std::string_view OhneRand(std::string_view text) {
    while (!text.empty() && IstLeerzeichen(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IstLeerzeichen(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal number as a user types it, at any length: sign, digits with '.'
// or ',' as the decimal mark, an exponent. Every run of digits is matched as
// one digit: the pattern never has two digit groups side by side, so that
// changes nothing but keeps the regex engine's recursion short on long texts.
bool IstZahltext(std::string_view kern) {
    static const std::regex Zahl(R"([+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)([eE][+-]?[0-9]+)?)");
    std::string kurz;
    for (std::size_t i = 0; i < kern.size(); ++i)
        if (!(IstZiffer(kern[i]) && i > 0 && IstZiffer(kern[i - 1])))
            kurz.push_back(kern[i]);
    return !kurz.empty() && std::regex_match(kurz, Zahl);
}

void PruefeLesen(std::string_view text) {
    const std::optional<double> wert = LiesFeldzahl(text);
    const std::string_view kern = OhneRand(text);
    Pruefe(wert.has_value() == IstZahltext(kern),
           "a text is read as a number exactly when it is one", text);
    if (!wert)
        return;
    Pruefe(!std::isnan(*wert), "a number read is never NaN", text);

    // The C library's reading of the same number, ',' taken as '.'.
    std::string c(kern);
    for (char& z : c)
        if (z == ',')
            z = '.';
    errno = 0;
    char* ende = nullptr;
    const double erwartet = std::strtod(c.c_str(), &ende);
    const bool bereich = errno == ERANGE;
    Pruefe(ende == c.c_str() + c.size(), "strtod reads the whole number", text);
    if (*wert == erwartet)
        return;
    // Below the smallest normal double strtod reports a range error; the
    // field may read such a value as zero.
    const bool winzig = bereich && std::fabs(erwartet) < DBL_MIN && *wert == 0.0;
    Pruefe(winzig, "the value is the one strtod reads", text);
}

void PruefeRunden(double wert, std::string_view text) {
    if (!std::isfinite(wert))
        return;
    const double gerundet = RundeHalbGerade(wert);
    Pruefe(gerundet == std::floor(gerundet), "rounding gives a whole number", text);
    const double abstand = std::fabs(gerundet - wert);
    Pruefe(abstand <= 0.5, "rounding goes to the nearest whole number", text);
    if (abstand == 0.5)
        Pruefe(std::fmod(gerundet, 2.0) == 0.0, "a half goes to the even neighbour", text);
}

// ---- Correcting the fields ------------------------------------------------

class FuzzFenster final : public Fensterschnittstelle {
public:
    std::string Feldtext(Feld feld) const override { return Texte[Index(feld)]; }
    void SetzeFeldtext(Feld feld, std::string_view text) override {
        if (feld == Feld::Verzeichnis)
            Verstoss("only the number fields are replaced", text);
        Texte[Index(feld)] = std::string(text);
        ++Ersetzt[Index(feld)];
    }
    void VerbergeStart() override {}
    void SetzeStatus(std::string_view) override {}
    void ZeichneFenster() override {}

    static std::size_t Index(Feld feld) { return static_cast<std::size_t>(feld); }

    std::string Texte[4];
    int Ersetzt[4] = {};
};

std::int32_t Stellenzahl(std::int32_t wert) {
    return static_cast<std::int32_t>(std::to_string(wert).size());
}

// One field after the correction: either left exactly as typed, inside its
// bounds, giving its value rounded; or replaced once by the bound it broke,
// in plain digits, giving that bound.
void PruefeFeld(const FuzzFenster& fenster, Feld feld, const std::string& vorher,
                std::int32_t parameter, std::int32_t unten, std::int32_t oben) {
    const std::string& nachher = fenster.Texte[FuzzFenster::Index(feld)];
    const int ersetzt = fenster.Ersetzt[FuzzFenster::Index(feld)];
    const std::optional<double> wert = LiesFeldzahl(vorher);
    Pruefe(parameter >= unten && parameter <= oben, "the parameter lies within its bounds", vorher);
    if (wert && *wert >= unten && *wert <= oben) {
        Pruefe(ersetzt == 0 && nachher == vorher, "a text within its bounds stays as typed",
               vorher);
        Pruefe(parameter == static_cast<std::int32_t>(RundeHalbGerade(*wert)),
               "the parameter is the text rounded half to even", vorher);
        return;
    }
    Pruefe(ersetzt == 1, "a text outside its bounds is replaced once", vorher);
    const std::int32_t grenze = wert && *wert > oben ? oben : unten;
    Pruefe(nachher == std::to_string(grenze), "the replaced text is the broken bound", nachher);
    Pruefe(!nachher.empty() && nachher.front() >= '1' && nachher.front() <= '9' &&
               nachher.find_first_not_of("0123456789") == std::string::npos,
           "a replaced text is plain digits without a leading zero", nachher);
    Pruefe(parameter == grenze, "the parameter of a replaced text is its bound", vorher);
}

void PruefeKorrektur(const std::string (&texte)[3]) {
    FuzzFenster fenster;
    for (std::size_t i = 0; i < 3; ++i)
        fenster.Texte[i] = texte[i];
    fenster.Texte[FuzzFenster::Index(Feld::Verzeichnis)] = "C:\\TAN\\";
    Laufzustand zustand;

    std::vector<Korrektur> korrekturen;
    KorrigiereEingaben(fenster, zustand, korrekturen);

    const std::string alle = texte[0] + "|" + texte[1] + "|" + texte[2];
    PruefeFeld(fenster, Feld::AnzahlSets, texte[0], zustand.SetAnzahl, 1, 99);
    PruefeFeld(fenster, Feld::AnzahlTANs, texte[1], zustand.TANAnzahl, 1, 99999);
    Pruefe(zustand.GesamtAnzahl == zustand.SetAnzahl * zustand.TANAnzahl,
           "GesamtAnzahl is SetAnzahl times TANAnzahl", alle);
    Pruefe(zustand.TANListe.size() == static_cast<std::size_t>(zustand.GesamtAnzahl),
           "TANListe holds GesamtAnzahl places", alle);
    for (const std::int32_t tan : zustand.TANListe)
        if (tan != 0)
            Verstoss("TANListe starts all zeros", alle);
    // The lowest allowed digit count: one more than the total has.
    const std::int32_t mindestStellen = Stellenzahl(zustand.GesamtAnzahl) + 1;
    PruefeFeld(fenster, Feld::StellenTANs, texte[2], zustand.TANStellen, mindestStellen, 9);
    Pruefe(fenster.Texte[FuzzFenster::Index(Feld::Verzeichnis)] == "C:\\TAN\\",
           "the folder text is left alone", alle);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view eingabe(reinterpret_cast<const char*>(daten), groesse);
    std::string texte[3];
    std::size_t anfang = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t ende = i < 2 ? eingabe.find('\n', anfang) : std::string_view::npos;
        texte[i] = std::string(eingabe.substr(
            anfang, ende == std::string_view::npos ? std::string_view::npos : ende - anfang));
        if (ende == std::string_view::npos) {
            anfang = eingabe.size();
        } else {
            anfang = ende + 1;
        }
    }

    for (const auto& text : texte) {
        PruefeLesen(text);
        if (const auto wert = LiesFeldzahl(text))
            PruefeRunden(*wert, text);
    }
    PruefeKorrektur(texte);
    return 0;
}
