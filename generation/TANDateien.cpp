#include "generation/TANDateien.h"

#include "generation/Geheimspeicher.h"
#include "generation/Statustexte.h"
#include "generation/Tempname.h"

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

// Lines are formatted into blocks of this size and written in one go; the
// formatting thread runs at most this many blocks ahead of the writer, so
// the memory stays the same however long the list.
constexpr std::size_t BlockBytes = 1 << 20;
constexpr std::size_t Vorlaufbloecke = 3;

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

// One block of formatted lines on its way from the formatting thread to the
// writer: the lines of one file, the last block of a file marked as such.
struct Zeilenblock {
    std::vector<char, Geheimallokator<char>> Bytes;
    std::size_t Laenge = 0;
    bool DateiEnde = false;
};

// Formats the lines of every file of the run on a thread of its own, while
// the writer hands the blocks before to the system: the sets in order, then
// all TANs again for the file with all of them. The blocks go round a ring
// of Vorlaufbloecke; their memory is secret memory, wiped when the ring
// goes. The thread ends before the object does, however the run ends; a
// failure on it reaches the writer from Naechster.
class Zeilenvorlauf {
public:
    Zeilenvorlauf(std::span<const std::int32_t> liste, std::size_t proSet, int stellen,
                  Phasenzeiten* zeiten)
        : Liste(liste), ProSet(proSet), Stellen(stellen), Zeiten(zeiten) {
        for (Zeilenblock& block : Ring)
            block.Bytes.resize(BlockBytes);
        Faden = std::thread([this] { Arbeite(); });
    }

    ~Zeilenvorlauf() {
        {
            const std::lock_guard sperre(Zugriff);
            Halt = true;
        }
        Signal.notify_all();
        Faden.join();
    }

    Zeilenvorlauf(const Zeilenvorlauf&) = delete;
    Zeilenvorlauf& operator=(const Zeilenvorlauf&) = delete;

    // The next block, once it is formatted; to be given back with Fertig
    // before the next one is asked for. Rethrows what ended the formatting.
    const Zeilenblock& Naechster() {
        const Phasenmessung messung(Zeiten, &Phasenzeiten::Warten);
        std::unique_lock sperre(Zugriff);
        Signal.wait(sperre, [this] { return Gefuellt > Verbraucht || Abbruch; });
        if (Gefuellt == Verbraucht)
            std::rethrow_exception(Abbruch);
        return Ring[Verbraucht % Ring.size()];
    }

    void Fertig() {
        {
            const std::lock_guard sperre(Zugriff);
            ++Verbraucht;
        }
        Signal.notify_all();
    }

private:
    void Arbeite() noexcept {
        AngemeldeteSystemdienste().HalteAbbruecheFern();
        try {
            const std::size_t sets = ProSet > 0 ? Liste.size() / ProSet : 0;
            for (std::size_t set = 0; set < sets; ++set) {
                if (!Formatiere(Liste.subspan(set * ProSet, ProSet)))
                    return;
            }
            Formatiere(Liste);
        } catch (...) {
            const std::lock_guard sperre(Zugriff);
            Abbruch = std::current_exception();
            Signal.notify_all();
        }
    }

    // The blocks of one file; false when the writer stopped waiting.
    bool Formatiere(std::span<const std::int32_t> tans) {
        const auto zeile = static_cast<std::size_t>(Stellen) + 2;
        const std::size_t proBlock = BlockBytes / zeile;
        do {
            std::size_t platz;
            {
                std::unique_lock sperre(Zugriff);
                Signal.wait(sperre, [this] { return Gefuellt - Verbraucht < Ring.size() || Halt; });
                if (Halt)
                    return false;
                platz = Gefuellt % Ring.size();
            }
            Zeilenblock& block = Ring[platz];
            const std::size_t anzahl = std::min(proBlock, tans.size());
            {
                const Phasenmessung messung(Zeiten, &Phasenzeiten::Formatieren);
                FormatiereZeilen(tans.first(anzahl), Stellen, block.Bytes.data());
            }
            block.Laenge = anzahl * zeile;
            tans = tans.subspan(anzahl);
            block.DateiEnde = tans.empty();
            {
                const std::lock_guard sperre(Zugriff);
                ++Gefuellt;
            }
            Signal.notify_all();
        } while (!tans.empty());
        return true;
    }

    const std::span<const std::int32_t> Liste;
    const std::size_t ProSet;
    const int Stellen;
    Phasenzeiten* const Zeiten;
    std::array<Zeilenblock, Vorlaufbloecke> Ring;
    std::mutex Zugriff;
    std::condition_variable Signal;
    std::size_t Gefuellt = 0;   // blocks formatted so far
    std::size_t Verbraucht = 0; // blocks given back by the writer
    bool Halt = false;
    std::exception_ptr Abbruch;
    std::thread Faden;
};

