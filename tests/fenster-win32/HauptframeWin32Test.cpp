// The native window: the behaviours both windows share (Fenstertests.h)
// through Win32Bedienung, and what is the native window's own: the system's
// control classes and styles, the window at 144 DPI, Enter and Space on
// Start, the status line opaque with its text in the middle, and the
// painting inside a run without erasing the status line first.
#include "window-win32/HauptframeWin32.h"
#include "generation/Statustexte.h"
#include "system/windows/Breittext.h"
#include "system/windows/Griff.h"
#include "tests/fenster-win32/Fensterabfrage.h"
#include "tests/fenster-win32/Fensterkontext.h"
#include "tests/fenster-win32/Speicherbild.h"
#include "tests/fenster-win32/Win32Bedienung.h"
#include "tests/support/Fensterfaelle.h"
#include "tests/support/Fenstertests.h"
#include "tests/support/TempVerzeichnis.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tanlisten {
namespace test {

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, Fenstertest, Win32Bedienung);

} // namespace test

namespace {

namespace fs = std::filesystem;
using test::Art;
using test::Fensterkontext;
using test::Fenstertext;
using test::Klasse;
using test::Speicherbild;
using test::Steuerelementfall;
using test::TempVerzeichnis;

const COLORREF Hintergrundfarbe =
    RGB(test::HintergrundRot, test::HintergrundGruen, test::HintergrundBlau);

class HauptframeWin32Test : public ::testing::Test {
protected:
    HWND Element(std::string_view name) const { return Bedienung.Element(name); }
    std::string NameVon(HWND element) const { return Bedienung.NameVon(element); }
    void ZeigeAktiv() { Bedienung.ZeigeAktiv(); }
    void SetzeFelder(const std::string& sets, const std::string& tans, const std::string& stellen,
                     const fs::path& ordner) {
        Bedienung.SetzeText("AnzahlSets", sets);
        Bedienung.SetzeText("AnzahlTANs", tans);
        Bedienung.SetzeText("StellenTANs", stellen);
        Bedienung.SetzeText("Verzeichnis", test::Win32Bedienung::Pfadtext(ordner));
    }

    test::Win32Bedienung Bedienung;
    Hauptframe& Fenster = Bedienung.Rahmen();
};

// Each control's class and style, and that its text fits its box in the
// font Windows chose: at 96 DPI and, after the window moved to a monitor of
// 144 DPI, with every place and font scaled by half as much again.
class SteuerelementTest : public HauptframeWin32Test,
                          public ::testing::WithParamInterface<std::tuple<int, Steuerelementfall>> {
};

TEST_P(SteuerelementTest, LiegtMitSchriftUndTextAnSeinemPlatz) {
    const auto& [dpi, soll] = GetParam();
    if (dpi != 96) {
        RECT vorschlag{0, 0, 0, 0};
        SendMessageW(Fenster.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&vorschlag));
    }
    EXPECT_EQ(Bedienung.Innenflaeche(),
              (test::Pixelgroesse{test::Pixel(test::FensterbreiteTwips, dpi),
                                  test::Pixel(test::FensterhoeheTwips, dpi)}));

