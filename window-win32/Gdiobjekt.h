#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <utility>

namespace tanlisten {

// Owns one GDI object (a font, a brush, a bitmap) and deletes it when it
// goes. Not selected into a device context at that point: whoever selects
// it puts the old object back first.
template <class Handle> class Gdiobjekt {
public:
    Gdiobjekt() = default;
    explicit Gdiobjekt(Handle objekt) : Objekt(objekt) {}
    ~Gdiobjekt() { Loesche(); }

    Gdiobjekt(Gdiobjekt&& anderes) noexcept : Objekt(std::exchange(anderes.Objekt, nullptr)) {}
    Gdiobjekt& operator=(Gdiobjekt&& anderes) noexcept {
        if (this != &anderes) {
            Loesche();
            Objekt = std::exchange(anderes.Objekt, nullptr);
        }
        return *this;
    }
    Gdiobjekt(const Gdiobjekt&) = delete;
    Gdiobjekt& operator=(const Gdiobjekt&) = delete;

    Handle Get() const { return Objekt; }
    explicit operator bool() const { return Objekt != nullptr; }

private:
    void Loesche() {
        if (Objekt != nullptr)
            DeleteObject(Objekt);
        Objekt = nullptr;
    }

    Handle Objekt = nullptr;
};

} // namespace tanlisten
