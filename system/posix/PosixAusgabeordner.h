#pragma once

#include "generation/Ausgabeordner.h"
#include "system/posix/Deskriptor.h"

#include <string>
#include <vector>

#include <sys/stat.h>

namespace tanlisten {

// The output folder of a POSIX system, held by a descriptor: every file,
// rename, lock and sync goes through it.
class PosixAusgabeordner final : public Ausgabeordner {
public:
    // info: the folder's status, for the sticky-folder rule of PruefeZiel.
    PosixAusgabeordner(Ordnerangabe angabe, Deskriptor ordner, const struct stat& info);
    // Whatever the run left in the folder goes with it.
    ~PosixAusgabeordner() override;
    PosixAusgabeordner(const PosixAusgabeordner&) = delete;
    PosixAusgabeordner& operator=(const PosixAusgabeordner&) = delete;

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
    // A file of the run that is still in the folder under a name of its own.
    struct Laufdatei {
        std::string Tempname;
        int Platz; // its slot for the interrupt handler
        // Held open until the file goes: to sync it, to give it its name
        // and to show other runs that it is in use (a shared flock).
        Deskriptor Datei;
        // Whether Tempname is its name in the folder yet: a file made
        // without a name (O_TMPFILE) takes it by Benenne.
        bool Benannt = false;
        // After Ersetze: where the old file waits (the temporary name itself
        // after an exchange), empty when there was none.
        std::string Altname;
        int AltPlatz = -1;
        bool Ersetzt = false;
        // The old file could not be put back: it stays where it waits, for
        // the user to take back (the reason names it).
        bool AltBehalten = false;
        // A file of the run (the new one, or the old one after an exchange)
        // is under Tempname; once the name is free, others may take it.
        bool TempnameBelegt = true;
        // The new file itself, as Ersetze found it: only this file is
        // removed from the target when a new name is undone.
        dev_t Geraet = 0;
        ino_t Inode = 0;
    };

    std::unique_ptr<Tempdatei> NeueLaufdatei(std::string name, Deskriptor datei, bool benannt,
                                             int platz, Fehlergrund& grund);
    Laufdatei* Finde(const std::string& tempname);
    Fehlergrund ErsetzeOhneTausch(Laufdatei& datei, const std::string& zielname);
    // renameat that never replaces a file at nach (by a hard link where the
    // file system has them): 0, or -1 with errno.
    int NimmFreienNamen(const std::string& von, const std::string& nach);
    // Whether the file at zielname is still the run's new file of datei;
    // the reason when it cannot tell or it is not.
    Fehlergrund PruefeEigeneDatei(const Laufdatei& datei, const std::string& zielname);
    Fehlergrund OeffneSperrdatei();
    void GibTempnamenFrei(Laufdatei& datei);

    Ordnerangabe Ort;
    Deskriptor Ordner;
    struct stat Info;
    // The folder's lock file, open while the run holds or waits for the lock.
    Deskriptor Sperrdatei;
    bool Gesperrt = false;
    // The file system makes files without a name (O_TMPFILE); after the
    // first refusal the run takes named files instead.
    bool OhneNamen = true;
    // The folder's file system refused a rename flag once: every later
    // file takes the way without them at once.
    bool OhneTausch = false;
    // The folder's file system refused a hard link once: without rename
    // flags, names are then taken by a plain rename.
    bool OhneLinks = false;
    std::vector<Laufdatei> Dateien;
};

} // namespace tanlisten
