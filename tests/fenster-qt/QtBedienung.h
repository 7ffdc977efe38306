#pragma once

#include "tests/support/FehlerDateisystem.h"
#include "tests/support/Fenstertests.h"
#include "window/HauptframeQt.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace tanlisten::test {

// The Qt window for the tests both windows share: keys and clicks as QTest
// sends them, the rest read from the widgets and from Qt's accessibility
// interfaces. First the members of Fensterbedienung (Fenstertests.h, where
// each is described), then what the Qt tests use of their own.
class QtBedienung {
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
    QWidget* Element(std::string_view name) const;

private:
    // The system's file system, with a look at the window in between.
    FehlerDateisystem Dateien;
    Hauptframe Fenster{nullptr, Laufumgebung{nullptr, &Dateien}};
};

static_assert(Fensterbedienung<QtBedienung>);

} // namespace tanlisten::test
