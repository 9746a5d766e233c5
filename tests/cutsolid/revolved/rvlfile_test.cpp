// Revolved-solid files met where a path names something other than a file.
#include <gtest/gtest.h>

#include "rvltestutil.h"
#include "support/FileSizeCap.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace rvltest;

TEST(RvlFileRead, PipesAndDevicesAreRefusedAndFilesStillRead) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rvlfile_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    SolidPtr written;
    SetPolygon(written, {{0, 0}, {5, 0}, {5, 10}, {0, 10}});
    const std::wstring file = (dir / "part.rvl").wstring();
    ASSERT_EQ(slWriteFileRvl(file.c_str(), written, 1, 1), 0);
    SolidPtr back;
    int position = 0;
    EXPECT_EQ(slReadFileRvl(file.c_str(), 0, &position, back, 0), 0);
    EXPECT_EQ(Elements(back->forms).size(), Elements(written->forms).size());

    // A pipe with no writer blocked the open for ever.
    const std::filesystem::path fifo = dir / "pipe.rvl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::wstring& path : {fifo.wstring(), std::wstring(L"/dev/zero")}) {
        SolidPtr none;
        EXPECT_EQ(slReadFileRvl(path.c_str(), 0, &position, none, 0), -9);
        EXPECT_EQ(none->forms, nullptr);
    }
    std::filesystem::remove_all(dir);
}

// A new file that fails part-way (here at a file-size cap, as on a full disk) keeps the file it was
// to replace; appending to a file still adds to it.
TEST(RvlFileWrite, FailedWriteKeepsTheFormerFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rvlfile_keep_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<Pt> outline;
    for (int i = 0; i < 60; ++i)
        outline.push_back({double(i), i % 2 == 0 ? 0.0 : 1.0});
    outline.push_back({59, 20});
    outline.push_back({0, 20});
    SolidPtr solid;
    SetPolygon(solid, outline); // some 60 records, far more than the cap below
    const std::filesystem::path file = dir / "part.rvl";
    std::ofstream(file, std::ios::binary) << "former";

    int32_t rc = 0;
    {
        testsupport::FileSizeCap cap(4096);
        ASSERT_TRUE(cap.Capped());
        rc = slWriteFileRvl(file.wstring().c_str(), solid, 1, 1);
    }
    EXPECT_EQ(rc, -8);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "former");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    ASSERT_EQ(slWriteFileRvl(file.wstring().c_str(), solid, 1, 1), 0);
    const auto one = std::filesystem::file_size(file);
    EXPECT_GT(one, 4096u);
    ASSERT_EQ(slWriteFileRvl(file.wstring().c_str(), solid, 0, 1), 0);
    EXPECT_EQ(std::filesystem::file_size(file), 2 * one);
    SolidPtr back;
    int position = 0;
    EXPECT_EQ(slReadFileRvl(file.wstring().c_str(), 0, &position, back, 0), 0);
    EXPECT_EQ(Elements(back->forms).size(), Elements(solid->forms).size());
    std::filesystem::remove_all(dir);
}

