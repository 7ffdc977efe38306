/*
 * Wraps the system's file system so that a test can make exactly one chosen operation fail. Every
 * call first asks the shared plan (the Ziel kind and the Rest counter) whether it is the one to
 * fail; if not, it forwards to the real object it wraps. The folder wrapper hands out file
 * wrappers, and both point back to the same FehlerDateisystem, so the count runs across the whole
 * run. The FehlerDateisystem must outlive every folder and file it hands out.
 */
#pragma once

#include "Dateisystem.h"

#include <memory>
#include <string>
#include <utility>

namespace tanlisten::test {

// The system's file system with one operation made to fail on purpose: the
// n-th call of the chosen kind reports Grund instead of doing its work.
// Every other call goes to the real system, so what a failure leaves behind
// can be checked on the disk.
class FehlerDateisystem final : public Dateisystem {
public:
    // One kind for each operation that can be made to fail; Entsperre and Entferne have no kind
    // and always go through.
    enum class Vorgang {
        OeffneOrdner,
        NeueTempdatei,
        Schreibe,
        BeginneAbgleich,
        Schliesse,
        Synchronisiere,
        Sperre,
        PruefeZiel,
        Ersetze,
        OrdnerSynchronisiere,
    };

    static constexpr const char* Grund = "injected failure";

    // Rest counts down only on calls of the chosen kind: with nterAufruf 2, the first such call
    // takes Rest to 1 and works, the second takes it to 0 and fails, and later calls take it below
    // 0 and work again.
    FehlerDateisystem(Vorgang vorgang, int nterAufruf) : Ziel(vorgang), Rest(nterAufruf) {}

    std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const std::string& systempfad,
                                                       Schreibfehler& fehler) override {
        if (Trifft(Vorgang::OeffneOrdner)) {
            // The failing path drops its closing slashes and backslashes, so "/tmp/Listen/" is
            // reported as "/tmp/Listen", the folder's own name.
            fehler = {systempfad.substr(0, systempfad.find_last_not_of("/\\") + 1), Grund};
            return nullptr;
        }
        // A real failure passes its own fehler through unchanged.
        auto ordner = Systemdateisystem().OeffneAusgabeordner(systempfad, fehler);
        if (!ordner)
            return nullptr;
        // Wrapping the real folder puts its later calls, and those of its files, under the same
        // plan.
        return std::make_unique<Ordner>(*this, std::move(ordner));
    }

private:
    // True for the call that is to fail.
    bool Trifft(Vorgang vorgang) { return vorgang == Ziel && --Rest == 0; }
    // An empty result means "go on", so callers return early only on a hit.
    Fehlergrund Pruefe(Vorgang vorgang) {
        return Trifft(vorgang) ? Fehlergrund(Grund) : std::nullopt;
    }

    class Datei final : public Tempdatei {
    public:
        Datei(FehlerDateisystem& plan, std::unique_ptr<Tempdatei> echt)
            : Plan(plan), Echt(std::move(echt)) {}
        const std::string& Name() const override { return Echt->Name(); }
        Fehlergrund Schreibe(std::span<const char> bytes) override {
            // On a hit the real write is skipped, so none of these bytes reach the file.
            if (auto grund = Plan.Pruefe(Vorgang::Schreibe))
                return grund;
            return Echt->Schreibe(bytes);
        }
        Fehlergrund BeginneAbgleich() override {
            if (auto grund = Plan.Pruefe(Vorgang::BeginneAbgleich))
                return grund;
            return Echt->BeginneAbgleich();
        }
        Fehlergrund Schliesse() override {
            // The real file is closed either way, as a failed close does.
            auto echt = Echt->Schliesse();
            if (auto grund = Plan.Pruefe(Vorgang::Schliesse))
                return grund;
            return echt;
        }

    private:
        FehlerDateisystem& Plan;
        std::unique_ptr<Tempdatei> Echt;
    };

    class Ordner final : public Ausgabeordner {
    public:
        Ordner(FehlerDateisystem& plan, std::unique_ptr<Ausgabeordner> echt)
            : Plan(plan), Echt(std::move(echt)) {}
        const std::string& Pfad() const override { return Echt->Pfad(); }
        std::unique_ptr<Tempdatei> NeueTempdatei(const std::string& zielname,
                                                 std::string& grund) override {
            // This call reports through grund and a null result rather than a Fehlergrund.
            if (Plan.Trifft(Vorgang::NeueTempdatei)) {
                grund = Grund;
                return nullptr;
            }
            auto datei = Echt->NeueTempdatei(zielname, grund);
            if (!datei)
                return nullptr;
            return std::make_unique<Datei>(Plan, std::move(datei));
        }
        Fehlergrund SynchronisiereDatei(const std::string& tempname) override {
            if (auto grund = Plan.Pruefe(Vorgang::Synchronisiere))
                return grund;
            return Echt->SynchronisiereDatei(tempname);
        }
        Fehlergrund Sperre() override {
            if (auto grund = Plan.Pruefe(Vorgang::Sperre))
                return grund;
            return Echt->Sperre();
        }
        // Unlocking and removing a temporary file are never made to fail, so cleanup after an
        // injected failure always runs.
        void Entsperre() override { Echt->Entsperre(); }
        Fehlergrund PruefeZiel(const std::string& zielname) override {
            if (auto grund = Plan.Pruefe(Vorgang::PruefeZiel))
                return grund;
            return Echt->PruefeZiel(zielname);
        }
        Fehlergrund Ersetze(const std::string& tempname, const std::string& zielname) override {
            if (auto grund = Plan.Pruefe(Vorgang::Ersetze))
                return grund;
            return Echt->Ersetze(tempname, zielname);
        }
        void Entferne(const std::string& tempname) override { Echt->Entferne(tempname); }
        Fehlergrund Synchronisiere() override {
            if (auto grund = Plan.Pruefe(Vorgang::OrdnerSynchronisiere))
                return grund;
            return Echt->Synchronisiere();
        }

    private:
        FehlerDateisystem& Plan;
        std::unique_ptr<Ausgabeordner> Echt;
    };

    // The kind of call that fails.
    Vorgang Ziel;
    // Matching calls still to come before the failure.
    int Rest;
};

} // namespace tanlisten::test
