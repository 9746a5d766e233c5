// The user-defined point file against the kernel's setting group 9: the file written for the
// kernel's points, the points read back into the kernel, and the files it must not touch.
#include "simstudio/analysis/UdefPointFile.h"

#include "nckernel/GuiPackParams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Group 9 as the kernel keeps it; every call logged.
class PointKernel : public IUdefPointKernel {
public:
    PointKernel() : pack(std::make_unique<tagGUIPackParams>()) {}
    // Reads are counted before they are judged, so a refused one counts too. Only group 9 answers,
    // with a copy of the whole pack, and refuse makes each read fail with -1.
    long guiGetSimSetting(long group, tagGUIPackParams* out) override {
        ++gets;
        if (group != 9 || refuse) return -1;
        *out = *pack;
        return 0;
    }
    // A write replaces the whole pack, so whatever the loader leaves at zero in its own pack also
    // clears the value held here. A non-zero force is turned down, and refuse has no effect on
    // writes.
    long guiSetSimSetting(long group, tagGUIPackParams* in, std::uint8_t force) override {
        ++sets;
        if (group != 9 || force != 0) return -1;
        *pack = *in;
        return 0;
    }
    // Fills one point's slots but not the count in lValue[0], which a test sets itself. The
    // coordinates lie three to a point, so point 1 has its z at dValueEx[5].
    void Point(int i, const std::u16string& name, std::int16_t show, double x, double y, double z) {
        // copy() adds no terminator and clears nothing, so the slot must be zeroed beforehand or
        // hold a name no longer than the new one.
        name.copy(pack->szText[i], name.size());
        pack->bFlag[i] = show;
        pack->dValueEx[3 * i] = x;
        pack->dValueEx[3 * i + 1] = y;
        pack->dValueEx[3 * i + 2] = z;
    }
    std::unique_ptr<tagGUIPackParams> pack;
    bool refuse = false;
    int gets = 0, sets = 0;
};

// Gives each test its own temporary folder and a kernel with no calls logged, so files and
// counters never carry over from one test to the next.
class UdefPointFileTest : public ::testing::Test {
protected:
    // mkdtemp overwrites the XXXXXX in place, which is why the pattern is a changeable string. The
    // path is only named here: no file exists until a test writes one.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "udefpointXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir / "userdefpoint.xml";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the text is on disk before the next call reads it.
    void Write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    // A file that cannot be opened reads as an empty string, so tests check existence separately.
    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Each save builds a new file object, so the result depends on the disk and the kernel alone
    // and not on an earlier load.
    bool Save() {
        CUdefPointFile file(path.wstring(), kernel);
        return file.SavePoints();
    }
    bool Load() {
        CUdefPointFile file(path.wstring(), kernel);
        return file.LoadPoints();
    }
    std::filesystem::path dir, path;
    PointKernel kernel;
};

// A save needs a file that is already there and parses, so the writing test starts from this one
// without points. Its lines end in a bare line feed, while the saved text ends them with CR LF.
constexpr const char* kEmptyFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserdefPoint>\n</UserdefPoint>\n";

