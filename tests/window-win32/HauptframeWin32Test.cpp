// The native window as the user meets it, created in this process: texts,
// places and fonts, keyboard, the run behind Start, the tool tip of a failed
// run and the painting during a run.
#include "Breittext.h"
#include "Fensterfaelle.h"
#include "Gdiobjekt.h"
#include "Hauptframe.h"
#include "Statustexte.h"
#include "TempVerzeichnis.h"

#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tanlisten {
namespace {

namespace fs = std::filesystem;
using test::Art;
using test::LiesDatei;
using test::Steuerelementfall;
using test::TempVerzeichnis;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const COLORREF Hintergrundfarbe =
    RGB(test::HintergrundRot, test::HintergrundGruen, test::HintergrundBlau);

std::wstring Text(HWND fenster) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(fenster)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(fenster, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string Klasse(HWND fenster) {
    char name[64] = {};
    GetClassNameA(fenster, name, sizeof name);
    return name;
}

// A rectangle in pixels.
struct Rahmen {
    LONG Links, Oben, Breite, Hoehe;
    bool operator==(const Rahmen&) const = default;
};

void PrintTo(const Rahmen& r, std::ostream* aus) {
    *aus << "{" << r.Links << ", " << r.Oben << ", " << r.Breite << " x " << r.Hoehe << "}";
}

// A control's rectangle in its parent's client area.
Rahmen Rechteck(HWND element) {
    RECT r;
    GetWindowRect(element, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(element), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Rahmen Erwartet(const test::Twips& t, int dpi) {
    return {test::Pixel(t.Links, dpi), test::Pixel(t.Oben, dpi), test::Pixel(t.Breite, dpi),
            test::Pixel(t.Hoehe, dpi)};
}

LOGFONTW Schrift(HWND element) {
    LOGFONTW schrift{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(element, WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof schrift, &schrift);
    return schrift;
}

// A window's device context for the length of a scope.
class Fensterkontext {
public:
    explicit Fensterkontext(HWND fenster) : Fenster(fenster), Dc(GetDC(fenster)) {}
    ~Fensterkontext() { ReleaseDC(Fenster, Dc); }
    Fensterkontext(const Fensterkontext&) = delete;
    Fensterkontext& operator=(const Fensterkontext&) = delete;

    HDC Get() const { return Dc; }

private:
    HWND Fenster;
    HDC Dc;
};

// A picture in memory, 32 bits a pixel, to paint into and read back.
class Speicherbild {
public:
    Speicherbild(int breite, int hoehe) : Breite(breite), Hoehe(hoehe) {
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = Breite;
        format.bmiHeader.biHeight = -Hoehe; // top row first
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        Bild = Gdiobjekt<HBITMAP>(
            CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &Bits, nullptr, 0));
        Alt = SelectObject(Dc, Bild.Get());
    }
    // The client area of a window as the screen shows it.
    explicit Speicherbild(HWND fenster)
        : Speicherbild(Flaeche(fenster).right, Flaeche(fenster).bottom) {
        const Fensterkontext quelle(fenster);
        BitBlt(Dc, 0, 0, Breite, Hoehe, quelle.Get(), 0, 0, SRCCOPY);
    }
    ~Speicherbild() {
        SelectObject(Dc, Alt);
        DeleteDC(Dc);
    }
    Speicherbild(const Speicherbild&) = delete;
    Speicherbild& operator=(const Speicherbild&) = delete;

    HDC Kontext() const { return Dc; }

    COLORREF Farbe(int x, int y) const {
        GdiFlush();
        const std::uint32_t p =
            static_cast<const std::uint32_t*>(Bits)[static_cast<std::size_t>(y) * Breite + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    bool Enthaelt(COLORREF farbe) const {
        for (int y = 0; y < Hoehe; ++y)
            for (int x = 0; x < Breite; ++x)
                if (Farbe(x, y) == farbe)
                    return true;
        return false;
    }
    // The smallest rectangle around every pixel not of the background;
    // empty where there is none.
    RECT Tinte(COLORREF hintergrund) const {
        RECT r{Breite, Hoehe, 0, 0};
        for (int y = 0; y < Hoehe; ++y)
            for (int x = 0; x < Breite; ++x)
                if (Farbe(x, y) != hintergrund) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }

    const int Breite;
    const int Hoehe;

private:
    static RECT Flaeche(HWND fenster) {
        RECT flaeche;
        GetClientRect(fenster, &flaeche);
        return flaeche;
    }

    HDC Dc = CreateCompatibleDC(nullptr);
    void* Bits = nullptr;
    Gdiobjekt<HBITMAP> Bild;
    HGDIOBJ Alt = nullptr;
};

class HauptframeWin32Test : public ::testing::Test {
protected:
    HWND Element(std::string_view name) const {
        const HWND element = Fenster.Element(name);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    std::string NameVon(HWND element) const {
        for (const Steuerelementfall& fall : test::Steuerelementfaelle)
            if (Fenster.Element(fall.Name) == element)
                return std::string(fall.Name);
        return Klasse(element); // none of the named controls
    }
    // Hands every waiting message to the window, as its message loop does.
    void Pumpe() {
        MSG nachricht;
        while (PeekMessageW(&nachricht, nullptr, 0, 0, PM_REMOVE))
            if (nachricht.message != WM_QUIT) // from windows of earlier tests
                Fenster.Verteile(nachricht);
    }
    // A key pressed and released on the control that has the keyboard.
    void Taste(UINT taste) {
        const HWND ziel = GetFocus();
        const auto scancode = static_cast<LPARAM>(MapVirtualKeyW(taste, MAPVK_VK_TO_VSC)) << 16;
        PostMessageW(ziel, WM_KEYDOWN, taste, 1 | scancode);
        Pumpe();
        PostMessageW(ziel, WM_KEYUP, taste, 1 | scancode | (LPARAM{1} << 30) | (LPARAM{1} << 31));
        Pumpe();
    }
    void ZeigeAktiv() {
        Fenster.ZeigeMittig();
        Pumpe();
    }
    void SetzeFelder(const wchar_t* sets, const wchar_t* tans, const wchar_t* stellen,
                     const fs::path& ordner) {
        SetWindowTextW(Element("AnzahlSets"), sets);
        SetWindowTextW(Element("AnzahlTANs"), tans);
        SetWindowTextW(Element("StellenTANs"), stellen);
        SetWindowTextW(Element("Verzeichnis"), ordner.wstring().c_str());
    }
    // The topmost visible control at the middle of the status line.
    HWND ObenAufStatus() const {
        const Rahmen r = Rechteck(Fenster.Element("Status"));
        return ChildWindowFromPointEx(
            Fenster.Handle(), {r.Links + r.Breite / 2, r.Oben + r.Hoehe / 2}, CWP_SKIPINVISIBLE);
    }
    std::wstring Hinweistext() const {
        std::wstring text(4096, L'\0');
        TTTOOLINFOW werkzeug{};
        werkzeug.cbSize = sizeof werkzeug;
        werkzeug.hwnd = Fenster.Handle();
        werkzeug.uId = reinterpret_cast<UINT_PTR>(Fenster.Element("Status"));
        werkzeug.lpszText = text.data();
        SendMessageW(Fenster.Hinweisfenster(), TTM_GETTEXTW, text.size(),
                     reinterpret_cast<LPARAM>(&werkzeug));
        text.resize(wcslen(text.c_str()));
        return text;
    }
    LRESULT Hinweisanzahl() const {
        return SendMessageW(Fenster.Hinweisfenster(), TTM_GETTOOLCOUNT, 0, 0);
    }

    Hauptframe Fenster;
};

TEST_F(HauptframeWin32Test, OeffnetMittigMitFestemRahmenUndFokusImErstenFeld) {
    ZeigeAktiv();
    const HWND fenster = Fenster.Handle();

    EXPECT_EQ(Utf8(Text(fenster)), test::Fenstertitel);
    RECT innen;
    GetClientRect(fenster, &innen);
    EXPECT_EQ(innen.right, test::Pixel(test::FensterbreiteTwips));
    EXPECT_EQ(innen.bottom, test::Pixel(test::FensterhoeheTwips));

    // A fixed single border: a caption with the close button, nothing to
    // resize, minimise or maximise with.
    const auto stil = static_cast<DWORD>(GetWindowLongPtrW(fenster, GWL_STYLE));
    EXPECT_EQ(stil & WS_CAPTION, DWORD{WS_CAPTION});
    EXPECT_TRUE(stil & WS_SYSMENU);
    EXPECT_FALSE(stil & WS_THICKFRAME);
    EXPECT_FALSE(stil & WS_MINIMIZEBOX);
    EXPECT_FALSE(stil & WS_MAXIMIZEBOX);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(fenster, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT rahmen;
    GetWindowRect(fenster, &rahmen);
    EXPECT_LE(std::abs((rahmen.left + rahmen.right) - (monitor.rcWork.left + monitor.rcWork.right)),
              1);
    EXPECT_LE(std::abs((rahmen.top + rahmen.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom)),
              1);

    EXPECT_EQ(NameVon(GetFocus()), "AnzahlSets");
    // The empty status line lies beneath Start.
    EXPECT_EQ(Text(Element("Status")), L"");
    EXPECT_EQ(NameVon(ObenAufStatus()), "Start");

    // The background between the controls, and the title in the system's
    // highlight colour on it.
    const Speicherbild bild(fenster);
    EXPECT_EQ(bild.Farbe(4, innen.bottom - 4), Hintergrundfarbe);
    EXPECT_EQ(Speicherbild(Element("Label1")).Farbe(0, 0), Hintergrundfarbe);
    EXPECT_TRUE(Speicherbild(Element("Label1")).Enthaelt(GetSysColor(COLOR_HIGHLIGHT)));
}

// Each control at 96 DPI and, after the window moved to a monitor of 144
// DPI, scaled by half as much again.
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
    RECT innen;
    GetClientRect(Fenster.Handle(), &innen);
    EXPECT_EQ(innen.right, test::Pixel(test::FensterbreiteTwips, dpi));
    EXPECT_EQ(innen.bottom, test::Pixel(test::FensterhoeheTwips, dpi));

    const HWND element = Element(soll.Name);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(Rechteck(element), Erwartet(soll.Rechteck, dpi));
    const LOGFONTW schrift = Schrift(element);
    EXPECT_EQ(schrift.lfHeight, -test::Schriftpixel(soll.Schriftpunkte, dpi));
    EXPECT_STREQ(schrift.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(Utf8(Text(element)), soll.Anfangstext);

    const auto stil = static_cast<DWORD>(GetWindowLongPtrW(element, GWL_STYLE));
    const bool nimmtFokus = soll.Typ != Art::Label && soll.Typ != Art::Statuszeile;
    EXPECT_EQ((stil & WS_TABSTOP) != 0, nimmtFokus);
    RECT platz;
    GetClientRect(element, &platz);
    std::wstring text = Text(element);
    switch (soll.Typ) {
    case Art::Label:
        EXPECT_EQ(Klasse(element), "Static");
        EXPECT_EQ(stil & SS_TYPEMASK, DWORD{SS_LEFT});
        break;
    case Art::Zahlfeld:
    case Art::Textfeld: {
        EXPECT_EQ(Klasse(element), "Edit");
        EXPECT_EQ((stil & ES_RIGHT) != 0, soll.Textausrichtung == test::Ausrichtung::Rechts);
        EXPECT_FALSE(stil & ES_CENTER);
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

TEST_F(HauptframeWin32Test, TabFuehrtDurchFelderUndStart) {
    ZeigeAktiv();
    std::vector<std::string> folge, soll;
    for (const std::string_view name : test::Tabfolge) {
        Taste(VK_TAB);
        folge.push_back(NameVon(GetFocus()));
        soll.emplace_back(name);
    }
    EXPECT_EQ(folge, soll);
}

TEST_F(HauptframeWin32Test, EnterInEinemFeldStartetNichts) {
    ZeigeAktiv();
    TempVerzeichnis ordner;
    SetzeFelder(L"1", L"100", L"6", ordner.Ort());
    for (const std::string_view name : test::Eingabefelder) {
        SetFocus(Element(name));
        Taste(VK_RETURN);
    }
    EXPECT_TRUE(IsWindowVisible(Element("Start")));
    EXPECT_EQ(Text(Element("Status")), L"");
    EXPECT_TRUE(fs::is_empty(ordner.Ort()));
}

// Enter or Space on Start, where it has the keyboard, clicks it.
class TasteAufStartTest : public HauptframeWin32Test, public ::testing::WithParamInterface<UINT> {};

TEST_P(TasteAufStartTest, StartetDenLauf) {
    ZeigeAktiv();
    TempVerzeichnis ordner;
    SetzeFelder(L"2", L"10", L"4", ordner.Ort() / "");
    SetFocus(Element("Start"));

    Taste(GetParam());

    EXPECT_FALSE(IsWindowVisible(Element("Start")));
    EXPECT_EQ(Utf8(Text(Element("Status"))), StatusFertig);
    EXPECT_EQ(test::DateienIn(ordner.Ort()),
              (std::vector<std::string>{"TANSet01.TAN", "TANSet02.TAN", "TAN_Alle.TAN"}));
    // The keyboard is on the result: the status line.
    EXPECT_EQ(NameVon(GetFocus()), "Status");
}

INSTANTIATE_TEST_SUITE_P(Hauptframe, TasteAufStartTest, ::testing::Values(VK_RETURN, VK_SPACE),
                         [](const auto& info) {
                             return std::string(info.param == VK_RETURN ? "Enter" : "Leertaste");
                         });

// One click: the fields are corrected, Start is gone for good and uncovers
// the final status, and the files are written; a second click does nothing.
TEST_F(HauptframeWin32Test, KlickKorrigiertSchreibtUndStartetNurEinmal) {
    ZeigeAktiv();
    TempVerzeichnis ordner;
    const fs::path ziel = ordner.Ort() / "neu";
    SetzeFelder(L"150", L"0", L"1", ziel);

    SendMessageW(Element("Start"), BM_CLICK, 0, 0);

    EXPECT_EQ(Fenster.Feldtext(Feld::AnzahlSets), "99");
    EXPECT_EQ(Fenster.Feldtext(Feld::AnzahlTANs), "1");
    EXPECT_EQ(Fenster.Feldtext(Feld::StellenTANs), "3");
    EXPECT_FALSE(IsWindowVisible(Element("Start")));
    EXPECT_EQ(NameVon(ObenAufStatus()), "Status");
    EXPECT_EQ(Utf8(Text(Element("Status"))), StatusFertig);
    EXPECT_EQ(Hinweisanzahl(), 0);
    EXPECT_TRUE(fs::exists(ziel / "TANSet01.TAN"));
    EXPECT_TRUE(fs::exists(ziel / "TANSet99.TAN"));
    const std::string alle = LiesDatei(ziel / "TAN_Alle.TAN");
    EXPECT_EQ(alle.size(), 99u * 5u);

    // The status line on the screen: opaque, its text in the middle.
    const Speicherbild status(Element("Status"));
    EXPECT_EQ(status.Farbe(0, 0), Hintergrundfarbe);
    const RECT tinte = status.Tinte(Hintergrundfarbe);
    ASSERT_LT(tinte.left, tinte.right);
    EXPECT_NEAR((tinte.left + tinte.right) / 2.0, status.Breite / 2.0, status.Breite / 10.0);
    EXPECT_NEAR((tinte.top + tinte.bottom) / 2.0, status.Hoehe / 2.0, status.Hoehe / 5.0);

    SendMessageW(Element("Start"), BM_CLICK, 0, 0);
    SendMessageW(Fenster.Handle(), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(Element("Start")), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Element("Start")));
    Pumpe();
    EXPECT_FALSE(IsWindowVisible(Element("Start")));
    EXPECT_EQ(LiesDatei(ziel / "TAN_Alle.TAN"), alle);
}

// Folders where two of the files should go, in a folder named beyond ASCII:
// each failure is one line of the status line's tool tip, path and reason.
TEST_F(HauptframeWin32Test, ZeigtSchreibfehlerMitPfadUndGrundAlsHinweis) {
    ZeigeAktiv();
    TempVerzeichnis temp;
    const fs::path ordner = temp.Ort() / L"Überweisungen-€ äöß";
    fs::create_directories(ordner / "TANSet01.TAN");
    fs::create_directories(ordner / "TAN_Alle.TAN");
    SetzeFelder(L"2", L"10", L"4", ordner / "");

    SendMessageW(Element("Start"), BM_CLICK, 0, 0);

    EXPECT_EQ(Utf8(Text(Element("Status"))), StatusFehler);
    ASSERT_EQ(Hinweisanzahl(), 1);
    const std::string hinweis = Utf8(Hinweistext());
    std::vector<std::string> zeilen;
    for (std::size_t anfang = 0;;) {
        const std::size_t ende = hinweis.find("\r\n", anfang);
        zeilen.push_back(hinweis.substr(anfang, ende - anfang));
        if (ende == std::string::npos)
            break;
        anfang = ende + 2;
    }
    const std::string pfad = Utf8(ordner.wstring());
    EXPECT_THAT(zeilen, ElementsAre(StartsWith(pfad + "\\TANSet01.TAN: "),
                                    StartsWith(pfad + "\\TAN_Alle.TAN: ")))
        << hinweis;
    for (const std::string& zeile : zeilen) // a reason after the path
        EXPECT_GT(zeile.size(), zeile.find(".TAN: ") + 6) << zeile;
    EXPECT_FALSE(fs::exists(ordner / "TANSet02.TAN"));
}

// The result of a failing run as a screen reader meets it: the status line,
// hidden until then, takes the keyboard; through MSAA it is named with the
// final text and described by the corrections and failures in plain text.
TEST_F(HauptframeWin32Test, DasErgebnisSagtEinScreenreaderAlsNaechstes) {
    ZeigeAktiv();
    const HWND status = Element("Status");
    EXPECT_FALSE(IsWindowVisible(status)) << "an empty status line is offered";
    TempVerzeichnis temp;
    test::SchreibeDatei(temp.Ort() / "datei", "kein Ordner");
    const fs::path ordner = temp.Ort() / "datei" / "x";
    SetzeFelder(L"150", L"100", L"3", ordner);

    SendMessageW(Element("Start"), BM_CLICK, 0, 0);
    Pumpe();

    EXPECT_EQ(NameVon(GetFocus()), "Status");
    EXPECT_FALSE(IsWindowVisible(Element("Start")));
    EXPECT_FALSE(IsWindowEnabled(Element("Start"))) << "the hidden Start still takes the keyboard";

    IAccessible* objekt = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(status, static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&objekt)),
              S_OK);
    VARIANT selbst{};
    selbst.vt = VT_I4;
    selbst.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    BSTR beschreibung = nullptr;
    EXPECT_EQ(objekt->get_accName(selbst, &name), S_OK);
    EXPECT_EQ(objekt->get_accDescription(selbst, &beschreibung), S_OK);
    objekt->Release();
    const std::string gesagt = name != nullptr ? Utf8(name) : std::string();
    const std::string beschrieben = beschreibung != nullptr ? Utf8(beschreibung) : std::string();
    SysFreeString(name);
    SysFreeString(beschreibung);
    EXPECT_EQ(gesagt, StatusFehler);
    EXPECT_THAT(beschrieben, StartsWith("Anzahl der Sets: 150 \u2192 99\n"
                                        "Stellen je TAN: 3 \u2192 5\n" +
                                        Utf8(ordner.wstring()) + ": "));
    EXPECT_EQ(beschrieben.find('<'), std::string::npos) << beschrieben;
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
    Pumpe();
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
    EXPECT_EQ(Text(status), L"Erzeuge TAN 10000");

    // Erasing the line leaves the screen as it was: the paint covers it all.
    const Speicherbild probe(8, 8);
    const RECT acht{0, 0, 8, 8};
    const Gdiobjekt<HBRUSH> magenta(CreateSolidBrush(RGB(255, 0, 255)));
    FillRect(probe.Kontext(), &acht, magenta.Get());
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
