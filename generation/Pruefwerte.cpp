#include "generation/Pruefwerte.h"

#include "generation/Geheimspeicher.h"
#include "generation/Meldungstexte.h"
#include "generation/TANDateien.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace tanlisten {

namespace {

constexpr std::string_view Base64Zeichen =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// TANs per block: their salts are drawn, their values derived on every core
// and their lines written before the next block starts.
constexpr std::size_t BlockTANs = 4096;
// TANs a thread takes at a time from its block.
constexpr std::size_t StueckTANs = 4;

// The work on one block, shared by the threads.
struct Block {
    const Pruefliste* Liste = nullptr;
    const Pruefwertvorgaben* Vorgaben = nullptr;
    const Schluesselableitung* Ableitung = nullptr;
    std::size_t Anfang = 0; // index of the block's first TAN in the list
    std::size_t Anzahl = 0;
    std::span<const unsigned char> Salze;  // SalzBytes per TAN
    std::span<unsigned char> Hashes;       // Sha256Bytes per TAN
    std::atomic<std::size_t> Naechster{0}; // the next TAN nobody has taken
    std::atomic<std::size_t> Fertig{0};
    std::atomic<bool> Abbruch{false};
    std::mutex Schutz;
    Fehlergrund Fehler; // the first failure, under Schutz
};

// The decimal digits of a TAN, as they stand in the list file.
void SchreibeZiffern(std::int32_t tan, int stellen, char* ziel) {
    auto wert = static_cast<std::uint32_t>(tan);
    for (int i = stellen - 1; i >= 0; --i) {
        ziel[i] = static_cast<char>('0' + wert % 10);
        wert /= 10;
    }
}

// Derives the value of TAN i of the block into its place in Hashes.
Fehlergrund LeiteAb(const Block& block, std::size_t i) {
    const Pruefliste& liste = *block.Liste;
    const Pruefwertvorgaben& vorgaben = *block.Vorgaben;
    // The digits, and the keyed hash of them, give the TAN away: wiped below.
    std::array<char, 16> ziffern{};
    std::array<unsigned char, Sha256Bytes> gepfeffert{};
    const auto stellen = static_cast<std::size_t>(liste.Stellen);
    SchreibeZiffern(liste.TANs[block.Anfang + i], liste.Stellen, ziffern.data());
    std::span<const unsigned char> passwort(reinterpret_cast<const unsigned char*>(ziffern.data()),
                                            stellen);
    Fehlergrund grund;
    if (!vorgaben.Pfeffer.empty()) {
        grund = block.Ableitung->HmacSha256(vorgaben.Pfeffer, passwort, gepfeffert);
        passwort = gepfeffert;
    }
    if (!grund)
        grund = block.Ableitung->Pbkdf2Sha256(
            passwort, block.Salze.subspan(i * SalzBytes, SalzBytes), vorgaben.Iterationen,
            block.Hashes.subspan(i * Sha256Bytes, Sha256Bytes));
    LoescheSicher(ziffern.data(), ziffern.size());
    LoescheSicher(gepfeffert.data(), gepfeffert.size());
    return grund;
}

// Takes StueckTANs at a time until the block is done or failed. Returns
// whether it took any.
bool ArbeiteStueck(Block& block) {
    if (block.Abbruch.load(std::memory_order_relaxed))
        return false;
    const std::size_t von = block.Naechster.fetch_add(StueckTANs);
    if (von >= block.Anzahl)
        return false;
    const std::size_t bis = std::min(von + StueckTANs, block.Anzahl);
    for (std::size_t i = von; i < bis; ++i) {
        if (Fehlergrund grund = LeiteAb(block, i)) {
            const std::lock_guard<std::mutex> sperre(block.Schutz);
            if (!block.Fehler)
                block.Fehler = std::move(grund);
            block.Abbruch = true;
            return false;
        }
    }
    block.Fertig.fetch_add(bis - von);
    return true;
}

// Joins the threads of a block however the block ends.
struct Arbeiter {
    std::vector<std::thread> Threads;
    ~Arbeiter() {
        for (std::thread& thread : Threads)
            thread.join();
    }
};

unsigned AnzahlThreads(const Pruefwertvorgaben& vorgaben) {
    if (vorgaben.Threads > 0)
        return vorgaben.Threads;
    return std::max(1u, std::thread::hardware_concurrency());
}

// How often the progress is told while a block is derived.
constexpr auto Fortschrittsabstand = std::chrono::milliseconds(200);

// Derives every value of the block on that many threads, while this thread
// tells the progress now and then.
Fehlergrund LeiteBlockAb(Block& block, unsigned threads, std::size_t gesamt,
                         const Pruefwertfortschritt& fortschritt) {
    std::mutex schutz;
    std::condition_variable beendet;
    unsigned laufende = 0;
    {
        Arbeiter arbeiter;
        for (unsigned t = 0; t < threads; ++t) {
            try {
                {
                    const std::lock_guard<std::mutex> sperre(schutz);
                    ++laufende;
                }
                arbeiter.Threads.emplace_back([&] {
                    while (ArbeiteStueck(block)) {
                    }
                    const std::lock_guard<std::mutex> sperre(schutz);
                    --laufende;
                    beendet.notify_one();
                });
            } catch (const std::system_error&) {
                // Fewer threads, the same result; this one works when none started.
                const std::lock_guard<std::mutex> sperre(schutz);
                --laufende;
                break;
            }
        }
        if (arbeiter.Threads.empty()) {
            while (ArbeiteStueck(block)) {
                if (fortschritt)
                    fortschritt(block.Anfang + block.Fertig.load(), gesamt);
            }
        }
        std::unique_lock<std::mutex> sperre(schutz);
        while (!beendet.wait_for(sperre, Fortschrittsabstand, [&] { return laufende == 0; })) {
            if (fortschritt) {
                sperre.unlock();
                fortschritt(block.Anfang + block.Fertig.load(), gesamt);
                sperre.lock();
            }
        }
    }
    if (fortschritt)
        fortschritt(block.Anfang + block.Fertig.load(), gesamt);
    return std::move(block.Fehler);
}

// Derives the lines of the whole list block by block into the file.
Fehlergrund SchreibeZeilen(Tempdatei& datei, const Pruefliste& liste,
                           const Pruefwertvorgaben& vorgaben, const Schluesselableitung& ableitung,
                           Salzquelle salzquelle, const Pruefwertfortschritt& fortschritt) {
    if (Fehlergrund grund = datei.Schreibe(PruefwerteKopfzeile))
        return grund;
    const std::size_t gesamt = liste.TANs.size();
    const auto proSet = static_cast<std::size_t>(liste.TANsProSet);
    const unsigned threads = AnzahlThreads(vorgaben);
    std::vector<unsigned char> salze(BlockTANs * SalzBytes);
    std::vector<unsigned char> hashes(BlockTANs * Sha256Bytes);
    std::string zeilen;
    for (std::size_t anfang = 0; anfang < gesamt; anfang += BlockTANs) {
        Block block;
        block.Liste = &liste;
        block.Vorgaben = &vorgaben;
        block.Ableitung = &ableitung;
        block.Anfang = anfang;
        block.Anzahl = std::min(BlockTANs, gesamt - anfang);
        block.Salze = std::span(salze).first(block.Anzahl * SalzBytes);
        block.Hashes = std::span(hashes).first(block.Anzahl * Sha256Bytes);
        salzquelle(salze.data(), block.Anzahl * SalzBytes);
        if (Fehlergrund grund = LeiteBlockAb(block, threads, gesamt, fortschritt))
            return grund;
        zeilen.clear();
        for (std::size_t i = 0; i < block.Anzahl; ++i) {
            const std::size_t index = anfang + i;
            zeilen += Pruefwertzeile(static_cast<int>(index / proSet) + 1,
                                     static_cast<int>(index % proSet) + 1, vorgaben.Iterationen,
                                     block.Salze.subspan(i * SalzBytes, SalzBytes),
                                     block.Hashes.subspan(i * Sha256Bytes).first<Sha256Bytes>());
        }
        if (Fehlergrund grund = datei.Schreibe(zeilen))
            return grund;
    }
    if (fortschritt)
        fortschritt(gesamt, gesamt);
    return std::nullopt;
}

} // namespace

