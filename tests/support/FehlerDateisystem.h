#pragma once

#include "generation/Dateisystem.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tanlisten::test {

// The system's file system with operations made to fail on purpose: the
// n-th call of a chosen kind reports Grund instead of doing its work.
// Every other call goes to the real system, so what a failure leaves behind
// can be checked on the disk.
class FehlerDateisystem final : public Dateisystem {
public:
    enum class Vorgang {
        OeffneOrdner,
        NeueTempdatei,
        Schreibe,
        BeginneAbgleich,
        Schliesse,
        Synchronisiere,
        Sperre,
        PruefeZiel,
        Benenne,
        Ersetze,
        NimmZurueck,
        OrdnerSynchronisiere,
        Entferne,
    };

    static constexpr const char* Grund = "injected failure";

    struct Fehlschlag {
        Vorgang Art;
        int NterAufruf;
    };

    FehlerDateisystem() = default;
    FehlerDateisystem(Vorgang vorgang, int nterAufruf) : Plan{{vorgang, nterAufruf}} {}
    explicit FehlerDateisystem(std::vector<Fehlschlag> plan) : Plan(std::move(plan)) {}

    std::string Systempfad(std::string_view ausgabepfad) const override {
        return Systemdateisystem().Systempfad(ausgabepfad);
    }

    std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const Ordnerangabe& angabe,
                                                       Fehlergrund& grund) override {
        if (Trifft(Vorgang::OeffneOrdner)) {
            grund = Grund;
            return nullptr;
        }
        auto ordner = Systemdateisystem().OeffneAusgabeordner(angabe, grund);
        if (!ordner)
            return nullptr;
        return std::make_unique<Ordner>(*this, std::move(ordner));
    }

    // Told of every call before it is made (or fails), on the thread that
    // makes it.
    std::function<void(Vorgang)> Beobachter;
    // Told of every write, sync and name of a file, with the file's
    // temporary name, after Beobachter.
    std::function<void(Vorgang, const std::string&)> Dateibeobachter;

private:
    // True for a call that is to fail. Calls come from more than one
    // thread: the run syncs files beside its writing. The observer is told
    // outside the lock, so that it may wait for a call on another thread.
    bool Trifft(Vorgang vorgang, const std::string* tempname = nullptr) {
        if (Beobachter)
            Beobachter(vorgang);
        if (Dateibeobachter && tempname != nullptr)
            Dateibeobachter(vorgang, *tempname);
        const std::lock_guard sperre(Zugriff);
        bool trifft = false;
        for (Fehlschlag& fehlschlag : Plan) {
            if (fehlschlag.Art == vorgang && --fehlschlag.NterAufruf == 0)
                trifft = true;
        }
        return trifft;
    }
    Fehlergrund Pruefe(Vorgang vorgang, const std::string* tempname = nullptr) {
        return Trifft(vorgang, tempname) ? Fehlergrund(Grund) : std::nullopt;
    }

    class Datei final : public Tempdatei {
    public:
        Datei(FehlerDateisystem& plan, std::unique_ptr<Tempdatei> echt)
            : System(plan), Echt(std::move(echt)) {}
        const std::string& Name() const override { return Echt->Name(); }
        Fehlergrund Schreibe(std::span<const char> bytes) override {
            if (auto grund = System.Pruefe(Vorgang::Schreibe, &Echt->Name()))
                return grund;
            return Echt->Schreibe(bytes);
        }
        Fehlergrund BeginneAbgleich() override {
            if (auto grund = System.Pruefe(Vorgang::BeginneAbgleich))
                return grund;
            return Echt->BeginneAbgleich();
        }
        Fehlergrund Schliesse() override {
            // The real file is closed either way, as a failed close does.
            auto echt = Echt->Schliesse();
            if (auto grund = System.Pruefe(Vorgang::Schliesse))
                return grund;
            return echt;
        }

    private:
        FehlerDateisystem& System;
        std::unique_ptr<Tempdatei> Echt;
    };

    class Ordner final : public Ausgabeordner {
    public:
        Ordner(FehlerDateisystem& plan, std::unique_ptr<Ausgabeordner> echt)
            : System(plan), Echt(std::move(echt)) {}
        const Ordnerangabe& Angabe() const override { return Echt->Angabe(); }
        std::unique_ptr<Tempdatei> NeueTempdatei(const std::string& zielname,
                                                 Fehlergrund& grund) override {
            if (System.Trifft(Vorgang::NeueTempdatei)) {
                grund = Grund;
                return nullptr;
            }
            auto datei = Echt->NeueTempdatei(zielname, grund);
            if (!datei)
                return nullptr;
            return std::make_unique<Datei>(System, std::move(datei));
        }
        Fehlergrund SynchronisiereDatei(const std::string& tempname) override {
            if (auto grund = System.Pruefe(Vorgang::Synchronisiere, &tempname))
                return grund;
            return Echt->SynchronisiereDatei(tempname);
        }
        Fehlergrund Sperre() override {
            if (auto grund = System.Pruefe(Vorgang::Sperre))
                return grund;
            return Echt->Sperre();
        }
        void Entsperre() override { Echt->Entsperre(); }
        Fehlergrund PruefeZiel(const std::string& zielname) override {
            if (auto grund = System.Pruefe(Vorgang::PruefeZiel))
                return grund;
            return Echt->PruefeZiel(zielname);
        }
        Fehlergrund Benenne(const std::string& tempname) override {
            if (auto grund = System.Pruefe(Vorgang::Benenne, &tempname))
                return grund;
            return Echt->Benenne(tempname);
        }
        Fehlergrund Ersetze(const std::string& tempname, const std::string& zielname) override {
            if (auto grund = System.Pruefe(Vorgang::Ersetze))
                return grund;
            return Echt->Ersetze(tempname, zielname);
        }
        Fehlergrund NimmZurueck(const std::string& tempname, const std::string& zielname) override {
            if (auto grund = System.Pruefe(Vorgang::NimmZurueck))
                return grund;
            return Echt->NimmZurueck(tempname, zielname);
        }
        // A removal that fails leaves the file for the folder to remove
        // when it goes, as the run ends.
        Fehlergrund Entferne(const std::string& tempname) override {
            if (auto grund = System.Pruefe(Vorgang::Entferne))
                return grund;
            return Echt->Entferne(tempname);
        }
        std::vector<Rest> Reste() override { return Echt->Reste(); }
        Fehlergrund EntferneRest(const std::string& name) override {
            return Echt->EntferneRest(name);
        }
        Fehlergrund Synchronisiere() override {
            if (auto grund = System.Pruefe(Vorgang::OrdnerSynchronisiere))
                return grund;
            return Echt->Synchronisiere();
        }

    private:
        FehlerDateisystem& System;
        std::unique_ptr<Ausgabeordner> Echt;
    };

    std::vector<Fehlschlag> Plan;
    std::mutex Zugriff;
};

// An observer for FehlerDateisystem that calls beobachter once, when the
// run opens its folder. The run does that on its own thread (the window's),
// after it has hidden Start and while it draws: beobachter sees the window
// as it is during the run. The draw itself runs on a thread of its own,
// where the window must not be touched.
inline std::function<void(FehlerDateisystem::Vorgang)>
EinmalBeimOeffnen(std::function<void()> beobachter) {
    return [beobachter = std::move(beobachter)](FehlerDateisystem::Vorgang vorgang) mutable {
        if (vorgang == FehlerDateisystem::Vorgang::OeffneOrdner && beobachter)
            std::exchange(beobachter, {})();
    };
}

} // namespace tanlisten::test
