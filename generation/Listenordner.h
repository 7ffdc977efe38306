#pragma once

#include "generation/Fehlergrund.h"
#include "generation/Ordnerangabe.h"
#include "generation/Schreibfehler.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tanlisten {

// A file of a list folder, open for reading.
class Lesedatei {
public:
    virtual ~Lesedatei() = default;

    // Its size in bytes when it was opened.
    virtual std::uint64_t Groesse() const = 0;
    // When it was last written.
    virtual std::chrono::system_clock::time_point Geaendert() const = 0;

    // Reads the next bytes into puffer; gelesen is 0 at the end of the file.
    virtual Fehlergrund Lies(std::span<char> puffer, std::size_t& gelesen) = 0;
};

// What opening a file of a list folder gave: the file, or that there is no
// file of that name, or why it cannot be read.
struct Dateioeffnung {
    std::unique_ptr<Lesedatei> Datei;
    bool Fehlt = false;
    std::string Grund;
};

// A folder that holds a list, opened for reading: nothing in it is created
// or changed. Its files are opened by name through the open folder, and a
// name that is a link, a folder or anything but a plain file is not read.
class Listenordner {
public:
    virtual ~Listenordner() = default;

    // The folder opened, in the forms the system and messages take.
    virtual const Ordnerangabe& Angabe() const = 0;
    // The folder as messages name its files, with its closing separator.
    const std::string& Pfad() const { return Angabe().Pfad(); }

    virtual Dateioeffnung OeffneDatei(const std::string& name) = 0;
};

} // namespace tanlisten
