#include "Ausgabepfad.h"

#include <algorithm>
#include <cstdlib>

#if !defined(_WIN32)
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

namespace tanlisten {

namespace {

bool IstLaufwerk(std::string_view p) {
    const auto c = static_cast<unsigned char>(p.size() >= 2 ? p[0] : 0);
    return p.size() >= 2 && p[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

bool IstTrenner(char c) {
#if defined(_WIN32)
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

#if !defined(_WIN32)
std::string Heimverzeichnis() {
    std::string heim;
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        heim = env;
    } else {
        long groesse = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> puffer(groesse > 0 ? static_cast<std::size_t>(groesse) : 16384);
        passwd eintrag{};
        passwd* ergebnis = nullptr;
        if (getpwuid_r(getuid(), &eintrag, puffer.data(), puffer.size(), &ergebnis) == 0 &&
            ergebnis != nullptr && ergebnis->pw_dir != nullptr)
            heim = ergebnis->pw_dir;
    }
    if (heim.empty())
        return std::string(1, '.');
    while (heim.size() > 1 && heim.back() == '/')
        heim.pop_back();
    return heim;
}
#endif

} // namespace

std::string Ausgabepfad(std::string_view verzeichnis) {
    const auto anfang = verzeichnis.find_first_not_of(' ');
    if (anfang == std::string_view::npos)
        verzeichnis = {};
    else
        verzeichnis = verzeichnis.substr(anfang, verzeichnis.find_last_not_of(' ') - anfang + 1);
    std::string p(verzeichnis);
    if (p.empty() || p.back() != '\\')
        p.push_back('\\');
    return p;
}

std::string Systempfad(std::string_view ausgabepfad) {
#if defined(_WIN32)
    return std::string(ausgabepfad);
#else
    std::string p(ausgabepfad);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (IstLaufwerk(p)) {
        std::string rest = p.substr(2);
        std::string heim = Heimverzeichnis();
        if (heim.back() != '/' && (rest.empty() || rest.front() != '/'))
            heim.push_back('/');
        p = heim + rest;
    }
    return p;
#endif
}

std::string Verzeichnisname(std::string_view systempfad) {
    while (!systempfad.empty() && IstTrenner(systempfad.back()))
        systempfad.remove_suffix(1);
#if defined(_WIN32)
    if (systempfad.size() == 2 && IstLaufwerk(systempfad))
        return {};
#endif
    return std::string(systempfad);
}

} // namespace tanlisten
