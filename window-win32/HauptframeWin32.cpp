#include "window-win32/HauptframeWin32.h"

#include "generation/Generierungslauf.h"
#include "system/windows/Breittext.h"
#include "window-win32/Ressourcen.h"

#include <commctrl.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace tanlisten {

namespace {

constexpr wchar_t Klassenname[] = L"TanlistenHauptframe";
constexpr COLORREF Hintergrundfarbe = RGB(
    fensterplan::Hintergrund.Rot, fensterplan::Hintergrund.Gruen, fensterplan::Hintergrund.Blau);

// A fixed single border with a close button only.
constexpr DWORD Fensterstil = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD FensterstilErweitert = 0;

// Twips to pixels at a DPI, rounded.
int Pixel(int twips, UINT dpi) {
    return MulDiv(twips, static_cast<int>(dpi), 1440);
}

// The distinct font sizes of the plan, in quarter points, each made once.
constexpr int Viertelpunkte(double punkte) {
    return static_cast<int>(punkte * 4 + 0.5);
}

constexpr std::size_t ZaehleSchriften() {
    std::size_t anzahl = 0;
    for (std::size_t i = 0; i < fensterplan::AnzahlSteuerelemente; ++i) {
        bool neu = true;
        for (std::size_t j = 0; j < i; ++j)
            neu = neu && Viertelpunkte(fensterplan::Steuerelemente[j].Schriftpunkte) !=
                             Viertelpunkte(fensterplan::Steuerelemente[i].Schriftpunkte);
        anzahl += neu ? 1 : 0;
    }
    return anzahl;
}

using Schriftgroessen = std::array<int, ZaehleSchriften()>;

constexpr Schriftgroessen Groessen = [] {
    Schriftgroessen groessen{};
    std::size_t anzahl = 0;
    for (const fensterplan::Steuerelement& plan : fensterplan::Steuerelemente) {
        const int viertel = Viertelpunkte(plan.Schriftpunkte);
        bool neu = true;
        for (std::size_t j = 0; j < anzahl; ++j)
            neu = neu && groessen[j] != viertel;
        if (neu)
            groessen[anzahl++] = viertel;
    }
    return groessen;
}();

constexpr std::size_t Schriftnummer(double punkte) {
    std::size_t nummer = 0;
    while (nummer + 1 < Groessen.size() && Groessen[nummer] != Viertelpunkte(punkte))
        ++nummer;
    return nummer;
}

// Windows finds the typeface itself, or its substitute.
Gdigriff<HFONT> NeueSchrift(int viertelpunkte, UINT dpi) {
    const int hoehe = MulDiv(viertelpunkte, static_cast<int>(dpi), 4 * 72);
    static const std::wstring familie = Breit(fensterplan::Schriftfamilie);
    return Gdigriff<HFONT>(CreateFontW(-hoehe, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, familie.c_str()));
}

// The system's class and styles of a control of the plan; no class for the
// status line, which is a Statuszeile.
struct Fensterart {
    const wchar_t* Klasse;
    DWORD Stil;
    DWORD StilErweitert;
};

Fensterart ArtVon(const fensterplan::Steuerelement& plan) {
    constexpr DWORD Sichtbar = WS_CHILD | WS_VISIBLE;
    const bool rechts = plan.Textausrichtung == fensterplan::Ausrichtung::Rechts;
    const bool mitte = plan.Textausrichtung == fensterplan::Ausrichtung::Mitte;
    switch (plan.Typ) {
    case fensterplan::Art::Label:
        return {WC_STATICW,
                Sichtbar | SS_NOPREFIX |
                    (rechts  ? SS_RIGHT
                     : mitte ? SS_CENTER
                             : SS_LEFT),
                0};
    case fensterplan::Art::Zahlfeld:
    case fensterplan::Art::Textfeld:
        return {WC_EDITW,
                Sichtbar | WS_TABSTOP | ES_AUTOHSCROLL |
                    (rechts  ? ES_RIGHT
                     : mitte ? ES_CENTER
                             : ES_LEFT),
                WS_EX_CLIENTEDGE};
    case fensterplan::Art::Knopf:
        // Not the default button: Enter in a field starts nothing.
        return {WC_BUTTONW, Sichtbar | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case fensterplan::Art::Statuszeile:
        break;
    }
    return {nullptr, 0, 0};
}

constexpr std::size_t Nummer(std::string_view name) {
    return fensterplan::Nummer(name);
}

// A message this window never sends or posts.
constexpr UINT NieGesendet = WM_APP + 0x3FFF;

// Control numbers start above IDOK and IDCANCEL, which the dialog keyboard
// handling sends for Enter and Escape.
constexpr int ErsteKennung = 100;

void RegistriereKlasse(HINSTANCE modul, WNDPROC prozedur) {
    WNDCLASSEXW klasse{};
    if (GetClassInfoExW(modul, Klassenname, &klasse))
        return;
    klasse.cbSize = sizeof klasse;
    klasse.lpfnWndProc = prozedur;
    klasse.hInstance = modul;
    klasse.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    klasse.hIcon = LoadIconW(modul, MAKEINTRESOURCEW(TANLISTEN_SYMBOL));
    klasse.hIconSm = static_cast<HICON>(LoadImageW(modul, MAKEINTRESOURCEW(TANLISTEN_SYMBOL),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    klasse.lpszClassName = Klassenname;
    RegisterClassExW(&klasse);
}

} // namespace

Hauptframe::Hauptframe(Laufumgebung umgebung)
    : Hintergrund(CreateSolidBrush(Hintergrundfarbe)), Umgebung(umgebung) {
    const INITCOMMONCONTROLSEX steuerelemente{sizeof(INITCOMMONCONTROLSEX),
                                              ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&steuerelemente);

    const HINSTANCE modul = GetModuleHandleW(nullptr);
    RegistriereKlasse(modul, &Hauptframe::Fensterprozedur);
    CreateWindowExW(FensterstilErweitert, Klassenname, Breit(fensterplan::Titel).c_str(),
                    Fensterstil, 0, 0, 0, 0, nullptr, nullptr, modul, this);
    if (Fenster == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWindowExW");

    ErzeugeSteuerelemente();
    Ordne(GetDpiForWindow(Fenster));
}

Hauptframe::~Hauptframe() {
    if (Fenster != nullptr)
        DestroyWindow(Fenster);
}

void Hauptframe::ErzeugeSteuerelemente() {
    const HINSTANCE modul = GetModuleHandleW(nullptr);
    // In the plan's order: Tab follows it, and what is made first lies on top.
    for (std::size_t i = 0; i < fensterplan::AnzahlSteuerelemente; ++i) {
        const fensterplan::Steuerelement& plan = fensterplan::Steuerelemente[i];
        const int kennung = ErsteKennung + static_cast<int>(i);
        const Fensterart art = ArtVon(plan);
        if (art.Klasse == nullptr) {
            StatusZeile.emplace(Fenster, kennung, Hintergrundfarbe);
            Elemente[i] = StatusZeile->Handle();
            if (!plan.Anfangstext.empty())
                SetWindowTextW(Elemente[i], Breit(plan.Anfangstext).c_str());
            continue;
        }
        Elemente[i] = CreateWindowExW(
            art.StilErweitert, art.Klasse, Breit(plan.Anfangstext).c_str(), art.Stil, 0, 0, 0, 0,
            Fenster, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kennung)), modul, nullptr);
    }

    // The tool tip of the status line; it gets its text when a run fails.
    Hinweis = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, Fenster, nullptr, modul, nullptr);
}

void Hauptframe::Ordne(UINT dpi) {
    Dpi = dpi != 0 ? dpi : 96;
    std::vector<Gdigriff<HFONT>> schriften;
    for (const int viertelpunkte : Groessen)
        schriften.push_back(NeueSchrift(viertelpunkte, Dpi));

    for (std::size_t i = 0; i < fensterplan::AnzahlSteuerelemente; ++i) {
        const fensterplan::Steuerelement& plan = fensterplan::Steuerelemente[i];
        const fensterplan::Twips& r = plan.Rechteck;
        SetWindowPos(Elemente[i], nullptr, Pixel(r.Links, Dpi), Pixel(r.Oben, Dpi),
                     Pixel(r.Breite, Dpi), Pixel(r.Hoehe, Dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(Elemente[i], WM_SETFONT,
                     reinterpret_cast<WPARAM>(schriften[Schriftnummer(plan.Schriftpunkte)].get()),
                     FALSE);
    }
    // The old fonts go only now that no control uses them.
    Schriften = std::move(schriften);

    const int breite = Pixel(fensterplan::BreiteTwips, Dpi);
    const int hoehe = Pixel(fensterplan::HoeheTwips, Dpi);
    RECT rahmen{0, 0, breite, hoehe};
    AdjustWindowRectExForDpi(&rahmen, Fensterstil, FALSE, FensterstilErweitert, Dpi);
    SetWindowPos(Fenster, nullptr, 0, 0, rahmen.right - rahmen.left, rahmen.bottom - rahmen.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame is drawn at another DPI than asked (the system's, on
    // older systems), the client area comes out wrong: size it by the frame
    // the window really has.
    RECT innen;
    GetClientRect(Fenster, &innen);
    if (innen.right != breite || innen.bottom != hoehe) {
        GetWindowRect(Fenster, &rahmen);
        SetWindowPos(Fenster, nullptr, 0, 0, rahmen.right - rahmen.left + breite - innen.right,
                     rahmen.bottom - rahmen.top + hoehe - innen.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(Fenster, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Hauptframe::ZeigeMittig(int anzeige) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(Fenster, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT rahmen;
    GetWindowRect(Fenster, &rahmen);
    const RECT& arbeit = monitor.rcWork;
    const int breite = rahmen.right - rahmen.left;
    const int hoehe = rahmen.bottom - rahmen.top;
    SetWindowPos(Fenster, nullptr, arbeit.left + (arbeit.right - arbeit.left - breite) / 2,
                 arbeit.top + (arbeit.bottom - arbeit.top - hoehe) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Placed on a monitor of another DPI, the window has been scaled since
    // it was measured: centre it again.
    RECT neu;
    GetWindowRect(Fenster, &neu);
    if (neu.right - neu.left != breite || neu.bottom - neu.top != hoehe)
        SetWindowPos(Fenster, nullptr,
                     arbeit.left + (arbeit.right - arbeit.left - (neu.right - neu.left)) / 2,
                     arbeit.top + (arbeit.bottom - arbeit.top - (neu.bottom - neu.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    ShowWindow(Fenster, anzeige);
    UpdateWindow(Fenster);
    SetForegroundWindow(Fenster);
    SetFocus(Elemente[Nummer(fensterplan::ErsterFokus)]);
}

void Hauptframe::Verteile(MSG& nachricht) {
    if (Fenster != nullptr && IsDialogMessageW(Fenster, &nachricht))
        return;
    TranslateMessage(&nachricht);
    DispatchMessageW(&nachricht);
}

int Hauptframe::Nachrichtenschleife() {
    MSG nachricht{};
    for (;;) {
        const BOOL ergebnis = GetMessageW(&nachricht, nullptr, 0, 0);
        if (ergebnis == 0)
            return static_cast<int>(nachricht.wParam);
        if (ergebnis == -1)
            return 1;
        Verteile(nachricht);
    }
}

HWND Hauptframe::Element(std::string_view name) const {
    const std::size_t nummer = Nummer(name);
    return nummer < Elemente.size() ? Elemente[nummer] : nullptr;
}

fensterplan::Textfarbe Hauptframe::Farbe(HWND element) const {
    for (std::size_t i = 0; i < Elemente.size(); ++i)
        if (Elemente[i] == element)
            return fensterplan::Steuerelemente[i].Farbe;
    return fensterplan::Textfarbe::Fenstertext;
}

HWND Hauptframe::Eingabe(Feld feld) const {
    switch (feld) {
    case Feld::AnzahlSets:
        return Elemente[Nummer("AnzahlSets")];
    case Feld::AnzahlTANs:
        return Elemente[Nummer("AnzahlTANs")];
    case Feld::StellenTANs:
        return Elemente[Nummer("StellenTANs")];
    case Feld::Verzeichnis:
        break;
    }
    return Elemente[Nummer("Verzeichnis")];
}

std::string Hauptframe::Feldtext(Feld feld) const {
    const HWND eingabe = Eingabe(feld);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(eingabe)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(eingabe, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

void Hauptframe::SetzeFeldtext(Feld feld, std::string_view text) {
    SetWindowTextW(Eingabe(feld), Breit(text).c_str());
}

void Hauptframe::VerbergeStart() {
    const HWND start = Elemente[Nummer("Start")];
    const HWND status = Elemente[Nummer("Status")];
    // The status line takes the keyboard from Start or a field: there is
    // nothing left to type, and the folder field would be announced just
    // before the result.
    ShowWindow(status, SW_SHOWNA);
    LetzterFokus = status;
    if (GetFocus() != nullptr)
        SetFocus(status);
    ShowWindow(start, SW_HIDE);
    // Gone for good: nothing may still offer it to the keyboard.
    EnableWindow(start, FALSE);
}

void Hauptframe::SetzeStatus(std::string_view text) {
    StatusZeile->Setze(Breit(text));
}

void Hauptframe::ZeichneFenster() {
    RedrawWindow(Fenster, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Painted is not yet shown: GDI may hold drawing calls back, and Wine
    // hands a window's pixels on to the X server only when the thread looks
    // for messages and finds none, or when it paints 50 ms or more after it
    // last did so. A run that works for a second right after this call
    // would show Start and the fields as typed until its next status text
    // after those 50 ms. A look for a message that never comes lets the
    // pixels go now; it takes nothing out of the queue.
    GdiFlush();
    MSG keine;
    PeekMessageW(&keine, Fenster, NieGesendet, NieGesendet, PM_NOREMOVE | PM_NOYIELD);
}

void Hauptframe::Start_Click() {
    if (Gelaufen)
        return;
    Gelaufen = true;
    Ergebnis = Generierungslauf(*this, Zustand, Umgebung);
    ZeigeFehlerAlsHinweis();
    SageErgebnisAn();
}

void Hauptframe::SageErgebnisAn() {
    // The status line takes the keyboard (there is nothing left to type),
    // named with the final text and described by the corrections and
    // failures in plain text, one a line.
    const HWND status = Elemente[Nummer("Status")];
    StatusZeile->Beschreibe(Breit(Ergebnis.Beschreibung()));
    SetWindowLongPtrW(status, GWL_STYLE, GetWindowLongPtrW(status, GWL_STYLE) | WS_TABSTOP);
    SetFocus(status);
    // It has had the focus since Start hid: told again, so that a screen
    // reader says the final text now.
    NotifyWinEvent(EVENT_OBJECT_FOCUS, status, OBJID_CLIENT, CHILDID_SELF);
}

void Hauptframe::ZeigeFehlerAlsHinweis() {
    const std::vector<std::string> meldungen = Ergebnis.Meldungszeilen();
    if (meldungen.empty() || Hinweis == nullptr)
        return;
    std::wstring text;
    for (const std::string& meldung : meldungen) {
        if (!text.empty())
            text += L"\r\n";
        text += Breit(meldung);
    }
    TTTOOLINFOW werkzeug{};
    werkzeug.cbSize = sizeof werkzeug;
    werkzeug.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    werkzeug.hwnd = Fenster;
    werkzeug.uId = reinterpret_cast<UINT_PTR>(Elemente[Nummer("Status")]);
    werkzeug.lpszText = text.data();
    SendMessageW(Hinweis, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&werkzeug));
    // Several lines, each as wide as it needs, shown while the mouse rests.
    SendMessageW(Hinweis, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    SendMessageW(Hinweis, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
}

LRESULT CALLBACK Hauptframe::Fensterprozedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l) {
    if (nachricht == WM_NCCREATE) {
        auto* neu = static_cast<Hauptframe*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        neu->Fenster = fenster;
        SetWindowLongPtrW(fenster, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(neu));
    }
    auto* rahmen = reinterpret_cast<Hauptframe*>(GetWindowLongPtrW(fenster, GWLP_USERDATA));
    if (rahmen == nullptr)
        return DefWindowProcW(fenster, nachricht, w, l);
    return rahmen->Bearbeite(nachricht, w, l);
}

LRESULT Hauptframe::Bearbeite(UINT nachricht, WPARAM w, LPARAM l) {
    switch (nachricht) {
    case WM_COMMAND:
        if (LOWORD(w) == ErsteKennung + static_cast<int>(Nummer("Start")) &&
            HIWORD(w) == BN_CLICKED)
            Start_Click();
        // Enter: clicks Start where it has the keyboard, elsewhere nothing.
        else if (LOWORD(w) == IDOK && GetFocus() == Elemente[Nummer("Start")] &&
                 IsWindowVisible(Elemente[Nummer("Start")]))
            Start_Click();
        return 0;

    case WM_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(w);
        const auto label = reinterpret_cast<HWND>(l);
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, Hintergrundfarbe);
        SetTextColor(dc, GetSysColor(Farbe(label) == fensterplan::Textfarbe::Hervorhebung
                                         ? COLOR_HIGHLIGHT
                                         : COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(Hintergrund.get());
    }

    case WM_ERASEBKGND: {
        RECT flaeche;
        GetClientRect(Fenster, &flaeche);
        FillRect(reinterpret_cast<HDC>(w), &flaeche, Hintergrund.get());
        return 1;
    }

    // The keyboard comes back to the control that had it.
    case WM_ACTIVATE:
        if (LOWORD(w) == WA_INACTIVE) {
            const HWND fokus = GetFocus();
            if (fokus != nullptr && IsChild(Fenster, fokus))
                LetzterFokus = fokus;
        } else if (LetzterFokus != nullptr && IsWindowVisible(LetzterFokus)) {
            SetFocus(LetzterFokus);
            return 0;
        }
        break;

    case WM_DPICHANGED: {
        Ordne(HIWORD(w));
        const auto* vorschlag = reinterpret_cast<const RECT*>(l);
        SetWindowPos(Fenster, nullptr, vorschlag->left, vorschlag->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }

    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;

    case WM_NCDESTROY: {
        const HWND fenster = Fenster;
        SetWindowLongPtrW(fenster, GWLP_USERDATA, 0);
        Fenster = nullptr;
        return DefWindowProcW(fenster, nachricht, w, l);
    }
    }
    return DefWindowProcW(Fenster, nachricht, w, l);
}

} // namespace tanlisten
