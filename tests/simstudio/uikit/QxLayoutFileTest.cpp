// Exported tool-bar layouts: the cipher file against a byte image made independently from the key
// rule (MD5 of the first 11 bytes of the UTF-16LE pass phrase, RC4), block seams, the letter codec
// and the rectangle texts.
#include "simstudio/uikit/QxEnhansedCrypto.h"
#include "simstudio/uikit/QxToolBarsCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class LayoutFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qxlayout-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

const char kLayoutXml[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QxToolBars>\n  <QxToolBar-128>\n"
                          "    <Buttons>DAIH</Buttons>\n  </QxToolBar-128>\n</QxToolBars>\n";

// RC4 over kLayoutXml with the key MD5("g\0a\0b\0F\0@\0r") = 62b56dd0c2e42c3f126c603b07b6a593.
const unsigned char kLayoutCipher[] = {
    0x0d, 0xea, 0xc6, 0x2a, 0xb2, 0xd3, 0x01, 0xb4, 0xf6, 0x66, 0x22, 0xc9, 0x5a, 0x7c, 0x39, 0xf3, 0xf2, 0x49,
    0x2b, 0xb9, 0x9c, 0xb0, 0x32, 0xfd, 0x35, 0x3f, 0xa4, 0x0d, 0x04, 0xe2, 0x92, 0x55, 0x1e, 0x4b, 0x1c, 0xff,
    0xa3, 0xb7, 0x3d, 0x5e, 0xbf, 0x5b, 0x18, 0xd6, 0xf4, 0x6f, 0x85, 0x6a, 0x47, 0xda, 0xf8, 0x0a, 0xf7, 0x25,
    0x5e, 0x0d, 0x12, 0x45, 0x8b, 0x7f, 0x47, 0x6d, 0x3c, 0x14, 0xa1, 0xa2, 0x21, 0x99, 0x93, 0x36, 0x6f, 0x0d,
    0x7f, 0x3d, 0x59, 0xc2, 0x2f, 0x3e, 0x27, 0xd8, 0xd6, 0x63, 0xff, 0x54, 0xa2, 0xe4, 0xcb, 0xa1, 0x77, 0xd1,
    0xc4, 0x54, 0x34, 0x64, 0x45, 0xf8, 0xa5, 0x80, 0xf4, 0x73, 0x68, 0xd9, 0xcb, 0x15, 0x95, 0x0f, 0x64, 0x7b,
    0x56, 0x2c, 0x71, 0xe5, 0x2f, 0x6a, 0x19, 0x19, 0xa0, 0xa2, 0xf1, 0x34, 0x48, 0x21, 0x55, 0x84, 0x5e, 0x1d,
    0xb0, 0xdf, 0x64, 0xe6, 0x6a};

TEST_F(LayoutFileTest, TheDefaultKeyHashesOnlyTheFirstHalfOfThePassPhrase) {
    const auto key = CQxEnhansedCrypto::DeriveKey(CQxEnhansedCrypto::kDefaultPassPhrase);
    const std::array<std::uint8_t, 16> expected = {0x62, 0xb5, 0x6d, 0xd0, 0xc2, 0xe4, 0x2c, 0x3f,
                                                   0x12, 0x6c, 0x60, 0x3b, 0x07, 0xb6, 0xa5, 0x93};
    EXPECT_EQ(key, expected);
    // Changing a character of the unhashed half leaves the key; one of the hashed half changes it.
    EXPECT_EQ(CQxEnhansedCrypto::DeriveKey(L"gabF@rXXXXX"), expected);
    EXPECT_NE(CQxEnhansedCrypto::DeriveKey(L"gabF@qotsuD"), expected);
    // A character beyond the BMP is two UTF-16 units: U+1F600 and "a" make five units, so five bytes
    // (3D D8 00 DE 61) are hashed, the same as for the surrogates spelled out before other letters.
    const std::wstring spelled{wchar_t(0xD83D), wchar_t(0xDE00), L'a', L'x', L'y'};
    EXPECT_EQ(CQxEnhansedCrypto::DeriveKey(L"\U0001F600abc"), CQxEnhansedCrypto::DeriveKey(spelled));
}

TEST_F(LayoutFileTest, EncipheredFileMatchesTheByteImageAndReadsBack) {
    WriteAll(dir / "layout.xml", kLayoutXml);
    WriteAll(dir / "out.qxt", "an older, longer file that must be replaced entirely by the new one ......"
                              "..........................................................................");
    CQxEnhansedCrypto crypto;
    ASSERT_NE(crypto.EncryptFile((dir / "layout.xml").string(), (dir / "out.qxt").string()), 0);
    const std::string cipher = ReadAll(dir / "out.qxt");
    EXPECT_EQ(cipher, std::string(reinterpret_cast<const char*>(kLayoutCipher), sizeof kLayoutCipher));

    ASSERT_NE(crypto.DecryptFile((dir / "out.qxt").string(), (dir / "back.xml").string()), 0);
    EXPECT_EQ(ReadAll(dir / "back.xml"), kLayoutXml);

    // Another pass phrase does not give the text back.
    CQxEnhansedCrypto other(L"another one");
    ASSERT_NE(other.DecryptFile((dir / "out.qxt").string(), (dir / "wrong.xml").string()), 0);
    EXPECT_NE(ReadAll(dir / "wrong.xml"), kLayoutXml);
}

TEST_F(LayoutFileTest, BlocksContinueOneKeyStream) {
    CQxEnhansedCrypto crypto;
    const auto key = CQxEnhansedCrypto::DeriveKey(CQxEnhansedCrypto::kDefaultPassPhrase);
    for (const std::size_t size : {std::size_t{0}, std::size_t{999}, std::size_t{1000}, std::size_t{1001},
                                   std::size_t{2000}, std::size_t{2345}}) {
        SCOPED_TRACE(size);
        std::string text;
        for (std::size_t i = 0; i < size; ++i)
            text.push_back(static_cast<char>('a' + (i * 7) % 26));
        WriteAll(dir / "in.xml", text);
        ASSERT_NE(crypto.EncryptFile((dir / "in.xml").string(), (dir / "out.qxt").string()), 0);
        std::vector<std::uint8_t> whole(text.begin(), text.end());
        CQxEnhansedCrypto::Rc4(key, whole);
        const std::string cipher = ReadAll(dir / "out.qxt");
        ASSERT_EQ(cipher.size(), size);
        EXPECT_EQ(cipher, std::string(whole.begin(), whole.end()));
        ASSERT_NE(crypto.DecryptFile((dir / "out.qxt").string(), (dir / "back.xml").string()), 0);
        EXPECT_EQ(ReadAll(dir / "back.xml"), text);
    }
}

TEST_F(LayoutFileTest, MissingPathsOrSourceFail) {
    CQxEnhansedCrypto crypto;
    WriteAll(dir / "in.xml", kLayoutXml);
    EXPECT_EQ(crypto.EncryptFile("", (dir / "out").string()), 0);
    EXPECT_EQ(crypto.EncryptFile((dir / "in.xml").string(), ""), 0);
    EXPECT_EQ(crypto.DecryptFile((dir / "none.xml").string(), (dir / "out").string()), 0);
    EXPECT_EQ(crypto.EncryptFile((dir / "in.xml").string(), (dir / "no-such-dir" / "out").string()), 0);
}

TEST_F(LayoutFileTest, ARunThatFailsWhileReadingLeavesNoTarget) {
    // A folder opens for reading but gives no bytes: the run fails after the target was opened.
    CQxEnhansedCrypto crypto;
    fs::create_directories(dir / "folder");
    WriteAll(dir / "out.qxt", kLayoutXml);
    EXPECT_EQ(crypto.EncryptFile((dir / "folder").string(), (dir / "out.qxt").string()), 0);
    EXPECT_FALSE(fs::exists(dir / "out.qxt"));
    EXPECT_EQ(crypto.DecryptFile((dir / "folder").string(), (dir / "back.xml").string()), 0);
    EXPECT_FALSE(fs::exists(dir / "back.xml"));
}

TEST(ButtonLetters, EncodeLowNibbleFirstAndDecodeByTheCombiningRule) {
    EXPECT_EQ(EncodeButtonLetters(std::string("\x03\x7f\x00\xff\x10", 5)), L"DAPHAAPPAB");
    EXPECT_EQ(DecodeButtonLetters(L"DAPHAAPPAB"), std::string("\x03\x7f\x00\xff\x10", 5));
    struct Case {
        std::wstring letters;
        std::string bytes;
    };
    const Case cases[] = {
        {L"", ""},
        {L"D", ""},                              // odd last letter dropped
        {L"DAI", "\x03"},
        {L"QA", std::string(1, '\x10')},         // a low letter past P carries into the high half
        {L"AQ", std::string(1, '\x00')},         // a high letter past P wraps modulo 256
        {L"aa", std::string(1, static_cast<char>((97 * 16 + 97 - 81) & 0xFF))},
        // Letters outside ASCII combine by the same rule instead of running off a table.
        {L"\u00C4\u00D6", std::string(1, static_cast<char>((0xD6 * 16 + 0xC4 - 81) & 0xFF))},
        {L"\u4E2D\u6587", std::string(1, static_cast<char>((0x6587 * 16 + 0x4E2D - 81) & 0xFF))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letters.begin(), c.letters.end()));
        EXPECT_EQ(DecodeButtonLetters(c.letters), c.bytes);
    }
}

TEST(RectText, WrittenAndReadInTopLeftBottomRightOrder) {
    const QxRect rect{10, 20, 300, 400};
    EXPECT_EQ(FormatRectText(rect), L"20:10:400:300");
    EXPECT_EQ(ParseRectText(L"20:10:400:300"), rect);
    EXPECT_EQ(ParseRectText(L"-5:-6:7:8"), (QxRect{-6, -5, 8, 7}));
    EXPECT_EQ(ParseRectText(L""), QxRect{});
    EXPECT_EQ(ParseRectText(L"1:2"), (QxRect{2, 1, 0, 0}));
}

} // namespace
