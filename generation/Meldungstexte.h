#pragma once

namespace tanlisten {

// The program's own reasons, as the status line's tool tip and the CLI's
// stderr show them after a path (the system's own reasons come from the
// system).

// The lock of the output folder stayed taken for Sperrwartezeit.
inline constexpr const char* SperreBelegt =
    "another process holds the lock of this folder (another run replacing its files?); "
    "gave up waiting after 10 s";
// A rename after the first failed, and putting back a file replaced before
// it failed too: the folder now holds files of both lists.
inline constexpr const char* NichtZurueckgesetzt =
    "could not be put back, the folder holds files of this run and of the run before: ";
// Every file is in place, but the folder's entries may not be on the disk.
inline constexpr const char* NichtBestaetigt =
    "the new list is in place, but not confirmed on the disk: ";
// A target file in a sticky folder (like /tmp) that belongs to another user:
// "Operation not permitted (the file belongs to another user, uid 1001)".
inline constexpr const char* FremdeDatei = "the file belongs to another user, uid ";
// A symbolic link on the way to the folder that belongs to another user.
inline constexpr const char* FremderLink =
    "refused: the path leads through a symbolic link of another user (uid ";
// The folder the run had just created was replaced before it was opened.
inline constexpr const char* NeuerOrdnerErsetzt =
    "refused: the new folder was replaced by something else before it could be opened";
inline constexpr const char* KeinSpeicher = "not enough memory for a list of this size";
inline constexpr const char* KeinTempname = "no free temporary file name";
inline constexpr const char* NulImPfad = "the path contains a NUL character";
inline constexpr const char* NichtsGeschrieben = "nothing could be written";

// A rename failed and the file it was to replace could not be put back
// under its name: where it is now.
inline constexpr const char* AlteDateiBleibt = "; the file it was to replace is kept as ";
// The output folder is not the user's alone (Windows): another account owns
// it or may change it. Each reason ends with OrdnerNeuAnlegen.
inline constexpr const char* OrdnerGehoert = "the folder belongs to ";
inline constexpr const char* OrdnerNichtDeiner = ", not to you";
inline constexpr const char* OrdnerOhneZugriffsliste =
    "the folder has no access list, so everyone may change it";
inline constexpr const char* OrdnerAendern = " may change this folder: ";
inline constexpr const char* OrdnerNeuAnlegen =
    "; let the program create a new folder instead (it gets an access list for you alone)";

} // namespace tanlisten
