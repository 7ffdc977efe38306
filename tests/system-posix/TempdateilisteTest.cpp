// The list of temporary files the interrupt handler removes: a slot that is
// forgotten is free again, so that a program that makes list after list (the
// window does) never runs out of slots, and the handler removes exactly the
// files still remembered.
#include "system/posix/PosixTempdateiliste.h"

#include "tests/support/TempVerzeichnis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

// Every slot is free again once forgotten, the first as much as the others:
// as many files fit in after all were forgotten as fitted in before. (The
// first test of the file, so that the first slot is still free for it when
// all run in one process.)
TEST(Tempdateiliste, NachDemVergessenPassenWiederGleichVieleHinein) {
    TempVerzeichnis temp;
    const int ordner = ::open(temp.Text().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(ordner, 0);
    const auto fuelle = [&] {
        std::vector<int> plaetze;
        for (int i = 0; i < 100000; ++i) {
            const int platz = MerkeTempdatei(ordner, "datei-" + std::to_string(i));
            if (platz < 0)
                break;
            plaetze.push_back(platz);
        }
        for (const int platz : plaetze)
            VergissTempdatei(platz);
        return plaetze;
    };
    const std::vector<int> zuerst = fuelle();
    ASSERT_FALSE(zuerst.empty());
    // The first slot is handed out like the others, not lost.
    EXPECT_EQ(*std::min_element(zuerst.begin(), zuerst.end()), 0);
    EXPECT_EQ(fuelle().size(), zuerst.size());
    ::close(ordner);
}

TEST(Tempdateiliste, VergesseneSlotsSindWiederFreiUndNurGemerkteWerdenEntfernt) {
    TempVerzeichnis temp;
    const int ordner = ::open(temp.Text().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(ordner, 0);
    // Many more files than the list has slots, each forgotten after use.
    for (int i = 0; i < 2000; ++i) {
        const int platz = MerkeTempdatei(ordner, "vergessen-" + std::to_string(i));
        ASSERT_GE(platz, 0) << "no slot free after " << i << " files were forgotten";
        VergissTempdatei(platz);
    }
    SchreibeDatei(temp.Ort() / "vergessen", "bleibt\n");
    SchreibeDatei(temp.Ort() / "gemerkt", "geht\n");
    VergissTempdatei(MerkeTempdatei(ordner, "vergessen"));
    const int gemerkt = MerkeTempdatei(ordner, "gemerkt");
    ASSERT_GE(gemerkt, 0);

    EntferneAlleTempdateien();

    EXPECT_TRUE(fs::exists(temp.Ort() / "vergessen"));
    EXPECT_FALSE(fs::exists(temp.Ort() / "gemerkt"));
    VergissTempdatei(gemerkt);
    ::close(ordner);
}

// A program started with stdin closed gets descriptor 0 for the first
// folder it opens: a file remembered there is removed all the same.
TEST(Tempdateiliste, AuchImOrdnerAufDeskriptorNull) {
    TempVerzeichnis temp;
    const int stdinKopie = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    ASSERT_GE(stdinKopie, 0);
    ASSERT_EQ(::close(0), 0);
    const int ordner = ::open(temp.Text().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(ordner, 0);
    SchreibeDatei(temp.Ort() / "gemerkt", "geht\n");
    const int gemerkt = MerkeTempdatei(ordner, "gemerkt");

    EntferneAlleTempdateien();

    EXPECT_GE(gemerkt, 0);
    EXPECT_FALSE(fs::exists(temp.Ort() / "gemerkt"));
    VergissTempdatei(gemerkt);
    ::dup2(stdinKopie, 0);
    ::close(stdinKopie);
}

// A name that does not fit into a slot (with its closing zero) is not
// taken, rather than cut to the name of another file; one that just fits is.
TEST(Tempdateiliste, NurEinNameDerInDenSlotPasstWirdGemerkt) {
    TempVerzeichnis temp;
    const int ordner = ::open(temp.Text().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(ordner, 0);
    const std::string passt(63, 'p');
    const std::string zuLang(64, 'l');
    SchreibeDatei(temp.Ort() / passt, "geht\n");
    SchreibeDatei(temp.Ort() / zuLang, "bleibt\n");
    const int gemerkt = MerkeTempdatei(ordner, passt);
    ASSERT_GE(gemerkt, 0);
    EXPECT_EQ(MerkeTempdatei(ordner, zuLang), -1);

    EntferneAlleTempdateien();

    EXPECT_FALSE(fs::exists(temp.Ort() / passt));
    EXPECT_TRUE(fs::exists(temp.Ort() / zuLang));
    VergissTempdatei(gemerkt);
    ::close(ordner);
}

// A file that could not be made takes no slot: the slot it reports is none,
// so that forgetting it leaves the file of another slot listed, which the
// handler then still removes.
TEST(Tempdateiliste, EineNichtAngelegteDateiBelegtKeinenSlot) {
    TempVerzeichnis temp;
    const int ordner = ::open(temp.Text().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(ordner, 0);
    SchreibeDatei(temp.Ort() / "gemerkt", "geht\n");
    const int gemerkt = MerkeTempdatei(ordner, "gemerkt");
    ASSERT_GE(gemerkt, 0);

    int platz = 7;
    EXPECT_EQ(LegeTempdateiAn(ordner, "gemerkt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, platz),
              -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_LT(platz, 0);
    VergissTempdatei(platz);
    EntferneAlleTempdateien();

    EXPECT_FALSE(fs::exists(temp.Ort() / "gemerkt"));
    VergissTempdatei(gemerkt);
    ::close(ordner);
}

} // namespace
} // namespace tanlisten::test
