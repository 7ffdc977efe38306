/*
 * Resolves the output folder one component at a time with openat and O_PATH descriptors, and
 * expands symbolic links by hand so that each link's owner is checked before it is followed. The
 * walk keeps a queue of components. A link's target components go to its front, and an absolute
 * target restarts at the root. Only the last component of the path itself may be created, with
 * mode 0700, and a folder made this way is accepted only while it is still empty. FindeOrdner
 * moves the result into a Fundort or returns the reason.
 */
#include "system/posix/Ordnersuche.h"

#include "generation/Meldungstexte.h"
#include "system/posix/PosixSystemgrund.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanlisten {

namespace {

// The walk behind FindeOrdner.
class Ordnersuche {
public:
    // pfad: the folder without its closing separators.
    Ordnersuche(const std::string& pfad, bool anlegen);

    // On success Ordner is the folder (an O_PATH descriptor); otherwise
    // Grund says why.
    Deskriptor Ordner;
    bool Angelegt = false;
    Fehlergrund Grund;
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

Ordnersuche::Ordnersuche(const std::string& pfad, bool anlegen) {
    Deskriptor hier = Beginn(pfad);
    // Components of the user's path are marked Eigen, those of link targets are not, so only the
    // user's last component can be created.
    std::deque<Glied> rest = Glieder(pfad, true);
    int links = 0;
    while (hier.Offen() && !rest.empty()) {
        const Glied glied = std::move(rest.front());
        rest.pop_front();
        if (glied.Name == ".")
            continue;
        // For a/b where b is a link to c/d, b is the last component; d is never created, and if d
        // is missing the walk fails.
        const bool letztes = glied.Eigen && rest.empty();
        if (anlegen && letztes && glied.Name != ".." && !LegeAn(hier, glied.Name))
            return;
        // O_NOFOLLOW together with O_PATH opens a link itself, so the fstat below describes the
        // link and not its target.
        Deskriptor naechstes(
            ::openat(hier.Get(), glied.Name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!naechstes.Offen() || ::fstat(naechstes.Get(), &info) != 0) {
            Grund = LetzterGrund();
            return;
        }
        if (S_ISDIR(info.st_mode)) {
            hier = std::move(naechstes);
            continue;
        }
        if (!S_ISLNK(info.st_mode)) {
            Grund = Systemgrund(ENOTDIR);
            return;
        }
        // A link where this run has just made a folder means the folder was swapped out.
        if (Angelegt && letztes) {
            Grund = NeuerOrdnerErsetzt;
            return;
        }
        if (info.st_uid != ::geteuid() && info.st_uid != 0) {
            Grund = FremderLink + std::to_string(info.st_uid) + ")";
            return;
        }
        // At most 40 links per walk, like the kernel's own limit; a loop of links ends here with
        // ELOOP.
        if (++links > 40) {
            Grund = Systemgrund(ELOOP);
            return;
        }
        const std::string ziel = Linkziel(naechstes.Get(), info);
        if (ziel.empty()) {
            Grund = LetzterGrund();
            return;
        }
        const std::deque<Glied> davor = Glieder(ziel, false);
        rest.insert(rest.begin(), davor.begin(), davor.end());
        // An absolute target restarts at "/", while a relative one goes on from the folder that
        // holds the link.
        if (ziel.front() == '/')
            hier = Beginn(ziel);
    }
    // hier can close only through Beginn, either at the start or for an absolute target; Grund
    // then comes from errno of that open.
    if (!hier.Offen()) {
        if (!Grund)
            Grund = LetzterGrund();
        return;
    }
    // A folder made just now is taken only if it is still the empty one
    // this run made, not one swapped in for it.
    if (Angelegt && !IstLeer(hier.Get())) {
        Grund = NeuerOrdnerErsetzt;
        return;
    }
    Ordner = std::move(hier);
}

// An absolute path starts at "/"; any other path, an empty one included, starts at the working
// directory.
Deskriptor Ordnersuche::Beginn(const std::string& pfad) {
    return Deskriptor(
        ::open(!pfad.empty() && pfad.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Splits at each '/' and drops empty components, so "/a//b/" yields a and b.
std::deque<Ordnersuche::Glied> Ordnersuche::Glieder(std::string_view pfad, bool eigen) {
    std::deque<Glied> glieder;
    while (!pfad.empty()) {
        const auto trenner = pfad.find('/');
        if (trenner != 0)
            glieder.push_back({std::string(pfad.substr(0, trenner)), eigen});
        if (trenner == std::string_view::npos)
            break;
        pfad.remove_prefix(trenner + 1);
    }
    return glieder;
}

std::string Ordnersuche::Linkziel(int link, const struct stat& info) {
    // A link's st_size is the length of its target, with PATH_MAX used when it shows 0. The one
    // spare byte detects a target that grew after fstat, because a read that fills the whole
    // buffer is refused.
    std::string ziel(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1,
                     '\0');
    // An empty name makes readlinkat read the link that the O_PATH descriptor itself refers to.
    const ssize_t n = ::readlinkat(link, "", ziel.data(), ziel.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= ziel.size())
        return {};
    ziel.resize(static_cast<std::size_t>(n));
    return ziel;
}

// Creates the last level; false (with Grund) when it can be neither created
// nor found.
bool Ordnersuche::LegeAn(const Deskriptor& hier, const std::string& name) {
    if (::mkdirat(hier.Get(), name.c_str(), 0700) == 0) {
        Angelegt = true;
        // A duplicate of the parent descriptor lets the caller sync the new entry later.
        Eltern = Deskriptor(::fcntl(hier.Get(), F_DUPFD_CLOEXEC, 0));
        return true;
    }
    // An existing entry is accepted here; the open that follows decides whether it is a folder, a
    // link or neither.
    if (errno == EEXIST)
        return true;
    Grund = LetzterGrund();
    return false;
}

bool Ordnersuche::IstLeer(int ordner) {
    // An O_PATH descriptor cannot be read, so the folder is opened again for reading through ".".
    const int lesen = ::openat(ordner, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lesen < 0)
        return false;
    // Once fdopendir succeeds it owns lesen and closedir closes it; when it fails, lesen must be
    // closed here.
    DIR* eintraege = ::fdopendir(lesen);
    if (eintraege == nullptr) {
        ::close(lesen);
        return false;
    }
    bool leer = true;
    while (const dirent* eintrag = ::readdir(eintraege)) {
        if (std::strcmp(eintrag->d_name, ".") != 0 && std::strcmp(eintrag->d_name, "..") != 0) {
            leer = false;
            break;
        }
    }
    ::closedir(eintraege);
    return leer;
}

} // namespace

Fehlergrund FindeOrdner(const std::string& pfad, Fundort& fund, bool anlegen) {
    Ordnersuche suche(pfad, anlegen);
    // Ordner stays closed after every failure, and Grund has been set in each of those cases.
    if (!suche.Ordner.Offen())
        return std::move(suche.Grund);
    fund = {std::move(suche.Ordner), suche.Angelegt, std::move(suche.Eltern)};
    return std::nullopt;
}

} // namespace tanlisten
