/*
 * Lets a run be driven without a screen: it keeps the four field texts, ignores the start button
 * and drawing, and remembers the last status for LetzterStatus.
 */
#pragma once

#include "generation/Fensterschnittstelle.h"

#include <array>
#include <string>

namespace tanlisten::bench {

// A window that shows nothing: it holds the field texts and ignores the rest.
class StillesFenster final : public Fensterschnittstelle {
public:
    StillesFenster(std::string sets, std::string tans, std::string stellen, std::string verzeichnis)
        : Texte{std::move(sets), std::move(tans), std::move(stellen), std::move(verzeichnis)} {}

    // The array is indexed by Feld's underlying value, so the constructor's order (sets, TANs,
    // digits, folder) must match Feld's.
    std::string Feldtext(Feld feld) const override { return Texte[static_cast<int>(feld)]; }
    void SetzeFeldtext(Feld feld, std::string_view text) override {
        Texte[static_cast<int>(feld)] = std::string(text);
    }
    void VerbergeStart() override {}
    void SetzeStatus(std::string_view text) override { Letzter = text; }
    void ZeichneFenster() override {}

    std::string_view LetzterStatus() const { return Letzter; }

private:
    std::array<std::string, 4> Texte;
    std::string_view Letzter;
};

} // namespace tanlisten::bench
