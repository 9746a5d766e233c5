/*
 * Writes facets through WriteBinaryStl to a descriptor and compares the bytes that arrive with the
 * binary STL layout. One test checks a two-facet file byte by byte, one looks for lost or repeated
 * data in a large mesh, and one makes the write fail.
 */
#include "cadbridge/convert/StlWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace cadbridge {
namespace {

// Writes to an unnamed temporary file and reads it back through the same descriptor. The writer
// leaves the file position at the end, hence the rewind. A failed tmpfile gives an empty result,
// since ASSERT macros cannot be used in a function that returns a value.
std::vector<unsigned char> WriteToBytes(const std::vector<StlFacet>& facets) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    EXPECT_TRUE(WriteBinaryStl(::fileno(file), facets));
    std::vector<unsigned char> bytes;
    std::rewind(file);
    // c is an int so that a data byte of 0xFF stays distinct from EOF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

TEST(StlWriterTest, WritesTheFixedLayout) {
    const StlFacet facet{{0.0f, 0.0f, 1.0f},
                         {{{1.0f, 2.0f, -3.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.25f, 100.0f}}}};
    const std::vector<unsigned char> bytes = WriteToBytes({facet, facet});
    ASSERT_EQ(bytes.size(), 84u + 2 * 50u);

    const auto header = StlHeader();
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    // Readers commonly take a file that starts with this word for an ASCII STL.
    EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 5), "solid");
    const std::vector<unsigned char> count(bytes.begin() + 80, bytes.begin() + 84);
    EXPECT_EQ(count, (std::vector<unsigned char>{2, 0, 0, 0}));

    const std::vector<unsigned char> record(bytes.begin() + 84, bytes.begin() + 134);
    // Floats are stored low byte first: 1.0 is 0x3F800000 and so appears as 00 00 80 3F.
    const std::vector<unsigned char> expected = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, // normal 0 0 1
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0xC0, // 1 2 -3
        0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 0.5 0 0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0xC8, 0x42, // 0 0.25 100
        0x00, 0x00,                                                             // attribute
    };
    EXPECT_EQ(record, expected);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + 134));
}

TEST(StlWriterTest, LargeMeshIsWrittenWhole) {
    // More than one internal block, with distinct values, so lost or repeated blocks show.
    std::vector<StlFacet> facets(5000);
    for (std::size_t i = 0; i < facets.size(); ++i)
        facets[i].vertex[0][0] = static_cast<float>(i);
    const std::vector<unsigned char> bytes = WriteToBytes(facets);
    ASSERT_EQ(bytes.size(), 84u + 50u * facets.size());
    for (std::size_t i : {std::size_t(0), std::size_t(1310), std::size_t(4999)}) {
        float value;
        // The 12 skips the normal, so this reads the x of the first vertex; for facet 1310 that is
        // offset 84 + 65500 + 12 = 65596.
        std::memcpy(&value, &bytes[84 + 50 * i + 12], 4);
        EXPECT_EQ(value, static_cast<float>(i));
    }
}

TEST(StlWriterTest, WriteErrorIsReported) {
    int pipeFds[2];
    // Writing to the read end fails with an error code, whereas writing to a pipe without a reader
    // would raise SIGPIPE and by default end the test process.
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::close(pipeFds[1]);
    EXPECT_FALSE(WriteBinaryStl(pipeFds[0], {StlFacet{}})); // the read end cannot be written
    ::close(pipeFds[0]);
}

} // namespace
} // namespace cadbridge
