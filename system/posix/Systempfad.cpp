// The path rule of a POSIX system: a backslash separates folders, a leading
// drive stands for the user's home folder.
#include "system/Systempfad.h"

#include "generation/Ausgabepfad.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace tanlisten {

namespace {

std::string Heimverzeichnis() {
    std::string heim;
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        heim = env;
    } else {
        const long groesse = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> puffer(groesse > 0 ? static_cast<std::size_t>(groesse) : 16384);
        passwd eintrag{};
        passwd* ergebnis = nullptr;
        if (::getpwuid_r(::getuid(), &eintrag, puffer.data(), puffer.size(), &ergebnis) == 0 &&
            ergebnis != nullptr && ergebnis->pw_dir != nullptr)
            heim = ergebnis->pw_dir;
    }
    if (heim.empty())
        return std::string(1, '.');
    // Without its trailing slashes, but "/" stays "/".
    const std::size_t letztes = heim.find_last_not_of('/');
    heim.erase(letztes == std::string::npos ? 1 : letztes + 1);
    return heim;
}

} // namespace

std::string Systempfad(std::string_view ausgabepfad) {
    std::string p(ausgabepfad);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (BeginntMitLaufwerk(p)) {
        std::string rest = p.substr(2);
        std::string heim = Heimverzeichnis();
        // One slash between them, also when the home folder is "/" itself.
        if (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        if (heim.empty() || heim.back() != '/')
            heim.push_back('/');
        p = heim + rest;
    }
    return p;
}

} // namespace tanlisten
