/*
 * Owns one POSIX file descriptor, with -1 meaning none; a move hands the number over and leaves -1
 * behind, so each descriptor is closed once.
 */
#pragma once

#include <utility>

#include <unistd.h>

namespace tanlisten {

// An open file descriptor, closed when the object goes.
class Deskriptor {
public:
    Deskriptor() = default;
    explicit Deskriptor(int fd) : Fd(fd) {}
    ~Deskriptor() {
        if (Fd >= 0)
            ::close(Fd);
    }
    Deskriptor(Deskriptor&& anderer) noexcept : Fd(std::exchange(anderer.Fd, -1)) {}
    Deskriptor& operator=(Deskriptor&& anderer) noexcept {
        if (this != &anderer) {
            if (Fd >= 0)
                ::close(Fd);
            Fd = std::exchange(anderer.Fd, -1);
        }
        return *this;
    }

    int Get() const { return Fd; }
    bool Offen() const { return Fd >= 0; }
    // Hands the number to the caller, who must close it now; this object then holds -1.
    int Loese() { return std::exchange(Fd, -1); }

private:
    int Fd = -1;
};

} // namespace tanlisten
