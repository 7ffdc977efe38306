#pragma once

namespace tanlisten {

// The program's own reasons, in German like everything it shows: the status
// line's tool tip, what a screen reader hears and the CLI's stderr put them
// after a path. The system's own reasons come from the system, in the
// user's language.

// The lock of the output folder stayed taken for Sperrwartezeit.
inline constexpr const char* SperreBelegt =
    "ein anderer Prozess hält die Sperre dieses Ordners (ersetzt ein anderer Lauf gerade "
    "seine Dateien?); nach 10 s aufgegeben";
// The lock file of the output folder (POSIX) is held by a process the
// system names: "die Sperre dieses Ordners hält Prozess 1234 (tanlisten-cli);
// nach 10 s aufgegeben".
inline constexpr const char* SperreHaeltProzess = "die Sperre dieses Ordners hält Prozess ";
inline constexpr const char* SperreAufgegeben = "; nach 10 s aufgegeben";
// Before the reason why the lock file cannot be used: "Sperrdatei
// .tanlisten-sperre: Too many levels of symbolic links".
inline constexpr const char* SperrdateiVorsatz = "Sperrdatei ";
inline constexpr const char* SperrdateiUngewoehnlich = "abgelehnt: sie ist keine gewöhnliche Datei";
// Undoing a new name: the file there is no longer the one the run put there.
inline constexpr const char* NichtMehrEigen =
    "die Datei unter diesem Namen ist nicht mehr die dieses Laufs, sie bleibt";
// A rename after the first failed, and putting back a file replaced before
// it failed too: the folder now holds files of both lists.
inline constexpr const char* NichtZurueckgesetzt =
    "konnte nicht zurückgelegt werden, der Ordner enthält Dateien dieses und des vorigen "
    "Laufs: ";
// Every file is in place, but the folder's entries may not be on the disk.
inline constexpr const char* NichtBestaetigt =
    "die neue Liste steht im Ordner, ist aber nicht als auf dem Datenträger gesichert "
    "bestätigt: ";
// A target file in a sticky folder (like /tmp) that belongs to another user:
// "Operation not permitted (die Datei gehört einem anderen Benutzer, UID 1001)".
inline constexpr const char* FremdeDatei = "die Datei gehört einem anderen Benutzer, UID ";
// A folder that another user could change (POSIX): "… (UID 1001)", "… (Modus 0777)".
inline constexpr const char* FremderOrdner =
    "abgelehnt: der Ordner gehört einem anderen Benutzer (UID ";
inline constexpr const char* OrdnerFuerAndere =
    "abgelehnt: andere Benutzer dürfen den Ordner ändern (Modus ";
// A symbolic link on the way to the folder that belongs to another user.
inline constexpr const char* FremderLink =
    "abgelehnt: der Pfad führt über einen symbolischen Link eines anderen Benutzers (UID ";
// The folder the run had just created was replaced before it was opened.
inline constexpr const char* NeuerOrdnerErsetzt =
    "abgelehnt: der neue Ordner wurde durch etwas anderes ersetzt, bevor er geöffnet werden "
    "konnte";
inline constexpr const char* KeinSpeicher = "nicht genug Speicher für eine Liste dieser Größe";
inline constexpr const char* KeineZufallszahlen = "keine Zufallszahlen vom System: ";
inline constexpr const char* KeinTempname = "kein freier Name für eine temporäre Datei";
inline constexpr const char* NulImPfad = "der Pfad enthält ein NUL-Zeichen";
inline constexpr const char* KeinUtf8 = "der Pfad ist kein gültiger UTF-8-Text";
inline constexpr const char* NichtsGeschrieben = "es konnte nichts geschrieben werden";
// A system error without a text of its own: "Fehler 1234".
inline constexpr const char* Fehlernummer = "Fehler ";

// A rename failed and the file it was to replace could not be put back
// under its name: where it is now.
inline constexpr const char* AlteDateiBleibt =
    "; die Datei, die ersetzt werden sollte, liegt jetzt unter ";
// The new list is in place, but a file of the list before could not be
// removed: "<folder>TANSet01.TAN: <AlteTANsBleiben><reason>; die Datei, …
// liegt jetzt unter TANSet01.TAN.tmp-…". The run still ends with Fertig.
inline constexpr const char* AlteTANsBleiben =
    "die neue Liste steht, aber die Datei mit den TANs der vorigen Liste konnte nicht "
    "entfernt werden: ";
// The same for a file that tanlisten-cli sheets or verifier replaced:
// "<folder>TANSet01.html: <AlteFassungBleibt><reason>; sie liegt unter …".
inline constexpr const char* AlteFassungBleibt =
    "die neue Datei steht, aber ihre vorige Fassung konnte nicht entfernt werden: ";
// A temporary file of a failed run could not be removed.
inline constexpr const char* TANsBleiben =
    "eine temporäre Datei mit TANs dieses Laufs konnte nicht entfernt werden: ";
// A file under a temporary name found in the output folder, left over from
// a run that was ended by force: removed, not removed because it may not be
// one of this program's, or not removed for the reason that follows.
inline constexpr const char* RestEntfernt = "übrig aus einem abgebrochenen Lauf, entfernt";
inline constexpr const char* RestFremd =
    "übrig aus einem abgebrochenen Lauf? Nicht entfernt, da keine sichere temporäre Datei "
    "dieses Programms";
inline constexpr const char* RestBleibt = "übrig aus einem abgebrochenen Lauf, nicht entfernt: ";
// Why a left-over was not removed after a failed run.
inline constexpr const char* RestNachFehler = "der Lauf ist fehlgeschlagen";
// Where a file that could not be removed lies: "…; sie liegt unter <path>".
inline constexpr const char* DateiLiegtUnter = "; sie liegt unter ";
// The output folder is not the user's alone (Windows): another account owns
// it or may change it. Each reason ends with OrdnerNeuAnlegen.
inline constexpr const char* OrdnerGehoert = "der Ordner gehört ";
inline constexpr const char* Niemandem = "niemandem";
inline constexpr const char* OrdnerNichtDeiner = ", nicht Ihnen";
inline constexpr const char* OrdnerOhneZugriffsliste =
    "der Ordner hat keine Zugriffsliste, jeder darf ihn ändern";
inline constexpr const char* OrdnerAendern = " darf diesen Ordner ändern: ";
inline constexpr const char* OrdnerNeuAnlegen =
    "; lassen Sie das Programm stattdessen einen neuen Ordner anlegen (er erhält eine "
    "Zugriffsliste nur für Sie)";
// The rights of another account that make a folder unsafe, as OrdnerAendern
// lists them.
inline constexpr const char* RechtDateienAnlegen = "Dateien anlegen";
inline constexpr const char* RechtOrdnerAnlegen = "Unterordner anlegen";
inline constexpr const char* RechtInhaltLoeschen = "seinen Inhalt löschen";
inline constexpr const char* RechtLoeschen = "ihn löschen oder umbenennen";
inline constexpr const char* RechtAttribute = "seine Attribute schreiben";
inline constexpr const char* RechtErweiterteAttribute = "seine erweiterten Attribute schreiben";
inline constexpr const char* RechtZugriffsliste = "seine Zugriffsliste ändern";
inline constexpr const char* RechtBesitz = "ihn in Besitz nehmen";

// The verifier file (tanlisten-cli verifier) and its key file (--pepper).
// A file in the key's place that is a folder, device or pipe: the
// KeineGewoehnlicheDatei of the list check.
// "Datei zu groß für einen Schlüssel (höchstens 65536 Bytes)".
inline constexpr const char* SchluesselZuGross = "Datei zu groß für einen Schlüssel (höchstens ";
// "der Schlüssel hat 12 Bytes, …".
inline constexpr const char* PfefferZuKurzAnfang = "der Schlüssel hat ";
inline constexpr const char* PfefferZuKurzEnde =
    " Bytes, verlangt sind mindestens 32 (etwa: head -c 32 /dev/urandom > schluessel); "
    "es wurde keine Datei geschrieben";
// After the faults of a list that failed its check.
inline constexpr const char* PruefwerteNichtGeschrieben =
    "die Liste ist nicht ganz; TAN_Pruefwerte.csv wurde nicht geschrieben";

// What checking a list folder says (tanlisten-cli check, and sheets and
// verifier before they write). A fault is reported as "<file>:<line>:
// <reason>", or "<file>: <reason>" for the file as a whole.

// The line, byte by byte.
inline constexpr const char* ZeileOhneCR = "Zeilenende LF ohne CR davor";
inline constexpr const char* ZeileOhneEnde = "die letzte Zeile endet nicht mit CR LF";
inline constexpr const char* ZeileMitCR = "CR mitten in der Zeile";
inline constexpr const char* ZeileKeineZiffer = "ein Zeichen, das keine Ziffer ist";
inline constexpr const char* ZeileLeer = "leere Zeile";
// The TAN's digits: "6 Stellen statt 8".
inline constexpr const char* StellenStatt = " Stellen statt ";
inline constexpr const char* StellenUnerlaubt = "eine TAN hat 2 bis 9 Stellen, diese hat ";
// "außerhalb von 100000 bis 999998".
inline constexpr const char* AusserhalbVon = "außerhalb von ";
inline constexpr const char* Bis = " bis ";
inline constexpr const char* Doppelt = "diese TAN steht schon weiter vorn in der Liste";
// "TAN_Alle.TAN:17: weicht von TANSet01.TAN:17 ab"
inline constexpr const char* WeichtAb = "weicht ab von ";
// "TAN_Alle.TAN: endet vor Zeile 5 von TANSet03.TAN"
inline constexpr const char* EndetVor = "endet vor Zeile ";
inline constexpr const char* Von = " von ";
// "TAN_Alle.TAN:301: mehr Zeilen als die Sets TANSet01.TAN bis TANSet03.TAN zusammen"
inline constexpr const char* MehrZeilen = "mehr Zeilen als die Sets zusammen, das letzte ist ";
// "TANSet02.TAN: 99 TANs, TANSet01.TAN hat 100"
inline constexpr const char* TANsKomma = " TANs, ";
inline constexpr const char* Hat = " hat ";
inline constexpr const char* DateiFehlt = "fehlt";
inline constexpr const char* KeineListe = "fehlt: in diesem Ordner liegt keine TAN-Liste";
inline constexpr const char* DateiLeer = "die Datei ist leer";
// "größer als jede Datei einer Liste (mehr als 1099989 Bytes)"
inline constexpr const char* DateiZuGross = "größer als jede Datei einer Liste (mehr als ";
inline constexpr const char* BytesZu = " Bytes)";
inline constexpr const char* KeinSpeicherFuerPruefung =
    "nicht genug Speicher, um eine Liste dieser Größe zu prüfen";
// A name of the folder that is not a plain file (system layer).
inline constexpr const char* KeineGewoehnlicheDatei = "keine gewöhnliche Datei";
inline constexpr const char* IstLink = "ein symbolischer Link, dem nicht gefolgt wird";

// After the first few faults of a kind: "… und 1234 weitere doppelte TANs".
inline constexpr const char* UndWeitere = "… und ";
inline constexpr const char* ArtDatei = " weitere Fehler an Dateien";
inline constexpr const char* ArtOhneCR = " weitere Zeilen mit LF ohne CR";
inline constexpr const char* ArtFormat = " weitere Zeilen, die nicht nur Ziffern und CR LF sind";
inline constexpr const char* ArtStellen = " weitere TANs mit falscher Stellenzahl";
inline constexpr const char* ArtBereich = " weitere TANs außerhalb des Bereichs";
inline constexpr const char* ArtDoppelt = " weitere doppelte TANs";
inline constexpr const char* ArtSetlaenge = " weitere Sets anderer Länge";
inline constexpr const char* ArtAbweichung =
    " weitere Abweichungen zwischen TAN_Alle.TAN und den Sets";

// A set file of an earlier, larger run.
inline constexpr const char* NichtTeilDerListe =
    "gehört nicht zur Liste (übrig von einem früheren, größeren Lauf)";
// "3 Sets zu je 100 TANs mit 6 Stellen"
inline constexpr const char* SetsZuJe = " Sets zu je ";
inline constexpr const char* TANsMit = " TANs mit ";
inline constexpr const char* Stellen = " Stellen";
inline constexpr const char* ListeGanz = "Liste in Ordnung: ";
inline constexpr const char* KeineBlaetter =
    "die Liste ist fehlerhaft, es wurden keine Blätter geschrieben";

// The sheet of a set (TANSetNN.html): "TAN-Liste 01", "100 TANs, erstellt
// am 13.12.2026", the instruction, the footer "TAN-Liste 01 – Seite 2 von 5".
inline constexpr const char* BlattTitel = "TAN-Liste ";
inline constexpr const char* BlattTANs = " TANs, erstellt am ";
inline constexpr const char* BlattAnleitung =
    "Jede TAN gilt nur ein einziges Mal. Geben Sie die TAN mit der Nummer ein, nach der "
    "gefragt wird, und streichen Sie sie danach durch. Bewahren Sie diese Liste sicher auf "
    "und geben Sie sie niemandem weiter.";
inline constexpr const char* BlattSeite = " – Seite ";
inline constexpr const char* BlattVon = " von ";
inline constexpr const char* BlattSpalteNr = "Nr.";
inline constexpr const char* BlattSpalteTAN = "TAN";

} // namespace tanlisten
