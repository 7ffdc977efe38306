/*
 * Writes a file whole or not at all: the constructor creates a fresh temporary file beside the
 * target, Schreibe appends to it, and Uebernehme closes it and renames it over the target. The
 * destructor removes a temporary file that was never committed. Grund holds the first failure;
 * once it is set, Schreibe and Uebernehme refuse to act. The Windows and POSIX branches share the
 * path check, the error recording and the commit order.
 */
#include "Speicherdatei.h"

#include <system_error>
#include <utility>
#include <vector>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include "SystemZufall.h"
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tanlisten {

namespace {

// Strips trailing CR, LF, spaces and dots from a system message, so "x.\r\n" becomes "x".
std::string OhneZeilenende(std::string text) {
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

#if defined(_WIN32)
// UTF-8 to the system's wide paths; empty for text that is not UTF-8.
std::wstring Breit(const std::string& text) {
    if (text.empty())
        return {};
    // The first call, with no buffer, asks only for the wide length. MB_ERR_INVALID_CHARS makes
    // invalid UTF-8 fail with 0, and that gives the empty result.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                      static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring breit(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        breit.data(), n);
    return breit;
}

// Gives two lowercase digits per byte, high nibble first: 0xA7 becomes "a7", so 8 random bytes
// give 16 characters.
std::string Hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char Ziffern[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < n; ++i) {
        hex.push_back(Ziffern[bytes[i] >> 4]);
        hex.push_back(Ziffern[bytes[i] & 15]);
    }
    return hex;
}
#endif

// Why the system cannot be given this path as it stands, if it cannot.
std::optional<std::string> Pfadmangel(const std::string& pfad) {
    // The system would stop reading the name at a NUL and use another one.
    if (pfad.find('\0') != std::string::npos)
        return "the path contains a NUL character";
#if defined(_WIN32)
    // Breit also returns empty for empty text, so on Windows an empty path is reported here too.
    if (Breit(pfad).empty())
        return "the path is not valid UTF-8 text";
#endif
    return std::nullopt;
}

} // namespace

std::string LetzterSystemfehler() {
#if defined(_WIN32)
    return OhneZeilenende(std::system_category().message(static_cast<int>(GetLastError())));
#else
    return OhneZeilenende(std::generic_category().message(errno));
#endif
}

// Only the first reason is kept. An empty reason becomes "unknown error" so that Fehlerfrei still
// turns false.
void Speicherdatei::MerkeFehler(std::string grund) {
    if (Grund.empty())
        Grund = grund.empty() ? std::string("unknown error") : std::move(grund);
}

#if defined(_WIN32)

Speicherdatei::Speicherdatei(std::string ziel) : ZielPfad(std::move(ziel)) {
    if (const auto mangel = Pfadmangel(ZielPfad)) {
        MerkeFehler(*mangel);
        return;
    }
    // Tries up to 16 random names. CREATE_NEW fails with ERROR_FILE_EXISTS on a name that is
    // taken, which leads to the next try; any other error ends at once. Share mode 0 keeps others
    // from opening the file meanwhile.
    for (int versuch = 0; versuch < 16; ++versuch) {
        unsigned char zufall[8];
        SystemZufallsbytes(zufall, sizeof zufall);
        std::string name = ZielPfad + ".tmp-" + Hex(zufall, sizeof zufall);
        HANDLE h = CreateFileW(Breit(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            Handle = h;
            TempPfad = std::move(name);
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            MerkeFehler(LetzterSystemfehler());
            return;
        }
    }
    MerkeFehler("no free temporary file name");
}

bool Speicherdatei::Schreibe(std::span<const char> bytes) {
    if (!Fehlerfrei() || Handle == nullptr)
        return false;
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so the bytes go in pieces of at most 2^30: 3 GiB takes
        // three calls. A write of zero bytes counts as a failure, so the loop cannot spin forever.
        const DWORD stueck =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD geschrieben = 0;
        if (!WriteFile(static_cast<HANDLE>(Handle), bytes.data(), stueck, &geschrieben, nullptr) ||
            geschrieben == 0) {
            MerkeFehler(LetzterSystemfehler());
            return false;
        }
        bytes = bytes.subspan(geschrieben);
    }
    return true;
}

bool Speicherdatei::IstOffen() const {
    return Handle != nullptr;
}

bool Speicherdatei::SchliesseOffen() {
    // The handle is cleared before the close result is known, so Verwerfe never closes it a second
    // time.
    return CloseHandle(static_cast<HANDLE>(std::exchange(Handle, nullptr))) != 0;
}

bool Speicherdatei::ErsetzeZiel() const {
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has been flushed to disk.
    return MoveFileExW(Breit(TempPfad).c_str(), Breit(ZielPfad).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void Speicherdatei::Verwerfe() {
    if (Handle != nullptr) {
        CloseHandle(static_cast<HANDLE>(Handle));
        Handle = nullptr;
    }
    if (!TempPfad.empty()) {
        DeleteFileW(Breit(TempPfad).c_str());
        TempPfad.clear();
    }
}

#else

Speicherdatei::Speicherdatei(std::string ziel) : ZielPfad(std::move(ziel)) {
    if (const auto mangel = Pfadmangel(ZielPfad)) {
        MerkeFehler(*mangel);
        return;
    }
    // mkstemp needs a writable, NUL-terminated pattern ending in XXXXXX. It replaces those six
    // characters in place, so TempPfad is read back from the buffer.
    std::vector<char> muster(ZielPfad.begin(), ZielPfad.end());
    for (const char c : std::string_view(".tmp-XXXXXX"))
        muster.push_back(c);
    muster.push_back('\0');
    // mkstemp creates the file exclusively, readable and writable by the owner only.
    const int fd = mkstemp(muster.data());
    if (fd < 0) {
        MerkeFehler(LetzterSystemfehler());
        return;
    }
    Deskriptor = fd;
    TempPfad = muster.data();
}

bool Speicherdatei::Schreibe(std::span<const char> bytes) {
    if (!Fehlerfrei() || Deskriptor < 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(Deskriptor, bytes.data(), bytes.size());
        if (n < 0) {
            // An interrupted write is retried. Short writes continue with the remaining bytes.
            if (errno == EINTR)
                continue;
            MerkeFehler(LetzterSystemfehler());
            return false;
        }
        if (n == 0) {
            MerkeFehler("nothing could be written");
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool Speicherdatei::IstOffen() const {
    return Deskriptor >= 0;
}

bool Speicherdatei::SchliesseOffen() {
    return ::close(std::exchange(Deskriptor, -1)) == 0;
}

bool Speicherdatei::ErsetzeZiel() const {
    // The temporary file lies in the target's folder, so rename replaces the target in a single
    // step.
    return std::rename(TempPfad.c_str(), ZielPfad.c_str()) == 0;
}

void Speicherdatei::Verwerfe() {
    if (Deskriptor >= 0)
        ::close(std::exchange(Deskriptor, -1));
    if (!TempPfad.empty()) {
        ::unlink(TempPfad.c_str());
        TempPfad.clear();
    }
}

#endif

std::optional<std::string> LegeOrdnerAn(const std::string& name) {
    if (const auto mangel = Pfadmangel(name))
        return mangel;
#if defined(_WIN32)
    if (CreateDirectoryW(Breit(name).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return std::nullopt;
#else
    if (::mkdir(name.c_str(), 0777) == 0 || errno == EEXIST)
        return std::nullopt;
#endif
    return LetzterSystemfehler();
}

// Uebernommen blocks a second commit and keeps the destructor from deleting a file that is already
// in place.
bool Speicherdatei::Uebernehme() {
    if (!Fehlerfrei() || !IstOffen() || Uebernommen)
        return false;
    // A failed close can mean lost bytes: the file only counts once closed.
    if (!SchliesseOffen() || !ErsetzeZiel()) {
        // A failure to close or to rename records its reason and removes the temporary file; the
        // target stays as it was.
        MerkeFehler(LetzterSystemfehler());
        Verwerfe();
        return false;
    }
    Uebernommen = true;
    return true;
}

// An uncommitted file, whether failed or abandoned, is closed and its temporary file is deleted.
Speicherdatei::~Speicherdatei() {
    if (!Uebernommen)
        Verwerfe();
}

} // namespace tanlisten
