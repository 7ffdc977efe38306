/*
 * Derives a folder's message name by stripping closing separators; an empty result, or two
 * characters for which BeginntMitLaufwerk holds, marks a root that keeps its full path, and a NUL
 * anywhere records NulImPfad.
 */
#include "generation/Ordnerangabe.h"

#include "generation/Ausgabepfad.h"
#include "generation/Meldungstexte.h"

#include <utility>

namespace tanlisten {

namespace {

std::string OhneSchliessendeTrenner(std::string pfad) {
    // Both '/' and '\' are stripped, however many: "a//" yields "a", while "/" yields an empty
    // name, which counts as a root.
    while (!pfad.empty() && (pfad.back() == '/' || pfad.back() == '\\'))
        pfad.pop_back();
    return pfad;
}

} // namespace

Ordnerangabe::Ordnerangabe(std::string systempfad)
    : Systempfad(std::move(systempfad)), Ordnername(OhneSchliessendeTrenner(Systempfad)),
      IstWurzel(Ordnername.empty() || (Ordnername.size() == 2 && BeginntMitLaufwerk(Ordnername))) {
    // A root keeps its separator.
    if (IstWurzel)
        Ordnername = Systempfad;
    if (Systempfad.find('\0') != std::string::npos)
        Pfadmangel = NulImPfad;
}

} // namespace tanlisten
