#pragma once

#include "generation/Ausgabeordner.h"
#include "generation/Schluesselableitung.h"
#include "generation/Schreibfehler.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tanlisten {

// The verifier file: beside the list, for the server that checks TANs. One
// line per TAN, "NN;n;$pbkdf2-sha256$i=<iterations>$<salt>$<hash>", after
// the header line; UTF-8 (ASCII), CR LF. No TAN in clear.
inline constexpr std::string_view PruefwerteDateiname = "TAN_Pruefwerte.csv";
inline constexpr std::string_view PruefwerteKopfzeile = "liste;nr;pruefwert\r\n";

// PBKDF2 iterations per TAN. The default is the least count NIST SP 800-132
// recommends for PBKDF2; a TAN is used once, so its cost may be modest
// (NIST SP 800-63B on look-up secrets), and the largest list (9.9 million
// TANs) still takes minutes, not hours. What protects a code of 6 to 9
// digits against an offline search is the key (--pepper), not this count.
inline constexpr std::uint32_t PruefwertIterationenVorgabe = 1000;
inline constexpr std::uint32_t PruefwertIterationenMindestens = 1000;
inline constexpr std::uint32_t PruefwertIterationenHoechstens = 10'000'000;

// Random bytes of salt per TAN, from the system's generator.
inline constexpr std::size_t SalzBytes = 16;
// The least and the most bytes of a key for --pepper.
inline constexpr std::size_t PfefferMindestBytes = 32;
inline constexpr std::size_t PfefferHoechstBytes = 65536;

// A list that passed the check, as the verifier file needs it.
struct Pruefliste {
    int Sets = 0;
    int TANsProSet = 0;
    int Stellen = 0;
    // Every TAN, set after set (TAN n of set s at (s - 1) * TANsProSet + n - 1).
    std::span<const std::int32_t> TANs;
};

struct Pruefwertvorgaben {
    std::uint32_t Iterationen = PruefwertIterationenVorgabe;
    // The key of HMAC-SHA256(key, TAN digits), which is then the PBKDF2
    // password; empty: the TAN digits themselves are the password.
    std::span<const unsigned char> Pfeffer;
    // Threads that derive; 0: one per core.
    unsigned Threads = 0;
};

// Standard Base64 (RFC 4648 §4) without padding, as PHC strings hold it.
std::string PhcBase64(std::span<const unsigned char> bytes);

// One line of the verifier file, with its CR LF.
std::string Pruefwertzeile(int set, int nummer, std::uint32_t iterationen,
                           std::span<const unsigned char> salz,
                           std::span<const unsigned char, Sha256Bytes> hash);

// Where the salts come from: the system's generator (SystemZufallsbytes).
using Salzquelle = void (*)(void* ziel, std::size_t laenge);

// Told now and then how many TANs are done, from the calling thread.
using Pruefwertfortschritt = std::function<void(std::size_t fertig, std::size_t gesamt)>;

// Derives the verifier value of every TAN of the list on every core and
// writes them to TAN_Pruefwerte.csv in the folder the way the list files
// are written: a private temporary file, synced, put in place whole under
// the folder's lock; any failure leaves the file of before. Every failure,
// each path with its reason; empty when the file is in place. What stays
// in the folder besides (the file of before that could not be removed, a
// left-over of a run ended by force) goes to hinweise.
std::vector<Schreibfehler> SchreibePruefwerte(Ausgabeordner& ordner, const Pruefliste& liste,
                                              const Pruefwertvorgaben& vorgaben,
                                              const Schluesselableitung& ableitung,
                                              Salzquelle salzquelle,
                                              const Pruefwertfortschritt& fortschritt,
                                              std::vector<Schreibfehler>& hinweise);

} // namespace tanlisten
