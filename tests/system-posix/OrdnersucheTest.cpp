// The path walk to the output folder (FindeOrdner): only the last level is
// created, and with mode 0700; a symbolic link on the way is followed only
// when the user or root owns it. The strace tests in tests/cli watch the
// same walk from outside, as system calls.
#include "system/posix/Ordnersuche.h"

#include "generation/Meldungstexte.h"
#include "tests/support/TempVerzeichnis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The inode the walk ended at, to compare with the folder meant.
ino_t Inode(const Deskriptor& ordner) {
    struct stat info {};
    EXPECT_EQ(::fstat(ordner.Get(), &info), 0);
    return info.st_ino;
}

ino_t Inode(const fs::path& pfad) {
    struct stat info {};
    EXPECT_EQ(::stat(pfad.c_str(), &info), 0) << pfad;
    return info.st_ino;
}

class Ordnersuche : public ::testing::Test {
protected:
    // The reason FindeOrdner gives for pfad; empty when it found the folder.
    Fehlergrund Finde(const fs::path& pfad) { return FindeOrdner(pfad.string(), Fund); }

    TempVerzeichnis Temp;
    Fundort Fund;
};

TEST_F(Ordnersuche, FindetEinenVorhandenenOrdnerOhneIhnAnzulegen) {
    fs::create_directory(Temp.Ort() / "da");
    ASSERT_EQ(Finde(Temp.Ort() / "da"), std::nullopt);
    EXPECT_TRUE(Fund.Ordner.Offen());
    EXPECT_EQ(Inode(Fund.Ordner), Inode(Temp.Ort() / "da"));
    EXPECT_FALSE(Fund.Angelegt);
}

TEST_F(Ordnersuche, LegtDieLetzteEbeneNurFuerDenBesitzerAnUndNenntIhrenElternordner) {
    ASSERT_EQ(Finde(Temp.Ort() / "neu"), std::nullopt);
    EXPECT_TRUE(Fund.Angelegt);
    EXPECT_EQ(Inode(Fund.Ordner), Inode(Temp.Ort() / "neu"));
    EXPECT_EQ(fs::status(Temp.Ort() / "neu").permissions(), fs::perms::owner_all);
    // Where the new folder is listed, so that its entry can be synced.
    ASSERT_TRUE(Fund.Eltern.Offen());
    EXPECT_EQ(Inode(Fund.Eltern), Inode(Temp.Ort()));
}

TEST_F(Ordnersuche, LegtNurDieLetzteEbeneAn) {
    const Fehlergrund grund = Finde(Temp.Ort() / "fehlt" / "neu");
    EXPECT_EQ(grund, std::string(std::strerror(ENOENT)));
    EXPECT_FALSE(fs::exists(Temp.Ort() / "fehlt"));
    EXPECT_FALSE(Fund.Ordner.Offen());
}

TEST_F(Ordnersuche, EineDateiAufDemWegIstKeinOrdner) {
    SchreibeDatei(Temp.Ort() / "datei", "x");
    EXPECT_EQ(Finde(Temp.Ort() / "datei" / "neu"), std::string(std::strerror(ENOTDIR)));
    EXPECT_EQ(Finde(Temp.Ort() / "datei"), std::string(std::strerror(ENOTDIR)));
}

TEST_F(Ordnersuche, FolgtEinemEigenenLinkAufDemWegUndAmEnde) {
    fs::create_directories(Temp.Ort() / "ziel" / "innen");
    fs::create_directory_symlink(Temp.Ort() / "ziel", Temp.Ort() / "link");
    fs::create_directory_symlink("innen", Temp.Ort() / "ziel" / "relativ");

    ASSERT_EQ(Finde(Temp.Ort() / "link" / "innen"), std::nullopt);
    EXPECT_EQ(Inode(Fund.Ordner), Inode(Temp.Ort() / "ziel" / "innen"));
    ASSERT_EQ(Finde(Temp.Ort() / "link" / "relativ"), std::nullopt);
    EXPECT_EQ(Inode(Fund.Ordner), Inode(Temp.Ort() / "ziel" / "innen"));
    EXPECT_FALSE(Fund.Angelegt);
    // A target of one character, the shortest there is.
    fs::create_directory(Temp.Ort() / "ziel" / "i");
    fs::create_directory_symlink("i", Temp.Ort() / "ziel" / "kurz");
    ASSERT_EQ(Finde(Temp.Ort() / "link" / "kurz"), std::nullopt);
    EXPECT_EQ(Inode(Fund.Ordner), Inode(Temp.Ort() / "ziel" / "i"));
}

