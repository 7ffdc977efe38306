#pragma once

#include <optional>
#include <span>
#include <string>

namespace tanlisten {

// A file that is written whole or not at all: the bytes go to a temporary
// file beside the target, which replaces the target only when every write
// and the close succeeded. A Speicherdatei that is not committed removes its
// temporary file. On POSIX systems the file is readable and writable by its
// owner only.
class Speicherdatei {
public:
    explicit Speicherdatei(std::string ziel);
    ~Speicherdatei();

    Speicherdatei(const Speicherdatei&) = delete;
    Speicherdatei& operator=(const Speicherdatei&) = delete;

    // Appends the bytes; false once anything has failed.
    bool Schreibe(std::span<const char> bytes);

    // Closes the file and puts it in place of the target; false on failure.
    bool Uebernehme();

    bool Fehlerfrei() const { return Grund.empty(); }
    // The system's reason of the first failure.
    const std::string& Fehlergrund() const { return Grund; }
    const std::string& Ziel() const { return ZielPfad; }

private:
    bool IstOffen() const;
    // Closes the temporary file; false when the system reports a failure.
    bool SchliesseOffen();
    // Moves the closed temporary file over the target.
    bool ErsetzeZiel() const;
    void Verwerfe();
    void MerkeFehler(std::string grund);

    std::string ZielPfad;
    std::string TempPfad;
    std::string Grund;
#if defined(_WIN32)
    void* Handle = nullptr;
#else
    int Deskriptor = -1;
#endif
    bool Uebernommen = false;
};

// Creates one folder level; one that exists already is fine. Returns the
// system's reason when the folder could not be created.
std::optional<std::string> LegeOrdnerAn(const std::string& name);

// The system's reason for the last failed call on this thread (errno or
// GetLastError), as text.
std::string LetzterSystemfehler();

} // namespace tanlisten
