#include "generation/Listenpruefung.h"

#include "generation/Dateisystem.h"
#include "generation/Geheimspeicher.h"
#include "generation/Meldungstexte.h"
#include "generation/SystemZufall.h"
#include "generation/TANDateien.h"
#include "generation/TANMenge.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tanlisten {

namespace {

constexpr int HoechsteSets = 99;
constexpr std::uint64_t HoechsteTANsJeSet = 99999;
constexpr int HoechsteStellen = 9;
// No file of a list is larger: the largest set and the largest list, with
// 9 digits, CR and LF a line.
constexpr std::uint64_t HoechsteSetBytes = HoechsteTANsJeSet * (HoechsteStellen + 2);
constexpr std::uint64_t HoechsteAlleBytes = HoechsteSets * HoechsteSetBytes;
// Each file is read in blocks of this size.
constexpr std::size_t LesepufferBytes = 1 << 20;

// The pieces of a message joined (no operator+ chains, which g++ 12 warns
// about falsely in -Wrestrict).
template <typename... Teile> std::string Verbinde(const Teile&... teile) {
    std::string text;
    (text.append(std::string_view(teile)), ...);
    return text;
}

std::string Zahl(std::uint64_t zahl) {
    return std::to_string(zahl);
}

std::uint64_t Zehnerpotenz(int n) {
    std::uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// One line of a list file as read, without keeping its bytes.
struct Zeile {
    // The value of its first (up to 10) digits.
    std::uint64_t Wert = 0;
    std::size_t Ziffern = 0;
    // Nothing but digits before the line end.
    bool NurZiffern = true;
    // Its first fault of form, null when it is digits and CR LF.
    const char* Mangel = nullptr;
    bool OhneCR = false;
    // Its bytes with the LF, while they lie whole in the reader's block
    // (until the next line is read); null when the line spans two blocks.
    const char* Bytes = nullptr;
    std::size_t Laenge = 0;
};

// Reads a file line by line in blocks, never more than hoechstens bytes.
class Zeilenleser {
public:
    Zeilenleser(Lesedatei& datei, std::span<char> puffer, std::uint64_t hoechstens)
        : Datei(datei), Puffer(puffer), Hoechstens(hoechstens) {}

    // The next line; false at the end of the file, after a read error or
    // past the largest size (Lesefehler, ZuGross).
    bool Naechste(Zeile& zeile) {
        if (Stellen != 0 && NaechsteGewohnte(zeile))
            return true;
        zeile = Zeile{};
        bool begonnen = false;
        bool cr = false; // the last byte read was a CR
        for (;;) {
            if (Position == Ende && !Fuelle()) {
                if (!begonnen || Lesefehler || ZuGross)
                    return false;
                zeile.Mangel = ZeileOhneEnde;
                ++Nummer;
                return true;
            }
            const bool erstesStueck = !begonnen;
            begonnen = true;
            const char* anfang = Puffer.data() + Position;
            const std::size_t laenge = Ende - Position;
            const auto* lf = static_cast<const char*>(std::memchr(anfang, '\n', laenge));
            const char* schluss = lf != nullptr ? lf : anfang + laenge;
            for (const char* p = anfang; p != schluss; ++p) {
                const char c = *p;
                if (cr) {
                    Merke(zeile, ZeileMitCR);
                    cr = false;
                }
                if (c >= '0' && c <= '9') {
                    if (zeile.NurZiffern && ++zeile.Ziffern <= 10)
                        zeile.Wert = zeile.Wert * 10 + static_cast<std::uint64_t>(c - '0');
                } else if (c == '\r') {
                    cr = true;
                } else {
                    zeile.NurZiffern = false;
                    Merke(zeile, ZeileKeineZiffer);
                }
            }
            Position = static_cast<std::size_t>(schluss - Puffer.data());
            if (lf == nullptr)
                continue;
            if (erstesStueck) {
                zeile.Bytes = anfang;
                zeile.Laenge = static_cast<std::size_t>(lf - anfang) + 1;
            }
            ++Position;
            ++Nummer;
            if (!cr) {
                zeile.OhneCR = zeile.Mangel == nullptr;
                Merke(zeile, ZeileOhneCR);
            }
            if (zeile.NurZiffern && zeile.Ziffern == 0)
                Merke(zeile, ZeileLeer);
            return true;
        }
    }

    // Takes the next line when its bytes are those of vorbild, LF included,
    // and lie whole in the block read; otherwise reads nothing. For a line
    // that is the same as one of another file, already read and checked.
    bool NaechsteGleich(const Zeile& vorbild) {
        if (vorbild.Bytes == nullptr || Ende - Position < vorbild.Laenge ||
            std::memcmp(Puffer.data() + Position, vorbild.Bytes, vorbild.Laenge) != 0)
            return false;
        Position += vorbild.Laenge;
        ++Nummer;
        return true;
    }

    // The number of digits a line of this list has, once known (0 before):
    // such a line, whole in the block, is read without searching it.
    std::size_t Stellen = 0;

    // Whether the file has no more bytes (or cannot be read further).
    bool AmEnde() { return Position == Ende && !Fuelle(); }

    // The number of the line read last, from 1.
    std::size_t Nummer = 0;
    Fehlergrund Lesefehler;
    bool ZuGross = false;

private:
    // The line as nearly every line of a list is: Stellen digits, CR and LF,
    // whole in the block. Reads it and says true; reads nothing otherwise.
    // What it gives is what the byte by byte way below gives for that line.
    bool NaechsteGewohnte(Zeile& zeile) {
        if (Ende - Position < Stellen + 2)
            return false;
        const char* anfang = Puffer.data() + Position;
        if (anfang[Stellen] != '\r' || anfang[Stellen + 1] != '\n')
            return false;
        std::uint64_t wert = 0;
        bool ziffern = true;
        for (std::size_t i = 0; i < Stellen; ++i) {
            const auto ziffer = static_cast<unsigned>(static_cast<unsigned char>(anfang[i]) - '0');
            ziffern = ziffern && ziffer <= 9;
            wert = wert * 10 + ziffer;
        }
        if (!ziffern)
            return false;
        zeile = Zeile{};
        zeile.Wert = wert;
        zeile.Ziffern = Stellen;
        zeile.Bytes = anfang;
        zeile.Laenge = Stellen + 2;
        Position += Stellen + 2;
        ++Nummer;
        return true;
    }

    static void Merke(Zeile& zeile, const char* mangel) {
        if (zeile.Mangel == nullptr)
            zeile.Mangel = mangel;
    }

    bool Fuelle() {
        if (Lesefehler || ZuGross)
            return false;
        std::size_t gelesen = 0;
        Lesefehler = Datei.Lies(Puffer, gelesen);
        if (Lesefehler || gelesen == 0)
            return false;
        Gelesen += gelesen;
        if (Gelesen > Hoechstens) {
            ZuGross = true;
            return false;
        }
        Position = 0;
        Ende = gelesen;
        return true;
    }

    Lesedatei& Datei;
    std::span<char> Puffer;
    std::uint64_t Hoechstens;
    std::uint64_t Gelesen = 0;
    std::size_t Position = 0;
    std::size_t Ende = 0;
};

// The faults found: the first few of each kind as lines, the rest counted.
class Fehlersammlung {
public:
    enum Art { Datei, OhneCR, Format, Stellen, Bereich, Doppelt, Setlaenge, Abweichung, Arten };

    // grund() gives the reason; asked only for a fault that is shown.
    template <typename Grund>
    void Melde(Art art, const std::string& pfad, std::size_t zeile, Grund grund) {
        if (++Anzahl[art] > FehlerJeArt)
            return;
        std::string text = zeile > 0 ? Verbinde(pfad, ":", Zahl(zeile)) : pfad;
        text.append(": ");
        text.append(grund());
        Gezeigt.push_back(std::move(text));
    }
    void Melde(Art art, const std::string& pfad, std::size_t zeile, const char* grund) {
        Melde(art, pfad, zeile, [grund] { return std::string(grund); });
    }
    void Melde(Art art, const std::string& pfad, std::size_t zeile, const std::string& grund) {
        Melde(art, pfad, zeile, [&grund] { return grund; });
    }

    bool Leer() const { return Gezeigt.empty(); }
    std::uint64_t Anzahlen(Art art) const { return Anzahl[art]; }

    std::vector<std::string> Zeilen() && {
        static constexpr std::array<const char*, Arten> Namen = {
            ArtDatei,   ArtOhneCR,  ArtFormat,    ArtStellen,
            ArtBereich, ArtDoppelt, ArtSetlaenge, ArtAbweichung};
        for (int art = 0; art < Arten; ++art) {
            if (Anzahl[art] > FehlerJeArt)
                Gezeigt.push_back(
                    Verbinde(UndWeitere, Zahl(Anzahl[art] - FehlerJeArt), Namen[art]));
        }
        return std::move(Gezeigt);
    }

private:
    std::array<std::uint64_t, Arten> Anzahl{};
    std::vector<std::string> Gezeigt;
};

using Lesepuffer = std::vector<char, Geheimallokator<char>>;

// The check of one list folder, file by file.
class Pruefung {
public:
    Pruefung(Listenordner& ordner, bool mitTANs) : Ordner(ordner), MitTANs(mitTANs) {}

    Listenbefund Fuehreaus() {
        Listenbefund befund;
        try {
            Pruefe(befund);
        } catch (const std::bad_alloc&) {
            Fehler.Melde(Fehlersammlung::Datei, Ordner.Angabe().Name(), 0,
                         KeinSpeicherFuerPruefung);
        }
        Menge.reset();
        befund.Ganz = Fehler.Leer();
        if (befund.Ganz) {
            befund.Angaben = Angaben;
            if (MitTANs)
                befund.TANs = std::move(TANs);
        } else {
            befund.Fehler = std::move(Fehler).Zeilen();
        }
        return befund;
    }

private:
    std::string Pfad(std::string_view name) const { return Ordner.Pfad() + std::string(name); }

    void Pruefe(Listenbefund& befund) {
        const std::string alleName(AlleDateiname);
        Dateioeffnung alle = Ordner.OeffneDatei(alleName);
        if (!alle.Datei) {
            Fehler.Melde(Fehlersammlung::Datei, Pfad(alleName), 0,
                         alle.Fehlt ? std::string(KeineListe) : alle.Grund);
            return;
        }
        befund.Erstellt = alle.Datei->Geaendert();
        AlleGroesse = alle.Datei->Groesse();
        Lesepuffer allePuffer(LesepufferBytes);
        Lesepuffer setPuffer(LesepufferBytes);
        Zeilenleser alleLeser(*alle.Datei, allePuffer, HoechsteAlleBytes);

        int set = 1;
        for (; set <= HoechsteSets; ++set) {
            // TAN_Alle.TAN ends with the set before, and the sets so far
            // agree with it: the list ends there, a set file beyond is left
            // over from an earlier run.
            if (set > 1 && alleLeser.AmEnde() && Fehler.Anzahlen(Fehlersammlung::Abweichung) == 0 &&
                Fehler.Anzahlen(Fehlersammlung::Setlaenge) == 0)
                break;
            const std::string name = SetDateiname(set);
            Dateioeffnung datei = Ordner.OeffneDatei(name);
            if (!datei.Datei && datei.Fehlt && set > 1) {
                MeldeRest(alleLeser, set - 1);
                break;
            }
            if (!datei.Datei) {
                Fehler.Melde(Fehlersammlung::Datei, Pfad(name), 0,
                             datei.Fehlt ? std::string(DateiFehlt) : datei.Grund);
                return;
            }
            if (!PruefeSet(set, name, *datei.Datei, setPuffer, alleLeser))
                return;
        }
        if (alleLeser.Lesefehler || alleLeser.ZuGross) {
            MeldeAbbruch(alleLeser, alleName);
            return;
        }
        if (set > HoechsteSets)
            MeldeRest(alleLeser, HoechsteSets);
        // Set files of an earlier, larger run.
        for (; set <= HoechsteSets; ++set) {
            const std::string name = SetDateiname(set);
            if (!Ordner.OeffneDatei(name).Fehlt)
                befund.Uebrige.push_back(Pfad(name));
        }
    }

    // Reads set file "set" alongside its part of TAN_Alle.TAN. False when a
    // file cannot be read on.
    bool PruefeSet(int set, const std::string& name, Lesedatei& datei, Lesepuffer& puffer,
                   Zeilenleser& alleLeser) {
        const std::string pfad = Pfad(name);
        const std::string allePfad = Pfad(AlleDateiname);
        Zeilenleser leser(datei, puffer, HoechsteSetBytes);
        Zeile zeile;
        Zeile alleZeile;
        bool alleZuEnde = false;
        // The values of a batch of lines are looked up together, in their
        // order: their places lie anywhere in the set's memory, so each is
        // asked to be fetched as its line is read, and is there by the time
        // the batch is looked up, a few dozen lines later.
        std::array<std::pair<std::uint32_t, std::size_t>, 64> stapel{};
        std::size_t imStapel = 0;
        const auto pruefeStapel = [&] {
            for (std::size_t i = 0; i < imStapel; ++i) {
                if (!Menge->Einfuegen(stapel[i].first))
                    Fehler.Melde(Fehlersammlung::Doppelt, pfad, stapel[i].second, Doppelt);
            }
            imStapel = 0;
        };
        while (leser.Naechste(zeile)) {
            const std::optional<std::uint64_t> wert = PruefeZeile(zeile, pfad, leser.Nummer);
            if (leser.Stellen == 0 && Angaben.Stellen != 0)
                leser.Stellen = alleLeser.Stellen = static_cast<std::size_t>(Angaben.Stellen);
            if (wert) {
                stapel[imStapel++] = {static_cast<std::uint32_t>(*wert), leser.Nummer};
                Menge->Vorab(static_cast<std::uint32_t>(*wert));
                if (imStapel == stapel.size())
                    pruefeStapel();
                if (MitTANs)
                    TANs.push_back(static_cast<std::int32_t>(*wert));
            }
            if (alleZuEnde)
                continue;
            // The same bytes as a line of the set that has no fault: the
            // line of TAN_Alle.TAN has none either and agrees with it.
            if (wert && zeile.Mangel == nullptr && alleLeser.NaechsteGleich(zeile))
                continue;
            if (!alleLeser.Naechste(alleZeile)) {
                alleZuEnde = true;
                if (alleLeser.Lesefehler || alleLeser.ZuGross) {
                    MeldeAbbruch(alleLeser, AlleDateiname);
                    return false;
                }
                Fehler.Melde(Fehlersammlung::Abweichung, allePfad, 0,
                             [&] { return Verbinde(EndetVor, Zahl(leser.Nummer), Von, name); });
                continue;
            }
            PruefeZeile(alleZeile, allePfad, alleLeser.Nummer);
            if (!Gleich(zeile, alleZeile))
                Fehler.Melde(Fehlersammlung::Abweichung, allePfad, alleLeser.Nummer,
                             [&] { return Verbinde(WeichtAb, name, ":", Zahl(leser.Nummer)); });
        }
        pruefeStapel();
        if (leser.Lesefehler || leser.ZuGross) {
            MeldeAbbruch(leser, name);
            return false;
        }
        const std::size_t anzahl = leser.Nummer;
        if (anzahl == 0) {
            Fehler.Melde(Fehlersammlung::Datei, pfad, 0, DateiLeer);
        } else if (set == 1) {
            Angaben.TANsJeSet = static_cast<int>(anzahl);
        } else if (anzahl != static_cast<std::size_t>(Angaben.TANsJeSet)) {
            Fehler.Melde(Fehlersammlung::Setlaenge, pfad, 0, [&] {
                return Verbinde(Zahl(anzahl), TANsKomma, SetDateiname(1), Hat,
                                Zahl(static_cast<std::uint64_t>(Angaben.TANsJeSet)));
            });
        }
        Angaben.Sets = set;
        return true;
    }

    // The TAN of a line when it has one of the list's digit count within
    // its range; the first line of the first set sets the digit count.
    std::optional<std::uint64_t> PruefeZeile(const Zeile& zeile, const std::string& pfad,
                                             std::size_t nummer) {
        if (zeile.Mangel != nullptr)
            Fehler.Melde(zeile.OhneCR ? Fehlersammlung::OhneCR : Fehlersammlung::Format, pfad,
                         nummer, zeile.Mangel);
        if (!zeile.NurZiffern || zeile.Ziffern == 0)
            return std::nullopt;
        if (zeile.Ziffern < 2 || zeile.Ziffern > HoechsteStellen) {
            Fehler.Melde(Fehlersammlung::Stellen, pfad, nummer,
                         [&] { return Verbinde(StellenUnerlaubt, Zahl(zeile.Ziffern)); });
            return std::nullopt;
        }
        if (Angaben.Stellen == 0)
            LegeStellenFest(static_cast<int>(zeile.Ziffern));
        if (zeile.Ziffern != static_cast<std::size_t>(Angaben.Stellen)) {
            Fehler.Melde(Fehlersammlung::Stellen, pfad, nummer, [&] {
                return Verbinde(Zahl(zeile.Ziffern), StellenStatt,
                                Zahl(static_cast<std::uint64_t>(Angaben.Stellen)));
            });
            return std::nullopt;
        }
        if (zeile.Wert < Unten || zeile.Wert > Oben) {
            Fehler.Melde(Fehlersammlung::Bereich, pfad, nummer,
                         [&] { return Verbinde(AusserhalbVon, Zahl(Unten), Bis, Zahl(Oben)); });
            return std::nullopt;
        }
        return zeile.Wert;
    }

    void LegeStellenFest(int stellen) {
        Angaben.Stellen = stellen;
        Unten = Zehnerpotenz(stellen - 1);
        Oben = Zehnerpotenz(stellen) - 2;
        LegeMengeAn(stellen);
        if (MitTANs) {
            const std::uint64_t zeilen = AlleGroesse / static_cast<std::uint64_t>(stellen + 2);
            TANs.reserve(static_cast<std::size_t>(
                std::min<std::uint64_t>(zeilen, HoechsteSets * HoechsteTANsJeSet)));
        }
    }

    // The set of the values read. With 9 digits a table of the values
    // takes less memory than a bit for each (62 instead of 107 MiB); its
    // places are scattered by a key from the system's generator, as the
    // values come from files anyone may have written. Without random
    // numbers it is the bits.
    void LegeMengeAn(int stellen) {
        const auto unten = static_cast<std::uint32_t>(Unten);
        const auto oben = static_cast<std::uint32_t>(Oben);
        TANMenge::Streuung schluessel;
        try {
            SystemZufallsbytes(&schluessel, sizeof schluessel);
        } catch (const std::runtime_error&) {
            // As many places as values in the range: never the smaller form.
            Menge.emplace(unten, oben, std::size_t{oben - unten} + 1);
            return;
        }
        Menge.emplace(unten, oben, HoechstensWerte(stellen), &schluessel);
        LoescheSicher(&schluessel, sizeof schluessel);
    }

    // How many values of a digit count the set files can hold at most: each
    // stops at HoechsteSetBytes, and a value takes its digits and at least
    // an LF, the last of a file perhaps none. The table is never fuller.
    static std::size_t HoechstensWerte(int stellen) {
        const std::uint64_t jeSet = HoechsteSetBytes / static_cast<std::uint64_t>(stellen + 1) + 1;
        return static_cast<std::size_t>(HoechsteSets * jeSet);
    }

    static bool Gleich(const Zeile& a, const Zeile& b) {
        // Lines that are not digits are reported as such; they are not
        // compared.
        if (!a.NurZiffern && !b.NurZiffern)
            return true;
        return a.NurZiffern == b.NurZiffern && a.Ziffern == b.Ziffern && a.Wert == b.Wert;
    }

    // TAN_Alle.TAN goes on past set "letztes", the last set file there is.
    void MeldeRest(Zeilenleser& alleLeser, int letztes) {
        Zeile zeile;
        if (alleLeser.Naechste(zeile))
            Fehler.Melde(Fehlersammlung::Abweichung, Pfad(AlleDateiname), alleLeser.Nummer,
                         [&] { return Verbinde(MehrZeilen, SetDateiname(letztes)); });
    }

    void MeldeAbbruch(const Zeilenleser& leser, std::string_view name) {
        Fehler.Melde(Fehlersammlung::Datei, Pfad(name), 0, [&] {
            if (leser.Lesefehler)
                return *leser.Lesefehler;
            return Verbinde(DateiZuGross,
                            Zahl(name == AlleDateiname ? HoechsteAlleBytes : HoechsteSetBytes),
                            BytesZu);
        });
    }

    Listenordner& Ordner;
    bool MitTANs;
    Fehlersammlung Fehler;
    Listenangaben Angaben;
    std::uint64_t AlleGroesse = 0;
    std::uint64_t Unten = 0;
    std::uint64_t Oben = 0;
    std::optional<TANMenge> Menge;
    TANFolge TANs;
};

} // namespace

Listenbefund PruefeListe(Listenordner& ordner, bool mitTANs) {
    return Pruefung(ordner, mitTANs).Fuehreaus();
}

Listenbefund PruefeListe(std::string_view verzeichnis, bool mitTANs) {
    const Ordnerangabe angabe = Systemdateisystem().Ordner(verzeichnis);
    Schreibfehler fehler{angabe.Name(), {}};
    std::unique_ptr<Listenordner> ordner;
    if (angabe.Mangel())
        fehler.Grund = *angabe.Mangel();
    else
        ordner = Systemdateisystem().OeffneListenordner(angabe, fehler);
    if (!ordner) {
        Listenbefund befund;
        befund.Fehler.push_back(Verbinde(fehler.Pfad, ": ", fehler.Grund));
        return befund;
    }
    return PruefeListe(*ordner, mitTANs);
}

} // namespace tanlisten
