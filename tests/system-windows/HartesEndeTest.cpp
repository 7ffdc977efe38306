// tanlisten-cli.exe ended by force while it writes its files, as a crash or
// the task manager ends it (TerminateProcess): every temporary file was
// created marked for deletion when its handle closes, so the system removes
// each one with the process, none stays, and the list of the run before
// stays as it was; also where the system cannot take that mark back
// (Windows 10 before 1709, Wine 8).
#include "tests/support/TempVerzeichnis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tanlisten::test {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// tanlisten-cli.exe of this build, beside the tests' folder.
fs::path Konsolenprogramm() {
    std::wstring pfad(MAX_PATH, L'\0');
    pfad.resize(GetModuleFileNameW(nullptr, pfad.data(), static_cast<DWORD>(pfad.size())));
    return fs::path(pfad).parent_path().parent_path().parent_path() / "cli" / "tanlisten-cli.exe";
}

std::vector<std::string> Tempdateien(const fs::path& ordner) {
    std::vector<std::string> namen;
    std::error_code fehler;
    for (const auto& eintrag : fs::directory_iterator(ordner, fehler)) {
        const std::string name = eintrag.path().filename().string();
        if (name.find(".tmp-") != std::string::npos)
            namen.push_back(name);
    }
    return namen;
}

// Whether the system takes back a delete-on-close mark given at creation
// (FileDispositionInfoEx, FILE_DISPOSITION_FLAG_ON_CLOSE): asked the way
// Microsoft documents it, on a file of the test's own.
bool MarkeAbAnlageRuecknehmbar(const fs::path& ordner) {
    const fs::path probe = ordner / "probe";
    const HANDLE datei = CreateFileW(probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                     FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    EXPECT_NE(datei, INVALID_HANDLE_VALUE) << GetLastError();
    DWORD behalten = 0x8; // FILE_DISPOSITION_FLAG_ON_CLOSE without _DELETE
    const bool ja = SetFileInformationByHandle(datei, static_cast<FILE_INFO_BY_HANDLE_CLASS>(21),
                                               &behalten, sizeof behalten) != FALSE;
    CloseHandle(datei);
    // Taken back, the mark left the file; else it went with the handle.
    EXPECT_EQ(fs::exists(probe), ja);
    fs::remove(probe);
    return ja;
}

// Starts a run of many large files into ordner and ends it by force once
// `ab` temporary files exist. False when the run ended before.
bool BeendeWaehrendDesSchreibens(const fs::path& ordner, std::size_t ab) {
    std::wstring befehl = L"\"" + Konsolenprogramm().wstring() +
                          L"\" --sets 99 --tans 99999 --digits 9 --dir \"" + ordner.wstring() +
                          L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION prozess{};
    if (!CreateProcessW(nullptr, befehl.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &start, &prozess)) {
        ADD_FAILURE() << "CreateProcessW: " << GetLastError();
        return false;
    }
    CloseHandle(prozess.hThread);
    bool laeuft = true;
    while ((laeuft = WaitForSingleObject(prozess.hProcess, 5) == WAIT_TIMEOUT) &&
           Tempdateien(ordner).size() < ab) {
    }
    if (laeuft)
        TerminateProcess(prozess.hProcess, 9);
    WaitForSingleObject(prozess.hProcess, INFINITE);
    CloseHandle(prozess.hProcess);
    return laeuft;
}

// The test ends the run the moment a temporary file appears, so it often
// lands right after a file's creation.
TEST(HartesEnde, WaehrendDesSchreibensLaesstKeineTempdatei) {
    ASSERT_TRUE(fs::exists(Konsolenprogramm())) << Konsolenprogramm();
    TempVerzeichnis temp;
    const bool abAnlage = MarkeAbAnlageRuecknehmbar(temp.Ort());
    const fs::path ordner = temp.Ort() / "Listen";
    // The list of a run before, to stay as it was.
    fs::create_directory(ordner);
    for (const char* name : {"TANSet01.TAN", "TAN_Alle.TAN"})
        std::ofstream(ordner / name, std::ios::binary) << "1234567\r\n";

    // Right after the first file was made, and well into the writing.
    for (const std::size_t ab : {std::size_t{1}, std::size_t{20}}) {
        SCOPED_TRACE("ended once " + std::to_string(ab) + " temporary files existed");
        ASSERT_TRUE(BeendeWaehrendDesSchreibens(ordner, ab)) << "the run ended before";
        EXPECT_THAT(Tempdateien(ordner), IsEmpty())
            << (abAnlage ? "" : "(the system cannot take back a mark given at creation)");
        EXPECT_EQ(DateienIn(ordner), (std::vector<std::string>{"TANSet01.TAN", "TAN_Alle.TAN"}));
        EXPECT_EQ(LiesDatei(ordner / "TANSet01.TAN"), "1234567\r\n");
    }
}

} // namespace
} // namespace tanlisten::test
