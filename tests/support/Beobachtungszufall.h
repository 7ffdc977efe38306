#pragma once

#include "generation/SystemZufall.h"
#include "generation/Zufallsquelle.h"

#include <functional>
#include <utility>

namespace tanlisten::test {

// The system's random numbers, with a look at the window in between: the
// first number a run asks for calls the observer once. The run asks for it
// right after it has hidden Start and before it draws any TAN, so the
// observer sees the window as it is during the run.
class Beobachtungszufall : public Zufallsquelle {
public:
    std::uint32_t ZahlUnter(std::uint32_t grenze) override {
        if (Beobachter)
            std::exchange(Beobachter, {})();
        return Echt.ZahlUnter(grenze);
    }

    std::function<void()> Beobachter;

private:
    SystemZufall Echt;
};

} // namespace tanlisten::test
