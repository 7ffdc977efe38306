#include "system/windows/Ordnerrechte.h"

#include "generation/Meldungstexte.h"
#include "system/windows/Breittext.h"
#include "system/windows/Griff.h"
#include "system/windows/WindowsSystemgrund.h"

// sddl.h needs the types of windows.h.
#include <sddl.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace tanlisten {

namespace {

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return L"?";
    const Lokalspeicher<> griff(text);
    return text;
}

// Accounts that could take the folder anyway: the administrators, the
// system and TrustedInstaller.
bool IstSystemkonto(PSID sid) {
    static constexpr const wchar_t* Systemkonten[] = {
        L"S-1-5-32-544",
        L"S-1-5-18",
        L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
    };
    const std::wstring text = SidText(sid);
    return std::any_of(std::begin(Systemkonten), std::end(Systemkonten),
                       [&](const wchar_t* konto) { return text == konto; });
}

// The account as Windows names it ("DOMAIN\name"), or its SID string when it
// has no name.
std::string Kontoname(PSID sid) {
    wchar_t name[256];
    wchar_t domaene[256];
    DWORD namelaenge = 256;
    DWORD domaenenlaenge = 256;
    SID_NAME_USE art{};
    if (!LookupAccountSidW(nullptr, sid, name, &namelaenge, domaene, &domaenenlaenge, &art))
        return Utf8(SidText(sid));
    if (domaene[0] == L'\0')
        return Utf8(name);
    return Utf8(std::wstring(domaene) + L'\\' + name);
}

// The rights on a folder that let an account change it, in the order they
// are named.
struct Ordnerrecht {
    ACCESS_MASK Bit;
    const char* Name;
};
constexpr Ordnerrecht Aenderungsrechte[] = {
    {FILE_ADD_FILE, RechtDateienAnlegen},     {FILE_ADD_SUBDIRECTORY, RechtOrdnerAnlegen},
    {FILE_DELETE_CHILD, RechtInhaltLoeschen}, {DELETE, RechtLoeschen},
    {FILE_WRITE_ATTRIBUTES, RechtAttribute},  {FILE_WRITE_EA, RechtErweiterteAttribute},
    {WRITE_DAC, RechtZugriffsliste},          {WRITE_OWNER, RechtBesitz},
};

} // namespace

Fehlergrund PruefeOrdnerrechte(const void* beschreibung, const void* benutzer) {
    // The functions take non-const pointers but only read.
    const auto sd = const_cast<PSECURITY_DESCRIPTOR>(beschreibung);
    const auto ich = const_cast<PSID>(benutzer);
    PSID besitzer = nullptr;
    BOOL vorgegeben = FALSE;
    if (!GetSecurityDescriptorOwner(sd, &besitzer, &vorgegeben))
        return LetzterGrund();
    if (besitzer == nullptr || (!EqualSid(besitzer, ich) && !IstSystemkonto(besitzer)))
        return OrdnerGehoert +
               (besitzer != nullptr ? Kontoname(besitzer) : std::string(Niemandem)) +
               OrdnerNichtDeiner + OrdnerNeuAnlegen;
    BOOL vorhanden = FALSE;
    PACL liste = nullptr;
    if (!GetSecurityDescriptorDacl(sd, &vorhanden, &liste, &vorgegeben))
        return LetzterGrund();
    if (!vorhanden || liste == nullptr)
        return std::string(OrdnerOhneZugriffsliste) + OrdnerNeuAnlegen;
    GENERIC_MAPPING dateirechte{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                                FILE_ALL_ACCESS};
    for (DWORD i = 0; i < liste->AceCount; ++i) {
        void* eintrag = nullptr;
        if (!GetAce(liste, i, &eintrag))
            return LetzterGrund();
        const auto* kopf = static_cast<const ACE_HEADER*>(eintrag);
        // Denials only take away; entries only handed on do not apply here.
        if (kopf->AceType != ACCESS_ALLOWED_ACE_TYPE || (kopf->AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;
        auto* erlaubt = static_cast<ACCESS_ALLOWED_ACE*>(eintrag);
        const PSID sid = &erlaubt->SidStart;
        if (EqualSid(sid, ich) || IstSystemkonto(sid))
            continue;
        ACCESS_MASK rechte = erlaubt->Mask;
        MapGenericMask(&rechte, &dateirechte);
        for (const Ordnerrecht& recht : Aenderungsrechte)
            if ((rechte & recht.Bit) != 0)
                return Kontoname(sid) + OrdnerAendern + recht.Name + OrdnerNeuAnlegen;
    }
    return std::nullopt;
}

} // namespace tanlisten
