// Replays the seeds of the fuzz target without libFuzzer: every file named,
// or found in a folder named, goes once through LLVMFuzzerTestOneInput. A
// broken rule aborts inside the target; a missing or empty corpus fails too,
// so the replay cannot pass by finding nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Eingaben(const char* angabe) {
    std::vector<fs::path> dateien;
    const fs::path pfad(angabe);
    if (fs::is_directory(pfad)) {
        for (const fs::directory_entry& eintrag : fs::directory_iterator(pfad))
            if (eintrag.is_regular_file())
                dateien.push_back(eintrag.path());
    } else if (fs::is_regular_file(pfad)) {
        dateien.push_back(pfad);
    } else {
        std::fprintf(stderr, "%s: no such file or folder\n", angabe);
    }
    return dateien;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t gelesen = 0;
    bool vollstaendig = argc > 1;
    for (int i = 1; i < argc; ++i) {
        const std::vector<fs::path> dateien = Eingaben(argv[i]);
        vollstaendig = vollstaendig && !dateien.empty();
        for (const fs::path& datei : dateien) {
            std::ifstream strom(datei, std::ios::binary);
            const std::string inhalt{std::istreambuf_iterator<char>(strom),
                                     std::istreambuf_iterator<char>()};
            if (!strom && !strom.eof()) {
                std::fprintf(stderr, "%s: cannot be read\n", datei.string().c_str());
                return 1;
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(inhalt.data()),
                                   inhalt.size());
            ++gelesen;
        }
    }
    std::printf("%zu inputs replayed\n", gelesen);
    return vollstaendig ? 0 : 1;
}
