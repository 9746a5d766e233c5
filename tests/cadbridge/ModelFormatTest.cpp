/*
 * Builds small STEP, IGES and STL samples in memory and checks which format the detection reports
 * for them. The first test passes the leading bytes and a file size straight to DetectModelFormat.
 * The later ones go through DetectModelFileFormat with real paths, where the .stl ending can
 * settle a binary STL whose size contradicts its count. Content that is recognised wins over the
 * name, and paths that are no regular file must give Unknown.
 */
#include "cadbridge/convert/ModelFormat.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace cadbridge {
namespace {

// Builds an 80-column IGES record: 72 columns of text, the section letter in column 73 and the
// sequence number right-aligned in columns 74 to 80. The replacement text is exactly ten
// characters long, so the line keeps its 72 columns. The sequence may have at most seven digits,
// since the padding length is unsigned and would wrap.
std::string IgesLine(char section, int sequence) {
    std::string line(72, ' ');
    line.replace(0, 10, "some words");
    line += section;
    std::string number = std::to_string(sequence);
    line += std::string(7 - number.size(), ' ') + number;
    return line;
}

// Builds a binary STL with zeroed facet records: an 80-byte header, the count with its low byte
// first, then 50 bytes per facet. A count of 2 gives 84 + 100 = 184 bytes.
std::string BinaryStl(const std::string& header, std::uint32_t count) {
    std::string bytes = header;
    bytes.resize(80, '\0');
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((count >> (8 * i)) & 0xFF);
    bytes.resize(84 + 50 * std::size_t(count), '\0');
    return bytes;
}

TEST(ModelFormatTest, RecognisesByContent) {
    const std::string binarySolid = BinaryStl("solid but binary", 2);
    const std::string binaryPlain = BinaryStl("header", 1);
    const struct {
        const char* what;
        std::string head;
        std::uint64_t size; // 0: the head's own size
        ModelFormat expected;
    } cases[] = {
        {"STEP", "ISO-10303-21;\nHEADER;\n", 0, ModelFormat::Step},
        {"STEP after a BOM and blank lines", "\xEF\xBB\xBF\r\n  ISO-10303-21;\r\n", 0, ModelFormat::Step},
        {"STEP keyword in lower case", "iso-10303-21;\n", 0, ModelFormat::Unknown},
        {"STEP keyword without semicolon", "ISO-10303-21\n", 0, ModelFormat::Unknown},
        {"IGES", IgesLine('S', 1) + "\n" + IgesLine('G', 1) + "\n", 0, ModelFormat::Iges},
        {"IGES with CR LF", IgesLine('S', 1) + "\r\n", 0, ModelFormat::Iges},
        {"IGES without start section", IgesLine('G', 1) + "\n", 0, ModelFormat::Iges},
        {"80 columns, wrong section letter", IgesLine('X', 1) + "\n", 0, ModelFormat::Unknown},
        {"79 columns", IgesLine('S', 1).substr(1) + "\n", 0, ModelFormat::Unknown},
        {"binary STL", binaryPlain, 0, ModelFormat::Stl},
        {"binary STL whose header says solid", binarySolid, 0, ModelFormat::Stl},
        {"binary STL size off by one", binaryPlain, binaryPlain.size() + 1, ModelFormat::Unknown},
        {"ASCII STL", "solid x\n  facet normal 0 0 1\n", 0, ModelFormat::Stl},
        {"ASCII STL in upper case", "SOLID\n  FACET NORMAL 0 0 1\n", 0, ModelFormat::Stl},
        {"ASCII STL, cases mixed in a word", "Solid x\n  facet normal 0 0 1\n", 0, ModelFormat::Unknown},
        {"solid line without facets", "solid x\nendsolid x\n", 0, ModelFormat::Unknown},
        {"plain text", "hello world\n", 0, ModelFormat::Unknown},
        {"empty", "", 0, ModelFormat::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is passed apart from the bytes, so a case can claim another length: the
        // one-facet STL has 134 bytes, and claiming 135 must make it Unknown.
        EXPECT_EQ(DetectModelFormat(c.head, c.size ? c.size : c.head.size()), c.expected);
    }
}

TEST(ModelFormatTest, NameDecidesOnlyWhatContentLeavesOpen) {
    // The user's temporary folder ($TMPDIR first), not a fixed /tmp.
    std::string pattern = (std::filesystem::temp_directory_path() / "cadbridge-format-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the folder name is copied from the
    // pattern only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    std::string wrongCount = BinaryStl("exported", 0); // count field 0, but two records follow
    // The file now has 184 bytes, while its count of 0 calls for 84, so the content alone does not
    // identify it.
    wrongCount.resize(84 + 2 * 50, '\0');
    const struct {
        const char* name;
        std::string contents;
        ModelFormat expected;
    } cases[] = {
        {"wrong-count.stl", wrongCount, ModelFormat::Stl},
        {"WRONG-COUNT.STL", wrongCount, ModelFormat::Stl},
        {"wrong-count.dat", wrongCount, ModelFormat::Unknown},
        {"short.stl", std::string(83, 'x'), ModelFormat::Unknown},
        {"step-inside.stl", "ISO-10303-21;\n" + std::string(100, ' '), ModelFormat::Step},
        {"text.step", "solid x\n facet normal 0 0 1\n", ModelFormat::Stl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        // The temporary stream closes at the end of this statement, so the contents are on file
        // before the detection opens it.
        std::ofstream(path, std::ios::binary) << c.contents;
        EXPECT_EQ(DetectModelFileFormat(path), c.expected);
    }
    std::filesystem::remove_all(folder);
}

TEST(ModelFormatTest, UnopenableFileIsUnknown) {
    EXPECT_EQ(DetectModelFileFormat("/nonexistent/folder/part.step"), ModelFormat::Unknown);
    EXPECT_EQ(DetectModelFileFormat("/"), ModelFormat::Unknown);
    // A device that never reports an end of file: detection must still return.
    EXPECT_EQ(DetectModelFileFormat("/dev/zero"), ModelFormat::Unknown);
}

TEST(ModelFormatTest, PipeIsUnknownWithoutWaitingForAWriter) {
    // The process id keeps test runs going on at the same time out of one another's folder; mkfifo
    // fails when the name is already taken.
    const std::string folder = (std::filesystem::temp_directory_path() / "model_format_pipe").string() +
                               std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/part.step";
    // A plain blocking open of a pipe for reading waits for a writer, and none ever comes here, so
    // a detection that did so would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(DetectModelFileFormat(fifo), ModelFormat::Unknown);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace cadbridge
