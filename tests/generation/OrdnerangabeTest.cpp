// The output folder as one value.
#include "generation/Ordnerangabe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tanlisten::test {
namespace {

using namespace std::string_literals;

struct Ordnerfall {
    std::string Systempfad;
    std::string Name;
    bool Wurzel;
};

TEST(Ordnerangabe, NenntDenOrdnerOhneSchliessendeTrennerUndEineWurzelWieSieSteht) {
    // "1:\\" becomes "1:" and is no root: the trailing backslash is dropped like any other, since
    // the code treats only a letter before the colon as a drive, while "C:\\", "d:\\", "/" and
    // "\\" stay as written.
    const Ordnerfall faelle[] = {
        {"/home/anna/TAN/", "/home/anna/TAN", false},
        {"/srv/tan//", "/srv/tan", false},
        {"TAN/", "TAN", false},
        {"/", "/", true},
        {"C:\\TAN\\", "C:\\TAN", false},
        {"D:\\Listen\\2024\\\\", "D:\\Listen\\2024", false},
        {"C:TAN\\", "C:TAN", false},
        {"C:\\", "C:\\", true},
        {"d:\\", "d:\\", true},
        {"\\", "\\", true},
        {"1:\\", "1:", false},
    };
    for (const Ordnerfall& fall : faelle) {
        const Ordnerangabe angabe(fall.Systempfad);
        // Pfad hands back the path exactly as given, trailing separators included; only Name trims
        // them.
        EXPECT_EQ(angabe.Pfad(), fall.Systempfad);
        EXPECT_EQ(angabe.Name(), fall.Name) << fall.Systempfad;
        EXPECT_EQ(angabe.Wurzel(), fall.Wurzel) << fall.Systempfad;
        EXPECT_FALSE(angabe.Mangel()) << fall.Systempfad;
    }
}

TEST(Ordnerangabe, EinNulImPfadIstEinMangel) {
    // The s suffix keeps the NUL inside the std::string; a plain literal would end at "/tmp/a".
    const Ordnerangabe angabe("/tmp/a\0b/"s);
    ASSERT_TRUE(angabe.Mangel());
    EXPECT_EQ(*angabe.Mangel(), "der Pfad enthält ein NUL-Zeichen");
    // Despite the flaw, Name still trims the trailing slash and keeps the NUL.
    EXPECT_EQ(angabe.Name(), "/tmp/a\0b"s);
}

} // namespace
} // namespace tanlisten::test
