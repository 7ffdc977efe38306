#include "TANDateien.h"

#include "Ausgabepfad.h"
#include "Generierungslauf.h"
#include "Speicherdatei.h"
#include "Zaehlertext.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tanlisten {

namespace {

// Lines are formatted into a buffer of this size and written in one go.
constexpr std::size_t PufferBytes = 1 << 20;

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

// Creates the last level of the output folder; one that exists already is fine.
std::optional<Schreibfehler> LegeVerzeichnisAn(const std::string& systempfad) {
    const std::string name = Verzeichnisname(systempfad);
    if (name.empty())
        return std::nullopt;
    if (auto grund = LegeOrdnerAn(name))
        return Schreibfehler{name, std::move(*grund)};
    return std::nullopt;
}

void Merke(Laufzustand& zustand, std::optional<Schreibfehler> fehler) {
    if (fehler && std::find(zustand.Fehlerliste.begin(), zustand.Fehlerliste.end(), *fehler) ==
                      zustand.Fehlerliste.end())
        zustand.Fehlerliste.push_back(std::move(*fehler));
}

} // namespace

std::string SetDateiname(int set) {
    std::string name = "TANSet00.TAN";
    name[6] = static_cast<char>('0' + set / 10 % 10);
    name[7] = static_cast<char>('0' + set % 10);
    return name;
}

std::optional<Schreibfehler> SchreibeTANDatei(const std::string& pfad,
                                              std::span<const std::int32_t> tans, int stellen) {
    Speicherdatei datei(pfad);
    const auto zeile = static_cast<std::size_t>(stellen) + 2;
    const std::size_t proPuffer = PufferBytes / zeile;
    std::vector<char> puffer(std::min(proPuffer, std::max<std::size_t>(tans.size(), 1)) * zeile);
    while (!tans.empty() && datei.Fehlerfrei()) {
        const std::size_t anzahl = std::min(proPuffer, tans.size());
        FormatiereZeilen(tans.first(anzahl), stellen, puffer.data());
        datei.Schreibe({puffer.data(), anzahl * zeile});
        tans = tans.subspan(anzahl);
    }
    if (datei.Uebernehme())
        return std::nullopt;
    return Schreibfehler{pfad, datei.Fehlergrund()};
}

void SchreibeTANDateien(Fensterschnittstelle& fenster, Laufzustand& zustand) {
    const std::span<const std::int32_t> liste(zustand.TANListe);
    const auto proSet = static_cast<std::size_t>(zustand.TANAnzahl);
    Zaehlertext status(StatusSchreiben);
    std::string pfad = Systempfad(Ausgabepfad(fenster.Feldtext(Feld::Verzeichnis)));
    for (int set = 1; set <= zustand.SetAnzahl; ++set) {
        fenster.SetzeStatus(status.Weiter());
        pfad = Systempfad(Ausgabepfad(fenster.Feldtext(Feld::Verzeichnis)));
        Merke(zustand, LegeVerzeichnisAn(pfad));
        const auto anfang = static_cast<std::size_t>(set - 1) * proSet;
        Merke(zustand, SchreibeTANDatei(pfad + SetDateiname(set), liste.subspan(anfang, proSet),
                                        zustand.TANStellen));
    }
    Merke(zustand, SchreibeTANDatei(pfad + std::string(AlleDateiname), liste, zustand.TANStellen));
    fenster.SetzeStatus(zustand.Fehlerliste.empty() ? StatusFertig : StatusFehler);
}

} // namespace tanlisten
