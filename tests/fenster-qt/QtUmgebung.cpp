// Test entry: one QApplication for all window tests. Listing the tests (as
// CTest's discovery does at build time) needs no platform, so it makes none.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication anwendung(argc, argv);
    return RUN_ALL_TESTS();
}
