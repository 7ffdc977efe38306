#pragma once

#include <string>
#include <string_view>

namespace tanlisten {

// The four input fields of the window.
enum class Feld { AnzahlSets, AnzahlTANs, StellenTANs, Verzeichnis };

// What a run needs of its window. Every operation takes effect at once, on
// the calling thread; the run touches the window through nothing else.
class Fensterschnittstelle {
public:
    virtual ~Fensterschnittstelle() = default;

    // Current text of a field, as UTF-8.
    virtual std::string Feldtext(Feld feld) const = 0;
    // Replaces the text of AnzahlSets, AnzahlTANs or StellenTANs.
    virtual void SetzeFeldtext(Feld feld, std::string_view text) = 0;
    // Hides the Start button for good.
    virtual void VerbergeStart() = 0;
    // Sets the status line and repaints it at once. The run hands over only
    // the texts worth showing (see Statustakt): the first of every phase, a
    // few dozen a second while it counts, and the final one. The text is
    // only valid for the duration of the call.
    virtual void SetzeStatus(std::string_view text) = 0;
    // Repaints the whole window at once.
    virtual void ZeichneFenster() = 0;
};

} // namespace tanlisten
