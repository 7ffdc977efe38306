#pragma once

#include <memory>
#include <type_traits>

#include <windows.h>

namespace tanlisten {

// A handle of the system, let go by Freigabe (a function object taking the
// handle) when the object goes: a kernel HANDLE, memory the system allocated
// with LocalAlloc, a GDI object, ... Handle is the type the system hands
// out (a pointer type); null is none. A unique_ptr: get, reset, release,
// moves and comparing with nullptr as there.
template <typename Handle, typename Freigabe> struct Griffloslassen : Freigabe {
    static_assert(std::is_pointer_v<Handle>, "a handle of the system is a pointer");
    using pointer = Handle;
};
template <typename Handle, typename Freigabe>
using Griff = std::unique_ptr<std::remove_pointer_t<Handle>, Griffloslassen<Handle, Freigabe>>;

struct HandleSchliessen {
    void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
struct LocalFreigabe {
    void operator()(void* speicher) const noexcept { LocalFree(speicher); }
};
struct GdiLoeschen {
    void operator()(HGDIOBJ objekt) const noexcept { DeleteObject(objekt); }
};

// A kernel object (file, folder, token, ...), closed with CloseHandle. A
// missing one is null: INVALID_HANDLE_VALUE, which CreateFile returns, is
// checked before the handle comes here.
using Kernelgriff = Griff<HANDLE, HandleSchliessen>;

// Memory the system allocated for the caller (FormatMessage,
// ConvertSidToStringSid, a security descriptor, ...), let go with LocalFree.
template <typename Zeiger = void*> using Lokalspeicher = Griff<Zeiger, LocalFreigabe>;

// A GDI object (pen, brush, font, bitmap, region), deleted with DeleteObject:
// Gdigriff<HBRUSH>, Gdigriff<HFONT>, ...
template <typename Objekt = HGDIOBJ> using Gdigriff = Griff<Objekt, GdiLoeschen>;

} // namespace tanlisten
