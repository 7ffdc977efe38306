// Zaehlertext: the status line's counting text.
#include "generation/Zaehlertext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tanlisten::test {
namespace {

TEST(Zaehlertext, ZaehltOhneLuckeUeberStellengrenzen) {
    Zaehlertext text("Schreibe Set");
    for (int i = 1; i <= 10001; ++i) {
        const auto erwartet = "Schreibe Set " + std::to_string(i);
        ASSERT_EQ(text.Weiter(), erwartet);
    }
    EXPECT_EQ(text.Text(), "Schreibe Set 10001");
}

// A jump by n reads as the counter after n single steps: across digit
// boundaries, by 0, and by the largest jump a step count can ask for.
TEST(Zaehlertext, SpringtWieEinzelschritte) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> spruenge = {
        {0, 1},     {1, 0},       {8, 1},           {9, 1},
        {99, 1},    {1, 98},      {5, 995},         {999, 1},
        {9989, 11}, {1, 1023},    {1024, 977},      {123455, 876545},
        {7, 9993},  {9999999, 1}, {0, 4294967295u}, {4294967295u, 4294967295u}};
    for (const auto& [erster, zweiter] : spruenge) {
        Zaehlertext text("Erzeuge TAN");
        EXPECT_EQ(text.Weiter(erster), "Erzeuge TAN " + std::to_string(erster));
        EXPECT_EQ(text.Weiter(zweiter),
                  "Erzeuge TAN " + std::to_string(std::uint64_t{erster} + zweiter))
            << erster << " + " << zweiter;
        // Single steps go on from where the jump ended.
        EXPECT_EQ(text.Weiter(),
                  "Erzeuge TAN " + std::to_string(std::uint64_t{erster} + zweiter + 1));
    }
}

} // namespace
} // namespace tanlisten::test
