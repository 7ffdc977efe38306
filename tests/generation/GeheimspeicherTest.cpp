// Memory that holds TANs: out of core dumps for as long as it is held.
#include "generation/Geheimspeicher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tanlisten::test {
namespace {

#if defined(__linux__)
// The flags of the mapping that holds the address, from /proc/self/smaps
// ("dd": do not dump).
std::string Seitenmerkmale(const void* adresse) {
    const auto a = reinterpret_cast<std::uintptr_t>(adresse);
    std::ifstream smaps("/proc/self/smaps");
    bool drin = false;
    for (std::string zeile; std::getline(smaps, zeile);) {
        std::uintptr_t von = 0;
        std::uintptr_t bis = 0;
        char strich = 0;
        std::istringstream kopf(zeile);
        if (kopf >> std::hex >> von >> strich >> bis && strich == '-') {
            drin = von <= a && a < bis;
        } else if (drin && zeile.rfind("VmFlags:", 0) == 0) {
            return zeile;
        }
    }
    return {};
}

TEST(Geheimspeicher, KommtInKeinSpeicherabbild) {
    for (const std::size_t bytes :
         {std::size_t{64}, std::size_t{1} << 20, std::size_t{100} << 20}) {
        std::vector<std::int32_t, Geheimallokator<std::int32_t>> liste(bytes / 4, 1);
        EXPECT_NE(Seitenmerkmale(liste.data()).find(" dd"), std::string::npos)
            << bytes << " bytes: " << Seitenmerkmale(liste.data());
    }
}
#endif

} // namespace
} // namespace tanlisten::test
