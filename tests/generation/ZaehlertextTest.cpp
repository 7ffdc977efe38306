// Zaehlertext: the status line's counting text.
#include "generation/Zaehlertext.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace tanlisten::test