std::string PhcBase64(std::span<const unsigned char> bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += Base64Zeichen[n >> 18];
        text += Base64Zeichen[(n >> 12) & 63];
        text += Base64Zeichen[(n >> 6) & 63];
        text += Base64Zeichen[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = std::uint32_t{bytes[i]} << 16;
        if (rest == 2)
            n |= std::uint32_t{bytes[i + 1]} << 8;
        text += Base64Zeichen[n >> 18];
        text += Base64Zeichen[(n >> 12) & 63];
        if (rest == 2)
            text += Base64Zeichen[(n >> 6) & 63];
    }
    return text;
}

std::string Pruefwertzeile(int set, int nummer, std::uint32_t iterationen,
                           std::span<const unsigned char> salz,
                           std::span<const unsigned char, Sha256Bytes> hash) {
    std::string zeile;
    zeile += static_cast<char>('0' + set / 10 % 10);
    zeile += static_cast<char>('0' + set % 10);
    zeile += ';';
    zeile += std::to_string(nummer);
    zeile += ";$pbkdf2-sha256$i=";
    zeile += std::to_string(iterationen);
    zeile += '$';
    zeile += PhcBase64(salz);
    zeile += '$';
    zeile += PhcBase64(hash);
    zeile += "\r\n";
    return zeile;
}

std::vector<Schreibfehler> SchreibePruefwerte(Ausgabeordner& ordner, const Pruefliste& liste,
                                              const Pruefwertvorgaben& vorgaben,
                                              const Schluesselableitung& ableitung,
                                              Salzquelle salzquelle,
                                              const Pruefwertfortschritt& fortschritt,
                                              std::vector<Schreibfehler>& hinweise) {
    const std::string zielname(PruefwerteDateiname);
    std::vector<Schreibfehler> fehler;
    Fehlergrund grund;
    const std::unique_ptr<Tempdatei> datei = ordner.NeueTempdatei(zielname, grund);
    if (!datei) {
        fehler.push_back({ordner.Pfad() + zielname, grund.value_or(NichtsGeschrieben)});
        return fehler;
    }
    const Neudateien neu{{datei->Name(), zielname}};
    Fehlergrund problem;
    try {
        problem = SchreibeZeilen(*datei, liste, vorgaben, ableitung, salzquelle, fortschritt);
    } catch (const std::exception& ausnahme) {
        // No random bytes for the salts, no memory.
        problem = ausnahme.what();
    }
    if (!problem)
        problem = datei->BeginneAbgleich();
    // Closed also after a failure; the first reason is the one that counts.
    if (Fehlergrund schliessen = datei->Schliesse(); !problem)
        problem = std::move(schliessen);
    if (problem)
        fehler.push_back({ordner.Pfad() + zielname, std::move(*problem)});
    // Synced and put in place as the list's files are, or removed after a fault.
    SetzeDateienEin(ordner, neu, fehler, hinweise);
    return fehler;
}

} // namespace tanlisten
