#include "platform/PngWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned BigEndian32(const std::vector<unsigned char>& b, std::size_t at) {
    return (unsigned(b[at]) << 24) | (unsigned(b[at + 1]) << 16) | (unsigned(b[at + 2]) << 8) | b[at + 3];
}

TEST(PngWriter, WritesSignatureHeaderAndEnd) {
    const fs::path folder = fs::temp_directory_path() / ("png_writer_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "frame.png";
    std::vector<std::uint8_t> rgb(5 * 3 * 3, 0x80);
    ASSERT_TRUE(platform::WritePngRgb(path, 5, 3, rgb.data()));
    const auto bytes = ReadAll(path);
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian32(bytes, 16), 5u);
    EXPECT_EQ(BigEndian32(bytes, 20), 3u);
    EXPECT_EQ(bytes[24], 8); // bit depth
    EXPECT_EQ(bytes[25], 2); // colour type RGB
    EXPECT_EQ(std::string(bytes.end() - 8, bytes.end() - 4), "IEND");
    fs::remove_all(folder);
}

TEST(PngWriter, RefusesBadArgumentsAndUnwritablePaths) {
    const std::uint8_t pixel[3] = {1, 2, 3};
    const fs::path path =
        fs::temp_directory_path() / ("png_writer_bad_" + std::to_string(::getpid()) + ".png");
    EXPECT_FALSE(platform::WritePngRgb(path, 0, 1, pixel));
    EXPECT_FALSE(platform::WritePngRgb(path, 1, 1, nullptr));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(
        platform::WritePngRgb(fs::temp_directory_path() / "no_such_folder_xyz" / "a.png", 1, 1, pixel));
}

} // namespace
