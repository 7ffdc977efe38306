#pragma once

#include "system/posix/Deskriptor.h"

#include <deque>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace tanlisten {

// The output folder found component by component, as the system would
// resolve its path, with two differences: a symbolic link is followed only
// when the user or root owns it (a link planted by another user cannot send
// the run into a folder of the user's choosing), and the last level of the
// path is created when missing and then opened without following a link.
class Ordnersuche {
public:
    // pfad: the folder without its closing separators. Without anlegen a
    // missing last level is not created but a failure like any other.
    explicit Ordnersuche(const std::string& pfad, bool anlegen = true);

    // On success Ordner is the folder (an O_PATH descriptor); otherwise
    // Grund says why.
    Deskriptor Ordner;
    bool Angelegt = false;
    std::string Grund;
    // Where the folder that was created is listed, to sync its entry.
    Deskriptor Eltern;

private:
    struct Glied {
        std::string Name;
        bool Eigen; // from the path itself, not from a link's target
    };

    static Deskriptor Beginn(const std::string& pfad);
    static std::deque<Glied> Glieder(std::string_view pfad, bool eigen);
    static std::string Linkziel(int link, const struct stat& info);
    bool LegeAn(const Deskriptor& hier, const std::string& name);
    // Whether a folder holds no entries but "." and "..".
    static bool IstLeer(int ordner);
};

} // namespace tanlisten