// Covers the full round trip: coordinates get four decimals, so 1.23456 becomes 1.2346 and
// 20.00004 becomes 20.0000, and an empty name leaves out the Name element altogether.
TEST_F(UdefPointFileTest, TwoPointsAreWrittenAsTheFileLaysThemOut) {
    // lValue[0] carries the number of points and integer slot 0 the common ShowPoint switch, while
    // bFlag holds the switch of a single point.
    kernel.pack->lValue[0] = 2;
    PackIntSlot(*kernel.pack, 0) = 1;
    kernel.Point(0, u"Corner", 1, 1.23456, -2, 0);
    kernel.Point(1, u"", 0, 10, 20.00004, -0.5);
    Write(kEmptyFile);
    ASSERT_TRUE(Save());
    // The document class ends its lines as the Windows program does.
    EXPECT_EQ(Read(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<UserdefPoint>\r\n"
                      "  <Common>\r\n"
                      "    <ShowPoint>1</ShowPoint>\r\n"
                      "    <Count>2</Count>\r\n"
                      "  </Common>\r\n"
                      "  <Point01>\r\n"
                      "    <Name>Corner</Name>\r\n"
                      "    <Show>1</Show>\r\n"
                      "    <X>1.2346</X>\r\n"
                      "    <Y>-2.0000</Y>\r\n"
                      "    <Z>0.0000</Z>\r\n"
                      "  </Point01>\r\n"
                      "  <Point02>\r\n"
                      "    <Show>0</Show>\r\n"
                      "    <X>10.0000</X>\r\n"
                      "    <Y>20.0000</Y>\r\n"
                      "    <Z>-0.5000</Z>\r\n"
                      "  </Point02>\r\n"
                      "</UserdefPoint>\r\n");

    // Read back: the rounded values, the flags and names.
    *kernel.pack = tagGUIPackParams{};
    // The pack was cleared just before, so whatever is checked below can only have come from the
    // file.
    ASSERT_TRUE(Load());
    EXPECT_EQ(kernel.pack->lValue[0], 2);
    EXPECT_EQ(PackIntSlot(*kernel.pack, 0), 1);
    EXPECT_DOUBLE_EQ(kernel.pack->dValueEx[0], 1.2346);
    // Index 5 is 3 * 1 + 2, the z of the second point.
    EXPECT_DOUBLE_EQ(kernel.pack->dValueEx[5], -0.5);
    EXPECT_EQ(kernel.pack->bFlag[0], 1);
    EXPECT_EQ(std::u16string(kernel.pack->szText[0]), u"Corner");
    // Point02 was written without a Name element, and that reads back as an empty name.
    EXPECT_EQ(kernel.pack->szText[1][0], u'\0');
}

// Loads three files in turn into the same kernel, so each later load must also overwrite what the
// one before it left.
TEST_F(UdefPointFileTest, ReadingTakesDefaultsCutsAndZeroes) {
    const std::string longName(100, 'n');
    Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserdefPoint>\n"
          "  <Common>\n    <Count>2</Count>\n  </Common>\n"
          "  <Point01>\n    <Name>" + longName + "</Name>\n    <X>abc</X>\n    <Y>7.5</Y>\n  </Point01>\n"
          "</UserdefPoint>\n");
    ASSERT_TRUE(Load());
    EXPECT_EQ(kernel.pack->lValue[0], 2);
    EXPECT_EQ(PackIntSlot(*kernel.pack, 0), 1) << "no ShowPoint: the points are shown";
    // The string is built up to the terminator, so 63 shows both that the 100 characters were cut
    // and that the cut name is still terminated.
    EXPECT_EQ(std::u16string(kernel.pack->szText[0]).size(), 63u);
    EXPECT_EQ(kernel.pack->dValueEx[0], 0.0) << "a text that is no number";
    EXPECT_EQ(kernel.pack->dValueEx[1], 7.5);
    // Show is absent from Point01 and gives 0, unlike an absent ShowPoint, which gives 1.
    EXPECT_EQ(kernel.pack->bFlag[0], 0);
    // Count says 2 but only Point01 is in the file, so the second point, whose x is at index 3,
    // stays at zero.
    EXPECT_EQ(kernel.pack->dValueEx[3], 0.0) << "a missing section";

    // Without Count no point is loaded; a count past the kernel's fifteen is cut there.
    Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserdefPoint>\n  <Common>\n"
          "    <ShowPoint>0</ShowPoint>\n  </Common>\n</UserdefPoint>\n");
    ASSERT_TRUE(Load());
    // The kernel still held 2 from the first load, so the 0 was really written.
    EXPECT_EQ(kernel.pack->lValue[0], 0);
    EXPECT_EQ(PackIntSlot(*kernel.pack, 0), 0);
    Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserdefPoint>\n  <Common>\n"
          "    <Count>40</Count>\n  </Common>\n</UserdefPoint>\n");
    ASSERT_TRUE(Load());
    EXPECT_EQ(kernel.pack->lValue[0], 15);
}

// No file: nothing read, nothing made. A file that does not parse stays as it is; one of another root
// counts as read without points and is replaced on save. A kernel that refuses leaves the file alone.
TEST_F(UdefPointFileTest, FilesItMustNotTouch) {
    // One point is in the kernel, so the save below fails for want of a file and not for want of
    // points.
    kernel.pack->lValue[0] = 1;
    EXPECT_FALSE(Load());
    EXPECT_FALSE(Save());
    EXPECT_FALSE(std::filesystem::exists(path));
    // A failed load must stop before the setter, or the kernel's points would be replaced by
    // nothing.
    EXPECT_EQ(kernel.sets, 0);

    // The open comment swallows the rest of the text, so the parser never reaches an end of the
    // root element.
    const std::string broken = "<UserdefPoint><!-- a comment never closed <Common/>";
    Write(broken);
    EXPECT_FALSE(Load());
    EXPECT_FALSE(Save());
    EXPECT_EQ(Read(), broken);
    EXPECT_EQ(kernel.sets, 0);

    Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <Common>\n    <Count>3</Count>\n"
          "  </Common>\n</config>\n");
    ASSERT_TRUE(Load());
    // The Count of 3 under the other root is ignored, and the 1 set at the start of the test is
    // overwritten with 0.
    EXPECT_EQ(kernel.pack->lValue[0], 0);
    kernel.pack->lValue[0] = 1;
    kernel.Point(0, u"P", 1, 1, 2, 3);
    ASSERT_TRUE(Save());
    EXPECT_NE(Read().find("<UserdefPoint>"), std::string::npos);
    EXPECT_EQ(Read().find("<config>"), std::string::npos);

    const std::string before = Read();
    kernel.refuse = true;
    kernel.Point(0, u"Q", 1, 9, 9, 9);
    // The save reports success although the kernel gave no points. The changed point with its
    // nines would show in the file if anything had been written.
    EXPECT_TRUE(Save());
    EXPECT_EQ(Read(), before);
}

} // namespace
