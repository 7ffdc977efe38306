// A descriptor is closed when its object goes or takes another, whatever its
// number: also 0, which a program started with stdin closed gets for the
// first file it opens.
#include "system/posix/Deskriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tanlisten::test {
namespace {

bool IstOffen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// Frees descriptor 0 for the test and gives stdin back afterwards.
class OhneStdin : public ::testing::Test {
protected:
    void SetUp() override {
        Gesichert = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
        ASSERT_GE(Gesichert, 0);
        ASSERT_EQ(::close(0), 0);
    }
    void TearDown() override {
        ::dup2(Gesichert, 0);
        ::close(Gesichert);
    }
    // The next file opened, on descriptor 0.
    static int OeffneAufNull() {
        const int fd = ::open("/dev/null", O_RDONLY);
        EXPECT_EQ(fd, 0);
        return fd;
    }
    int Gesichert = -1;
};

TEST_F(OhneStdin, DerDeskriptorNullWirdGeschlossenWennDasObjektGeht) {
    { const Deskriptor datei(OeffneAufNull()); }
    EXPECT_FALSE(IstOffen(0));
}

TEST_F(OhneStdin, DerDeskriptorNullWirdGeschlossenWennDasObjektEinenAnderenNimmt) {
    Deskriptor datei(OeffneAufNull());
    datei = Deskriptor(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(IstOffen(0));
    EXPECT_TRUE(datei.Offen());
}

} // namespace
} // namespace tanlisten::test
