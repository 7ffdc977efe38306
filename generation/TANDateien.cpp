#include "generation/TANDateien.h"

#include "generation/Geheimspeicher.h"
#include "generation/Statustexte.h"
#include "generation/Tempname.h"
#include "generation/Vorabgleich.h"

#include "generation/Systemdienste.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>

namespace tanlisten {

namespace {

// Lines are formatted into a block of this size and written in one go, so
// the memory stays the same however long the list.
constexpr std::size_t BlockBytes = 1 << 20;

// Each time the run has written this many more bytes, the files written so
// far are synced beside it (Vorabgleich): the disk then flushes what it has
// while the list is drawn, and the syncs before the renames find little
// left. A short list costs no sync more than the ones before the renames.
constexpr std::uint64_t VorabgleichBytes = 8 << 20;

constexpr std::array<char, 200> ZifferPaare = [] {
    std::array<char, 200> paare{};
    for (int i = 0; i < 100; ++i) {
        paare[2 * i] = static_cast<char>('0' + i / 10);
        paare[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return paare;
}();

constexpr std::uint32_t Zehnerpotenz(int n) {
    std::uint32_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Writes the N decimal digits of v (leading zeros included) to ziel. The
// number is split in halves, so the divisions do not wait for each other.
template <int N> void Ziffern(std::uint32_t v, char* ziel) {
    if constexpr (N == 1) {
        ziel[0] = static_cast<char>('0' + v);
    } else if constexpr (N == 2) {
        std::memcpy(ziel, &ZifferPaare[2 * v], 2);
    } else {
        constexpr int Hinten = N / 2;
        const std::uint32_t vorn = v / Zehnerpotenz(Hinten);
        Ziffern<N - Hinten>(vorn, ziel);
        Ziffern<Hinten>(v - vorn * Zehnerpotenz(Hinten), ziel + (N - Hinten));
    }
}

// Writes the lines of the TANs (N digits, CR, LF each) to ziel.
template <int N> void FormatiereZeilen(std::span<const std::int32_t> tans, char* ziel) {
    for (const std::int32_t tan : tans) {
        Ziffern<N>(static_cast<std::uint32_t>(tan), ziel);
        ziel[N] = '\r';
        ziel[N + 1] = '\n';
        ziel += N + 2;
    }
}

void FormatiereZeilen(std::span<const std::int32_t> tans, int stellen, char* ziel) {
    switch (stellen) {
    case 2:
        return FormatiereZeilen<2>(tans, ziel);
    case 3:
        return FormatiereZeilen<3>(tans, ziel);
    case 4:
        return FormatiereZeilen<4>(tans, ziel);
    case 5:
        return FormatiereZeilen<5>(tans, ziel);
    case 6:
        return FormatiereZeilen<6>(tans, ziel);
    case 7:
        return FormatiereZeilen<7>(tans, ziel);
    case 8:
        return FormatiereZeilen<8>(tans, ziel);
    case 9:
        return FormatiereZeilen<9>(tans, ziel);
    default:
        throw std::out_of_range("TAN digit count must be 2 to 9");
    }
}

// A new file of the list on its way: created under a temporary name,
// written block by block, started to the disk and closed. The first failure
// is the one that counts; later blocks are let pass.
class Listendatei {
public:
    // Creates the temporary file for zielname and names it in "neu" at
    // once, so that it is removed whatever happens next.
    Listendatei(Ausgabeordner& ordner, std::string zielname, Neudateien& neu)
        : Zielname(std::move(zielname)) {
        Datei = ordner.NeueTempdatei(Zielname, Problem);
        if (Datei) {
            Tempname = Datei->Name();
            neu.emplace_back(Tempname, Zielname);
        } else if (!Problem)
            Problem = std::string();
    }

    void Schreibe(std::span<const char> bytes, Phasenzeiten* zeiten) {
        if (Problem || bytes.empty())
            return;
        const Phasenmessung messung(zeiten, &Phasenzeiten::Schreiben);
        Problem = Datei->Schreibe(bytes);
    }

    // Starts the file's way to the disk and closes it; its failure, with
    // the file's path, goes to fehler.
    void Schliesse(const Ausgabeordner& ordner, std::vector<Schreibfehler>& fehler) {
        if (Datei) {
            if (!Problem)
                Problem = Datei->BeginneAbgleich();
            // Closed also after a failure; the first reason is the one that counts.
            if (Fehlergrund schliessen = Datei->Schliesse(); !Problem)
                Problem = std::move(schliessen);
            Datei.reset();
        }
        if (Problem)
            fehler.push_back({ordner.Pfad() + Zielname, std::move(*Problem)});
    }

    // The temporary name of a file written without a fault so far; empty
    // otherwise.
    std::string GesunderName() const { return Problem ? std::string() : Tempname; }
    // The temporary name; empty when the file could not be made.
    const std::string& Name() const { return Tempname; }

private:
    std::string Zielname;
    std::string Tempname;
    std::unique_ptr<Tempdatei> Datei;
    Fehlergrund Problem;
};

// Removes every temporary name of the run; a file that stays is named in
// bleibt with where it lies, after text (what the file is).
void EntferneAlle(Ausgabeordner& ordner, const Neudateien& neu, std::vector<Schreibfehler>& bleibt,
                  const char* text = TANsBleiben) {
    for (const auto& [tempname, zielname] : neu) {
        if (Fehlergrund grund = ordner.Entferne(tempname))
            bleibt.push_back({ordner.Pfad() + zielname, text + *grund});
    }
}

// Names every file the folder holds under a temporary name, left over from a
// run ended by force, and after a run that put its list in place removes
// those that are provably temporary files of this program.
void RaeumeReste(Ausgabeordner& ordner, bool listeSteht, std::vector<Schreibfehler>& hinweise) {
    for (const Ausgabeordner::Rest& rest : ordner.Reste()) {
        const std::string pfad = ordner.Pfad() + rest.Name;
        if (std::any_of(hinweise.begin(), hinweise.end(),
                        [&](const Schreibfehler& h) { return h.Grund.ends_with(rest.Name); }))
            continue; // named already: an old file this run could not remove
        if (!rest.Datei || !IstEigenerTempname(rest.Name))
            hinweise.push_back({pfad, RestFremd});
        else if (!listeSteht)
            hinweise.push_back({pfad, std::string(RestBleibt) + RestNachFehler});
        else if (Fehlergrund grund = ordner.EntferneRest(rest.Name))
            hinweise.push_back({pfad, RestBleibt + *grund});
        else
            hinweise.push_back({pfad, RestEntfernt});
    }
}

// Puts every temporary file in place under the folder's lock, all of them or
// none: a target that cannot be replaced is found before the first rename
// where the system tells, and when a rename fails all the same, the files
// replaced before it are put back. The new files take their temporary names
// only now, so that a run ended by force before leaves none. The folder is
// synced right after the renames, so that the time in which a power cut
// could leave a mixed list is as short as the renames themselves; then the
// old files go, and what earlier runs left over.
// altText: what an old file is that stays after a good run.
void ErsetzeAlle(Ausgabeordner& ordner, const Neudateien& neu, std::vector<Schreibfehler>& fehler,
                 std::vector<Schreibfehler>& hinweise, const char* altText = AlteTANsBleiben) {
    if (Fehlergrund grund = ordner.Sperre()) {
        fehler.push_back({ordner.Angabe().Name(), std::move(*grund)});
        EntferneAlle(ordner, neu, fehler);
        return;
    }
    for (const auto& [tempname, zielname] : neu) {
        if (Fehlergrund grund = ordner.PruefeZiel(zielname))
            fehler.push_back({ordner.Pfad() + zielname, std::move(*grund)});
    }
    for (std::size_t i = 0; fehler.empty() && i < neu.size(); ++i) {
        if (Fehlergrund grund = ordner.Benenne(neu[i].first))
            fehler.push_back({ordner.Pfad() + neu[i].second, std::move(*grund)});
    }
    std::size_t ersetzt = 0;
    for (; fehler.empty() && ersetzt < neu.size(); ++ersetzt) {
        const auto& [tempname, zielname] = neu[ersetzt];
        if (Fehlergrund grund = ordner.Ersetze(tempname, zielname)) {
            fehler.push_back({ordner.Pfad() + zielname, std::move(*grund)});
            break;
        }
    }
    if (!fehler.empty()) {
        // Back to the list of the run before, the last file replaced first.
        while (ersetzt > 0) {
            const auto& [tempname, zielname] = neu[--ersetzt];
            if (Fehlergrund grund = ordner.NimmZurueck(tempname, zielname))
                fehler.push_back({ordner.Pfad() + zielname, NichtZurueckgesetzt + *grund});
        }
    } else if (Fehlergrund grund = ordner.Synchronisiere()) {
        fehler.push_back({ordner.Angabe().Name(), NichtBestaetigt + *grund});
    }
    // The old files go only once the new list is on the disk. A file that
    // stays is named; after a good run the list is whole all the same.
    if (fehler.empty())
        EntferneAlle(ordner, neu, hinweise, altText);
    else
        EntferneAlle(ordner, neu, fehler);
    RaeumeReste(ordner, fehler.empty(), hinweise);
    ordner.Entsperre();
}

// Waits until every new file is on the disk, then puts them all in place
// (ErsetzeAlle); with faults already in fehler, or when a sync fails, every
// temporary file is removed instead. gesichert: files synced already, after
// their last write.
void SichereUndErsetze(Ausgabeordner& ordner, const Neudateien& neu,
                       std::vector<Schreibfehler>& fehler, std::vector<Schreibfehler>& hinweise,
                       const char* altText, Phasenzeiten* zeiten,
                       const std::vector<std::string>& gesichert = {}) {
    if (fehler.empty()) {
        const Phasenmessung messung(zeiten, &Phasenzeiten::Abgleichen);
        for (const auto& [tempname, zielname] : neu) {
            if (std::find(gesichert.begin(), gesichert.end(), tempname) != gesichert.end())
                continue;
            if (Fehlergrund grund = ordner.SynchronisiereDatei(tempname))
                fehler.push_back({ordner.Pfad() + zielname, std::move(*grund)});
        }
    }
    const Phasenmessung messung(zeiten, &Phasenzeiten::Ersetzen);
    if (fehler.empty())
        ErsetzeAlle(ordner, neu, fehler, hinweise, altText);
    else
        EntferneAlle(ordner, neu, fehler);
}

// The files of one run on their way, written where the list is: a file
// per set, and the file with all TANs, which grows set by set beside them.
// Every file is made with the first set, the sets first, so that the files
// are made in the order they are put in place.
class Listenschreiber {
public:
    Listenschreiber(std::span<const std::int32_t> liste, std::size_t proSet, int sets, int stellen,
                    Phasenzeiten* zeiten)
        : Liste(liste), ProSet(proSet), Sets(sets), Stellen(stellen), Zeiten(zeiten) {}

    // Opens the folder and makes every file; false (and the reason in
    // fehler) when the folder cannot be opened.
    bool Oeffne(Dateisystem& system, std::string_view verzeichnis) {
        const Ordnerangabe angabe = system.Ordner(verzeichnis);
        Fehlergrund grund = angabe.Mangel();
        if (!grund)
            Ordner = system.OeffneAusgabeordner(angabe, grund);
        if (!Ordner) {
            Fehler.push_back({angabe.Name(), std::move(grund).value_or(std::string())});
            return false;
        }
        Dateien.reserve(static_cast<std::size_t>(Sets) + 1);
        for (int set = 1; set <= Sets; ++set)
            Dateien.emplace_back(*Ordner, SetDateiname(set), Neu);
        Dateien.emplace_back(*Ordner, std::string(AlleDateiname), Neu);
        Block.resize(BlockBytes);
        Abgleich.emplace(*Ordner, Zeiten);
        return true;
    }

    // Writes the lines of a set (1..Sets) into its file and the file with
    // all TANs, block by block, and closes the set's file.
    void SchreibeSet(int set, Ziehungsvorlauf* vorlauf) {
        const auto zeile = static_cast<std::size_t>(Stellen) + 2;
        const std::size_t proBlock = BlockBytes / zeile;
        std::span<const std::int32_t> tans =
            Liste.subspan(static_cast<std::size_t>(set - 1) * ProSet, ProSet);
        Listendatei& datei = Dateien[static_cast<std::size_t>(set - 1)];
        while (!tans.empty()) {
            const std::size_t anzahl = std::min(proBlock, tans.size());
            {
                const Phasenmessung messung(Zeiten, &Phasenzeiten::Formatieren);
                FormatiereZeilen(tans.first(anzahl), Stellen, Block.data());
            }
            const std::span<const char> bytes(Block.data(), anzahl * zeile);
            datei.Schreibe(bytes, Zeiten);
            Dateien.back().Schreibe(bytes, Zeiten);
            SeitVorabgleich += 2 * bytes.size();
            tans = tans.subspan(anzahl);
            if (vorlauf != nullptr)
                vorlauf->Zwischendurch();
        }
        datei.Schliesse(*Ordner, Fehler);
        if (std::string name = datei.GesunderName(); !name.empty())
            Ungesichert.push_back(std::move(name));
        if (SeitVorabgleich >= VorabgleichBytes) {
            // The file with all TANs is written on after this sync; it is
            // synced again before the renames.
            if (std::string alle = Dateien.back().GesunderName(); !alle.empty())
                Ungesichert.push_back(std::move(alle));
            Abgleich->Gib(Ungesichert);
            Ungesichert.clear();
            SeitVorabgleich = 0;
        }
    }

    // After the last set: closes the file with all TANs, ends the syncs
    // beside the run and names each file they left unsynced in Fehler.
    // The files they synced after their last write, for SichereUndErsetze.
    std::vector<std::string> SchliesseAlle() {
        Dateien.back().Schliesse(*Ordner, Fehler);
        Vorabgleich::Bilanz bilanz = Abgleich->Beende();
        for (const auto& fehlschlag : bilanz.Fehler) {
            const auto datei = std::find_if(
                Neu.begin(), Neu.end(), [&](const auto& n) { return n.first == fehlschlag.first; });
            Fehler.push_back({Ordner->Pfad() + datei->second, fehlschlag.second});
        }
        // The file with all TANs was written on after every sync beside.
        std::erase(bilanz.Gesichert, Dateien.back().Name());
        return std::move(bilanz.Gesichert);
    }

    // Removes every file made so far (a run that cannot go on).
    void Verwirf() noexcept {
        try {
            Abgleich.reset();
            Dateien.clear();
            std::vector<Schreibfehler> egal;
            if (Ordner)
                EntferneAlle(*Ordner, Neu, egal);
            Neu.clear();
        } catch (...) {
        }
    }

    const std::span<const std::int32_t> Liste;
    const std::size_t ProSet;
    const int Sets;
    const int Stellen;
    Phasenzeiten* const Zeiten;
    std::unique_ptr<Ausgabeordner> Ordner;
    std::vector<Listendatei> Dateien;
    Neudateien Neu;
    std::vector<Schreibfehler> Fehler;
    // The lines of one block; secret memory, wiped when it goes.
    std::vector<char, Geheimallokator<char>> Block;
    // Bytes written since files were last given to Abgleich, and the set
    // files closed since then.
    std::uint64_t SeitVorabgleich = 0;
    std::vector<std::string> Ungesichert;
    // Last, so that its thread ends before the folder and the files go.
    std::optional<Vorabgleich> Abgleich;
};

} // namespace

std::string SetDateiname(int set) {
    std::string name = "TANSet00.TAN";
    name[6] = static_cast<char>('0' + set / 10 % 10);
    name[7] = static_cast<char>('0' + set % 10);
    return name;
}

bool IstEigenerTempname(std::string_view name) {
    constexpr std::size_t Anhang = std::string_view(".tmp-0123456789ab").size();
    if (name.size() <= Anhang)
        return false;
    const std::string_view ziel = name.substr(0, name.size() - Anhang);
    // A set's list file or sheet: "TANSet", 01 .. 99, ".TAN" or ".html".
    const std::string_view endung = ziel.size() > 8 ? ziel.substr(8) : std::string_view();
    const bool setdatei = ziel.starts_with("TANSet") && (endung == ".TAN" || endung == ".html") &&
                          ziel[6] >= '0' && ziel[6] <= '9' && ziel[7] >= '0' && ziel[7] <= '9' &&
                          ziel.substr(6, 2) != "00";
    return (setdatei || ziel == AlleDateiname || ziel == "TAN_Pruefwerte.csv") &&
           IstTempnameVon(name, ziel);
}

std::vector<Schreibfehler> SchreibeTANDateien(Statustakt& status, const Laufzustand& zustand,
                                              std::string_view verzeichnis, Dateisystem& system,
                                              std::vector<Schreibfehler>& hinweise,
                                              Phasenzeiten* zeiten, Ziehungsvorlauf* vorlauf) {
    Listenschreiber schreiber(zustand.TANListe, static_cast<std::size_t>(zustand.TANAnzahl),
                              zustand.SetAnzahl, zustand.TANStellen, zeiten);
    bool offen = false;
    if (vorlauf != nullptr) {
        // Each set is written as soon as it is drawn; a draw that fails
        // takes every file made so far with it.
        try {
            for (int set = 1; set <= zustand.SetAnzahl; ++set) {
                vorlauf->WarteBis(static_cast<std::size_t>(set) * schreiber.ProSet);
                if (set == 1)
                    offen = schreiber.Oeffne(system, verzeichnis);
                if (offen)
                    schreiber.SchreibeSet(set, vorlauf);
            }
            vorlauf->WarteBis(zustand.TANListe.size());
        } catch (...) {
            schreiber.Verwirf();
            throw;
        }
    }
    status.BeginnePhase(StatusSchreiben);
    for (int set = 1; set <= zustand.SetAnzahl; ++set) {
        status.Weiter();
        if (vorlauf != nullptr)
            continue;
        if (set == 1)
            offen = schreiber.Oeffne(system, verzeichnis);
        if (offen)
            schreiber.SchreibeSet(set, nullptr);
    }
    std::vector<Schreibfehler>& fehler = schreiber.Fehler;
    if (!offen)
        return std::move(fehler);
    const std::vector<std::string> gesichert = schreiber.SchliesseAlle();
    // Every file is on its way to the disk; all of them are waited for
    // before the first one takes the place of an old one.
    SichereUndErsetze(*schreiber.Ordner, schreiber.Neu, fehler, hinweise, AlteTANsBleiben, zeiten,
                      gesichert);
    return std::move(fehler);
}

void SetzeDateienEin(Ausgabeordner& ordner, const Neudateien& neu,
                     std::vector<Schreibfehler>& fehler, std::vector<Schreibfehler>& hinweise) {
    SichereUndErsetze(ordner, neu, fehler, hinweise, AlteFassungBleibt, nullptr);
}

} // namespace tanlisten
