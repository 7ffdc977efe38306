#pragma once

#include "generation/Fensterschnittstelle.h"
#include "generation/Laufumgebung.h"
#include "generation/Statustakt.h"

#include <map>
#include <string>
#include <vector>

namespace tanlisten::test {

// The field as the recorded calls name it.
inline const char* Feldkennung(Feld feld) {
    switch (feld) {
    case Feld::AnzahlSets:
        return "AnzahlSets";
    case Feld::AnzahlTANs:
        return "AnzahlTANs";
    case Feld::StellenTANs:
        return "StellenTANs";
    case Feld::Verzeichnis:
        return "Verzeichnis";
    }
    return "?";
}

// A clock for the status pacing under which every text is due: each read
// is a second after the one before.
inline Statustakt::Uhr::time_point SekundeJeAblesung() {
    static Statustakt::Uhr::time_point zeit{};
    zeit += std::chrono::seconds(1);
    return zeit;
}

// A run whose window is handed every status text, with an optional source
// of random numbers and file system.
inline Laufumgebung JederStatus(Zufallsquelle* zufall = nullptr, Dateisystem* system = nullptr) {
    return {zufall, system, &SekundeJeAblesung};
}

// A window that records every call of the run, in order, as text:
// "lies AnzahlSets", "setze AnzahlSets 99", "verberge Start",
// "status Erzeuge TAN 1", "zeichne Fenster".
class AufzeichnendesFenster : public Fensterschnittstelle {
public:
    AufzeichnendesFenster(std::string sets, std::string tans, std::string stellen,
                          std::string verzeichnis) {
        Texte[Feld::AnzahlSets] = std::move(sets);
        Texte[Feld::AnzahlTANs] = std::move(tans);
        Texte[Feld::StellenTANs] = std::move(stellen);
        Texte[Feld::Verzeichnis] = std::move(verzeichnis);
    }

    std::string Feldtext(Feld feld) const override {
        Aufrufe.push_back(std::string("lies ") + Feldkennung(feld));
        return Texte.at(feld);
    }
    void SetzeFeldtext(Feld feld, std::string_view text) override {
        Aufrufe.push_back(std::string("setze ") + Feldkennung(feld) + " " + std::string(text));
        Texte[feld] = std::string(text);
    }
    void VerbergeStart() override { Aufrufe.emplace_back("verberge Start"); }
    void SetzeStatus(std::string_view text) override {
        Aufrufe.push_back("status " + std::string(text));
        Status.emplace_back(text);
    }
    void ZeichneFenster() override { Aufrufe.emplace_back("zeichne Fenster"); }

    std::map<Feld, std::string> Texte;
    mutable std::vector<std::string> Aufrufe;
    std::vector<std::string> Status;
};

} // namespace tanlisten::test
