// The verifier's building blocks: the system's PBKDF2 and HMAC (OpenSSL on
// Linux, BCrypt under Wine) against published test vectors and against
// values Python's hashlib gives, Base64 against RFC 4648 and one line of
// the verifier file as its format is written down; the progress the
// verifier tells while it works.
#include "generation/Dateisystem.h"
#include "generation/Pruefwerte.h"
#include "system/Systemableitung.h"
#include "tests/support/Ausgabeordnerhilfe.h"
#include "tests/support/TempVerzeichnis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tanlisten::test {
namespace {

std::vector<unsigned char> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<unsigned char> AusHex(std::string_view hex) {
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(
            static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

std::vector<unsigned char> Folge(unsigned char erstes, std::size_t anzahl, bool gleich = false) {
    std::vector<unsigned char> bytes(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i)
        bytes[i] = static_cast<unsigned char>(gleich ? erstes : erstes + i);
    return bytes;
}

struct Pbkdf2Fall {
    const char* Name;
    std::vector<unsigned char> Passwort;
    std::vector<unsigned char> Salz;
    std::uint32_t Iterationen;
    std::string Erwartet; // hex, its length the bytes derived
};

void PrintTo(const Pbkdf2Fall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class Pbkdf2 : public ::testing::TestWithParam<Pbkdf2Fall> {};

TEST_P(Pbkdf2, LeitetDenErwartetenSchluesselAb) {
    const Pbkdf2Fall& fall = GetParam();
    std::vector<unsigned char> ziel(fall.Erwartet.size() / 2);
    const Fehlergrund grund =
        SystemSchluesselableitung().Pbkdf2Sha256(fall.Passwort, fall.Salz, fall.Iterationen, ziel);
    ASSERT_FALSE(grund) << *grund;
    EXPECT_EQ(ziel, AusHex(fall.Erwartet));
}

INSTANTIATE_TEST_SUITE_P(
    Pruefwerte, Pbkdf2,
    ::testing::Values(
        // RFC 7914 §11, the two PBKDF2-HMAC-SHA256 vectors.
        Pbkdf2Fall{"Rfc7914Eins", Bytes("passwd"), Bytes("salt"), 1,
                   "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                   "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        Pbkdf2Fall{"Rfc7914Achtzigtausend", Bytes("Password"), Bytes("NaCl"), 80000,
                   "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                   "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        // Python: hashlib.pbkdf2_hmac("sha256", b"512345", bytes(range(16)), 1000).hex()
        Pbkdf2Fall{"SechsStellenWieImVerifier", Bytes("512345"), Folge(0, 16), 1000,
                   "27e4668cf92f375973d36bedbe80cf3c07507726516c8227b24a6ab5de6dcde0"},
        // Python: hashlib.pbkdf2_hmac("sha256", b"999999998", b"\xff" * 16, 1000).hex()
        Pbkdf2Fall{"NeunStellen", Bytes("999999998"), Folge(0xff, 16, true), 1000,
                   "b7f1f840b98676d2a5a1f38435fd7d4716553d6a0b23c94907d444e95a430bad"},
        // Python: hashlib.pbkdf2_hmac("sha256", b"10", bytes(16), 1).hex()
        Pbkdf2Fall{"ZweiStellenEineIteration", Bytes("10"), Folge(0, 16, true), 1,
                   "1201bc4b4815fdcabf9b5429804e4660e9c80642f04947b1e33d691eba88d78f"},
        // Python: h = hmac.new(bytes(range(32)), b"512345", "sha256").digest();
        //         hashlib.pbkdf2_hmac("sha256", h, bytes(range(16)), 1000).hex()
        Pbkdf2Fall{"GepfeffertesPasswort",
                   AusHex("ce017852607c5d4dfa979c869551f2daf891588751e239f31bb6a2323552c840"),
                   Folge(0, 16), 1000,
                   "7dc24ffbeaf304a5cf7e7a25575a8a50176ecc051afeaa0f47d8ddd3a17bcd9e"}),
    [](const ::testing::TestParamInfo<Pbkdf2Fall>& info) { return std::string(info.param.Name); });

struct HmacFall {
    const char* Name;
    std::vector<unsigned char> Schluessel;
    std::vector<unsigned char> Nachricht;
    const char* Erwartet;
};

void PrintTo(const HmacFall& fall, std::ostream* aus) {
    *aus << fall.Name;
}

class HmacSha256 : public ::testing::TestWithParam<HmacFall> {};

TEST_P(HmacSha256, GibtDenErwartetenWert) {
    const HmacFall& fall = GetParam();
    std::array<unsigned char, Sha256Bytes> ziel{};
    const Fehlergrund grund =
        SystemSchluesselableitung().HmacSha256(fall.Schluessel, fall.Nachricht, ziel);
    ASSERT_FALSE(grund) << *grund;
    EXPECT_THAT(ziel, ::testing::ElementsAreArray(AusHex(fall.Erwartet)));
}

INSTANTIATE_TEST_SUITE_P(
    Pruefwerte, HmacSha256,
    ::testing::Values(
        // RFC 4231, test cases 1, 2 and 6 (a key longer than a block).
        HmacFall{"Rfc4231Fall1", Folge(0x0b, 20, true), Bytes("Hi There"),
                 "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        HmacFall{"Rfc4231Fall2", Bytes("Jefe"), Bytes("what do ya want for nothing?"),
                 "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        HmacFall{"Rfc4231Fall6", Folge(0xaa, 131, true),
                 Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
                 "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        // Python: hmac.new(bytes(range(32)), b"512345", "sha256").hexdigest()
        HmacFall{"PfefferUeberSechsStellen", Folge(0, 32), Bytes("512345"),
                 "ce017852607c5d4dfa979c869551f2daf891588751e239f31bb6a2323552c840"}),
    [](const ::testing::TestParamInfo<HmacFall>& info) { return std::string(info.param.Name); });

// No iterations derive nothing: the derivation fails with a reason that
// names the call, and never hands out the untouched buffer as a key.
TEST(Pbkdf2OhneIterationen, ScheitertMitGrund) {
    std::vector<unsigned char> ziel(32);
    const Fehlergrund grund =
        SystemSchluesselableitung().Pbkdf2Sha256(Bytes("512345"), Folge(0, 16), 0, ziel);
    ASSERT_TRUE(grund);
#if defined(_WIN32)
    EXPECT_THAT(*grund, ::testing::StartsWith("BCryptDeriveKeyPBKDF2 "));
#else
    EXPECT_THAT(*grund, ::testing::StartsWith("PKCS5_PBKDF2_HMAC: "));
#endif
}

TEST(PhcBase64, StandardalphabetOhneAuffuellung) {
    // RFC 4648 §10 with the padding dropped; '+' and '/' from the standard
    // alphabet, not the URL one.
    EXPECT_EQ(PhcBase64(Bytes("")), "");
    EXPECT_EQ(PhcBase64(Bytes("f")), "Zg");
    EXPECT_EQ(PhcBase64(Bytes("fo")), "Zm8");
    EXPECT_EQ(PhcBase64(Bytes("foo")), "Zm9v");
    EXPECT_EQ(PhcBase64(Bytes("foob")), "Zm9vYg");
    EXPECT_EQ(PhcBase64(Bytes("fooba")), "Zm9vYmE");
    EXPECT_EQ(PhcBase64(Bytes("foobar")), "Zm9vYmFy");
    EXPECT_EQ(PhcBase64(AusHex("fbff")), "+/8");
    EXPECT_EQ(PhcBase64(AusHex("fbefbe")), "++++");
    EXPECT_EQ(PhcBase64(AusHex("ffffff")), "////");
}

TEST(Pruefwertzeile, ListeZweistelligNummerOhneNullenPhcStringCrLf) {
    const std::vector<unsigned char> salz = Folge(0, 16);
    const std::vector<unsigned char> hash =
        AusHex("27e4668cf92f375973d36bedbe80cf3c07507726516c8227b24a6ab5de6dcde0");
    // Python: base64.b64encode(bytes(range(16))), base64.b64encode(hash), '=' dropped.
    EXPECT_EQ(
        Pruefwertzeile(7, 123, 1000, salz, std::span<const unsigned char, 32>(hash.data(), 32)),
        "07;123;$pbkdf2-sha256$i=1000$AAECAwQFBgcICQoLDA0ODw"
        "$J+RmjPkvN1lz02vtvoDPPAdQdyZRbIInskpqtd5tzeA\r\n");
    EXPECT_EQ(Pruefwertzeile(99, 99999, 2000000, salz,
                             std::span<const unsigned char, 32>(hash.data(), 32))
                  .substr(0, 36),
              "99;99999;$pbkdf2-sha256$i=2000000$AA");
}

// A derivation that takes no time, except for the TAN 103999: that one
// waits until the progress has been told while it waits.
class WartendeAbleitung final : public Schluesselableitung {
public:
    Fehlergrund Pbkdf2Sha256(std::span<const unsigned char> passwort,
                             std::span<const unsigned char>, std::uint32_t,
                             std::span<unsigned char> ziel) const override {
        std::fill(ziel.begin(), ziel.end(), 0);
        std::unique_lock<std::mutex> sperre(Schutz);
        Threads.insert(std::this_thread::get_id());
        if (std::string_view(reinterpret_cast<const char*>(passwort.data()), passwort.size()) ==
            "103999") {
            Wartet = true;
            // Only a guard against a hang: the progress comes every 200 ms.
            Erloest = Gemeldet.wait_for(sperre, std::chrono::minutes(1),
                                        [this] { return GemeldetBeimWarten; });
            Wartet = false;
        }
        return std::nullopt;
    }
    Fehlergrund HmacSha256(std::span<const unsigned char>, std::span<const unsigned char>,
                           std::span<unsigned char, Sha256Bytes>) const override {
        return "no key in this test";
    }

    // Told by the progress: whether the derivation of 103999 waits now.
    bool Melde() {
        const std::lock_guard<std::mutex> sperre(Schutz);
        if (Wartet) {
            GemeldetBeimWarten = true;
            Gemeldet.notify_all();
        }
        return Wartet;
    }

    mutable std::mutex Schutz;
    mutable std::condition_variable Gemeldet;
    mutable std::set<std::thread::id> Threads;
    mutable bool Wartet = false;
    mutable bool Erloest = false;
    bool GemeldetBeimWarten = false;
};

void Nullsalz(void* ziel, std::size_t laenge) {
    std::memset(ziel, 0, laenge);
}

struct Meldung {
    std::size_t Fertig;
    std::size_t Gesamt;
    bool BeimWarten;
    std::thread::id Thread;
};

// The progress while the values are derived: on the calling thread, counting
// up to the whole list, now and then while a value takes long, and the whole
// list at the end; the threads asked for derive.
TEST(SchreibePruefwerte, MeldetDenFortschrittAufDemAufrufendenThread) {
    TempVerzeichnis temp;
    Fehlergrund grund;
    const std::unique_ptr<Ausgabeordner> ordner =
        OeffneAlsAusgabeordner(Systemdateisystem(), temp, grund);
    ASSERT_TRUE(ordner) << grund.value_or("");
    // One block of derivation: each block starts its threads anew, and Windows
    // gives a new thread a new id where Linux may reuse an ended one's.
    constexpr std::size_t gesamt = 4000;
    std::vector<std::int32_t> tans(gesamt);
    for (std::size_t i = 0; i < gesamt; ++i)
        tans[i] = static_cast<std::int32_t>(100000 + i);
    Pruefwertvorgaben vorgaben;
    vorgaben.Threads = 1;
    WartendeAbleitung ableitung;
    std::vector<Meldung> meldungen;
    std::vector<Schreibfehler> hinweise;

    const std::vector<Schreibfehler> fehler = SchreibePruefwerte(
        *ordner, Pruefliste{1, static_cast<int>(gesamt), 6, tans}, vorgaben, ableitung, &Nullsalz,
        [&](std::size_t fertig, std::size_t alle) {
            meldungen.push_back({fertig, alle, ableitung.Melde(), std::this_thread::get_id()});
        },
        hinweise);

    EXPECT_TRUE(fehler.empty());
    EXPECT_TRUE(ableitung.Erloest) << "no progress while a value took long";
    EXPECT_EQ(ableitung.Threads.size(), 1u);
    EXPECT_EQ(ableitung.Threads.count(std::this_thread::get_id()), 0u);
    ASSERT_FALSE(meldungen.empty());
    std::size_t vorige = 0;
    for (const Meldung& meldung : meldungen) {
        EXPECT_EQ(meldung.Gesamt, gesamt);
        EXPECT_LE(meldung.Fertig, gesamt);
        EXPECT_GE(meldung.Fertig, vorige) << "the progress went back";
        EXPECT_EQ(meldung.Thread, std::this_thread::get_id());
        vorige = meldung.Fertig;
        // All but the last TAN were derived before it began to wait.
        if (meldung.BeimWarten) {
            EXPECT_THAT(meldung.Fertig,
                        ::testing::AllOf(::testing::Gt(gesamt * 9 / 10), ::testing::Lt(gesamt)));
        }
    }
    EXPECT_EQ(meldungen.back().Fertig, gesamt);
}

// A derivation that takes no time and gives zeros.
class SchnelleAbleitung final : public Schluesselableitung {
public:
    Fehlergrund Pbkdf2Sha256(std::span<const unsigned char>, std::span<const unsigned char>,
                             std::uint32_t, std::span<unsigned char> ziel) const override {
        std::fill(ziel.begin(), ziel.end(), 0);
        return std::nullopt;
    }
    Fehlergrund HmacSha256(std::span<const unsigned char>, std::span<const unsigned char>,
                           std::span<unsigned char, Sha256Bytes>) const override {
        return "no key in this test";
    }
};

// A list of more TANs than one block of derivation: the file has one line
// for each TAN, in the list's order, the lines of one block never again in
// the next.
TEST(SchreibePruefwerte, EineZeileJeTANUeberDieBloeckeHinweg) {
    TempVerzeichnis temp;
    Fehlergrund grund;
    const std::unique_ptr<Ausgabeordner> ordner =
        OeffneAlsAusgabeordner(Systemdateisystem(), temp, grund);
    ASSERT_TRUE(ordner) << grund.value_or("");
    constexpr int sets = 2;
    constexpr int proSet = 2500; // 5000 TANs: two blocks
    std::vector<std::int32_t> tans(sets * proSet);
    for (std::size_t i = 0; i < tans.size(); ++i)
        tans[i] = static_cast<std::int32_t>(100000 + i);
    Pruefwertvorgaben vorgaben;
    vorgaben.Threads = 1;
    std::vector<Schreibfehler> hinweise;

    const std::vector<Schreibfehler> fehler =
        SchreibePruefwerte(*ordner, Pruefliste{sets, proSet, 6, tans}, vorgaben,
                           SchnelleAbleitung(), &Nullsalz, nullptr, hinweise);

    ASSERT_TRUE(fehler.empty());
    std::ifstream datei(temp.Ort() / std::string(PruefwerteDateiname), std::ios::binary);
    std::vector<std::string> zeilen;
    for (std::string zeile; std::getline(datei, zeile);)
        zeilen.push_back(zeile);
    ASSERT_EQ(zeilen.size(), tans.size() + 1) << "a header and a line for each TAN";
    for (int set = 1; set <= sets; ++set) {
        for (int nr = 1; nr <= proSet; ++nr) {
            const std::string& zeile = zeilen[static_cast<std::size_t>((set - 1) * proSet + nr)];
            // The set with two digits, as the list files name it.
            std::string anfang = "0";
            anfang += std::to_string(set);
            anfang += ';';
            anfang += std::to_string(nr);
            anfang += ';';
            ASSERT_TRUE(zeile.starts_with(anfang)) << zeile;
        }
    }
}

} // namespace
} // namespace tanlisten::test