namespace {

template <class T> void Append(std::vector<unsigned char>& b, T v) {
    const auto* raw = reinterpret_cast<const unsigned char*>(&v);
    b.insert(b.end(), raw, raw + sizeof(T));
}
void AppendPos(std::vector<unsigned char>& b, double x, double y, double z) {
    Append(b, x), Append(b, y), Append(b, z);
}

// Element i of the image: every field its own value, so a field at the wrong offset shows.
void AppendRecord(std::vector<unsigned char>& b, int i, bool legacy) {
    const double d = 10.0 * i;
    if (legacy) Append(b, int64_t{0x1111}); // link slot
    AppendPos(b, d + 1, 0.25, d + 2);
    AppendPos(b, d + 3, 0.5, d + 4);
    AppendPos(b, 0.6, 0, 0.8);
    AppendPos(b, 0, 0, -1);
    Append(b, int16_t(200 + i)), Append(b, int16_t(-3 - i));
    if (legacy) {
        Append(b, int32_t{0x2222});    // padding
        Append(b, int64_t{0x700 + i}); // attr
    }
    for (int k = 0; k < 6; ++k)
        Append(b, 100.0 * i + k); // aux
    if (legacy) Append(b, int64_t{0x3333}); // caller-pointer slot
    Append(b, int32_t(i == 1 ? RVL_ARC_CW : RVL_LINE));
    if (legacy) Append(b, int32_t{0x4444}); // padding
    AppendPos(b, d + 5, 0, d + 6);
    Append(b, d + 7);
    Append(b, int32_t(40 + i)), Append(b, int32_t(90 + i));
}

std::vector<unsigned char> Image(const char* digits, int count, bool legacy) {
    std::vector<unsigned char> b;
    const std::string head = std::string("RVL_IOH_") + digits;
    b.insert(b.end(), head.begin(), head.end());
    b.push_back(0);
    Append(b, int32_t{0x00123456}), Append(b, int32_t{48}), Append(b, 0.005);
    if (legacy) Append(b, int64_t{0x5555}); // former profile pointer
    Append(b, int32_t(count));
    for (int i = 0; i < count; ++i)
        AppendRecord(b, i, legacy);
    return b;
}

void CheckElements(const tagRvls* solid, int count, bool legacy) {
    const auto got = Elements(solid->forms);
    ASSERT_EQ(got.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const tagRvlForms& e = *got[i];
        const double d = 10.0 * i;
        EXPECT_EQ(e.start.x, d + 1);
        EXPECT_EQ(e.start.y, 0.25);
        EXPECT_EQ(e.start.z, d + 2);
        EXPECT_EQ(e.end.x, d + 3);
        EXPECT_EQ(e.end.y, 0.5);
        EXPECT_EQ(e.end.z, d + 4);
        EXPECT_EQ(e.startNormal.x, 0.6);
        EXPECT_EQ(e.startNormal.z, 0.8);
        EXPECT_EQ(e.endNormal.z, -1);
        EXPECT_EQ(e.color, 200 + i);
        EXPECT_EQ(e.state, -3 - i);
        EXPECT_EQ(e.attr, legacy ? 0x700 + i : 0);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(e.aux.value[k], 100.0 * i + k);
        EXPECT_EQ(e.auxRef, nullptr);
        EXPECT_EQ(e.kind, i == 1 ? RVL_ARC_CW : RVL_LINE);
        EXPECT_EQ(e.center.x, d + 5);
        EXPECT_EQ(e.center.z, d + 6);
        EXPECT_EQ(e.radius, d + 7);
        EXPECT_EQ(e.mark, 40 + i);
        EXPECT_EQ(e.id, 90 + i);
    }
}

std::vector<unsigned char> Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::filesystem::path& p, const std::vector<unsigned char>& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

} // namespace

// Sections laid out byte by byte from the format, placed after a foreign prefix and followed by more
// data: the current layout, one whose version has high bits set (only the low 16 bits count) and the
// legacy layout with its settings record and wider element records.
TEST(RvlFileFormat, ByteImagesReadAtAnOffset) {
    const std::string prefix = "STOCK";
    struct Case {
        const char* digits;
        bool legacy;
        size_t size;
    } cases[] = {
        {"00000001", false, 17 + 20 + 3 * 192},
        {"00010001", false, 17 + 20 + 3 * 192},
        {"00000002", true, 17 + 28 + 3 * 224},
        {"zzzzzzzz", true, 17 + 28 + 3 * 224},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        const std::vector<unsigned char> image = Image(c.digits, 3, c.legacy);
        ASSERT_EQ(image.size(), c.size);
        std::vector<unsigned char> file(prefix.begin(), prefix.end());
        file.insert(file.end(), image.begin(), image.end());
        file.insert(file.end(), {'N', 'E', 'X', 'T'});
        TempFile tmp("image.rvl", "");
        WriteBytes(tmp.Path(), file);
        for (const wchar_t skip : {wchar_t(0), wchar_t(1)}) {
            SolidPtr solid;
            int position = -1;
            ASSERT_EQ(slReadFileRvl(tmp.Path().c_str(), int(prefix.size()), &position, solid, skip), 0);
            EXPECT_EQ(position, int(prefix.size() + image.size()));
            EXPECT_EQ(solid->color, 0x00123456);
            EXPECT_EQ(solid->stepCount, 48);
            EXPECT_EQ(solid->subGrid, 0.005);
            if (skip != 0) {
                EXPECT_EQ(solid->forms, nullptr);
            } else {
                CheckElements(solid, 3, c.legacy);
            }
        }
    }
}

