#pragma once

#include <oleacc.h>
#include <windows.h>

#include <string>

namespace tanlisten {

// The status line as assistive technology (screen readers, through MSAA
// and UI Automation's bridge to it) sees it: static text named with its
// window text and described by the text it is given (the corrections and
// failures of a run, one a line). Everything else comes from the system's
// own object for the window. Handed out for WM_GETOBJECT.
class Statuszugang final : public IAccessible {
public:
    // nullptr when the system gives no object for the window.
    static Statuszugang* Erzeuge(HWND fenster, const std::wstring& beschreibung);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** objekt) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* anzahl) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT nummer, LCID sprache, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* namen, UINT anzahl, LCID sprache,
                                            DISPID* kennungen) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID kennung, REFIID id, LCID sprache, WORD art,
                                     DISPPARAMS* werte, VARIANT* ergebnis, EXCEPINFO* ausnahme,
                                     UINT* fehlerwert) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** eltern) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* anzahl) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT kind, IDispatch** objekt) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT kind, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT kind, BSTR* wert) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT kind, BSTR* beschreibung) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT kind, VARIANT* rolle) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT kind, VARIANT* zustand) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT kind, BSTR* hilfe) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* datei, VARIANT kind, long* thema) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT kind, BSTR* taste) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* fokus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* auswahl) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT kind, BSTR* aktion) override;
    HRESULT STDMETHODCALLTYPE accSelect(long art, VARIANT kind) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* links, long* oben, long* breite, long* hoehe,
                                          VARIANT kind) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long richtung, VARIANT start, VARIANT* ziel) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* treffer) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT kind) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT kind, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT kind, BSTR wert) override;

private:
    Statuszugang(HWND fenster, IAccessible* standard, std::wstring beschreibung);
    ~Statuszugang();

    static bool IstSelbst(const VARIANT& kind) {
        return kind.vt == VT_I4 && kind.lVal == CHILDID_SELF;
    }

    LONG Verweise = 1;
    HWND Fenster;
    IAccessible* Standard;
    std::wstring Beschreibung;
};

} // namespace tanlisten
