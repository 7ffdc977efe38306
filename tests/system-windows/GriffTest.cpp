// One RAII type for the system's handles: each is let go the way its kind
// needs, once, when its Griff goes.
#include "system/windows/Griff.h"

#include <gtest/gtest.h>

#include <utility>

namespace tanlisten::test {
namespace {

// GetHandleInformation fails on a handle that is closed, so its success means the handle is still
// open.
bool Offen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(Griff, SchliesstDenKernelhandleWennErGeht) {
    HANDLE ereignis = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(ereignis, nullptr);
    {
        const Kernelgriff griff(ereignis);
        EXPECT_EQ(griff.get(), ereignis);
        EXPECT_TRUE(Offen(ereignis));
    }
    // The Griff's destructor closed the event when the block ended.
    EXPECT_FALSE(Offen(ereignis));
}

TEST(Griff, GibtDenHandleWeiterOhneIhnZuSchliessen) {
    HANDLE ereignis = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(ereignis, nullptr);
    Kernelgriff erster(ereignis);
    Kernelgriff zweiter = std::move(erster);
    // The moved-from Griff compares equal to nullptr. After release() the caller owns the handle,
    // which is why the test closes it itself.
    EXPECT_TRUE(erster == nullptr);
    EXPECT_EQ(zweiter.get(), ereignis);
    HANDLE frei = zweiter.release();
    EXPECT_TRUE(zweiter == nullptr);
    EXPECT_TRUE(Offen(frei));
    CloseHandle(frei);
}

TEST(Griff, LoeschtDasGdiObjektWennEsGeht) {
    HBRUSH pinsel = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_NE(pinsel, nullptr);
    {
        const Gdigriff<HBRUSH> griff(pinsel);
        EXPECT_EQ(GetObjectType(griff.get()), static_cast<DWORD>(OBJ_BRUSH));
    }
    // GetObjectType returns 0 once the brush has been deleted.
    EXPECT_EQ(GetObjectType(pinsel), 0U);
}

} // namespace
} // namespace tanlisten::test
