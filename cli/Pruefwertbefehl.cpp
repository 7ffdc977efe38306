/*
 * Runs the verifier subcommand. RichtePruefwertbefehlEin registers --dir, --iterations and
 * --pepper, and each option checks and stores its value in a Pruefwertaufruf as it is parsed.
 * Pruefwertbefehl then works in a fixed order: it reads the optional key, checks the list and
 * opens the output folder. Only then does it call SchreibePruefwerte with the system key
 * derivation and random source. A progress line appears only at a terminal. Afterwards every
 * failure and every leftover hint goes to stderr, and only the failures decide the exit status.
 */
#include "cli/Pruefwertbefehl.h"

#include "cli/Fortschrittszeile.h"
#include "cli/Konsolenausgabe.h"
#include "cli/Konsolenprogramm.h"
#include "cli/Terminaltext.h"
#include "generation/Dateisystem.h"
#include "generation/Listenpruefung.h"
#include "generation/Meldungstexte.h"
#include "generation/SystemZufall.h"
#include "system/Abbruchschutz.h"
#include "system/Geheimdatei.h"
#include "system/Speicherabbild.h"
#include "system/Systemableitung.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace tanlisten {

namespace {

constexpr std::string_view Programmname = "tanlisten-cli";

bool BeginntMit(std::string_view text, std::string_view anfang) {
    // substr clamps to the text's length, so a text shorter than anfang compares unequal instead
    // of throwing.
    return text.substr(0, anfang.size()) == anfang;
}

void Melde(std::string_view text) {
    // Every message is one line on stderr prefixed "tanlisten-cli: ".
    Fehlerausgabe().Schreibe(std::string(Programmname) + ": " + std::string(text) + "\n");
}

// An argument or path in a message, its control characters escaped.
std::string Zitiert(std::string_view text) {
    // Wraps the escaped text in »«, for usage errors that quote the rejected argument.
    return "»" + Terminaltext(text, Fehlerausgabe().Satz()) + "«";
}

std::string Sicher(std::string_view text) {
    return Terminaltext(text, Fehlerausgabe().Satz());
}

// Reads --iterations' text: plain decimal digits within the bounds.
bool LiesIterationen(std::string_view text, std::uint32_t& iterationen) {
    // At most 9 digits keeps wert at or below 999,999,999, which fits in uint32 (up to
    // 4,294,967,295) without overflow; signs, spaces and an empty text fail here.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    std::uint32_t wert = 0;
    for (const char c : text)
        wert = wert * 10 + static_cast<std::uint32_t>(c - '0');
    // Example: "0600000" passes the digit check, becomes 600000 and must still lie within the two
    // bounds; iterationen is written only on success.
    if (wert < PruefwertIterationenMindestens || wert > PruefwertIterationenHoechstens)
        return false;
    iterationen = wert;
    return true;
}

} // namespace

std::string Pruefwerthilfe(std::string_view vorgabeVerzeichnis) {
    return "Aufruf: tanlisten-cli verifier [--dir TEXT] [--iterations N] [--pepper DATEI]\n"
           "Prüft die Liste im Ordner wie »tanlisten-cli check« und schreibt daneben\n"
           "TAN_Pruefwerte.csv für den prüfenden Server: je TAN eine Zeile\n"
           "»NN;n;$pbkdf2-sha256$i=N$Salz$Hash« (PBKDF2-HMAC-SHA256, je TAN ein eigenes\n"
           "Salz von 16 Zufallsbytes), keine TAN im Klartext. Eine fehlerhafte Liste\n"
           "erhält keine Datei.\n"
           "\n"
           "Optionen:\n"
           "      --dir TEXT        Ordner der Liste, gelesen wie beim Erzeugen\n"
           "                          (Vorgabe: " +
           std::string(vorgabeVerzeichnis) +
           ")\n"
           "      --iterations N    PBKDF2-Iterationen je TAN, " +
           std::to_string(PruefwertIterationenMindestens) + " bis " +
           std::to_string(PruefwertIterationenHoechstens) + "\n" +
           "                          (Vorgabe: " + std::to_string(PruefwertIterationenVorgabe) +
           ")\n"
           "      --pepper DATEI    Schlüssel von mindestens 32 Bytes: das PBKDF2-Passwort\n"
           "                          ist dann HMAC-SHA256(Schlüssel, Ziffern der TAN).\n"
           "                          Der Schlüssel gehört allein dem prüfenden Server\n"
           "                          und steht nicht in der Datei.\n"
           "  -h, --help            diese Hilfe zeigen und beenden\n"
           "\n"
           "Rückgabewert: 0, wenn die Datei geschrieben wurde; 1, wenn die Liste fehlerhaft\n"
           "ist, der Schlüssel nicht taugt oder die Datei nicht geschrieben werden konnte\n"
           "(jeder Grund steht auf stderr); 2 bei einem Aufruffehler.\n";
}

