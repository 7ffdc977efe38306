#pragma once

#include "generation/Ausgabeordner.h"
#include "system/windows/Griff.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tanlisten {

// For tests of what happens when a rename fails: when set, called before
// every rename of a file of the run, with the full path it is to get; a
// Windows error code it returns makes that rename fail with it, 0 lets it
// go ahead.
inline DWORD (*Umbenennungseingriff)(const std::wstring& pfad) = nullptr;
// The same for every second name (hard link) a new file is given.
inline DWORD (*Verknuepfungseingriff)(const std::wstring& pfad) = nullptr;

// The output folder on Windows, held open so that nobody can rename or
// delete it while the run works. Every file of the run is held by a handle
// from its creation on, without letting others delete or rename it, and
// renamed only through that handle: what the run wrote is what ends up
// under the target's name. A file that stood at a target is held the same
// way from PruefeZiel on, moved aside to a free temporary name by Ersetze
// and deleted by Entferne, or moved back by NimmZurueck. A new file is
// marked for deletion when its handle closes, from its creation until just
// before Ersetze renames it: a process ended by force leaves none. Every
// file is created marked (FILE_FLAG_DELETE_ON_CLOSE). Where the system can
// take that mark back (FileDispositionInfoEx), Ersetze does so; else
// (Windows 10 before 1709, Wine 8) the file first takes a second name (a
// hard link), the marked handle closes and takes only its first name with
// it, and the file is held by its second name, marked in the way that can
// be taken back (FileDispositionInfo); a file system without hard links
// gets a copy of the bytes under the second name instead.
class WindowsAusgabeordner final : public Ausgabeordner {
public:
    // basis: the folder as the system names the one held, with a closing
    // backslash.
    WindowsAusgabeordner(Ordnerangabe angabe, Kernelgriff ordner, std::wstring basis);
    // Whatever temporary file is left goes with the folder.
    ~WindowsAusgabeordner() override;
    WindowsAusgabeordner(const WindowsAusgabeordner&) = delete;
    WindowsAusgabeordner& operator=(const WindowsAusgabeordner&) = delete;

    const Ordnerangabe& Angabe() const override { return Ort; }
    std::unique_ptr<Tempdatei> NeueTempdatei(const std::string& zielname,
                                             Fehlergrund& grund) override;
    Fehlergrund SynchronisiereDatei(const std::string& tempname) override;
    Fehlergrund Sperre() override;
    void Entsperre() override;
    Fehlergrund PruefeZiel(const std::string& zielname) override;
    Fehlergrund Benenne(const std::string& tempname) override;
    Fehlergrund Ersetze(const std::string& tempname, const std::string& zielname) override;
    Fehlergrund NimmZurueck(const std::string& tempname, const std::string& zielname) override;
    Fehlergrund Entferne(const std::string& tempname) override;
    Fehlergrund Synchronisiere() override;
    std::vector<Rest> Reste() override;
    Fehlergrund EntferneRest(const std::string& name) override;

private:
    struct Neudatei {
        std::string Tempname;
        // The name it has after it took a second one (empty before).
        std::string Zweitname;
        // Held from creation until removed or the run ends.
        Kernelgriff Neu;
        // Created with FILE_FLAG_DELETE_ON_CLOSE, not taken back yet.
        bool MarkeAbAnlage = false;

        const std::string& Name() const { return Zweitname.empty() ? Tempname : Zweitname; }
        bool Platziert = false;
        std::string Zielname;
        // The file replaced, under the name Sicherung, until Entferne.
        Kernelgriff Alt;
        std::string Sicherung;
    };

    Neudatei* Finde(const std::string& tempname);
    bool OhneAnlageMarke(Neudatei& datei, const std::string& zielname);
    bool KopiereUnter(Neudatei& datei, const std::wstring& pfad);
    Fehlergrund Beiseite(HANDLE alt, const std::string& zielname, std::string& sicherung);

    Ordnerangabe Ort;
    // Held without letting others delete or rename the folder.
    Kernelgriff Ordner;
    std::wstring Basis;
    Kernelgriff Sperrdatei;
    std::vector<Neudatei> Neudateien;
    // Whether this system takes back a delete-on-close mark given at
    // creation: asked with the first file Ersetze renames.
    std::optional<bool> AnlageMarkeRuecknehmbar;
    // Targets checked by PruefeZiel and not replaced yet, each with the file
    // that stands there (null when there is none).
    std::map<std::string, Kernelgriff> Ziele;
    // New files in place, held until the run ends.
    std::vector<Kernelgriff> Platzierte;
};

} // namespace tanlisten
