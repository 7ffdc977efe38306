#pragma once

#include "fensterplan/Fensterplan.h"
#include "generation/Fensterschnittstelle.h"
#include "generation/Laufergebnis.h"
#include "generation/Laufumgebung.h"
#include "generation/Laufzustand.h"
#include "system/windows/Griff.h"
#include "window-win32/Statuszeile.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace tanlisten {

// The program's only window on Windows, drawn with the system's own
// controls: three number fields with their labels, the directory field, the
// Start button and the status line beneath it. A click on Start runs the
// generation against this window, on the one thread and inside the click;
// the window owns the run state for its whole life. Laid out in twips and
// scaled to the DPI of its monitor.
class Hauptframe final : public Fensterschnittstelle {
public:
    // Creates the window, not yet shown. Throws std::system_error when the
    // system refuses it. The run gets umgebung.
    explicit Hauptframe(Laufumgebung umgebung = {});
    ~Hauptframe() override;
    Hauptframe(const Hauptframe&) = delete;
    Hauptframe& operator=(const Hauptframe&) = delete;

    // Shows the window in the middle of its monitor's work area, with the
    // keyboard in AnzahlSets.
    void ZeigeMittig(int anzeige = SW_SHOWNORMAL);

    // Hands one message of the thread on: Tab, Enter and Space go through
    // the dialog keyboard handling first, everything else to its window.
    void Verteile(MSG& nachricht);
    // Runs the message loop until the window is closed; the exit code.
    int Nachrichtenschleife();

    HWND Handle() const { return Fenster; }
    // A control by name ("Label1", "AnzahlSets", "Start", "Status", ...),
    // nullptr for any other name.
    HWND Element(std::string_view name) const;
    // The tool tip window of the status line.
    HWND Hinweisfenster() const { return Hinweis; }

    std::string Feldtext(Feld feld) const override;
    void SetzeFeldtext(Feld feld, std::string_view text) override;
    void VerbergeStart() override;
    void SetzeStatus(std::string_view text) override;
    void ZeichneFenster() override;

    // The whole run; called by a click on Start. Runs at most once.
    void Start_Click();

private:
    static LRESULT CALLBACK Fensterprozedur(HWND fenster, UINT nachricht, WPARAM w, LPARAM l);
    LRESULT Bearbeite(UINT nachricht, WPARAM w, LPARAM l);
    void ErzeugeSteuerelemente();
    // Fonts, control rectangles and window size for a DPI.
    void Ordne(UINT dpi);
    void ZeigeFehlerAlsHinweis();
    // Makes the result what a screen reader says next.
    void SageErgebnisAn();
    HWND Eingabe(Feld feld) const;
    // The text colour of a control of the plan.
    fensterplan::Textfarbe Farbe(HWND element) const;

    HWND Fenster = nullptr;
    // In the order of the plan.
    std::array<HWND, fensterplan::AnzahlSteuerelemente> Elemente{};
    std::optional<Statuszeile> StatusZeile;
    HWND Hinweis = nullptr; // tool tip, destroyed with its owner
    HWND LetzterFokus = nullptr;

    Gdigriff<HBRUSH> Hintergrund;
    // One font per size of the plan.
    std::vector<Gdigriff<HFONT>> Schriften;
    UINT Dpi = 96;

    Laufumgebung Umgebung;
    Laufzustand Zustand;
    Laufergebnis Ergebnis;
    bool Gelaufen = false;
};

} // namespace tanlisten
