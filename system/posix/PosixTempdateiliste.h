#pragma once

#include <string>

namespace tanlisten {

// The temporary files of every run in the program, for the interrupt
// handler. The handler may run on any thread at any moment, so the files
// live in fixed places (slots) it can read without a lock.

// Remembers a temporary file for the handler and returns its slot; -1 when
// no slot is free (the file is then removed by its folder only).
int MerkeTempdatei(int ordner, const std::string& name);

// Creates a temporary file in the folder (openat with the flags given, mode
// 0600) and remembers it, with the interrupt signals held back in between,
// so that the handler never finds the file without its slot. The
// descriptor, or -1 with errno set; platz gets the slot.
int LegeTempdateiAn(int ordner, const std::string& name, int flags, int& platz);

// Gives a file created without a name (O_TMPFILE, descriptor datei) the
// name in the folder and remembers it, with the interrupt signals held back
// in between as LegeTempdateiAn does. 0, or -1 with errno set; platz gets
// the slot.
int VerlinkeTempdatei(int ordner, int datei, const std::string& name, int& platz);

// Forgets the file of a slot (-1: none).
void VergissTempdatei(int platz);

// Removes every file remembered. Async-signal-safe: unlinkat only.
void EntferneAlleTempdateien();

} // namespace tanlisten
