#pragma once

#include "generation/Dateisystem.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tanlisten::test {

// The system's file system, with a look at the window in between: the
// first folder a run opens calls the observer once. The run opens it on the
// window's own thread, after it has hidden Start and while it draws, so the
// observer sees the window as it is during the run (the draw itself runs
// on a thread of its own, where the window must not be touched).
class Beobachtungsdateisystem : public Dateisystem {
public:
    std::string Systempfad(std::string_view ausgabepfad) const override {
        return Systemdateisystem().Systempfad(ausgabepfad);
    }
    std::unique_ptr<Ausgabeordner> OeffneAusgabeordner(const Ordnerangabe& ordner,
                                                       Fehlergrund& grund) override {
        if (Beobachter)
            std::exchange(Beobachter, {})();
        return Systemdateisystem().OeffneAusgabeordner(ordner, grund);
    }

    std::function<void()> Beobachter;
};

} // namespace tanlisten::test