    const HWND element = Element(soll.Name);
    ASSERT_NE(element, nullptr);
    const test::Twips& r = soll.Rechteck;
    EXPECT_EQ(Bedienung.Rechteck(soll.Name),
              (test::Pixelrechteck{test::Pixel(r.Links, dpi), test::Pixel(r.Oben, dpi),
                                   test::Pixel(r.Breite, dpi), test::Pixel(r.Hoehe, dpi)}));
    EXPECT_EQ(Bedienung.Schriftpixel(soll.Name), test::Schriftpixel(soll.Schriftpunkte, dpi));
    LOGFONTW schrift{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(element, WM_GETFONT, 0, 0)), sizeof schrift,
               &schrift);
    EXPECT_STREQ(schrift.lfFaceName, L"MS Sans Serif");

    const auto stil = static_cast<DWORD>(GetWindowLongPtrW(element, GWL_STYLE));
    const bool nimmtFokus = soll.Typ != Art::Label && soll.Typ != Art::Statuszeile;
    EXPECT_EQ((stil & WS_TABSTOP) != 0, nimmtFokus);
    RECT platz;
    GetClientRect(element, &platz);
    std::wstring text = Fenstertext(element);
    switch (soll.Typ) {
    case Art::Label:
        EXPECT_EQ(Klasse(element), "Static");
        break;
    case Art::Zahlfeld:
    case Art::Textfeld: {
        EXPECT_EQ(Klasse(element), "Edit");
        // Screen readers name a field after the label just before it.
        EXPECT_EQ(NameVon(GetWindow(element, GW_HWNDPREV)), soll.Beschriftung);
        const auto raender = SendMessageW(element, EM_GETMARGINS, 0, 0);
        platz.left += LOWORD(raender);
        platz.right -= HIWORD(raender);
        break;
    }
    case Art::Knopf:
        EXPECT_EQ(Klasse(element), "Button");
        EXPECT_EQ(stil & (BS_TYPEMASK | BS_LEFT | BS_RIGHT), DWORD{BS_PUSHBUTTON});
        break;
    case Art::Statuszeile:
        text = Breit(StatusFehler); // its longest text
        break;
    }

    // The text fits its box in the font that Windows chose.
    const Fensterkontext kontext(element);
    const HDC dc = kontext.Get();
    const HGDIOBJ alt =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(element, WM_GETFONT, 0, 0)));
    SIZE bedarf{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &bedarf);
    SelectObject(dc, alt);
    EXPECT_LE(bedarf.cx, platz.right - platz.left) << Utf8(text);
    EXPECT_LE(bedarf.cy, platz.bottom - platz.top) << Utf8(text);
}

INSTANTIATE_TEST_SUITE_P(Hauptframe, SteuerelementTest,
                         ::testing::Combine(::testing::Values(96, 144),
                                            ::testing::ValuesIn(test::Steuerelementfaelle)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).Name) + "_" +
                                    std::to_string(std::get<0>(info.param)) + "dpi";
                         });

// Enter or Space on Start, where it has the keyboard, clicks it.
class TasteAufStartTest : public HauptframeWin32Test, public ::testing::WithParamInterface<UINT> {};

TEST_P(TasteAufStartTest, StartetDenLauf) {
    ZeigeAktiv();
    TempVerzeichnis ordner;
    SetzeFelder("2", "10", "4", ordner.Ort() / "");
    SetFocus(Element("Start"));

    Bedienung.Taste(GetParam());

    EXPECT_FALSE(IsWindowVisible(Element("Start")));
    EXPECT_EQ(Utf8(Fenstertext(Element("Status"))), StatusFertig);
    EXPECT_EQ(test::DateienIn(ordner.Ort()),
              (std::vector<std::string>{"TANSet01.TAN", "TANSet02.TAN", "TAN_Alle.TAN"}));
    // The result is what a screen reader says next.
    EXPECT_EQ(NameVon(GetFocus()), "Status");
}

INSTANTIATE_TEST_SUITE_P(Hauptframe, TasteAufStartTest, ::testing::Values(VK_RETURN, VK_SPACE),
                         [](const auto& info) {
                             return std::string(info.param == VK_RETURN ? "Enter" : "Leertaste");
                         });

// After a run the status line is opaque, its text in the middle.
TEST_F(HauptframeWin32Test, StatuszeileDecktMitTextInDerMitte) {
    ZeigeAktiv();
    TempVerzeichnis ordner;
    SetzeFelder("2", "10", "4", ordner.Ort());

    Bedienung.Klick();

    const Speicherbild status(Element("Status"));
    EXPECT_EQ(status.Farbe(0, 0), Hintergrundfarbe);
    const RECT tinte = status.Tinte(Hintergrundfarbe);
    ASSERT_LT(tinte.left, tinte.right);
    EXPECT_NEAR((tinte.left + tinte.right) / 2.0, status.Breite / 2.0, status.Breite / 10.0);
    EXPECT_NEAR((tinte.top + tinte.bottom) / 2.0, status.Hoehe / 2.0, status.Hoehe / 5.0);
}

