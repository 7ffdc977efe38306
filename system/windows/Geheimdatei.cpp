// Reading a key file into secret memory on Windows.
#include "system/Geheimdatei.h"

#include "generation/Meldungstexte.h"
#include "system/windows/Breittext.h"
#include "system/windows/Griff.h"
#include "system/windows/WindowsSystemgrund.h"

namespace tanlisten {

Fehlergrund LiesGeheimeDatei(const std::string& pfad, std::size_t hoechstens, Geheimbytes& ziel) {
    // Cleared first, so that ziel is empty on every error return.
    ziel.clear();
    const HANDLE roh = CreateFileW(Breit(pfad).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (roh == INVALID_HANDLE_VALUE)
        return LetzterGrund();
    const Kernelgriff datei(roh);
    // Pipes, consoles and devices are refused because their reported size says nothing about what
    // a read returns.
    if (GetFileType(datei.get()) != FILE_TYPE_DISK)
        return std::string(KeineGewoehnlicheDatei);
    LARGE_INTEGER groesse{};
    if (!GetFileSizeEx(datei.get(), &groesse))
        return LetzterGrund();
    // A file already larger than the limit is refused before any read; e.g. with hoechstens 32, a
    // 40-byte file is refused here.
    if (static_cast<unsigned long long>(groesse.QuadPart) > hoechstens)
        return std::string(SchluesselZuGross) + std::to_string(hoechstens) + " Bytes)";
    // One byte more than allowed shows a file that grew meanwhile.
    ziel.resize(hoechstens + 1);
    std::size_t gelesen = 0;
    while (gelesen < ziel.size()) {
        DWORD stueck = 0;
        // Reads in chunks of at most 0x10000000 bytes, so each request fits in a DWORD.
        const DWORD wunsch = static_cast<DWORD>(
            ziel.size() - gelesen > 0x10000000 ? 0x10000000 : ziel.size() - gelesen);
        if (!ReadFile(datei.get(), ziel.data() + gelesen, wunsch, &stueck, nullptr)) {
            // The error code is taken before clear, so nothing run in between can replace it.
            const DWORD fehler = GetLastError();
            ziel.clear();
            return Systemgrund(fehler);
        }
        // A successful read of zero bytes marks the end of the file.
        if (stueck == 0)
            break;
        gelesen += stueck;
    }
    // Only a file that grew after the size check can fill the extra byte.
    if (gelesen > hoechstens) {
        ziel.clear();
        return std::string(SchluesselZuGross) + std::to_string(hoechstens) + " Bytes)";
    }
    // Shrinks the buffer to the bytes actually read.
    ziel.resize(gelesen);
    return std::nullopt;
}

} // namespace tanlisten
