// A stand-in for the list check until the core's reader lands: reads the
// set files and TAN_Alle.TAN and checks the rules of one run.
#include "cli/Pruefwertliste.h"

#include "generation/Dateisystem.h"
#include "generation/TANDateien.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_set>

namespace tanlisten {

namespace {

// Deleter for the unique_ptr, so the file is closed on every return path.
struct DateiSchliessen {
    void operator()(std::FILE* datei) const { std::fclose(datei); }
};

// The TANs of one file, or a fault.
bool LiesTANs(const std::string& pfad, TANFolge& tans, int& stellen, GepruefteListe& liste) {
    const std::unique_ptr<std::FILE, DateiSchliessen> datei(std::fopen(pfad.c_str(), "rb"));
    if (!datei) {
        return false;
    }
    // Unbuffered, so reads go straight into puffer without a stdio buffer of their own.
    std::setvbuf(datei.get(), nullptr, _IONBF, 0);
    // At most 9 digits are accepted, so wert stays at or below 999,999,999 and fits in int32.
    std::int32_t wert = 0;
    int ziffern = 0;
    int zeile = 1;
    bool cr = false;
    char puffer[4096];
    std::size_t gelesen;
    while ((gelesen = std::fread(puffer, 1, sizeof puffer, datei.get())) > 0) {
        for (std::size_t i = 0; i < gelesen; ++i) {
            const char c = puffer[i];
            // A line must be 1 to 9 digits, then CR, then LF. Example: "123\r\n" gives 123. A 10th
            // digit, an empty "\r\n" or a bare "\n" falls to the else branch.
            if (c >= '0' && c <= '9' && !cr && ziffern < 9) {
                wert = wert * 10 + (c - '0');
                ++ziffern;
            } else if (c == '\r' && !cr && ziffern > 0) {
                cr = true;
            } else if (c == '\n' && cr) {
                if (stellen == 0)
                    stellen = ziffern;
                if (ziffern != stellen) {
                    liste.Fehler.push_back(pfad + ":" + std::to_string(zeile) +
                                           ": falsche Stellenzahl");
                    // Stops at the first fault, so each file reports at most one.
                    return true;
                }
                tans.push_back(wert);
                wert = 0;
                ziffern = 0;
                cr = false;
                ++zeile;
            } else {
                liste.Fehler.push_back(pfad + ":" + std::to_string(zeile) +
                                       ": keine Zeile aus Ziffern und CR LF");
                return true;
            }
        }
    }
    // A file ending in digits or CR without LF is reported, but the TANs already read stay in
    // tans.
    if (ziffern > 0 || cr)
        liste.Fehler.push_back(pfad + ":" + std::to_string(zeile) + ": unvollständige Zeile");
    return true;
}

} // namespace

GepruefteListe LiesGepruefteListe(std::string_view verzeichnis) {
    GepruefteListe liste;
    const Ordnerangabe ordner = Systemdateisystem().Ordner(verzeichnis);
    int stellen = 0;
    TANFolge alle;
    // TAN_Alle.TAN is read first, so its first line fixes the digit count for every set.
    if (!LiesTANs(ordner.Pfad() + std::string(AlleDateiname), alle, stellen, liste)) {
        liste.Fehler.push_back(ordner.Pfad() + std::string(AlleDateiname) +
                               ": keine Liste in diesem Ordner");
        return liste;
    }
    std::size_t bisher = 0;
    // Stops after 99 sets, once the sets cover TAN_Alle.TAN, or after the first faulty set.
    for (int set = 1; set <= 99 && bisher < alle.size() && liste.Fehler.empty(); ++set) {
        TANFolge tans;
        const std::string pfad = ordner.Pfad() + SetDateiname(set);
        if (!LiesTANs(pfad, tans, stellen, liste)) {
            liste.Fehler.push_back(pfad + ": fehlt");
            break;
        }
        // Compares with the previous set's length; with sets of 5, 5 and 3, only the third is
        // named.
        if (set > 1 && tans.size() != static_cast<std::size_t>(liste.TANsJeSet))
            liste.Fehler.push_back(pfad + ": andere Länge als TANSet01.TAN");
        liste.TANsJeSet = static_cast<int>(tans.size());
        // The size guard keeps std::equal within alle; an empty set is rejected because it would
        // match without advancing.
        if (tans.empty() || bisher + tans.size() > alle.size() ||
            !std::equal(tans.begin(), tans.end(), alle.begin() + static_cast<long>(bisher)))
            liste.Fehler.push_back(pfad + ": nicht Teil von TAN_Alle.TAN");
        bisher += tans.size();
        liste.Sets = set;
    }
    // With no fault earlier, a shortfall here means 99 sets did not cover TAN_Alle.TAN.
    if (liste.Fehler.empty() && bisher != alle.size())
        liste.Fehler.push_back(ordner.Pfad() + std::string(AlleDateiname) +
                               ": nicht die Sets in ihrer Reihenfolge");
    if (liste.Fehler.empty()) {
        // The sets are exact slices of TAN_Alle.TAN, so checking it alone finds any duplicate in
        // the whole list.
        std::unordered_set<std::int32_t> gesehen;
        for (const std::int32_t tan : alle) {
            if (!gesehen.insert(tan).second) {
                liste.Fehler.push_back(ordner.Pfad() + std::string(AlleDateiname) +
                                       ": eine TAN doppelt");
                break;
            }
        }
    }
    liste.Stellen = stellen;
    liste.Ganz = liste.Fehler.empty();
    // TANs are handed over only for a whole list; otherwise they stay empty.
    if (liste.Ganz)
        liste.TANs = std::move(alle);
    return liste;
}

} // namespace tanlisten
