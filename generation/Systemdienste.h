#pragma once

#include "generation/Fehlergrund.h"

#include <cstddef>

namespace tanlisten {

class Dateisystem;

// Everything the core needs of the operating system, in one place. Each
// system implements it once: system/posix/PosixSystemdienste.h and
// system/windows/WindowsSystemdienste.h. The system layer announces its
// implementation before main, in every program that links tanlisten_system;
// a program built on the core alone announces its own (MeldeSystemdiensteAn).
//
// The core reaches these through the functions that name them where they
// are used: HoleGeheimspeicher (generation/Geheimspeicher.h),
// SystemZufallsbytes (generation/SystemZufall.h) and Systemdateisystem
// (generation/Dateisystem.h).
class Systemdienste {
public:
    virtual ~Systemdienste() = default;

    // Memory for what gives the TANs away: zeroed, kept out of core dumps
    // and crash reports. Throws std::bad_alloc when the system has none.
    virtual void* HoleGeheimspeicher(std::size_t bytes) = 0;
    // The same, for a block that is written and read front to back (the
    // run's list). Where HoleGeheimspeicher asks for huge pages, which make
    // look-ups all over a large block cheap, this one does not: such a page
    // is backed whole at its first touch, which in a virtual machine whose
    // freed memory goes back to the host costs far more than the small
    // pages a block read in order needs.
    virtual void* HoleGeheimspeicherDerReiheNach(std::size_t bytes) {
        return HoleGeheimspeicher(bytes);
    }
    // Overwrites the block (in a way no compiler may leave out) and gives
    // it back; nullptr is nothing to give back.
    virtual void GibGeheimspeicherZurueck(void* speicher, std::size_t bytes) noexcept = 0;
    // Overwrites the bytes with zeros; the compiler may not drop it.
    virtual void LoescheSicher(void* speicher, std::size_t bytes) noexcept = 0;

    // Fills the bytes from the system's secure random generator; the reason
    // (starting with KeineZufallszahlen) when it cannot deliver them.
    virtual Fehlergrund Zufallsbytes(void* ziel, std::size_t laenge) = 0;

    // The file system of the running system.
    virtual Dateisystem& Dateien() = 0;

    // Called at its start by a thread of the core that only computes (the
    // line formatting beside the writer): interrupts are then handled by the
    // thread that makes, names and renames the files, whose guards (a new
    // file noted before the handler may run, renames finished first) hold
    // only for the thread they run on. Nothing to do where interrupts come
    // on a thread of their own (Windows).
    virtual void HalteAbbruecheFern() noexcept {}
};

// Makes dienste the system's services for the rest of the process. Called
// once, before main (the system layer) or at the start of main.
void MeldeSystemdiensteAn(Systemdienste& dienste) noexcept;

// The services announced; ends the program (std::terminate) when none were,
// since the core cannot work without them.
Systemdienste& AngemeldeteSystemdienste() noexcept;

} // namespace tanlisten