// Counts the messages a control receives.
class Nachrichtenzaehler {
public:
    explicit Nachrichtenzaehler(HWND ziel) : Ziel(ziel) {
        SetWindowSubclass(Ziel, &Zaehle, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~Nachrichtenzaehler() { RemoveWindowSubclass(Ziel, &Zaehle, 1); }
    Nachrichtenzaehler(const Nachrichtenzaehler&) = delete;
    Nachrichtenzaehler& operator=(const Nachrichtenzaehler&) = delete;

    int operator[](UINT nachricht) const {
        const auto gefunden = Anzahl.find(nachricht);
        return gefunden == Anzahl.end() ? 0 : gefunden->second;
    }
    void Vergiss() { Anzahl.clear(); }

private:
    static LRESULT CALLBACK Zaehle(HWND fenster, UINT nachricht, WPARAM w, LPARAM l, UINT_PTR,
                                   DWORD_PTR daten) {
        ++reinterpret_cast<Nachrichtenzaehler*>(daten)->Anzahl[nachricht];
        return DefSubclassProc(fenster, nachricht, w, l);
    }

    HWND Ziel;
    std::map<UINT, int> Anzahl;
};

bool WartetAufZeichnung(HWND fenster) {
    return GetUpdateRect(fenster, nullptr, FALSE) != FALSE;
}

// The run never returns to the message loop, so the status line and the
// window are painted inside the calls themselves; the status line without
// erasing itself to the background first.
TEST_F(HauptframeWin32Test, MaltStatusUndFensterSofortUndOhneZuLoeschen) {
    ZeigeAktiv();
    Fenster.VerbergeStart();
    Bedienung.Pumpe();
    const HWND status = Element("Status");
    Nachrichtenzaehler zaehler(status);
    Nachrichtenzaehler feld(Element("AnzahlSets"));

    Fenster.SetzeStatus("Erzeuge TAN 1");
    EXPECT_EQ(zaehler[WM_PAINT], 1);
    EXPECT_FALSE(WartetAufZeichnung(status));
    const RECT erste = Speicherbild(status).Tinte(Hintergrundfarbe);
    EXPECT_LT(erste.left, erste.right);
    Fenster.SetzeStatus("Erzeuge TAN 10000");
    EXPECT_EQ(zaehler[WM_PAINT], 2);
    // The longer text reaches further on the screen.
    const RECT zweite = Speicherbild(status).Tinte(Hintergrundfarbe);
    EXPECT_LT(zweite.left, erste.left);
    EXPECT_GT(zweite.right, erste.right);
    EXPECT_EQ(Fenstertext(status), L"Erzeuge TAN 10000");

    // Erasing the line leaves the screen as it was: the paint covers it all.
    const Speicherbild probe(8, 8);
    const RECT acht{0, 0, 8, 8};
    const Gdigriff<HBRUSH> magenta(CreateSolidBrush(RGB(255, 0, 255)));
    FillRect(probe.Kontext(), &acht, magenta.get());
    SendMessageW(status, WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.Kontext()), 0);
    EXPECT_EQ(probe.Farbe(4, 4), RGB(255, 0, 255));
    EXPECT_EQ(zaehler[WM_ERASEBKGND], 1); // the one just sent

    Fenster.SetzeFeldtext(Feld::AnzahlSets, "99");
    feld.Vergiss();
    Fenster.ZeichneFenster();
    EXPECT_GE(feld[WM_PAINT], 1);
    EXPECT_FALSE(WartetAufZeichnung(Fenster.Handle()));
    for (const Steuerelementfall& fall : test::Steuerelementfaelle)
        EXPECT_FALSE(WartetAufZeichnung(Element(fall.Name))) << fall.Name;
}

} // namespace
} // namespace tanlisten
