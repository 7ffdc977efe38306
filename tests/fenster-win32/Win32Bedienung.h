#pragma once

#include "tests/support/FehlerDateisystem.h"
#include "tests/support/Fenstertests.h"
#include "window-win32/HauptframeWin32.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tanlisten::test {

// The native window for the tests both windows share: keys posted as the
// keyboard posts them and handed on as the window's message loop does,
// clicks as BM_CLICK, the rest read from the controls, the screen and MSAA.
// First the members of Fensterbedienung (Fenstertests.h, where each is
// described), then what the Win32 tests use of their own.
class Win32Bedienung {
public:
    void ZeigeAktiv();
    std::string Titel() const;
    Pixelgroesse Innenflaeche() const;
    bool FesteGroesseOhneMinMax() const;
    int AbstandVonDerMitte() const;
    Pixelfarbe Hintergrund() const;
    bool InHervorhebungsfarbe(std::string_view name) const;
    std::string Text(std::string_view name) const;
    void SetzeText(std::string_view name, const std::string& text);
    Pixelrechteck Rechteck(std::string_view name) const;
    int Schriftpixel(std::string_view name) const;
    test::Ausrichtung Ausrichtung(std::string_view name) const;
    std::string GenanntNach(std::string_view name) const;
    std::string Fokus() const;
    void Tab();
    void Enter(std::string_view name);
    void Klick();
    void KlickeNochmal();
    bool Sichtbar(std::string_view name) const;
    bool Bedienbar(std::string_view name) const;
    std::string ObenAufStatus() const;
    std::vector<std::string> Hinweiszeilen() const;
    std::string ZugangName(std::string_view name) const;
    std::string ZugangBeschreibung(std::string_view name) const;
    static std::string Pfadtext(const std::filesystem::path& pfad);
    void WaehrendDesLaufs(std::function<void()> beobachter) {
        Dateien.Beobachter = EinmalBeimOeffnen(std::move(beobachter));
    }

    Hauptframe& Rahmen() { return Fenster; }
    HWND Element(std::string_view name) const;
    // The name of a control, or its class for any other window.
    std::string NameVon(HWND element) const;
    // Hands every waiting message to the window, as its message loop does.
    void Pumpe();
    // A key pressed and released on the control that has the keyboard.
    void Taste(UINT taste);

private:
    // Name or description of a control through MSAA.
    std::string Zugang(std::string_view name, bool beschreibung) const;

    // The system's file system, with a look at the window in between.
    FehlerDateisystem Dateien;
    Hauptframe Fenster{Laufumgebung{nullptr, &Dateien}};
};

static_assert(Fensterbedienung<Win32Bedienung>);

} // namespace tanlisten::test
