/*
 * Reads an strace log into one record per system call, then lets tests search those records by
 * regular expression and print them back. The reader keeps a map from thread id to the index of
 * that thread's open call. This lets a later "resumed" line append its tail to the record where
 * the call began. Padding is removed only after every record is complete. Finde searches forward
 * and FindeLetzten searches backward over the same records.
 */
#include "tests/cli/Systemprotokoll.h"

#include "tests/cli/Konsolentest.h"

#include <map>
#include <regex>
#include <string_view>

namespace tanlisten {

namespace {

// The line without the blanks strace pads it with before " = result".
std::string OhneSpaltenabstand(std::string zeile) {
    // The last " = " is taken, so one inside the arguments is left alone. For "f()   = 0", gleich
    // is 5 and letztes is 2, so erase(3, 2) leaves "f() = 0".
    if (const auto gleich = zeile.rfind(" = "); gleich != std::string::npos && gleich > 0) {
        const auto letztes = zeile.find_last_not_of(' ', gleich);
        zeile.erase(letztes + 1, gleich - letztes - 1);
    }
    return zeile;
}

} // namespace

std::vector<Aufruf> LiesProtokoll(const std::filesystem::path& protokoll) {
    std::vector<Aufruf> aufrufe;
    // The key is the PID column. Without -f the group is unmatched and the key is "", so one
    // unfinished call at a time is tracked.
    std::map<std::string, std::size_t> unfertig; // thread: its call begun
    const std::regex aufruf(R"(^(?:(\d+) +)?([a-z0-9_]+)\()");
    const std::regex fortsetzung(R"(^(?:(\d+) +)?<\.\.\. [a-z0-9_]+ resumed>(.*)$)");
    constexpr std::string_view Unfertig = " <unfinished ...>";
    for (const std::string& zeile : Zeilen(LiesDatei(protokoll))) {
        std::smatch treffer;
        if (std::regex_search(zeile, treffer, fortsetzung)) {
            // A resumed half with no open start for its thread is dropped.
            if (const auto begonnen = unfertig.find(treffer[1]); begonnen != unfertig.end()) {
                aufrufe[begonnen->second].Zeile += treffer[2].str();
                unfertig.erase(begonnen);
            }
        } else if (std::regex_search(zeile, treffer, aufruf)) {
            std::string ganz = zeile;
            if (ganz.ends_with(Unfertig)) {
                ganz.resize(ganz.size() - Unfertig.size());
                // The index is taken before push_back, so it points at the record added next.
                unfertig[treffer[1]] = aufrufe.size();
            }
            aufrufe.push_back({treffer[2], ganz});
        }
    }
    // Padding is removed only after joining, because the " = " of a split call comes with its
    // resumed half.
    for (Aufruf& aufruf : aufrufe)
        aufruf.Zeile = OhneSpaltenabstand(std::move(aufruf.Zeile));
    return aufrufe;
}

long Finde(const std::vector<Aufruf>& aufrufe, const std::string& muster, long ab) {
    // The pattern is compiled once per search; an invalid pattern throws std::regex_error.
    const std::regex re(muster);
    for (auto i = static_cast<std::size_t>(ab); i < aufrufe.size(); ++i) {
        if (std::regex_search(aufrufe[i].Zeile, re)) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

long FindeLetzten(const std::vector<Aufruf>& aufrufe, const std::string& muster) {
    const std::regex re(muster);
    // Counting in signed long means an empty vector starts at -1 and the loop never runs.
    for (auto i = static_cast<long>(aufrufe.size()) - 1; i >= 0; --i) {
        if (std::regex_search(aufrufe[static_cast<std::size_t>(i)].Zeile, re)) {
            return i;
        }
    }
    return -1;
}

std::string Protokollauszug(const std::vector<Aufruf>& aufrufe) {
    std::string text;
    for (const Aufruf& aufruf : aufrufe) {
        text += aufruf.Zeile + "\n";
    }
    return text;
}

} // namespace tanlisten
