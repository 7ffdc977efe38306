#pragma once

namespace tanlisten {

// What checking a list folder says, in German like everything the program
// shows. A fault is reported as "<file>:<line>: <reason>", or "<file>:
// <reason>" for the file as a whole.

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
