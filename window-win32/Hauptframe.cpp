/*
 * Builds the main window and runs its message loop: a fixed-size frame whose child controls come
 * from the table Bauplaene, laid out in twips and converted to pixels at the window's DPI. The
 * constructor registers the class, creates the frame (the window procedure ties the HWND to this
 * object on WM_NCCREATE), creates the controls and lays them out; Ordne runs again on each DPI
 * change. ZeigeMittig shows the window and Nachrichtenschleife pumps messages through the dialog
 * keyboard handling. Start, by click or Enter, runs one Generierungslauf that reads and writes the
 * fields through Feldtext, SetzeFeldtext and SetzeStatus, after which the result goes to the
 * status line and, for messages, to a tool tip.
 */
#include "Hauptframe.h"

#include "Breittext.h"
#include "Generierungslauf.h"
#include "Ressourcen.h"

#include <commctrl.h>

#include <array>
#include <iterator>
#include <string>
#include <system_error>

namespace tanlisten {

namespace {

// RegistriereKlasse registers this class only if the module does not have it yet, so a second
// Hauptframe reuses it.
constexpr wchar_t Klassenname[] = L"TanlistenHauptframe";
constexpr wchar_t Titel[] = L"Riraduvirurivuverirerav";
// Fills the frame in WM_ERASEBKGND, backs static text in WM_CTLCOLORSTATIC and is handed to the
// status line; the brush Hintergrund is made from it.
constexpr COLORREF Hintergrundfarbe = RGB(0xE0, 0xE0, 0xE0);

// A fixed single border with a close button only.
constexpr DWORD Fensterstil = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Used both for creating the window and by AdjustWindowRectExForDpi in Ordne, so the computed
// outer size matches the frame the window really has.
constexpr DWORD FensterstilErweitert = 0;

// The client area in twips (1/1440 inch).
constexpr int BreiteTwips = 6855;
// At 96 DPI the client area comes to MulDiv(6855, 96, 1440) = 457 by MulDiv(4365, 96, 1440) = 291
// pixels.
constexpr int HoeheTwips = 4365;

// Twips to pixels at a DPI, rounded.
int Pixel(int twips, UINT dpi) {
    // MulDiv rounds to the nearest integer: 255 twips at 120 DPI give 30600 / 1440 = 21.25, so 21
    // pixels.
    return MulDiv(twips, static_cast<int>(dpi), 1440);
}

// Indexes both Viertelpunkte and Schriften, so its order must match the array entries.
enum class Schriftgroesse : std::size_t { Grund, Titel, Knopf, Status };

// Font sizes in quarter points, by Schriftgroesse: 9.75, 18, 12 and 13.5 points.
constexpr std::array<int, 4> Viertelpunkte{39, 72, 48, 54};

// Windows finds the typeface itself, or its substitute.
Gdiobjekt<HFONT> NeueSchrift(int viertelpunkte, UINT dpi) {
    // Example: 72 quarter points at 96 DPI give 72 * 96 / 288 = 24 pixels; the negative height
    // passed on asks for the character height rather than the cell height.
    const int hoehe = MulDiv(viertelpunkte, static_cast<int>(dpi), 4 * 72);
    return Gdiobjekt<HFONT>(CreateFontW(
        -hoehe, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif"));
}

// Each control, in the order of creation: the order Tab follows through
// those that take the keyboard, the order from top to bottom where controls
// overlap (Start over Status), and each field right after its label, where
// screen readers take its name from.
struct Bauplan {
    // Element compares a requested name against this; a name not in the table yields nullptr.
    const char* Name;
    const wchar_t* Klasse; // nullptr: the status line
    const wchar_t* Text;
    DWORD Stil;
    DWORD StilErweitert;
    // Ordne converts these with Pixel each time it runs, so the layout follows the DPI.
    int Links, Oben, Breite, Hoehe; // twips
    Schriftgroesse Schrift;
};

// SS_NOPREFIX shows an ampersand in the text as it is instead of turning it into an access-key
// underline.
constexpr DWORD Label = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
// ES_AUTOHSCROLL lets the text scroll past the field's width instead of stopping input at the
// edge.
constexpr DWORD Zahlfeld = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT;
constexpr DWORD Textfeld = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
// Not the default button: Enter in a field starts nothing.
constexpr DWORD Knopf = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// An entry's index is its slot in Elemente and its control ID ErsteKennung + index, so the
// constants AnzahlSets, Start, Status and the rest must equal positions here: Start is index 7, ID
// 107.
constexpr Bauplan Bauplaene[] = {
    {"Label1", WC_STATICW, L"Generierung von Wirbelzahlen", Label, 0, 240, 240, 6375, 495,
     Schriftgroesse::Titel},
    {"Label2", WC_STATICW, L"TAN-Sets sollen angelegt werden (max. 99)", Label, 0, 1800, 960, 4215,
     255, Schriftgroesse::Grund},
    {"AnzahlSets", WC_EDITW, L"1", Zahlfeld, WS_EX_CLIENTEDGE, 960, 960, 735, 285,
     Schriftgroesse::Grund},
    {"Label3", WC_STATICW, L"TAN soll jedes Set enthalten (max. 99999)", Label, 0, 1800, 1440, 4095,
     255, Schriftgroesse::Grund},
    {"AnzahlTANs", WC_EDITW, L"100", Zahlfeld, WS_EX_CLIENTEDGE, 960, 1440, 735, 285,
     Schriftgroesse::Grund},
    {"Label4", WC_STATICW, L"Stellen soll jede TAN haben (max. 9)", Label, 0, 1800, 1920, 3975, 255,
     Schriftgroesse::Grund},
    {"StellenTANs", WC_EDITW, L"6", Zahlfeld, WS_EX_CLIENTEDGE, 960, 1920, 735, 285,
     Schriftgroesse::Grund},
    {"Start", WC_BUTTONW, L"Start", Knopf, 0, 960, 3360, 4935, 735, Schriftgroesse::Knopf},
    {"Status", nullptr, L"", 0, 0, 1560, 3480, 3735, 495, Schriftgroesse::Status},
    {"Label5", WC_STATICW, L"Verzeichnis, in dem die TAN-Sets gespeichert werden:", Label, 0, 960,
     2400, 5175, 255, Schriftgroesse::Grund},
    {"Verzeichnis", WC_EDITW, L"C:\\TAN\\", Textfeld, WS_EX_CLIENTEDGE, 960, 2760, 4935, 360,
     Schriftgroesse::Grund},
};

// Control numbers start above IDOK and IDCANCEL, which the dialog keyboard
// handling sends for Enter and Escape.
constexpr int ErsteKennung = 100;

// RegisterClassExW's result is not checked; if it fails, CreateWindowExW in the constructor fails
// and that throws.
void RegistriereKlasse(HINSTANCE modul, WNDPROC prozedur) {
    WNDCLASSEXW klasse{};
    if (GetClassInfoExW(modul, Klassenname, &klasse))
        return;
    klasse.cbSize = sizeof klasse;
    klasse.lpfnWndProc = prozedur;
    klasse.hInstance = modul;
    klasse.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    klasse.hIcon = LoadIconW(modul, MAKEINTRESOURCEW(TANLISTEN_SYMBOL));
    // The small icon is loaded at the system's small-icon size, so a picture drawn for that size
    // is picked instead of the large one scaled down.
    klasse.hIconSm = static_cast<HICON>(LoadImageW(modul, MAKEINTRESOURCEW(TANLISTEN_SYMBOL),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    klasse.lpszClassName = Klassenname;
    RegisterClassExW(&klasse);
}

} // namespace

Hauptframe::Hauptframe(Laufumgebung umgebung)
    : Hintergrund(CreateSolidBrush(Hintergrundfarbe)), Umgebung(umgebung) {
    // Initialised before any control is made, so the tool tip class is registered when
    // ErzeugeSteuerelemente asks for it.
    const INITCOMMONCONTROLSEX steuerelemente{sizeof(INITCOMMONCONTROLSEX),
                                              ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&steuerelemente);

    const HINSTANCE modul = GetModuleHandleW(nullptr);
    RegistriereKlasse(modul, &Hauptframe::Fensterprozedur);
    // Passing this as the creation parameter lets Fensterprozedur set Fenster on WM_NCCREATE; the
    // size is zero because Ordne sets it later.
    CreateWindowExW(FensterstilErweitert, Klassenname, Titel, Fensterstil, 0, 0, 0, 0, nullptr,
                    nullptr, modul, this);
    // If creation fails after WM_NCCREATE, WM_NCDESTROY has already reset Fenster to null, so this
    // check covers both cases.
    if (Fenster == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWindowExW");

    ErzeugeSteuerelemente();
    // GetDpiForWindow returns 0 on failure; Ordne then falls back to 96.
    Ordne(GetDpiForWindow(Fenster));
}

Hauptframe::~Hauptframe() {
    // Fenster is null once WM_NCDESTROY has run, so a window the user already closed is not
    // destroyed twice; otherwise this sends WM_DESTROY and thus posts the quit message.
    if (Fenster != nullptr)
        DestroyWindow(Fenster);
}

void Hauptframe::ErzeugeSteuerelemente() {
    static_assert(std::size(Bauplaene) == AnzahlSteuerelemente);
    const HINSTANCE modul = GetModuleHandleW(nullptr);
    for (int i = 0; i < AnzahlSteuerelemente; ++i) {
        const Bauplan& plan = Bauplaene[i];
        if (plan.Klasse == nullptr) {
            // The status line lives in the optional StatusZeile; its handle goes into Elemente so
            // layout and fonts treat it like any other control.
            StatusZeile.emplace(Fenster, ErsteKennung + i, Hintergrundfarbe);
            Elemente[i] = StatusZeile->Handle();
            continue;
        }
        // Made at zero size because Ordne places it; for a child window the HMENU argument carries
        // the control ID.
        Elemente[i] = CreateWindowExW(
            plan.StilErweitert, plan.Klasse, plan.Text, plan.Stil, 0, 0, 0, 0, Fenster,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(ErsteKennung + i)), modul, nullptr);
    }

    // The tool tip of the status line; it gets its text when a run fails.
    Hinweis = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, Fenster, nullptr, modul, nullptr);
}

void Hauptframe::Ordne(UINT dpi) {
    // Zero, as GetDpiForWindow returns on failure, becomes 96.
    Dpi = dpi != 0 ? dpi : 96;
    // New fonts go into a local array first, since the controls still use the fonts held in
    // Schriften.
    decltype(Schriften) schriften;
    static_assert(std::tuple_size_v<decltype(Schriften)> == Viertelpunkte.size());
    for (std::size_t i = 0; i < schriften.size(); ++i)
        schriften[i] = NeueSchrift(Viertelpunkte[i], Dpi);

    for (int i = 0; i < AnzahlSteuerelemente; ++i) {
        const Bauplan& plan = Bauplaene[i];
        // SWP_NOZORDER keeps the creation order as the stacking order, which keeps Start above
        // Status.
        SetWindowPos(Elemente[i], nullptr, Pixel(plan.Links, Dpi), Pixel(plan.Oben, Dpi),
                     Pixel(plan.Breite, Dpi), Pixel(plan.Hoehe, Dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // FALSE skips a repaint per control; the RedrawWindow at the end repaints everything once.
        SendMessageW(
            Elemente[i], WM_SETFONT,
            reinterpret_cast<WPARAM>(schriften[static_cast<std::size_t>(plan.Schrift)].Get()),
            FALSE);
    }
    // The old fonts go only now that no control uses them.
    Schriften = std::move(schriften);

    const int breite = Pixel(BreiteTwips, Dpi);
    const int hoehe = Pixel(HoeheTwips, Dpi);
    RECT rahmen{0, 0, breite, hoehe};
    // FALSE because the frame has no menu; the rectangle grows by caption and borders measured at
    // Dpi.
    AdjustWindowRectExForDpi(&rahmen, Fensterstil, FALSE, FensterstilErweitert, Dpi);
    SetWindowPos(Fenster, nullptr, 0, 0, rahmen.right - rahmen.left, rahmen.bottom - rahmen.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame is drawn at another DPI than asked (the system's, on
    // older systems), the client area comes out wrong: size it by the frame
    // the window really has.
    RECT innen;
    GetClientRect(Fenster, &innen);
    // Example: if the client area came out 455 pixels wide instead of 457, the frame is widened by
    // the missing 2.
    if (innen.right != breite || innen.bottom != hoehe) {
        GetWindowRect(Fenster, &rahmen);
        SetWindowPos(Fenster, nullptr, 0, 0, rahmen.right - rahmen.left + breite - innen.right,
                     rahmen.bottom - rahmen.top + hoehe - innen.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(Fenster, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Example: a 1920-pixel work area and a 475-pixel window give left = (1920 - 475) / 2 = 722, with
// integer division.
void Hauptframe::ZeigeMittig(int anzeige) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // MONITOR_DEFAULTTOPRIMARY still yields a monitor when the window, still at 0,0, lies on none.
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
    // The keyboard starts in the number-of-sets field, the first one to fill in.
    SetFocus(Elemente[AnzahlSets]);
}

void Hauptframe::Verteile(MSG& nachricht) {
    // IsDialogMessageW gives the plain window Tab and arrow navigation and turns Enter into
    // WM_COMMAND with IDOK; a message it handled must not be dispatched again.
    if (Fenster != nullptr && IsDialogMessageW(Fenster, &nachricht))
        return;
    TranslateMessage(&nachricht);
    DispatchMessageW(&nachricht);
}

int Hauptframe::Nachrichtenschleife() {
    MSG nachricht{};
    for (;;) {
        const BOOL ergebnis = GetMessageW(&nachricht, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT, whose wParam is the 0 posted on WM_DESTROY, and -1 on
        // failure, which ends the loop with 1.
        if (ergebnis == 0)
            return static_cast<int>(nachricht.wParam);
        if (ergebnis == -1)
            return 1;
        Verteile(nachricht);
    }
}

// A linear search of the table; an unknown name gives nullptr.
HWND Hauptframe::Element(std::string_view name) const {
    for (int i = 0; i < AnzahlSteuerelemente; ++i)
        if (name == Bauplaene[i].Name)
            return Elemente[i];
    return nullptr;
}

HWND Hauptframe::Eingabe(Feld feld) const {
    switch (feld) {
    case Feld::AnzahlSets:
        return Elemente[AnzahlSets];
    case Feld::AnzahlTANs:
        return Elemente[AnzahlTANs];
    case Feld::StellenTANs:
        return Elemente[StellenTANs];
    case Feld::Verzeichnis:
        // Leaving the switch makes every path return; any value not listed also lands on the
        // folder field.
        break;
    }
    return Elemente[Verzeichnis];
}

std::string Hauptframe::Feldtext(Feld feld) const {
    const HWND eingabe = Eingabe(feld);
    // One extra character for the terminator GetWindowTextW writes; the resize to its returned
    // count drops it, so an empty field gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(eingabe)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(eingabe, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

void Hauptframe::SetzeFeldtext(Feld feld, std::string_view text) {
    SetWindowTextW(Eingabe(feld), Breit(text).c_str());
}

void Hauptframe::VerbergeStart() {
    const HWND start = Elemente[Start];
    // The keyboard moves on to the next control rather than into nothing.
    if (GetFocus() == start)
        SetFocus(Elemente[Verzeichnis]);
    ShowWindow(start, SW_HIDE);
    // Gone for good: nothing may still offer it to the keyboard.
    EnableWindow(start, FALSE);
    // SW_SHOWNA shows the status line without activating it.
    ShowWindow(Elemente[Status], SW_SHOWNA);
}

void Hauptframe::SetzeStatus(std::string_view text) {
    StatusZeile->Setze(Breit(text));
}

// RDW_UPDATENOW paints at once instead of waiting for WM_PAINT from the queue, which is not read
// while a run works inside Start_Click.
void Hauptframe::ZeichneFenster() {
    RedrawWindow(Fenster, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Hauptframe::Start_Click() {
    // Gelaufen allows a single run per window; both the click and the Enter path come here.
    if (Gelaufen)
        return;
    Gelaufen = true;
    // The run executes synchronously inside the message handler, so no queued message is handled
    // until it returns.
    Ergebnis = Generierungslauf(*this, Zustand, Umgebung);
    ZeigeFehlerAlsHinweis();
    SageErgebnisAn();
}

void Hauptframe::SageErgebnisAn() {
    // The status line takes the keyboard (there is nothing left to type),
    // named with the final text and described by the corrections and
    // failures in plain text, one a line.
    const HWND status = Elemente[Status];
    StatusZeile->Beschreibe(Breit(Ergebnis.Beschreibung()));
    // WS_TABSTOP is added only now, so Tab reaches the status line once there is a result.
    SetWindowLongPtrW(status, GWL_STYLE, GetWindowLongPtrW(status, GWL_STYLE) | WS_TABSTOP);
    SetFocus(status);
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
    // TTF_IDISHWND makes uId the status line's handle, so the whole control is the tool;
    // TTF_SUBCLASS lets the tool tip see its mouse messages without relaying.
    werkzeug.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    werkzeug.hwnd = Fenster;
    werkzeug.uId = reinterpret_cast<UINT_PTR>(Elemente[Status]);
    werkzeug.lpszText = text.data();
    // TTM_ADDTOOLW copies the text, so the local string may end with this function.
    SendMessageW(Hinweis, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&werkzeug));
    // Several lines, each as wide as it needs, shown while the mouse rests.
    SendMessageW(Hinweis, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    // The tip stays up for 30000 ms, that is 30 seconds, while the mouse rests.
    SendMessageW(Hinweis, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
}

LRESULT CALLBACK Hauptframe::Fensterprozedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l) {
    if (nachricht == WM_NCCREATE) {
        auto* neu = static_cast<Hauptframe*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        neu->Fenster = fenster;
        SetWindowLongPtrW(fenster, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(neu));
    }
    auto* rahmen = reinterpret_cast<Hauptframe*>(GetWindowLongPtrW(fenster, GWLP_USERDATA));
    // Messages before WM_NCCREATE, and after WM_NCDESTROY cleared the pointer, find no object and
    // go to DefWindowProcW.
    if (rahmen == nullptr)
        return DefWindowProcW(fenster, nachricht, w, l);
    return rahmen->Bearbeite(nachricht, w, l);
}

LRESULT Hauptframe::Bearbeite(UINT nachricht, WPARAM w, LPARAM l) {
    switch (nachricht) {
    case WM_COMMAND:
        if (LOWORD(w) == ErsteKennung + Start && HIWORD(w) == BN_CLICKED)
            Start_Click();
        // Enter: clicks Start where it has the keyboard, elsewhere nothing.
        else if (LOWORD(w) == IDOK && GetFocus() == Elemente[Start] &&
                 IsWindowVisible(Elemente[Start]))
            Start_Click();
        // Every command returns 0, so IDCANCEL from Escape does nothing.
        return 0;

    case WM_CTLCOLORSTATIC: {
        const auto dc = reinterpret_cast<HDC>(w);
        const auto label = reinterpret_cast<HWND>(l);
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, Hintergrundfarbe);
        SetTextColor(dc,
                     GetSysColor(label == Elemente[Label1] ? COLOR_HIGHLIGHT : COLOR_WINDOWTEXT));
        // The returned brush paints the control's background in the frame's colour.
        return reinterpret_cast<LRESULT>(Hintergrund.Get());
    }

    case WM_ERASEBKGND: {
        RECT flaeche;
        GetClientRect(Fenster, &flaeche);
        FillRect(reinterpret_cast<HDC>(w), &flaeche, Hintergrund.Get());
        // Returning 1 tells Windows the background is erased.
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
            // Returning 0 keeps DefWindowProcW from moving the focus elsewhere.
            return 0;
        }
        break;

    case WM_DPICHANGED: {
        // HIWORD(w) is the new vertical DPI; Ordne sizes the frame itself, so only the suggested
        // top-left corner is taken from the rectangle.
        Ordne(HIWORD(w));
        const auto* vorschlag = reinterpret_cast<const RECT*>(l);
        SetWindowPos(Fenster, nullptr, vorschlag->left, vorschlag->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }

    case WM_DESTROY:
        // Ends Nachrichtenschleife with exit code 0.
        PostQuitMessage(0);
        return 0;

    case WM_NCDESTROY: {
        const HWND fenster = Fenster;
        // Later messages find no object and go to DefWindowProcW; a null Fenster tells the
        // destructor and Verteile the window is gone.
        SetWindowLongPtrW(fenster, GWLP_USERDATA, 0);
        Fenster = nullptr;
        return DefWindowProcW(fenster, nachricht, w, l);
    }
    }
    return DefWindowProcW(Fenster, nachricht, w, l);
}

} // namespace tanlisten