int Pruefwertbefehl(const Pruefwertaufruf& aufruf) {
    // An interrupt leaves no temporary file, a crash no TAN or key in a
    // core dump.
    SchuetzeVorAbbruch();
    SchuetzeVorSpeicherabbild();

    // The key first: an unfit one fails before the long work.
    Geheimbytes pfeffer;
    // Without --pepper the key stays empty, and the TAN digits themselves are the PBKDF2 password.
    if (aufruf.Pfefferdatei) {
        if (Fehlergrund grund =
                LiesGeheimeDatei(*aufruf.Pfefferdatei, PfefferHoechstBytes, pfeffer)) {
            Melde(Sicher(*aufruf.Pfefferdatei) + ": " + *grund);
            return AusgangSchreibfehler;
        }
        if (pfeffer.size() < PfefferMindestBytes) {
            Melde(Sicher(*aufruf.Pfefferdatei) + ": " + PfefferZuKurzAnfang +
                  std::to_string(pfeffer.size()) + PfefferZuKurzEnde);
            return AusgangSchreibfehler;
        }
    }

    // The list as "check" finds it; a broken one gets no file.
    const Listenbefund befund = PruefeListe(aufruf.Verzeichnis, true);
    if (!befund.Ganz) {
        for (const std::string& fehler : befund.Fehler)
            Melde(Sicher(fehler));
        Melde(PruefwerteNichtGeschrieben);
        return AusgangSchreibfehler;
    }

    const Ordnerangabe angabe = Systemdateisystem().Ordner(aufruf.Verzeichnis);
    // The folder text is judged first; OeffneAusgabeordner runs only when it has no fault, and it
    // may set ordnerGrund itself.
    Fehlergrund ordnerGrund = angabe.Mangel();
    std::unique_ptr<Ausgabeordner> ordner;
    if (!ordnerGrund)
        ordner = Systemdateisystem().OeffneAusgabeordner(angabe, ordnerGrund);
    if (!ordner) {
        // When opening failed without giving a reason, NichtsGeschrieben is printed instead.
        Melde(Sicher(angabe.Name()) + ": " + Sicher(ordnerGrund.value_or(NichtsGeschrieben)));
        return AusgangSchreibfehler;
    }

    const Pruefliste pruefliste{befund.Angaben.Sets, befund.Angaben.TANsJeSet,
                                befund.Angaben.Stellen, befund.TANs};
    Pruefwertvorgaben vorgaben;
    vorgaben.Iterationen = aufruf.Iterationen;
    vorgaben.Pfeffer = pfeffer;

    Konsolenausgabe& meldungen = Fehlerausgabe();
    Fortschrittszeile zeile(meldungen);
    Pruefwertfortschritt fortschritt;
    // Away from a terminal, fortschritt stays unset and no progress is drawn.
    if (meldungen.IstTerminal())
        fortschritt = [&zeile](std::size_t fertig, std::size_t gesamt) {
            zeile.Zeige(fertig, gesamt);
        };
    std::vector<Schreibfehler> hinweise;
    const std::vector<Schreibfehler> fehler =
        SchreibePruefwerte(*ordner, pruefliste, vorgaben, SystemSchluesselableitung(),
                           &SystemZufallsbytes, fortschritt, hinweise);
    // The progress line is removed before any message is written.
    zeile.Loesche();
    // The failures, then what stays in the folder besides (also after a
    // file that is in place).
    for (const auto* liste : {&fehler, &std::as_const(hinweise)})
        for (const Schreibfehler& f : *liste)
            Melde(Sicher(f.Pfad) + ": " + Sicher(f.Grund));
    // Hints never change the status; only entries in fehler give 1.
    return fehler.empty() ? AusgangAllesGeschrieben : AusgangSchreibfehler;
}

void RichtePruefwertbefehlEin(Befehlszeile& zeile, Pruefwertaufruf& aufruf) {
    // The action holds aufruf by reference, so aufruf must outlive FuehreAus.
    CLI::App& befehl = zeile.Unterbefehl("verifier", [&aufruf] { return Pruefwertbefehl(aufruf); });
    // The default is copied now, so --help shows it even when --dir was given earlier on the same
    // line.
    const std::string vorgabe = aufruf.Verzeichnis;
    Ausgabeoption(befehl, "-h,--help", [vorgabe] { return Pruefwerthilfe(vorgabe); });
    Wertoption(befehl, "--dir", aufruf.Verzeichnis);
    befehl
        .add_option("--iterations",
                    [&aufruf](const CLI::results_t& werte) {
                        // Takes the last value handed to the callback, so a repeated option counts
                        // with its latest text.
                        const std::string& wert = werte.back();
                        // A value beginning with "--" is taken as a following option, so a missing
                        // value is reported as a usage error.
                        if (BeginntMit(wert, "--"))
                            throw Aufruffehler{"Option »--iterations« verlangt einen Wert (ein "
                                               "Wert kann nicht mit »--« beginnen)"};
                        if (!LiesIterationen(wert, aufruf.Iterationen))
                            throw Aufruffehler{
                                "Option »--iterations« verlangt eine ganze Zahl von " +
                                std::to_string(PruefwertIterationenMindestens) + " bis " +
                                std::to_string(PruefwertIterationenHoechstens) + ", nicht " +
                                Zitiert(wert)};
                        return true;
                    })
        ->expected(1)
        ->trigger_on_parse();
    befehl
        .add_option("--pepper",
                    [&aufruf](const CLI::results_t& werte) {
                        const std::string& wert = werte.back();
                        if (BeginntMit(wert, "--"))
                            throw Aufruffehler{"Option »--pepper« verlangt einen Wert (ein Wert "
                                               "kann nicht mit »--« beginnen)"};
                        // An empty path is refused at parse time rather than failing later as an
                        // unreadable file.
                        if (wert.empty())
                            throw Aufruffehler{
                                "Option »--pepper« verlangt den Pfad einer Schlüsseldatei"};
                        aufruf.Pfefferdatei = wert;
                        return true;
                    })
        ->expected(1)
        ->trigger_on_parse();
}

} // namespace tanlisten
