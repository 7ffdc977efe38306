// Texts from outside on the terminal: Terminaltext's quoting case by case,
// and tanlisten-cli printing a hostile folder name.
#include "cli/Terminaltext.h"
#include "tests/cli/Konsolentest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tanlisten {
namespace {

struct Quotefall {
    std::string Name;
    std::string Text;
    std::string Gezeigt; // as a GNU tool would quote it for a shell
    Zeichensatz Satz = Zeichensatz::Utf8;
};

// Test names in the output show the case's name, not its bytes.
void PrintTo(const Quotefall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

bool IstSteuerzeichen(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7f;
}

// C0, DEL, and the bytes an 8-bit terminal takes as C1 controls.
bool IstAchtbitSteuerzeichen(char c) {
    const auto b = static_cast<unsigned char>(c);
    return IstSteuerzeichen(c) || (b >= 0x80 && b <= 0x9f);
}

// Without control characters a text stays as it is, quotes and all.
const Quotefall Unveraendert[] = {
    {"Leer", "", ""},
    {"Pfad", "C:\\TAN\\", "C:\\TAN\\"},
    {"LeerzeichenUndHochkomma", "Anna's Listen", "Anna's Listen"},
    {"Umlaute",
     "\xc3\x9c"
     "berweisungen-\xe2\x82\xac",
     "\xc3\x9c"
     "berweisungen-\xe2\x82\xac"},
    // Latin-1 letters above 0x9F are no controls in an 8-bit character set.
    {"Latin1Achtbit",
     "Gr\xfc\xdf"
     "e",
     "Gr\xfc\xdf"
     "e",
     Zeichensatz::Achtbit},
    // The edges of UTF-8: the smallest character of three and of four bytes,
    // the last before the surrogates, the first after them, and U+10FFFF.
    {"KleinsteDreibytezeichen", "\xe0\xa0\x80", "\xe0\xa0\x80"},
    {"KleinsteVierbytezeichen", "\xf0\x90\x80\x80", "\xf0\x90\x80\x80"},
    {"VorUndNachDenSurrogaten", "\xed\x9f\xbf\xee\x80\x80", "\xed\x9f\xbf\xee\x80\x80"},
    {"GroesstesZeichen", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
};

// With control characters: the parts around them quoted, they as $'...'.
const Quotefall Gequotet[] = {
    {"Zeilenumbruch", "a\nb", "'a'$'\\n''b'"},
    {"Escape", "\x1b", "$'\\033'"},
    {"Farbwechsel", "\x1b[31mrot", "$'\\033''[31mrot'"},
    {"HochkommaImQuotetenTeil", "it's\n", "'it'\\''s'$'\\n'"},
    {"Entfernen", "x\x7f", "'x'$'\\177'"},
    {"MehrereHintereinander", "\r\n", "$'\\r\\n'"},
    {"BenannteEscapes", "\a\b\t\n\v\f\r", "$'\\a\\b\\t\\n\\v\\f\\r'"},
    {"OhneNamenOktal", "a\x01z\x1f", "'a'$'\\001''z'$'\\037'"},
    {"UmlautVorUmbruch", "\xc3\x9c\n", "'\xc3\x9c'$'\\n'"},
    // C1 controls: U+009B (CSI) and U+0085 (NEL) in UTF-8, escaped byte by byte.
    {"C1CsiUtf8",
     "a\xc2\x9b"
     "31m",
     "'a'$'\\302\\233''31m'"},
    {"C1NelUtf8", "\xc2\x85", "$'\\302\\205'"},
    // A byte that is no UTF-8 at all: an 8-bit terminal would take it as CSI.
    {"KeinUtf8",
     "a\x9b"
     "31m",
     "'a'$'\\233''31m'"},
    {"AbgebrochenesUtf8", "\xe2\x82", "$'\\342\\202'"},
    // A Latin-1 name on a UTF-8 terminal: "\xdf" starts a character of two
    // bytes, but "e" does not go on with it.
    {"Latin1AufUtf8",
     "Gr\xfc\xdf"
     "e",
     "'Gr'$'\\374\\337''e'"},
    // Forms that look like UTF-8 but are none: a character in more bytes
    // than it needs (here NUL and "/", which a terminal must not get as
    // such), the surrogates, a code point beyond U+10FFFF. Every byte escaped.
    {"UeberlangeNull", "\xc0\x80", "$'\\300\\200'"},
    {"UeberlangerSchraegstrich", "a\xe0\x80\xaf", "'a'$'\\340\\200\\257'"},
    {"ErstesUndLetztesSurrogat", "\xed\xa0\x80\xed\xbf\xbf", "$'\\355\\240\\200\\355\\277\\277'"},
    {"JenseitsVonU10FFFF", "\xf4\x90\x80\x80", "$'\\364\\220\\200\\200'"},
    // In an 8-bit character set the bytes 0x80 to 0x9F are the C1 controls,
    // also where they are part of a UTF-8 character ("\u20ac" is E2 82 AC).
    {"C1CsiAchtbit",
     "a\x9b"
     "31m",
     "'a'$'\\233''31m'", Zeichensatz::Achtbit},
    {"EuroAchtbit", "\xe2\x82\xac", "'\xe2'$'\\202''\xac'", Zeichensatz::Achtbit},
};

class TerminaltextTest : public ::testing::TestWithParam<Quotefall> {};

TEST_P(TerminaltextTest, QuotetWieGnuToolsDieShellEs) {
    EXPECT_EQ(Terminaltext(GetParam().Text, GetParam().Satz), GetParam().Gezeigt);
}

INSTANTIATE_TEST_SUITE_P(Unveraendert, TerminaltextTest, ::testing::ValuesIn(Unveraendert),
                         [](const auto& info) { return info.param.Name; });
INSTANTIATE_TEST_SUITE_P(Gequotet, TerminaltextTest, ::testing::ValuesIn(Gequotet),
                         [](const auto& info) { return info.param.Name; });

// A quoted text is one word to a shell, which reads the original back.
class GequoteterTerminaltext : public ::testing::TestWithParam<Quotefall> {};

TEST_P(GequoteterTerminaltext, DieShellLiestDenOriginaltextZurueck) {
    Programmlauf lauf;
    lauf.Programm = "/bin/bash";
    lauf.Argumente = {"-c", "printf %s " + Terminaltext(GetParam().Text, GetParam().Satz)};
    lauf.Heim = fs::temp_directory_path();

    const Programmergebnis ergebnis = lauf.Fuehreaus();

    EXPECT_EQ(ergebnis.Status, 0) << ergebnis.Meldungen;
    EXPECT_EQ(ergebnis.Ausgabe, GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Gequotet, GequoteterTerminaltext, ::testing::ValuesIn(Gequotet),
                         [](const auto& info) { return info.param.Name; });

TEST(Terminaltext, LaesstKeinSteuerzeichenDurch) {
    std::string alle;
    for (int b = 0; b < 256; ++b) {
        alle += static_cast<char>(b);
    }
    for (const Zeichensatz satz : {Zeichensatz::Utf8, Zeichensatz::Achtbit}) {
        EXPECT_THAT(Terminaltext(alle, satz),
                    ::testing::Each(::testing::Not(::testing::Truly(IstAchtbitSteuerzeichen))));
    }
}

// --- The same through tanlisten-cli: a folder name that would move the
// cursor and change the colour, shown escaped in the failure line. ---

TEST_F(Konsolenprogramm, EinFeindlicherOrdnernameErscheintEscaptAufStderr) {
    std::ofstream(wurzel_ / "datei") << "keine Ordner hier\n";
    const std::string name = "neue\nZeile\x1b[31mrot\x1b[2J";
    const fs::path ordner = wurzel_ / "datei" / name;

    for (const bool amTerminal : {false, true}) {
        const Programmergebnis ergebnis =
            Starte({"--tans", "5", "--dir", ordner.string()}, std::nullopt, amTerminal);

        EXPECT_EQ(ergebnis.Status, 1);
        const std::string gezeigt = "tanlisten-cli: '" + (wurzel_ / "datei").string() +
                                    "/neue'$'\\n''Zeile'$'\\033''[31mrot'$'\\033''[2J': ";
        EXPECT_THAT(ergebnis.Meldungen, ::testing::HasSubstr(gezeigt));
        // Nothing but line ends (and on a terminal the status's returns).
        EXPECT_THAT(ergebnis.Meldungen,
                    ::testing::Each(::testing::AnyOf(
                        '\n', '\r', ::testing::Not(::testing::Truly(IstSteuerzeichen)))))
            << ergebnis.Meldungen;
        EXPECT_EQ(ergebnis.Meldungen.find('\x1b'), std::string::npos);
    }
}

// A C1 control (CSI, U+009B) in a folder name: escaped whether the terminal
// reads UTF-8 or one byte a character, never passed on raw.
TEST_F(Konsolenprogramm, EinC1SteuerzeichenErscheintInJederSpracheEscapt) {
    std::ofstream(wurzel_ / "datei") << "keine Ordner hier\n";
    const fs::path ordner = wurzel_ / "datei" /
                            "a\xc2\x9b"
                            "2J";
    const std::string davor = "tanlisten-cli: '" + (wurzel_ / "datei").string() + "/a";

    for (const auto& [sprache, gezeigt] : {std::pair{"C.UTF-8", davor + "'$'\\302\\233''2J': "},
                                           std::pair{"C", davor + "\xc2'$'\\233''2J': "}}) {
        Programmlauf lauf = Lauf({"--tans", "5", "--dir", ordner.string()});
        lauf.Umgebung = {std::string("LC_ALL=") + sprache};
        const Programmergebnis ergebnis = lauf.Fuehreaus();

        EXPECT_EQ(ergebnis.Status, 1) << sprache;
        EXPECT_THAT(ergebnis.Meldungen, ::testing::HasSubstr(gezeigt)) << sprache;
        EXPECT_EQ(ergebnis.Meldungen.find('\x9b'), std::string::npos) << sprache;
    }
}

} // namespace
} // namespace tanlisten
