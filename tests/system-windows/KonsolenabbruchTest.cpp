// The console's interrupts on Windows: the handler is in place once the
// program protects itself, and every interrupt of a console program
// (Ctrl+C, Ctrl+Break, closing the console, logging off, shutting down)
// removes the run's temporary files and ends it as interrupted.
#include "generation/Dateisystem.h"
#include "system/Abbruchschutz.h"
#include "system/windows/WindowsAbbruch.h"
#include "tests/support/TempVerzeichnis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;

TEST(Konsolenabbruch, SchuetzeVorAbbruchMeldetDenHandlerAn) {
    SchuetzeVorAbbruch();
    // Taking it off again succeeds only for a handler that is registered.
    EXPECT_TRUE(SetConsoleCtrlHandler(&Konsolenabbruch, FALSE)) << GetLastError();
}

struct Konsolenereignis {
    const char* Name;
    DWORD Art;
};

void PrintTo(const Konsolenereignis& ereignis, std::ostream* aus) {
    *aus << ereignis.Name;
}

class Abbruchereignis : public ::testing::TestWithParam<Konsolenereignis> {};

// A folder of its own per event, by name: the death test's child runs the
// test again in a process of its own and must find the same folder.
fs::path Abbruchordner(const char* name) {
    return fs::temp_directory_path() / (std::string("tanlisten-abbruch-") + name);
}

TEST_P(Abbruchereignis, EntferntDieTempdateienUndEndetAlsAbgebrochen) {
    const fs::path ordner = Abbruchordner(GetParam().Name);
    std::error_code egal;
    fs::remove_all(ordner, egal);
    fs::create_directories(ordner);

    EXPECT_EXIT(
        {
            Fehlergrund fehler;
            auto ausgabe = Systemdateisystem().OeffneAusgabeordner(ordner.string() + "\\", fehler);
            if (ausgabe == nullptr)
                ExitProcess(2);
            Fehlergrund grund;
            const std::string zeile = "123456\r\n";
            auto datei = ausgabe->NeueTempdatei("TAN_Alle.TAN", grund);
            if (datei == nullptr || datei->Schreibe(zeile))
                ExitProcess(3);
            if (!fs::exists(ordner / datei->Name()))
                ExitProcess(4);
            Konsolenabbruch(GetParam().Art);
            ExitProcess(5);
        },
        ::testing::ExitedWithCode(static_cast<int>(STATUS_CONTROL_C_EXIT)), "");

    EXPECT_EQ(DateienIn(ordner), std::vector<std::string>{});
    fs::remove_all(ordner, egal);
}

INSTANTIATE_TEST_SUITE_P(Ereignisse, Abbruchereignis,
                         ::testing::Values(Konsolenereignis{"StrgC", CTRL_C_EVENT},
                                           Konsolenereignis{"StrgPause", CTRL_BREAK_EVENT},
                                           Konsolenereignis{"KonsoleGeschlossen", CTRL_CLOSE_EVENT},
                                           Konsolenereignis{"Abmelden", CTRL_LOGOFF_EVENT},
                                           Konsolenereignis{"Herunterfahren", CTRL_SHUTDOWN_EVENT}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Any other event is left to the next handler.
TEST(Konsolenabbruch, AndereEreignisseGehenWeiter) {
    EXPECT_FALSE(Konsolenabbruch(3));
    EXPECT_FALSE(Konsolenabbruch(4));
}

} // namespace
} // namespace tanlisten::test
