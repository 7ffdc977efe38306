/*
 * Wraps the system's standard accessible object for a window and answers three questions itself:
 * the name, description and role of the window as a whole. Every child id, all IDispatch calls and
 * the rest of IAccessible go to the wrapped object unchanged. Erzeuge returns an object whose
 * single reference belongs to the caller. Release deletes it at zero, and the destructor then
 * releases the wrapped object. The name is read from the window text at each call, while the
 * description is the copy taken when the object was made.
 */
#include "window-win32/Statuszugang.h"

#include <string>
#include <utility>

namespace tanlisten {

Statuszugang* Statuszugang::Erzeuge(HWND fenster, const std::wstring& beschreibung) {
    IAccessible* standard = nullptr;
    // The standard object is released only by the destructor, so a Statuszugang is made only once
    // that object exists.
    if (FAILED(CreateStdAccessibleObject(fenster, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))) ||
        standard == nullptr)
        return nullptr;
    // Verweise starts at 1; that reference belongs to the caller.
    return new Statuszugang(fenster, standard, beschreibung);
}

Statuszugang::Statuszugang(HWND fenster, IAccessible* standard, std::wstring beschreibung)
    : Fenster(fenster), Standard(standard), Beschreibung(std::move(beschreibung)) {}

Statuszugang::~Statuszugang() {
    Standard->Release();
}

HRESULT Statuszugang::QueryInterface(REFIID id, void** objekt) {
    if (objekt == nullptr)
        return E_POINTER;
    // All three ids get the same pointer, as IAccessible derives from IDispatch and IUnknown; no
    // other interface of the standard object is offered.
    if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IDispatch)) ||
        IsEqualIID(id, __uuidof(IAccessible))) {
        *objekt = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *objekt = nullptr;
    return E_NOINTERFACE;
}

ULONG Statuszugang::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&Verweise));
}

ULONG Statuszugang::Release() {
    // The result of the decrement is returned, not Verweise, since at zero the object is already
    // gone.
    const LONG rest = InterlockedDecrement(&Verweise);
    if (rest == 0)
        delete this;
    return static_cast<ULONG>(rest);
}

// ---- What the status line says of itself ----

HRESULT Statuszugang::get_accName(VARIANT kind, BSTR* name) {
    // Only CHILDID_SELF as VT_I4 is answered here; any other VARIANT goes to the standard object,
    // as in get_accDescription and get_accRole.
    if (!IstSelbst(kind))
        return Standard->get_accName(kind, name);
    if (name == nullptr)
        return E_POINTER;
    // The buffer leaves room for the terminator GetWindowTextW writes and is then cut to the count
    // it returns. For the text Fertig, the buffer has 7 characters and ends with 6.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Fenster)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(Fenster, text.data(), static_cast<int>(text.size()))));
    *name = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT Statuszugang::get_accDescription(VARIANT kind, BSTR* beschreibung) {
    if (!IstSelbst(kind))
        return Standard->get_accDescription(kind, beschreibung);
    if (beschreibung == nullptr)
        return E_POINTER;
    *beschreibung = nullptr;
    // No description gives S_FALSE with a null BSTR.
    if (Beschreibung.empty())
        return S_FALSE;
    *beschreibung = SysAllocStringLen(Beschreibung.data(), static_cast<UINT>(Beschreibung.size()));
    return *beschreibung != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT Statuszugang::get_accRole(VARIANT kind, VARIANT* rolle) {
    if (!IstSelbst(kind))
        return Standard->get_accRole(kind, rolle);
    if (rolle == nullptr)
        return E_POINTER;
    rolle->vt = VT_I4;
    // The role is static text, whatever role the standard object would report for this window.
    rolle->lVal = ROLE_SYSTEM_STATICTEXT;
    return S_OK;
}

// ---- Everything else as the system's own object has it ----

HRESULT Statuszugang::GetTypeInfoCount(UINT* anzahl) {
    // These forward unchanged for the line itself as well, so state, location, navigation and hit
    // testing are the system's own.
    return Standard->GetTypeInfoCount(anzahl);
}
HRESULT Statuszugang::GetTypeInfo(UINT nummer, LCID sprache, ITypeInfo** info) {
    return Standard->GetTypeInfo(nummer, sprache, info);
}
HRESULT Statuszugang::GetIDsOfNames(REFIID id, LPOLESTR* namen, UINT anzahl, LCID sprache,
                                    DISPID* kennungen) {
    return Standard->GetIDsOfNames(id, namen, anzahl, sprache, kennungen);
}
HRESULT Statuszugang::Invoke(DISPID kennung, REFIID id, LCID sprache, WORD art, DISPPARAMS* werte,
                             VARIANT* ergebnis, EXCEPINFO* ausnahme, UINT* fehlerwert) {
    return Standard->Invoke(kennung, id, sprache, art, werte, ergebnis, ausnahme, fehlerwert);
}
HRESULT Statuszugang::get_accParent(IDispatch** eltern) {
    return Standard->get_accParent(eltern);
}
HRESULT Statuszugang::get_accChildCount(long* anzahl) {
    return Standard->get_accChildCount(anzahl);
}
HRESULT Statuszugang::get_accChild(VARIANT kind, IDispatch** objekt) {
    return Standard->get_accChild(kind, objekt);
}
HRESULT Statuszugang::get_accValue(VARIANT kind, BSTR* wert) {
    return Standard->get_accValue(kind, wert);
}
HRESULT Statuszugang::get_accState(VARIANT kind, VARIANT* zustand) {
    return Standard->get_accState(kind, zustand);
}
HRESULT Statuszugang::get_accHelp(VARIANT kind, BSTR* hilfe) {
    return Standard->get_accHelp(kind, hilfe);
}
HRESULT Statuszugang::get_accHelpTopic(BSTR* datei, VARIANT kind, long* thema) {
    return Standard->get_accHelpTopic(datei, kind, thema);
}
HRESULT Statuszugang::get_accKeyboardShortcut(VARIANT kind, BSTR* taste) {
    return Standard->get_accKeyboardShortcut(kind, taste);
}
HRESULT Statuszugang::get_accFocus(VARIANT* fokus) {
    return Standard->get_accFocus(fokus);
}
HRESULT Statuszugang::get_accSelection(VARIANT* auswahl) {
    return Standard->get_accSelection(auswahl);
}
HRESULT Statuszugang::get_accDefaultAction(VARIANT kind, BSTR* aktion) {
    return Standard->get_accDefaultAction(kind, aktion);
}
HRESULT Statuszugang::accSelect(long art, VARIANT kind) {
    return Standard->accSelect(art, kind);
}
HRESULT Statuszugang::accLocation(long* links, long* oben, long* breite, long* hoehe,
                                  VARIANT kind) {
    return Standard->accLocation(links, oben, breite, hoehe, kind);
}
HRESULT Statuszugang::accNavigate(long richtung, VARIANT start, VARIANT* ziel) {
    return Standard->accNavigate(richtung, start, ziel);
}
HRESULT Statuszugang::accHitTest(long x, long y, VARIANT* treffer) {
    return Standard->accHitTest(x, y, treffer);
}
HRESULT Statuszugang::accDoDefaultAction(VARIANT kind) {
    return Standard->accDoDefaultAction(kind);
}
HRESULT Statuszugang::put_accName(VARIANT kind, BSTR name) {
    // A name put here goes to the standard object, while get_accName for the line itself keeps
    // reading the window text.
    return Standard->put_accName(kind, name);
}
HRESULT Statuszugang::put_accValue(VARIANT kind, BSTR wert) {
    return Standard->put_accValue(kind, wert);
}

} // namespace tanlisten
