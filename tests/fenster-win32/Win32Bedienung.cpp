/*
 * Drives the native window for the tests. Controls are found by name, inputs go in as posted
 * keyboard messages or sent button messages, and state is read from styles, texts, screen copies,
 * the tooltip and MSAA. Nothing else runs a message loop, so Pumpe must follow anything posted
 * before its effect can be observed. Every lookup by name goes through Element, which flags a
 * missing control as a test failure but lets the call go on.
 */
#include "tests/fenster-win32/Win32Bedienung.h"

#include "system/windows/Breittext.h"
#include "tests/fenster-win32/Fensterabfrage.h"
#include "tests/fenster-win32/Speicherbild.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <cstdlib>
#include <cwchar>

namespace tanlisten::test {

namespace {

DWORD Stil(HWND fenster) {
    return static_cast<DWORD>(GetWindowLongPtrW(fenster, GWL_STYLE));
}

} // namespace

HWND Win32Bedienung::Element(std::string_view name) const {
    const HWND element = Fenster.Element(name);
    // This is an EXPECT, not an ASSERT, so the test continues with a null handle and the missing
    // name appears in the failure.
    EXPECT_NE(element, nullptr) << name;
    return element;
}

std::string Win32Bedienung::NameVon(HWND element) const {
    // This is a reverse lookup through the known controls. Any other window is named by its class,
    // for example "Edit" for a field not in the list.
    for (const Steuerelementfall& fall : Steuerelementfaelle)
        if (Fenster.Element(fall.Name) == element)
            return std::string(fall.Name);
    return Klasse(element);
}

void Win32Bedienung::Pumpe() {
    MSG nachricht;
    // A null window drains the queue of every window on this thread.
    while (PeekMessageW(&nachricht, nullptr, 0, 0, PM_REMOVE))
        if (nachricht.message != WM_QUIT) // from windows of earlier tests
            Fenster.Verteile(nachricht);
}

void Win32Bedienung::Taste(UINT taste) {
    const HWND ziel = GetFocus();
    // Bits 16 to 23 of lParam carry the scancode and bit 0 carries a repeat count of 1. The key-up
    // message also sets bit 30 (the key was down) and bit 31 (it is being released).
    const auto scancode = static_cast<LPARAM>(MapVirtualKeyW(taste, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(ziel, WM_KEYDOWN, taste, 1 | scancode);
    // The control handles the press before the release is posted.
    Pumpe();
    PostMessageW(ziel, WM_KEYUP, taste, 1 | scancode | (LPARAM{1} << 30) | (LPARAM{1} << 31));
    Pumpe();
}

void Win32Bedienung::ZeigeAktiv() {
    Fenster.ZeigeMittig();
    Pumpe();
}

std::string Win32Bedienung::Titel() const {
    return Utf8(Fenstertext(Fenster.Handle()));
}

Pixelgroesse Win32Bedienung::Innenflaeche() const {
    RECT innen;
    GetClientRect(Fenster.Handle(), &innen);
    // The client rectangle always starts at 0, 0, so right and bottom are the width and height.
    return {innen.right, innen.bottom};
}

// A fixed single border: a caption with the close button, nothing to resize,
// minimise or maximise with.
bool Win32Bedienung::FesteGroesseOhneMinMax() const {
    const DWORD stil = Stil(Fenster.Handle());
    // WS_CAPTION is two style bits, so both must be set.
    return (stil & WS_CAPTION) == WS_CAPTION && (stil & WS_SYSMENU) != 0 &&
           (stil & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0;
}

int Win32Bedienung::AbstandVonDerMitte() const {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Fenster.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT rahmen;
    GetWindowRect(Fenster.Handle(), &rahmen);
    // Twice the distance, in whole pixels, halved again rounding up.
    const long x = (rahmen.left + rahmen.right) - (monitor.rcWork.left + monitor.rcWork.right);
    const long y = (rahmen.top + rahmen.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom);
    return static_cast<int>((std::labs(x) + std::labs(y) + 1) / 2);
}

Pixelfarbe Win32Bedienung::Hintergrund() const {
    const Speicherbild bild(Fenster.Handle());
    // The colour is sampled four pixels in from the bottom-left corner of the client area.
    const COLORREF farbe = bild.Farbe(4, bild.Hoehe - 4);
    return {GetRValue(farbe), GetGValue(farbe), GetBValue(farbe)};
}

bool Win32Bedienung::InHervorhebungsfarbe(std::string_view name) const {
    // This is true if any pixel of the control's copy has the system highlight colour.
    return Speicherbild(Element(name)).Enthaelt(GetSysColor(COLOR_HIGHLIGHT));
}

std::string Win32Bedienung::Text(std::string_view name) const {
    return Utf8(Fenstertext(Element(name)));
}

void Win32Bedienung::SetzeText(std::string_view name, const std::string& text) {
    SetWindowTextW(Element(name), Breit(text).c_str());
}

Pixelrechteck Win32Bedienung::Rechteck(std::string_view name) const {
    const HWND element = Element(name);
    RECT r;
    GetWindowRect(element, &r);
    // A RECT is laid out as two POINTs, so both corners are converted from screen to parent client
    // coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(element), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

int Win32Bedienung::Schriftpixel(std::string_view name) const {
    LOGFONTW schrift{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(Element(name), WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof schrift, &schrift);
    // A negative lfHeight is a character height in pixels, so its negation is the pixel size.
    return -schrift.lfHeight;
}

test::Ausrichtung Win32Bedienung::Ausrichtung(std::string_view name) const {
    const HWND element = Element(name);
    const DWORD stil = Stil(element);
    const std::string klasse = Klasse(element);
    if (klasse == "Static") {
        // SS_LEFT, SS_CENTER and SS_RIGHT are values in the type field, not flags, and SS_LEFT is
        // 0.
        const DWORD art = stil & SS_TYPEMASK;
        return art == SS_RIGHT    ? test::Ausrichtung::Rechts
               : art == SS_CENTER ? test::Ausrichtung::Mitte
                                  : test::Ausrichtung::Links;
    }
    if (klasse == "Edit")
        return (stil & ES_RIGHT) != 0    ? test::Ausrichtung::Rechts
               : (stil & ES_CENTER) != 0 ? test::Ausrichtung::Mitte
                                         : test::Ausrichtung::Links;
    // BS_CENTER is BS_LEFT | BS_RIGHT, so the masked value is one of four. Neither bit set, as on
    // a plain push button, counts as centred.
    if (klasse == "Button")
        return (stil & BS_CENTER) == BS_LEFT    ? test::Ausrichtung::Links
               : (stil & BS_CENTER) == BS_RIGHT ? test::Ausrichtung::Rechts
                                                : test::Ausrichtung::Mitte;
    // The status line centres its text; HauptframeWin32Test looks at its ink.
    return test::Ausrichtung::Mitte;
}

// Screen readers name a field after the label just before it.
std::string Win32Bedienung::GenanntNach(std::string_view name) const {
    const HWND davor = GetWindow(Element(name), GW_HWNDPREV);
    // The result is empty when the sibling before is not a Static, for example another field.
    return Klasse(davor) == "Static" ? Utf8(Fenstertext(davor)) : std::string();
}

std::string Win32Bedienung::Fokus() const {
    return NameVon(GetFocus());
}

void Win32Bedienung::Tab() {
    Taste(VK_TAB);
}

void Win32Bedienung::Enter(std::string_view name) {
    SetFocus(Element(name));
    Taste(VK_RETURN);
}

void Win32Bedienung::Klick() {
    // The message is sent, not posted, so the button has handled the click when the call returns.
    SendMessageW(Element("Start"), BM_CLICK, 0, 0);
}

void Win32Bedienung::KlickeNochmal() {
    const HWND start = Element("Start");
    // The first click hides Start, so the second reaches the window as the WM_COMMAND the button
    // would send, carrying its control id.
    SendMessageW(start, BM_CLICK, 0, 0);
    // Past the hidden button, straight to the window.
    SendMessageW(Fenster.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(start), BN_CLICKED),
                 reinterpret_cast<LPARAM>(start));
    Pumpe();
}

bool Win32Bedienung::Sichtbar(std::string_view name) const {
    return IsWindowVisible(Element(name)) != FALSE;
}

bool Win32Bedienung::Bedienbar(std::string_view name) const {
    return IsWindowEnabled(Element(name)) != FALSE;
}

std::string Win32Bedienung::ObenAufStatus() const {
    // The status line's rectangle is in the window's client coordinates. Its centre, e.g. (160,
    // 210) for a 300 x 20 box at (10, 200), names the visible child on top there.
    const Pixelrechteck r = Rechteck("Status");
    return NameVon(ChildWindowFromPointEx(
        Fenster.Handle(), {r.Links + r.Breite / 2, r.Oben + r.Hoehe / 2}, CWP_SKIPINVISIBLE));
}

std::vector<std::string> Win32Bedienung::Hinweiszeilen() const {
    // With no tool registered, no lines are read.
    if (SendMessageW(Fenster.Hinweisfenster(), TTM_GETTOOLCOUNT, 0, 0) == 0)
        return {};
    std::wstring text(4096, L'\0');
    TTTOOLINFOW werkzeug{};
    werkzeug.cbSize = sizeof werkzeug;
    werkzeug.hwnd = Fenster.Handle();
    // The tool is looked up by the window together with the status line's handle.
    werkzeug.uId = reinterpret_cast<UINT_PTR>(Fenster.Element("Status"));
    werkzeug.lpszText = text.data();
    SendMessageW(Fenster.Hinweisfenster(), TTM_GETTEXTW, text.size(),
                 reinterpret_cast<LPARAM>(&werkzeug));
    // This cuts the buffer at the first null so only the text written remains.
    text.resize(std::wcslen(text.c_str()));
    const std::string hinweis = Utf8(text);
    std::vector<std::string> zeilen;
    // The text is split at CRLF: "a\r\nb" gives {"a", "b"}, a text without CRLF gives one line,
    // and a trailing CRLF leaves an empty last line.
    for (std::size_t anfang = 0;;) {
        const std::size_t ende = hinweis.find("\r\n", anfang);
        zeilen.push_back(hinweis.substr(anfang, ende - anfang));
        if (ende == std::string::npos)
            break;
        anfang = ende + 2;
    }
    return zeilen;
}

std::string Win32Bedienung::Zugang(std::string_view name, bool beschreibung) const {
    IAccessible* objekt = nullptr;
    // Any result but S_OK gives the marker text.
    if (AccessibleObjectFromWindow(Element(name), static_cast<DWORD>(OBJID_CLIENT),
                                   __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&objekt)) != S_OK)
        return "(no MSAA object)";
    VARIANT selbst{};
    selbst.vt = VT_I4;
    selbst.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    const HRESULT ergebnis = beschreibung ? objekt->get_accDescription(selbst, &text)
                                          : objekt->get_accName(selbst, &text);
    // The object is released at once. The BSTR belongs to the caller, and SysFreeString accepts
    // null.
    objekt->Release();
    const std::string gelesen = ergebnis == S_OK && text != nullptr ? Utf8(text) : std::string();
    SysFreeString(text);
    return gelesen;
}

std::string Win32Bedienung::ZugangName(std::string_view name) const {
    return Zugang(name, false);
}

std::string Win32Bedienung::ZugangBeschreibung(std::string_view name) const {
    return Zugang(name, true);
}

std::string Win32Bedienung::Pfadtext(const std::filesystem::path& pfad) {
    // Going through the wide path keeps characters outside the narrow code page.
    return Utf8(pfad.wstring());
}

} // namespace tanlisten::test
