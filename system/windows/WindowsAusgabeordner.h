#pragma once

#include "generation/Ausgabeordner.h"
#include "system/windows/Griff.h"

#include <map>
#include <string>
#include <vector>

namespace tanlisten {

// The output folder on Windows, held open so that nobody can rename or
// delete it while the run works. Every file of the run is held by a handle
// from its creation on, without letting others delete or rename it, and
// renamed only through that handle: what the run wrote is what ends up
// under the target's name. A file that stood at a target is held the same
// way from PruefeZiel on, moved aside to a free temporary name by Ersetze
// and deleted by Entferne, or moved back by NimmZurueck.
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
    Fehlergrund Ersetze(const std::string& tempname, const std::string& zielname) override;
    Fehlergrund NimmZurueck(const std::string& tempname, const std::string& zielname) override;
    void Entferne(const std::string& tempname) override;
    Fehlergrund Synchronisiere() override;

private:
    struct Neudatei {
        std::string Tempname;
        // Held from creation until removed or the run ends.
        Kernelgriff Neu;
        bool Platziert = false;
        std::string Zielname;
        // The file replaced, under the name Sicherung, until Entferne.
        Kernelgriff Alt;
        std::string Sicherung;
    };

    Neudatei* Finde(const std::string& tempname);
    Fehlergrund Beiseite(HANDLE alt, const std::string& zielname, std::string& sicherung);

    Ordnerangabe Ort;
    // Held without letting others delete or rename the folder.
    Kernelgriff Ordner;
    std::wstring Basis;
    Kernelgriff Sperrdatei;
    std::vector<Neudatei> Neudateien;
    // Targets checked by PruefeZiel and not replaced yet, each with the file
    // that stands there (null when there is none).
    std::map<std::string, Kernelgriff> Ziele;
    // New files in place, held until the run ends.
    std::vector<Kernelgriff> Platzierte;
};

} // namespace tanlisten