TEST_F(Ordnersuche, LegtDieLetzteEbeneHinterEinemEigenenLinkAn) {
    fs::create_directory(Temp.Ort() / "ziel");
    fs::create_directory_symlink(Temp.Ort() / "ziel", Temp.Ort() / "link");
    ASSERT_EQ(Finde(Temp.Ort() / "link" / "neu"), std::nullopt);
    EXPECT_TRUE(Fund.Angelegt);
    EXPECT_TRUE(fs::is_directory(Temp.Ort() / "ziel" / "neu"));
}

TEST_F(Ordnersuche, EinLinkKreisEndetMitSeinemGrund) {
    fs::create_directory_symlink(Temp.Ort() / "b", Temp.Ort() / "a");
    fs::create_directory_symlink(Temp.Ort() / "a", Temp.Ort() / "b");
    EXPECT_EQ(Finde(Temp.Ort() / "a" / "neu"), std::string(std::strerror(ELOOP)));
}

// Links are followed as the system follows them in a path, up to 40 in a
// row; the 41st ends the walk as a loop would.
TEST_F(Ordnersuche, FolgtVierzigLinksInFolgeUndKeinemMehr) {
    fs::create_directory(Temp.Ort() / "ziel");
    const auto kette = [&](int laenge) {
        const std::string name = "kette" + std::to_string(laenge) + "-";
        fs::path ziel = Temp.Ort() / "ziel";
        for (int i = 1; i <= laenge; ++i) {
            const fs::path link = Temp.Ort() / (name + std::to_string(i));
            fs::create_directory_symlink(ziel, link);
            ziel = link;
        }
        return ziel;
    };
    EXPECT_EQ(Finde(kette(40) / "neu"), std::nullopt);
    EXPECT_TRUE(fs::is_directory(Temp.Ort() / "ziel" / "neu"));
    EXPECT_EQ(Finde(kette(41) / "neu2"), std::string(std::strerror(ELOOP)));
    EXPECT_FALSE(fs::exists(Temp.Ort() / "ziel" / "neu2"));
}

// A link another user owns may point anywhere that user likes, a folder of
// ours included: it is not followed, neither on the way nor at the end.
TEST_F(Ordnersuche, FolgtKeinemLinkEinesAnderenBenutzers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t anderer = 4242;
    fs::create_directories(Temp.Ort() / "ziel" / "innen");
    fs::create_directory_symlink(Temp.Ort() / "ziel", Temp.Ort() / "fremd");
    ASSERT_EQ(::lchown((Temp.Ort() / "fremd").c_str(), anderer, anderer), 0);

    for (const fs::path& pfad : {Temp.Ort() / "fremd", Temp.Ort() / "fremd" / "innen"}) {
        const Fehlergrund grund = Finde(pfad);
        ASSERT_NE(grund, std::nullopt) << pfad;
        EXPECT_THAT(*grund, StartsWith(FremderLink)) << pfad;
        EXPECT_THAT(*grund, HasSubstr(std::to_string(anderer))) << pfad;
        EXPECT_FALSE(Fund.Ordner.Offen());
    }
    // The same link owned by root is followed.
    ASSERT_EQ(::lchown((Temp.Ort() / "fremd").c_str(), 0, 0), 0);
    EXPECT_EQ(Finde(Temp.Ort() / "fremd" / "innen"), std::nullopt);
}

// A link whose target is longer than the size the system gives for it (the
// links in /proc/self/fd say 64 bytes whatever their target) is never
// followed cut short: the target cut after its first 65 bytes names another
// folder here, which must stay untouched.
TEST_F(Ordnersuche, EinLinkzielLaengerAlsSeineAngegebeneGroesseWirdNichtGekuerzt) {
    const fs::path ziel = Temp.Ort() / std::string(80, 'l');
    const std::string gekuerzt = ziel.string().substr(0, 65);
    if (Temp.Text().size() + 2 > gekuerzt.size())
        GTEST_SKIP() << "the temporary folder's path is too long: " << Temp.Text();
    fs::create_directory(ziel);
    fs::create_directory(gekuerzt);
    const int offen = ::open(ziel.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(offen, 0);

    const Fehlergrund grund = Finde("/proc/self/fd/" + std::to_string(offen) + "/neu");
    ::close(offen);

    EXPECT_FALSE(fs::exists(fs::path(gekuerzt) / "neu")) << "followed " << gekuerzt;
    if (!grund) {
        EXPECT_EQ(Inode(Fund.Ordner), Inode(ziel / "neu"));
    }
}

TEST_F(Ordnersuche, EinRelativerPfadGiltVomArbeitsordnerAus) {
    fs::create_directory(Temp.Ort() / "hier");
    const fs::path vorher = fs::current_path();
    fs::current_path(Temp.Ort());
    const Fehlergrund grund = Finde("hier/neu");
    fs::current_path(vorher);
    ASSERT_EQ(grund, std::nullopt);
    EXPECT_TRUE(fs::is_directory(Temp.Ort() / "hier" / "neu"));
}

} // namespace
} // namespace tanlisten::test
