// The sheet's style as a browser reads it: a declaration it cannot parse
// (a length without its unit, a colour of the wrong length) is dropped
// without a word, and the sheet prints with the browser's own margins and
// colours instead. So every length of the style has its unit (or is 0),
// and every colour is #rgb or #rrggbb.
#include "generation/TANBlatt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace tanlisten::test {
namespace {

// Each "property: value" of the <style> blocks of html.
std::vector<std::pair<std::string, std::string>> Deklarationen(const std::string& html) {
    std::vector<std::pair<std::string, std::string>> gefunden;
    const std::regex block("<style>([^<]*)</style>");
    const std::regex deklaration("([a-z-]+)\\s*:\\s*([^;{}]+)");
    for (auto b = std::sregex_iterator(html.begin(), html.end(), block);
         b != std::sregex_iterator(); ++b) {
        const std::string stil = (*b)[1];
        for (auto d = std::sregex_iterator(stil.begin(), stil.end(), deklaration);
             d != std::sregex_iterator(); ++d)
            gefunden.emplace_back((*d)[1], (*d)[2]);
    }
    return gefunden;
}

TEST(Blattstil, JedeLaengeHatIhreEinheitUndJedeFarbeIhreStellen) {
    const std::vector<std::int32_t> tans = {123456, 234567};
    const Geheimtext blatt = TANBlatt(1, tans, 6, "14.12.2026");
    const std::string html(blatt.begin(), blatt.end());
    const auto deklarationen = Deklarationen(html);
    ASSERT_GT(deklarationen.size(), 20u);

    const std::regex zahl("^-?[0-9.]+$");
    const std::regex farbe("^#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$");
    const std::regex wort("[^\\s,]+");
    for (const auto& [eigenschaft, wert] : deklarationen) {
        if (eigenschaft == "content" || eigenschaft == "font-family")
            continue; // texts and names
        int stelle = 0;
        for (auto w = std::sregex_iterator(wert.begin(), wert.end(), wort);
             w != std::sregex_iterator(); ++w, ++stelle) {
            const std::string teil = w->str();
            SCOPED_TRACE(eigenschaft + ": " + wert);
            if (teil.starts_with("#")) {
                EXPECT_TRUE(std::regex_match(teil, farbe)) << teil;
            }
            // Plain numbers: a line height, a font weight, and the growth
            // and shrink of flex (its basis is a length again).
            const bool ohneEinheit = eigenschaft == "line-height" || eigenschaft == "font-weight" ||
                                     (eigenschaft == "flex" && stelle < 2);
            if (std::regex_match(teil, zahl) && !ohneEinheit) {
                EXPECT_EQ(teil, "0") << "a length without its unit";
            }
        }
    }
}

} // namespace
} // namespace tanlisten::test