// The writer's output is the byte image of the format: written over a former file, then appended.
TEST(RvlFileFormat, WriterProducesTheByteImage) {
    TempFile tmp("written.rvl", "former contents");
    const std::vector<unsigned char> image = Image("00000001", 3, false);
    SolidPtr source;
    TempFile src("source.rvl", "");
    WriteBytes(src.Path(), image);
    ASSERT_EQ(slReadFileRvl(src.Path().c_str(), 0, nullptr, source, 0), 0);
    ASSERT_EQ(slWriteFileRvl(tmp.Path().c_str(), source, 1, 1), 0);
    EXPECT_EQ(Bytes(tmp.Path()), image);
    ASSERT_EQ(slWriteFileRvl(tmp.Path().c_str(), source, 0, 1), 0);
    std::vector<unsigned char> twice = image;
    twice.insert(twice.end(), image.begin(), image.end());
    EXPECT_EQ(Bytes(tmp.Path()), twice);

    // A solid with no element is the 37-byte section that reads back as "no elements".
    SolidPtr empty;
    empty->color = 0, empty->stepCount = 0, empty->subGrid = 0;
    ASSERT_EQ(slWriteFileRvl(tmp.Path().c_str(), empty, 1, 1), 0);
    std::vector<unsigned char> zero;
    const std::string head = "RVL_IOH_00000001";
    zero.insert(zero.end(), head.begin(), head.end());
    zero.resize(37, 0);
    EXPECT_EQ(Bytes(tmp.Path()), zero);
    SolidPtr back;
    int position = 0;
    EXPECT_EQ(slReadFileRvl(tmp.Path().c_str(), 0, &position, back, 0), 1);
    EXPECT_EQ(position, 37);
    EXPECT_EQ(back->forms, nullptr);

    // Modes other than 0 and 1 and an append to a missing file write nothing.
    EXPECT_EQ(slWriteFileRvl(tmp.Path().c_str(), source, 2, 1), -1);
    EXPECT_EQ(Bytes(tmp.Path()), zero);
    const std::wstring missing = tmp.Path() + L".missing";
    EXPECT_EQ(slWriteFileRvl(missing.c_str(), source, 0, 1), -7);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// Cut short anywhere, or with a count that is negative or larger than the file holds, a section is
// refused with no profile installed; what was read before the fault stays in the solid.
TEST(RvlFileFormat, TruncatedAndHostileSectionsAreRefused) {
    const std::vector<unsigned char> image = Image("00000001", 3, false);
    auto withCount = [&](int32_t n) {
        std::vector<unsigned char> b = image;
        std::memcpy(b.data() + 33, &n, 4);
        return b;
    };
    std::vector<unsigned char> foreign = image;
    foreign[3] = 'X';
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int stepCount; // 0: not checked
    } cases[] = {
        {"empty", {}, 72},
        {"in the header", {image.begin(), image.begin() + 16}, 72},
        {"foreign header", foreign, 72},
        {"in the settings", {image.begin(), image.begin() + 30}, 72},
        {"in the count", {image.begin(), image.begin() + 35}, 0},
        {"in the first record", {image.begin(), image.begin() + 37 + 100}, 48},
        {"in the last record", {image.begin(), image.end() - 1}, 48},
        {"negative count", withCount(-1), 48},
        {"count beyond the file", withCount(4), 48},
        {"huge count", withCount(0x7fffffff), 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile tmp("bad.rvl", "");
        WriteBytes(tmp.Path(), c.bytes);
        SolidPtr solid;
        int position = -1;
        EXPECT_EQ(slReadFileRvl(tmp.Path().c_str(), 0, &position, solid, 0), -9);
        EXPECT_EQ(solid->forms, nullptr);
        EXPECT_EQ(position, -1);
        if (c.stepCount != 0) {
            EXPECT_EQ(solid->stepCount, c.stepCount);
        }
    }
}
