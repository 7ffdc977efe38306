#include "generation/TANBlatt.h"

#include "generation/Meldungstexte.h"
#include "generation/TANDateien.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <utility>

namespace tanlisten {

namespace {

// TANs a page: four columns, 36 rows below the heading on the first page
// and 44 on the others. At 10 pt with 1.6 lines that fills 250 mm of the
// 273 mm between the margins, with room to spare for other fonts.
constexpr int Spalten = 4;
constexpr int ZeilenErsteSeite = 36;
constexpr int ZeilenJeSeite = 44;

// Everything but the TANs: the page, the typeface, the columns. The zero
// is slashed where the font can (font-variant-numeric); the stack names
// monospaced fonts whose 1 has a flag and serif and whose 0 has a slash or
// dot: DejaVu Sans Mono (Linux), Cascadia Mono and Consolas (Windows),
// Menlo (macOS); Liberation Mono last, and the browser's monospace.
constexpr std::string_view Stil = R"(<style>
@page { size: A4; margin: 12mm 12mm 14mm 12mm; }
html { font-family: "DejaVu Sans Mono", "Cascadia Mono", Consolas, Menlo, "Liberation Mono", monospace; font-variant-numeric: slashed-zero tabular-nums; font-size: 10pt; line-height: 1.6; color: #000; background: #fff; }
body { margin: 0; }
h1 { font-family: sans-serif; font-size: 16pt; line-height: 1.2; margin: 0 0 2mm 0; }
p { font-family: sans-serif; margin: 0 0 2mm 0; max-width: 170mm; }
.seite { display: flex; gap: 5mm; margin-top: 4mm; }
.seite + .seite { break-before: page; margin-top: 0; }
.spalte { flex: 1 1 0; min-width: 0; }
.z { white-space: nowrap; break-inside: avoid; page-break-inside: avoid; }
.n { display: inline-block; min-width: 5ch; text-align: right; color: #555; user-select: none; }
.t { margin-left: 1.5ch; font-weight: bold; letter-spacing: 0.05ch; }
</style>
)";

void HaengeAn(Geheimtext& ziel, std::string_view text) {
    ziel.insert(ziel.end(), text.begin(), text.end());
}

void HaengeZahlAn(Geheimtext& ziel, std::uint64_t zahl) {
    std::array<char, 20> ziffern{};
    std::size_t n = 0;
    do {
        ziffern[n++] = static_cast<char>('0' + zahl % 10);
        zahl /= 10;
    } while (zahl != 0);
    while (n > 0)
        ziel.push_back(ziffern[--n]);
}

std::string Zweistellig(int set) {
    return SetDateiname(set).substr(6, 2);
}

} // namespace

std::string BlattDateiname(int set) {
    return "TANSet" + Zweistellig(set) + ".html";
}

void HaengeGruppiertAn(Geheimtext& ziel, std::uint32_t tan, int stellen) {
    std::array<char, 10> ziffern{};
    for (int i = stellen - 1; i >= 0; --i) {
        ziffern[static_cast<std::size_t>(i)] = static_cast<char>('0' + tan % 10);
        tan /= 10;
    }
    for (int i = 0; i < stellen; ++i) {
        if (stellen >= 5 && i > 0 && (stellen - i) % 3 == 0)
            ziel.push_back(' ');
        ziel.push_back(ziffern[static_cast<std::size_t>(i)]);
    }
}

std::string Datumstext(std::chrono::system_clock::time_point zeit) {
    const std::time_t sekunden = std::chrono::system_clock::to_time_t(zeit);
    const std::tm* tag = std::localtime(&sekunden);
    if (tag == nullptr)
        return "?";
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%d.%m.%Y", tag);
    return text.data();
}

Geheimtext TANBlatt(int set, std::span<const std::int32_t> tans, int stellen,
                    std::string_view datum) {
    const std::string titel = BlattTitel + Zweistellig(set);
    Geheimtext html;
    html.reserve(4096 + tans.size() * 72);
    HaengeAn(html,
             "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    HaengeAn(html, titel);
    HaengeAn(html, "</title>\n");
    HaengeAn(html, Stil);
    // Each page's footer names the list: a page that got lost is found again.
    HaengeAn(html, "<style>\n@page { @bottom-center { content: \"");
    HaengeAn(html, titel);
    HaengeAn(html, BlattSeite);
    HaengeAn(html, "\" counter(page) \"");
    HaengeAn(html, BlattVon);
    HaengeAn(html, "\" counter(pages); font: 8pt sans-serif; color: #444; } }\n</style>\n");
    HaengeAn(html, "</head>\n<body>\n<h1>");
    HaengeAn(html, titel);
    HaengeAn(html, "</h1>\n<p><b>");
    HaengeZahlAn(html, tans.size());
    HaengeAn(html, BlattTANs);
    HaengeAn(html, datum);
    HaengeAn(html, "</b></p>\n<p>");
    HaengeAn(html, BlattAnleitung);
    HaengeAn(html, "</p>\n");

    // The first page has fewer rows: the heading and the instruction take the rest.
    std::size_t zeilen = ZeilenErsteSeite;
    for (std::size_t anfang = 0; anfang < tans.size();) {
        const std::size_t aufSeite = std::min(tans.size() - anfang, zeilen * Spalten);
        // A page not full gets columns of equal height.
        const std::size_t jeSpalte = (aufSeite + Spalten - 1) / Spalten;
        HaengeAn(html, "<div class=\"seite\">\n");
        for (std::size_t spalte = 0; spalte < Spalten; ++spalte) {
            HaengeAn(html, "<div class=\"spalte\">\n");
            const std::size_t von = std::min(aufSeite, spalte * jeSpalte);
            const std::size_t bis = std::min(aufSeite, von + jeSpalte);
            for (std::size_t i = anfang + von; i < anfang + bis; ++i) {
                HaengeAn(html, "<div class=\"z\"><span class=\"n\">");
                HaengeZahlAn(html, i + 1);
                HaengeAn(html, "</span> <span class=\"t\">");
                HaengeGruppiertAn(html, static_cast<std::uint32_t>(tans[i]), stellen);
                HaengeAn(html, "</span></div>\n");
            }
            HaengeAn(html, "</div>\n");
        }
        HaengeAn(html, "</div>\n");
        anfang += aufSeite;
        zeilen = ZeilenJeSeite;
    }
    HaengeAn(html, "</body>\n</html>\n");
    return html;
}

std::vector<Schreibfehler> SchreibeTANBlaetter(const Listenbefund& befund,
                                               std::string_view verzeichnis, Dateisystem& system,
                                               std::vector<Schreibfehler>& hinweise) {
    std::vector<Schreibfehler> fehler;
    const Ordnerangabe angabe = system.Ordner(verzeichnis);
    if (angabe.Mangel())
        return {{angabe.Name(), *angabe.Mangel()}};
    Fehlergrund ordnerGrund;
    const std::unique_ptr<Ausgabeordner> ordner = system.OeffneAusgabeordner(angabe, ordnerGrund);
    if (!ordner)
        return {{angabe.Name(), ordnerGrund.value_or(NichtsGeschrieben)}};
    const std::string datum = Datumstext(befund.Erstellt);
    Neudateien neu;
    for (int set = 1; set <= befund.Angaben.Sets && fehler.empty(); ++set) {
        const std::string zielname = BlattDateiname(set);
        const Geheimtext html = TANBlatt(set, befund.Set(set), befund.Angaben.Stellen, datum);
        Fehlergrund grund;
        const std::unique_ptr<Tempdatei> datei = ordner->NeueTempdatei(zielname, grund);
        if (!datei) {
            fehler.push_back({ordner->Pfad() + zielname, grund.value_or(NichtsGeschrieben)});
            break;
        }
        neu.emplace_back(datei->Name(), zielname);
        Fehlergrund problem = datei->Schreibe(html);
        if (!problem)
            problem = datei->BeginneAbgleich();
        if (Fehlergrund schliessen = datei->Schliesse(); !problem)
            problem = std::move(schliessen);
        if (problem)
            fehler.push_back({ordner->Pfad() + zielname, std::move(*problem)});
    }
    SetzeDateienEin(*ordner, neu, fehler, hinweise);
    return fehler;
}

} // namespace tanlisten
