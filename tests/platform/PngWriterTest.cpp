#include "platform/PngWriter.h"

#include "support/FileSizeCap.h"

#include <gtest/gtest.h>

#include <png.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

// Decoded by libpng itself: every pixel in its place, the first row given at the top.
TEST(PngWriter, PixelsDecodeInTheirPlaces) {
    const fs::path folder = fs::temp_directory_path() / ("png_writer_pixels_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "frame.png";
    constexpr int kWidth = 3, kHeight = 2;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            rgb.insert(rgb.end(), {std::uint8_t(10 + x), std::uint8_t(100 + y), std::uint8_t(200 + x + 10 * y)});
    ASSERT_TRUE(platform::WritePngRgb(path, kWidth, kHeight, rgb.data()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
    EXPECT_EQ(image.width, unsigned(kWidth));
    EXPECT_EQ(image.height, unsigned(kHeight));
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr), 0) << image.message;
    EXPECT_EQ(decoded, rgb);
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

// The path names the file as the file system spells it: a backslash is part of the name there, and
// bytes that are no UTF-8 stay as they are. Before, such a name was written elsewhere or not at all.
TEST(PngWriter, WritesTheFileTheNativePathNames) {
    const fs::path folder = fs::temp_directory_path() / ("png_writer_names_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::uint8_t pixel[3] = {1, 2, 3};
    for (const char* name : {"back\\slash.png", "caf\xE9.png", "\xFF\xFE.png", "\xE5\xB7\xA5.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(platform::WritePngRgb(folder / name, 1, 1, pixel));
        EXPECT_TRUE(fs::is_regular_file(folder / name));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
    fs::remove_all(folder);
}

// An image that cannot be written in full (here a file-size cap, as a full disk) keeps the file it
// was to replace, with its permissions, and leaves no other file in the folder.
TEST(PngWriter, FailedWriteKeepsTheFormerImage) {
    const fs::path folder = fs::temp_directory_path() / ("png_writer_keep_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "frame.png";
    std::ofstream(path, std::ios::binary) << "former image";
    ::chmod(path.c_str(), 0640);
    std::vector<std::uint8_t> rgb(200 * 200 * 3);
    unsigned noise = 12345; // incompressible pixels, so that the file outgrows the cap
    for (auto& b : rgb)
        b = static_cast<std::uint8_t>((noise = noise * 1103515245u + 12345u) >> 24);

    bool written = true;
    {
        testsupport::FileSizeCap cap(4096);
        ASSERT_TRUE(cap.Capped());
        written = platform::WritePngRgb(path, 200, 200, rgb.data());
    }

    EXPECT_FALSE(written);
    const auto bytes = ReadAll(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "former image");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    ASSERT_TRUE(platform::WritePngRgb(path, 200, 200, rgb.data()));
    EXPECT_GT(ReadAll(path).size(), 4096u);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    fs::remove_all(folder);
}

} // namespace
