/*
 * Checks the enciphered .crp companion of a data file from end to end: encoding, decoding, the
 * 80-byte header, the choice between companion and data file, and the error codes. Each fixture
 * test works in a folder of its own, writes a data file there, sets its write time where the
 * header matters, and then calls the library by path. Decipher and Encipher run the library's own
 * buffer functions, so tests can read a header or forge one. ReferenceCipher recomputes the cipher
 * separately from the same tables and key, so the layout test does not depend on the library
 * agreeing with itself.
 */
#include "cutsolid/slcrp.h"

#include <gtest/gtest.h>

#include <utime.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "cutsolid/geometry/crpcipher.h"
#include "support/FileSizeCap.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// Gives each test an empty folder and the byte-level helpers. Assertions that count directory
// entries or look for absent files rely on nothing else being written there.
class CrpFile : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs going on at the same time apart, and the test name separates
        // tests within one run.
        dir = fs::temp_directory_path() / ("crp_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder of the same name, and its files
        // would upset the existence checks.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::wstring Path(const std::string& name) const { return (dir / name).wstring(); }

    static void Write(const std::wstring& path, const Bytes& bytes) {
        std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static Bytes Read(const std::wstring& path) {
        std::ifstream in(fs::path(path), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The generator is fully specified by the standard, so a seed gives the same bytes on every
    // run and a failure can be repeated.
    static Bytes Pattern(size_t n, unsigned seed) {
        std::mt19937 gen(seed);
        Bytes b(n);
        for (auto& c : b)
            c = static_cast<unsigned char>(gen());
        return b;
    }
    // Sets access and write time to a whole second. A failed ASSERT leaves only this helper; the
    // calling test carries on.
    static void SetWriteTime(const std::wstring& path, std::time_t t) {
        const std::string p = fs::path(path).string();
        utimbuf times{t, t};
        ASSERT_EQ(::utime(p.c_str(), &times), 0);
    }
    static std::time_t Local(int y, int mo, int d, int h, int mi, int s) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        // Lets mktime work out whether daylight saving applies, so the local clock reading comes
        // out as given in any time zone.
        t.tm_isdst = -1;
        return std::mktime(&t);
    }
    // The deciphered companion, header included.
    static Bytes Decipher(const Bytes& companion) {
        // Uses a fresh state keyed like the library's own. The output buffer has one spare block
        // and is cut back to the companion's length, so any padding stays visible to the caller.
        cutsolid::tagCryptState* s = nullptr;
        EXPECT_EQ(cutsolid::slCreateCryptState(&s), 0);
        cutsolid::slInitCryptKey(s);
        Bytes plain(companion.size() + 8);
        cutsolid::slDecryptBuffer(s, companion.data(), plain.data(), companion.size());
        cutsolid::slDestroyCryptState(s);
        plain.resize(companion.size());
        return plain;
    }
    static Bytes Encipher(const Bytes& plain) {
        cutsolid::tagCryptState* s = nullptr;
        EXPECT_EQ(cutsolid::slCreateCryptState(&s), 0);
        cutsolid::slInitCryptKey(s);
        // Padding adds at most 7 bytes, so 8 spare ones are enough. The returned count, rounded up
        // to whole blocks, sets the final length.
        Bytes out(plain.size() + 8);
        const size_t n = cutsolid::slEncryptBuffer(s, plain.data(), out.data(), plain.size());
        cutsolid::slDestroyCryptState(s);
        out.resize(n);
        return out;
    }

    fs::path dir;
};

TEST(CrpCipher, BlocksRoundTripAndTheTablesAreFixed) {
    cutsolid::tagCryptState* s = nullptr;
    ASSERT_EQ(cutsolid::slCreateCryptState(&s), 0);
    cutsolid::slInitCryptKey(s);
    std::mt19937 gen(7);
    for (int i = 0; i < 200; ++i) {
        unsigned char block[8], copy[8];
        for (auto& b : block)
            b = static_cast<unsigned char>(gen());
        std::memcpy(copy, block, 8);
        cutsolid::slEncryptBlock(s, block);
        // Without this check a cipher that did nothing would pass the round trip.
        EXPECT_NE(std::memcmp(block, copy, 8), 0);
        cutsolid::slDecryptBlock(s, block);
        EXPECT_EQ(std::memcmp(block, copy, 8), 0);
    }
    // Not the published Blowfish digits of pi.
    EXPECT_NE(cutsolid::kCryptInitP[0], 0x243F6A88u);
    // The closing zero at index 50 is one of the 51 key bytes. A key length of 50 would shift
    // every later byte of the schedule and give other ciphertext.
    EXPECT_EQ(cutsolid::kCryptKey[50], 0);

    // Pinned image: a change of key, tables or network breaks every existing companion file.
    unsigned char block[8] = {'c', 'o', 'm', 'p', 'a', 'n', 'i', 'o'};
    cutsolid::slEncryptBlock(s, block);
    const unsigned char expected[8] = {0xAA, 0x77, 0x4E, 0x8B, 0x44, 0x0C, 0xFC, 0x98};
    EXPECT_EQ(std::memcmp(block, expected, 8), 0);

    unsigned char buffer[16] = {1, 2, 3};
    // Input and output are the same array, so this also covers working in place. Three bytes are
    // rounded up to one block of 8.
    EXPECT_EQ(cutsolid::slEncryptBuffer(s, buffer, buffer, 3), 8u);
    EXPECT_EQ(cutsolid::slDecryptBuffer(s, buffer, buffer, 8), 8u);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(buffer[3], 0) << "padding is zero bytes";
    EXPECT_EQ(cutsolid::slDestroyCryptState(s), 0);
}

TEST_F(CrpFile, CompanionsHaveTheFormatSizeAndDecodeExactly) {
    // The sizes cover empty data, less than a block, whole blocks and both sides of 256 and 512
    // bytes.
    for (size_t size : {0u, 1u, 8u, 250u, 256u, 300u, 512u, 1000u}) {
        SCOPED_TRACE(size);
        std::wstring data = Path("part.stl");
        const Bytes bytes = Pattern(size, unsigned(size));
        Write(data, bytes);
        ASSERT_EQ(slEncodeFile(data.data()), 0);
        std::wstring crp = Path("part.crp");
        const Bytes companion = Read(crp);
        // Integer division rounds the data up to whole blocks: 300 bytes give 307 / 8 * 8 = 304,
        // so the companion has 384 bytes.
        EXPECT_EQ(companion.size(), 80 + (size + 7) / 8 * 8);

        const std::wstring out = Path("decoded.bin");
        // With 1 as the last argument the output goes to the path given. The exact length must
        // come from the header, since the padded body alone cannot tell 300 bytes from 304.
        ASSERT_EQ(slDecodeFile(crp.data(), out.c_str(), 1), 0);
        EXPECT_EQ(Read(out), bytes);
    }
}

TEST_F(CrpFile, HeaderRecordsExtensionSizeAndWriteTime) {
    const std::wstring data = Path("axis.stl");
    Write(data, Pattern(300, 1));
    SetWriteTime(data, Local(2024, 5, 17, 13, 45, 9));
    long date = 0, time = 0;
    ASSERT_EQ(slGetFileWriteTime(const_cast<wchar_t*>(data.c_str()), &date, &time), 0);
    // Date and time are packed as decimal digits in local time: 13:45:09 becomes 134509.
    EXPECT_EQ(date, 20240517);
    EXPECT_EQ(time, 134509);

    ASSERT_EQ(slEncodeFile(const_cast<wchar_t*>(data.c_str())), 0);
    std::wstring crp = Path("axis.crp");
    const Bytes plain = Decipher(Read(crp));
    const std::string header(plain.begin(), plain.begin() + 80);
    // Every header field ends in a dot, the last one too, and the extension is stored without its
    // own dot.
    EXPECT_EQ(header.substr(0, header.find('\0')), "QXCRPCOMPANION01.stl.300.20240517.134509.");
    // From the first zero byte to byte 80 there must be nothing but zeros.
    EXPECT_EQ(header.find_first_not_of('\0', header.find('\0')), std::string::npos);

    long storedDate = 0, storedTime = 0;
    EXPECT_EQ(slGetSrcFileWriteTime(crp.data(), &storedDate, &storedTime), 0);
    EXPECT_EQ(storedDate, 20240517);
    EXPECT_EQ(storedTime, 134509);
    // An existing file that is no companion gives -1, while a missing one gives -5.
    EXPECT_EQ(slGetSrcFileWriteTime(const_cast<wchar_t*>(data.c_str()), &storedDate, &storedTime), -1);
    std::wstring missing = Path("none.crp");
    EXPECT_EQ(slGetSrcFileWriteTime(missing.data(), &storedDate, &storedTime), -5);
    EXPECT_EQ(slGetFileWriteTime(missing.data(), &date, &time), -1);
    EXPECT_EQ(slGetFileWriteTime(missing.data(), nullptr, &time), -1);

    // Decoding beside the companion restores the stored extension.
    fs::remove(fs::path(data));
    ASSERT_EQ(slDecodeFile(crp.data(), nullptr, 0), 0);
    EXPECT_EQ(Read(data), Pattern(300, 1));
}

TEST_F(CrpFile, RefusesBadArgumentsAndDamagedCompanions) {
    const std::wstring data = Path("w.stl");
    const Bytes bytes = Pattern(300, 3);
    Write(data, bytes);
    ASSERT_EQ(slEncodeFile(const_cast<wchar_t*>(data.c_str())), 0);
    const std::wstring crp = Path("w.crp");
    const Bytes good = Read(crp);
    const std::wstring out = Path("out.stl");

    Bytes wrongSizeHeader = Decipher(good);
    std::memset(wrongSizeHeader.data(), 0, 80);
    // The header claims 1000 bytes while the body kept from the good companion holds 304.
    const std::string lying = "QXCRPCOMPANION01.stl.1000.0.0.";
    std::memcpy(wrongSizeHeader.data(), lying.data(), lying.size());

    Bytes noNumbers = Decipher(good);
    std::memset(noNumbers.data(), 0, 80);
    const std::string text = "QXCRPCOMPANION01.stl.x.0.0.";
    std::memcpy(noNumbers.data(), text.data(), text.size());

    struct Case {
        const char* what;
        Bytes companion;
    };
    const std::vector<Case> cases = {
        {"truncated body", Bytes(good.begin(), good.end() - 8)},
        {"extended body",
         [&] {
             Bytes b = good;
             b.insert(b.end(), 8, 0);
             return b;
         }()},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 40)},
        {"corrupt marker",
         [&] {
             Bytes b = good;
             // Byte 3 lies in the first cipher block, so changing one bit there spoils the start
             // of the marker once deciphered.
             b[3] ^= 0x40;
             return b;
         }()},
        {"plain data named crp", bytes},
        {"size not matching the body", Encipher(wrongSizeHeader)},
        {"size not a number", Encipher(noNumbers)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring damaged = Path("damaged.crp");
        Write(damaged, c.companion);
        // Removed before each case, so that a file found afterwards must have been written by this
        // call.
        fs::remove(fs::path(out));
        EXPECT_EQ(slDecodeFile(damaged.data(), out.c_str(), 1), -1);
        EXPECT_FALSE(fs::exists(fs::path(out))) << "nothing is decoded from a damaged companion";
    }

    // The same good bytes are refused under .CRP: the extension has to be in lower case.
    std::wstring upper = Path("W.CRP");
    Write(upper, good);
    EXPECT_EQ(slDecodeFile(upper.data(), out.c_str(), 1), -1);
    std::wstring absent = Path("absent.crp");
    // -7 reports a file that cannot be opened, whether it is the companion to read or the output
    // to create.
    EXPECT_EQ(slDecodeFile(absent.data(), out.c_str(), 1), -7);
    std::wstring crpCopy = crp;
    EXPECT_EQ(slDecodeFile(crpCopy.data(), Path("no/such/dir/x").c_str(), 1), -7);
    EXPECT_EQ(slDecodeFile(nullptr, out.c_str(), 1), -1);
    EXPECT_EQ(slDecodeFile(crpCopy.data(), nullptr, 1), -1);

    std::wstring missingData = Path("missing.stl");
    EXPECT_EQ(slEncodeFile(missingData.data()), -7);
    EXPECT_FALSE(fs::exists(dir / "missing.crp"));
    EXPECT_EQ(slEncodeFile(nullptr), -1);

    // A header longer than 80 characters is refused and leaves no companion.
    std::wstring longExt = Path("m." + std::string(60, 'e'));
    Write(longExt, bytes);
    EXPECT_EQ(slEncodeFile(longExt.data()), -1);
    EXPECT_FALSE(fs::exists(dir / "m.crp"));
}

// The companion cipher written from its description (little-endian words, 16-round Feistel network,
// key schedule over the built-in tables and the 51 key bytes), independent of the library's code.
class ReferenceCipher {
public:
    // Builds the key schedule on copies of the tables. The P array must be finished before the S
    // boxes, because each step enciphers with whatever has been replaced so far.
    ReferenceCipher() {
        std::copy(cutsolid::kCryptInitP.begin(), cutsolid::kCryptInitP.end(), p_);
        for (int b = 0; b < 4; ++b)
            std::copy(cutsolid::kCryptInitS[b].begin(), cutsolid::kCryptInitS[b].end(), s_[b]);
        const auto key = [](size_t j) { return uint32_t(cutsolid::kCryptKey[j % 51]); };
        // Key bytes are packed with the first one highest, unlike the data words. The 18 words
        // need 72 bytes, so the key wraps: word 12 is made of bytes 48, 49, 50 and 0.
        for (size_t i = 0, j = 0; i < 18; ++i, j += 4)
            p_[i] ^= key(j) << 24 | key(j + 1) << 16 | key(j + 2) << 8 | key(j + 3);
        // The pair starts at zero and is never reset. Each result is both stored and fed into the
        // next step, through the P array and then all four boxes.
        uint32_t l = 0, r = 0;
        for (int i = 0; i < 18; i += 2) {
            Encipher(l, r);
            p_[i] = l;
            p_[i + 1] = r;
        }
        for (auto& box : s_)
            for (int i = 0; i < 256; i += 2) {
                Encipher(l, r);
                box[i] = l;
                box[i + 1] = r;
            }
    }
    // Every 8-byte block by itself (ECB); the size is a multiple of 8.
    Bytes Encipher(Bytes plain) const {
        for (size_t at = 0; at + 8 <= plain.size(); at += 8) {
            uint32_t l = Word(&plain[at]), r = Word(&plain[at + 4]);
            Encipher(l, r);
            PutWord(&plain[at], l);
            PutWord(&plain[at + 4], r);
        }
        return plain;
    }

private:
    // Sums wrap at 32 bits. The sequence add, xor, add must be kept, as the two operations cannot
    // be regrouped.
    uint32_t F(uint32_t x) const {
        return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
    }
    // Each pass does two rounds with the halves in exchanged roles, which saves swapping them.
    // Entries 1 to 16 serve the rounds, 0 comes before them and 17 after, and the halves cross
    // over on the way out.
    void Encipher(uint32_t& left, uint32_t& right) const {
        uint32_t l = left ^ p_[0], r = right;
        for (int i = 1; i <= 16; i += 2) {
            r ^= F(l) ^ p_[i];
            l ^= F(r) ^ p_[i + 1];
        }
        left = r ^ p_[17];
        right = l;
    }
    // The first byte is the lowest: "comp" reads as 0x706D6F63. The casts come before the shifts
    // so that a high byte moved up by 24 stays unsigned.
    static uint32_t Word(const unsigned char* b) {
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    static void PutWord(unsigned char* b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<unsigned char>(v >> (8 * i));
    }
    // Both tables change only in the constructor, so one const object can encipher any number of
    // buffers.
    uint32_t p_[18];
    uint32_t s_[4][256];
};

// The plain companion: the 80-byte header text padded with zero bytes, then the data padded to whole blocks.
Bytes PlainCompanion(const std::string& header, const Bytes& data) {
    Bytes plain(header.begin(), header.end());
    // This resize fills up a shorter header but would cut one over 80 characters, so callers must
    // keep the text within that length.
    plain.resize(80, 0);
    plain.insert(plain.end(), data.begin(), data.end());
    plain.resize(80 + (data.size() + 7) / 8 * 8, 0);
    return plain;
}

// Encoding or decoding that fails part-way (here at a file-size cap, as on a full disk) keeps the
// file it was to replace and leaves nothing beside it.
TEST_F(CrpFile, FailedWriteKeepsTheFormerFile) {
    const std::wstring data = Path("big.stl");
    // 20000 bytes are far above the 4096-byte cap used below, so both operations fail after part
    // of the output could be written.
    const Bytes bytes = Pattern(20000, 7);
    Write(data, bytes);
    ASSERT_EQ(slEncodeFile(const_cast<wchar_t*>(data.c_str())), 0);
    const std::wstring crp = Path("big.crp");
    const std::wstring out = Path("decoded.stl");
    const Bytes former = {'f', 'o', 'r', 'm', 'e', 'r'};
    Write(out, former);
    struct Case {
        const char* what;
        std::wstring target;
        std::function<long()> write;
    };
    // The order matters: decoding needs a valid big.crp, which the encode case first overwrites
    // and then restores with its uncapped call.
    const Case cases[] = {
        {"encode", crp, [&] { return slEncodeFile(const_cast<wchar_t*>(data.c_str())); }},
        {"decode", out, [&] { return slDecodeFile(const_cast<wchar_t*>(crp.c_str()), out.c_str(), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be read before the next line, which replaces the companion itself in the encode
        // case.
        const Bytes companion = Read(crp);
        Write(c.target, former);
        long rc = 0;
        {
            // The cap is confined to this block so that it is lifted before the same call is
            // repeated.
            testsupport::FileSizeCap cap(4096);
            ASSERT_TRUE(cap.Capped());
            rc = c.write();
        }
        EXPECT_EQ(rc, -8);
        EXPECT_EQ(Read(c.target), former);
        // The three entries are big.stl, big.crp and decoded.stl. A leftover temporary file would
        // make it four.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);

        // Uncapped, the same call replaces the file in full.
        ASSERT_EQ(c.write(), 0);
        // Encoding again yields identical bytes, because neither the data nor its write time has
        // changed and the cipher uses nothing random.
        EXPECT_EQ(Read(c.target), c.target == out ? bytes : companion);
    }
}

TEST_F(CrpFile, CompanionIsTheEncipheredHeaderAndDataOfTheLayout) {
    const ReferenceCipher cipher;
    const std::string text = "solid part\nendsolid part\n"; // 26 bytes: the last block is padded
    for (const Bytes& data : {Bytes(text.begin(), text.end()), Pattern(300, 11)}) {
        SCOPED_TRACE(data.size());
        std::wstring path = Path("sample.stl");
        Write(path, data);
        // The write time goes into the header, so it has to be fixed for the whole companion to be
        // predictable byte for byte.
        SetWriteTime(path, Local(2024, 5, 17, 13, 45, 9));
        ASSERT_EQ(slEncodeFile(path.data()), 0);
        const std::string header =
            "QXCRPCOMPANION01.stl." + std::to_string(data.size()) + ".20240517.134509.";
        EXPECT_EQ(Read(Path("sample.crp")), cipher.Encipher(PlainCompanion(header, data)));
    }

    // A companion made from the layout decodes to exactly the stored size, under the stored extension.
    const Bytes data = Pattern(300, 12);
    std::wstring made = Path("made.crp");
    Write(made, cipher.Encipher(PlainCompanion("QXCRPCOMPANION01.dat.300.20230102.030405.", data)));
    ASSERT_EQ(slDecodeFile(made.data(), nullptr, 0), 0);
    EXPECT_EQ(Read(Path("made.dat")), data);
    long date = 0, time = 0;
    ASSERT_EQ(slGetSrcFileWriteTime(made.data(), &date, &time), 0);
    EXPECT_EQ(date, 20230102);
    // The stored text 030405 is read as a number, so its leading zero is lost.
    EXPECT_EQ(time, 30405);
    EXPECT_EQ(slCheckCryptFormat(made.data()), 0);
}

TEST_F(CrpFile, FormatCheck) {
    const std::wstring data = Path("f.stl");
    Write(data, Pattern(40, 5));
    ASSERT_EQ(slEncodeFile(const_cast<wchar_t*>(data.c_str())), 0);
    std::wstring crp = Path("f.crp"), plain = data, tiny = Path("tiny.crp"), missing = Path("nope.crp");
    // Fifteen bytes cannot even hold the 16-character marker, so the check must answer 1 without
    // relying on a full header.
    Write(tiny, Bytes(15, 0));
    EXPECT_EQ(slCheckCryptFormat(crp.data()), 0);
    EXPECT_EQ(slCheckCryptFormat(plain.data()), 1);
    EXPECT_EQ(slCheckCryptFormat(tiny.data()), 1);
    // A missing file is an error, -5, and not merely "no companion", which is 1.
    EXPECT_EQ(slCheckCryptFormat(missing.data()), -5);
}

TEST_F(CrpFile, SelectsTheCurrentCompanionOrThePlainFile) {
    std::wstring data = Path("jig.stl");
    const std::wstring crp = Path("jig.crp");
    wchar_t chosen[260];

    Write(data, Pattern(100, 9));
    SetWriteTime(data, Local(2024, 1, 2, 3, 4, 5));
    ASSERT_EQ(slEncodeFile(data.data()), 0);
    // 0 means the companion was chosen and 1 the data file. The companion counts as current
    // because its stored write time equals that of the data file.
    EXPECT_EQ(slSelectFileFormat(data.data(), chosen), 0);
    EXPECT_EQ(std::wstring(chosen), crp);

    std::wstring crpArg = crp;
    EXPECT_EQ(slSelectFileFormat(crpArg.data(), chosen), 0) << "a companion named directly";
    EXPECT_EQ(std::wstring(chosen), crp);

    // One second is the smallest step the header can record, and it is enough to make the
    // companion out of date.
    SetWriteTime(data, Local(2024, 1, 2, 3, 4, 6)); // saved again
    EXPECT_EQ(slSelectFileFormat(data.data(), chosen), 1);
    EXPECT_EQ(std::wstring(chosen), data);

    // With no data file there is no write time to compare, so the companion is taken as it is.
    fs::remove(fs::path(data));
    EXPECT_EQ(slSelectFileFormat(data.data(), chosen), 0);
    EXPECT_EQ(std::wstring(chosen), crp);

    fs::remove(fs::path(crp));
    // The marker text shows that a failed selection leaves the caller's buffer alone.
    wcscpy(chosen, L"untouched");
    EXPECT_EQ(slSelectFileFormat(data.data(), chosen), -5);
    EXPECT_STREQ(chosen, L"untouched");

    Write(data, Pattern(10, 1));
    Write(crp, Pattern(200, 2)); // not a companion
    EXPECT_EQ(slSelectFileFormat(data.data(), chosen), 1);
    EXPECT_EQ(std::wstring(chosen), data);
    EXPECT_EQ(slSelectFileFormat(nullptr, chosen), -1);
    EXPECT_EQ(slSelectFileFormat(data.data(), nullptr), -1);
}

// The stored extension names the decoded file beside the companion; one holding a folder separator
// would put it elsewhere, so such a companion is refused and nothing is written.
TEST_F(CrpFile, StoredExtensionWithAFolderSeparatorIsRefused) {
    const Bytes data = Pattern(8, 5);
    // The folder has to exist: joined to the stem m, extension x/y names m.x/y, and without m.x
    // the write would fail even if the separator were accepted.
    fs::create_directories(dir / "m.x");
    const struct {
        const char* what;
        std::string extension;
        long code;
        const char* written;
    } cases[] = {
        {"slash", "x/y", -1, nullptr},
        {"backslash", "x\\y", -1, nullptr},
        {"plain extension", "stl", 0, "m.stl"},
        {"no extension", "", 0, "m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring crp = Path("m.crp");
        // An empty extension leaves two dots in a row in the header, and the decoded file is then
        // named m, without a trailing dot.
        Write(crp, Encipher(PlainCompanion("QXCRPCOMPANION01." + c.extension + ".8.0.0.", data)));
        EXPECT_EQ(slDecodeFile(crp.data(), nullptr, 0), c.code);
        EXPECT_FALSE(fs::exists(dir / "m.x" / "y"));
        if (c.written) {
            EXPECT_EQ(Read(Path(c.written)), data);
            // Clears the result so the next case starts without it.
            fs::remove(dir / c.written);
        }
    }
}

// Companion names are held in 260-character buffers. A data path whose companion name does not fit must
// not be cut to a shorter name: that would be another file (the companion of "x" would become "x.c").
TEST_F(CrpFile, CompanionNameThatDoesNotFitIsRefused) {
    // A path of `length` characters in the test folder, ending in `tail`.
    auto pathOf = [&](size_t length, const std::wstring& tail) {
        std::wstring p = Path("");
        if (p.back() != L'/') p += L'/';
        p += std::wstring(length - p.size() - tail.size(), L'n') + tail;
        return p;
    };
    // A buffer of 260 holds 259 characters and the terminator. The companion length is the path
    // without its extension plus 4: 257 + 4 = 261, 259 - 3 + 4 = 260 and 259 - 4 + 4 = 259.
    const struct {
        const char* what;
        size_t length;
        std::wstring extension;
        long code;
    } cases[] = {
        {"no extension, companion of 261", 257, L"", -1},
        {"two-letter extension, companion of 260", 259, L".nc", -1},
        {"companion of 259 fits", 259, L".stl", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring data = pathOf(c.length, c.extension);
        const std::wstring stem = data.substr(0, data.size() - c.extension.size());
        const std::wstring companion = stem + L".crp";
        // This is the name a copy cut to the buffer size would leave.
        const std::wstring cut = companion.substr(0, 259);
        const Bytes other = Pattern(40, 3);
        // Puts a bystander file under the cut name to show whether it gets overwritten. When the
        // name fits, both are the same path and no bystander is wanted.
        if (cut != companion) Write(cut, other);
        Write(data, Pattern(24, 4));
        EXPECT_EQ(slEncodeFile(data.data()), c.code);
        if (c.code == 0) {
            EXPECT_EQ(Read(companion).size(), 80u + 24u);
        } else {
            EXPECT_EQ(Read(cut), other) << "a file under the cut name was replaced";
            EXPECT_FALSE(fs::exists(fs::path(companion)));
            // A companion under the cut name is not the data file's companion either.
            Write(cut, Encipher(PlainCompanion("QXCRPCOMPANION01.nc.8.0.0.", Pattern(8, 5))));
            // With the data file gone, only the valid companion under the cut name is left, and
            // choosing it would be wrong, so -5 is expected.
            fs::remove(fs::path(data));
            wchar_t chosen[260] = L"untouched";
            EXPECT_EQ(slSelectFileFormat(data.data(), chosen), -5);
            EXPECT_STREQ(chosen, L"untouched");
        }
        // Removing a file that is not there is no error, so the same clean-up serves the refused
        // and the accepted cases.
        fs::remove(fs::path(data));
        fs::remove(fs::path(companion));
        fs::remove(fs::path(cut));
    }
}

} // namespace