// Writes the next file's blocks from the formatting thread into a new
// temporary file of the folder, starts its way to the disk and closes it.
// Remembers the file in "neu" as soon as it exists, so that it is removed
// whatever happens next. A file that fails takes its blocks all the same.
void SchreibeTempdatei(Ausgabeordner& ordner, const std::string& zielname, Zeilenvorlauf& zeilen,
                       Neudateien& neu, std::vector<Schreibfehler>& fehler, Phasenzeiten* zeiten) {
    Fehlergrund grund;
    const std::unique_ptr<Tempdatei> datei = ordner.NeueTempdatei(zielname, grund);
    if (!datei)
        fehler.push_back({ordner.Pfad() + zielname, std::move(grund).value_or(std::string())});
    else
        neu.emplace_back(datei->Name(), zielname);
    Fehlergrund problem;
    for (bool ende = false; !ende;) {
        const Zeilenblock& block = zeilen.Naechster();
        if (datei && !problem && block.Laenge > 0) {
            const Phasenmessung messung(zeiten, &Phasenzeiten::Schreiben);
            problem = datei->Schreibe({block.Bytes.data(), block.Laenge});
        }
        ende = block.DateiEnde;
        zeilen.Fertig();
    }
    if (!datei)
        return;
    if (!problem)
        problem = datei->BeginneAbgleich();
    // Closed also after a failure; the first reason is the one that counts.
    if (Fehlergrund schliessen = datei->Schliesse(); !problem)
        problem = std::move(schliessen);
    if (problem)
        fehler.push_back({ordner.Pfad() + zielname, std::move(*problem)});
}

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
                                              Phasenzeiten* zeiten) {
    const std::span<const std::int32_t> liste(zustand.TANListe);
    const auto proSet = static_cast<std::size_t>(zustand.TANAnzahl);
    const int stellen = zustand.TANStellen;
    std::vector<Schreibfehler> fehler;
    std::unique_ptr<Ausgabeordner> ordner;
    Neudateien neu;
    // Formats the lines on a second thread while this one writes.
    std::optional<Zeilenvorlauf> zeilen(std::in_place, liste, proSet, stellen, zeiten);

    status.BeginnePhase(StatusSchreiben);
    for (int set = 1; set <= zustand.SetAnzahl; ++set) {
        status.Weiter();
        if (set == 1) {
            const Ordnerangabe angabe = system.Ordner(verzeichnis);
            Fehlergrund grund = angabe.Mangel();
            if (!grund)
                ordner = system.OeffneAusgabeordner(angabe, grund);
            if (!ordner)
                fehler.push_back({angabe.Name(), std::move(grund).value_or(std::string())});
        }
        if (ordner) {
            SchreibeTempdatei(*ordner, SetDateiname(set), *zeilen, neu, fehler, zeiten);
        }
    }
    if (!ordner)
        return fehler;
    SchreibeTempdatei(*ordner, std::string(AlleDateiname), *zeilen, neu, fehler, zeiten);
    // Every line is written: the thread ends and its blocks are wiped.
    zeilen.reset();
    // Every file is on its way to the disk; wait for all of them before the
    // first one takes the place of an old one.
    if (fehler.empty()) {
        const Phasenmessung messung(zeiten, &Phasenzeiten::Abgleichen);
        for (const auto& [tempname, zielname] : neu) {
            if (Fehlergrund grund = ordner->SynchronisiereDatei(tempname))
                fehler.push_back({ordner->Pfad() + zielname, std::move(*grund)});
        }
    }
    const Phasenmessung messung(zeiten, &Phasenzeiten::Ersetzen);
    if (fehler.empty())
        ErsetzeAlle(*ordner, neu, fehler, hinweise);
    else
        EntferneAlle(*ordner, neu, fehler);
    return fehler;
}

void SetzeDateienEin(Ausgabeordner& ordner, const Neudateien& neu,
                     std::vector<Schreibfehler>& fehler, std::vector<Schreibfehler>& hinweise) {
    if (fehler.empty()) {
        for (const auto& [tempname, zielname] : neu) {
            if (Fehlergrund grund = ordner.SynchronisiereDatei(tempname))
                fehler.push_back({ordner.Pfad() + zielname, std::move(*grund)});
        }
    }
    if (fehler.empty())
        ErsetzeAlle(ordner, neu, fehler, hinweise, AlteFassungBleibt);
    else
        EntferneAlle(ordner, neu, fehler);
}

} // namespace tanlisten
