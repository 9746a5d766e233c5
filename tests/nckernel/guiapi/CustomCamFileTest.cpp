// The custom CAM interface file: its tool list written as a tool file, its contour turned into a box
// or bar stock for work item 0, and files that must be refused without touching tools or stock.

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/CustomCamFile.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "cutsolid/sltypes.h"
#include "toolform/qxltoollib.h"
#include "platform/FileSystem.h"

#include "nckernel/guiapi/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The word after the equals sign picks the stock: BOX leads to a box from the contour, BAR to a
// cylinder. The line has to be the first of the file, so the tests put it before everything else.
const char kBoxHead[] = "EUKLID.JAPAN.TO.MILVOX=BOX+TOOL\n";
const char kBarHead[] = "EUKLID.JAPAN.TO.MILVOX=BAR+TOOL\n";

// The contour section with its two levels, as the CAM system writes it.
std::string CamContour(const std::vector<std::string>& points, const std::string& first = "30",
                       const std::string& second = "0") {
    // Both levels stand under the same heading, so their order alone tells them apart. The first
    // is the top value passed to the contour, the second the one the stock stands on: "30" and "0"
    // give a height of 30 at z 0.
    std::string text = "--- slug contour points\n";
    for (const std::string& p : points)
        text += p + "\n";
    return text + "\n--- slug top level\n" + first + "\n--- slug top level\n" + second + "\n";
}

// Four entries in spite of the name, and the corner radius is what completes one. Tool 1 carries a
// trailing remark and a holder line that must not reach the tool file, tool 3 is a ball whose
// corner radius equals its radius, and tool 4 breaks off after its type.
const char kTwoTools[] = "--- tool list\n"
                         "tool number : 1 # the first tool\n"
                         "tool type : FLAT\n"
                         "tool radius : 5.0\n"
                         "tool corner radius : 1.0\n"
                         "tool holder : none\n"
                         "tool number : 2\n"
                         "tool type : FLAT\n"
                         "tool radius : 3\n"
                         "tool corner radius : 0\n"
                         "tool number : 3\n"
                         "tool type : BALL\n"
                         "tool radius : 2.5\n"
                         "tool corner radius : 2.5\n"
                         "tool number : 4\n"
                         "tool type : FLAT\n";

// Four corners with the first repeated to close the outline. A box contour needs these five
// points; the refusal test shows that a sixth is turned down.
const std::vector<std::string> kRectangleCcw = {"(0,0,0)", "(100,0,0)", "(100,50,0)", "(0,50,0)", "(0,0,0)"};

// Binary mode keeps the \r\n line ends, so they can be compared byte for byte. A file that does
// not exist reads as an empty string, so a test that expects emptiness has to check existence as
// well.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the code under test opens it.
    std::ofstream(p, std::ios::binary) << bytes;
}

// Fills the global contour directly, so the stock builders can be tested without a file or a
// started kernel. The number of points is not checked here: callers must stay within the array of
// the contour.
void SetContour(const std::vector<std::array<double, 3>>& points, double first = 30, double second = 0) {
    CustomContour& c = GetCustomContour();
    // The contour outlives a single test. Clearing it resets the count to zero, which the loop
    // below relies on as its write index, and drops the points of an earlier, longer contour.
    c = CustomContour{};
    for (const auto& p : points) {
        c.points[c.count][0] = p[0], c.points[c.count][1] = p[1], c.points[c.count][2] = p[2];
        ++c.count;
    }
    c.firstLevel = first;
    c.secondLevel = second;
}

TEST(CustomCamTools, ToolLinesAreWrittenAsTheyStandAndAFlatWithCornerBecomesABullnose) {
    TempFolder folder;
    const auto input = folder.path / "cam.txt";
    const auto tol = folder.path / "Euklid.tol";
    // Tool lines before the list heading are not part of the list.
    WriteBytes(input, std::string(kBoxHead) + "tool number : 9\n" + CamContour(kRectangleCcw) + kTwoTools);
    // The radii are carried over as text, "5.0" and "3", without being reformatted, while 20.000
    // and 10.000 are filled in for every tool. Tool 1 is FLAT with corner radius 1.0 and so
    // becomes BULLNOSE with a fifth field; the ball's corner radius is not written.
    ASSERT_EQ(ConvertCustomToolList(input.wstring().c_str(), tol.wstring().c_str()), 0);
    // Tool 4 is incomplete at the end of the file and is dropped.
    EXPECT_EQ(ReadBytes(tol), "T1 BULLNOSE 5.0 20.000 10.000 1.0\r\n"
                              "T2 FLAT 3 20.000 10.000\r\n"
                              "T3 BALL 2.5 20.000 10.000\r\n");
}

TEST(CustomCamTools, RefusedListsLeaveTheFormerToolFile) {
    // Each text breaks a single rule of the list. In the first, tool 2 begins while tool 1 still
    // lacks its radii; in the last, the quoted "1 BALL" would put two fields where the tool file
    // has one for the number.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"number twice before the corner radius", std::string(kBoxHead) + "--- tool list\ntool number : 1\n"
                                                  "tool type : FLAT\ntool number : 2\n"},
        {"header not on line 1", "\n" + std::string(kBoxHead) + kTwoTools},
        {"unknown header", "EUKLID.JAPAN.TO.MILVOX=CONE+TOOL\n" + std::string(kTwoTools)},
        {"value missing", std::string(kBoxHead) + "--- tool list\ntool number :\n"},
        {"value with a blank would shift the fields", std::string(kBoxHead) + "--- tool list\n"
                                                      "tool number : \"1 BALL\"\n"},
    };
    TempFolder folder;
    const auto input = folder.path / "cam.txt";
    const auto tol = folder.path / "Euklid.tol";
    for (const Case& c : cases) {
        // Written anew for each case, so that a file damaged by one case cannot make the following
        // ones fail or pass wrongly.
        WriteBytes(tol, "T7 FLAT 1 20 10\r\n");
        WriteBytes(input, c.text);
        EXPECT_EQ(ConvertCustomToolList(input.wstring().c_str(), tol.wstring().c_str()), -1) << c.what;
        EXPECT_EQ(ReadBytes(tol), "T7 FLAT 1 20 10\r\n") << c.what;
    }
    EXPECT_EQ(ConvertCustomToolList((folder.path / "none.txt").wstring().c_str(), tol.wstring().c_str()), -1);
}

// An interface file that is itself the tool file (by its name or through a link) would be replaced
// by its own tool list: it is refused and stays as it was.
TEST(CustomCamTools, AnInputThatIsTheToolFileIsRefusedAndKept) {
    TempFolder folder;
    const auto tol = folder.path / "Euklid.tol";
    const auto link = folder.path / "cam.txt";
    const std::string text = std::string(kBoxHead) + CamContour(kRectangleCcw) + kTwoTools;
    WriteBytes(tol, text);
    // The link gives the same file a second name, so comparing the two path texts would not reveal
    // that input and output are one.
    std::filesystem::create_symlink(tol, link);
    for (const auto& input : {tol, link}) {
        SCOPED_TRACE(input.string());
        EXPECT_EQ(ConvertCustomToolList(input.wstring().c_str(), tol.wstring().c_str()), -1);
        // The full reading takes no tool file path: it uses the one beside the interface file,
        // which here is the input itself.
        EXPECT_EQ(ParseCustomCamFile(input.wstring().c_str()), -1);
        EXPECT_EQ(ReadBytes(tol), text);
    }
}

TEST(CustomCamTools, AFileOfOnlyTheHeaderEmptiesTheToolFile) {
    TempFolder folder;
    const auto input = folder.path / "cam.txt";
    const auto tol = folder.path / "Euklid.tol";
    WriteBytes(tol, "T7 FLAT 1 20 10\r\n");
    WriteBytes(input, kBarHead);
    ASSERT_EQ(ConvertCustomToolList(input.wstring().c_str(), tol.wstring().c_str()), 0);
    // Needed beside the content check, because a deleted file would also read as empty.
    ASSERT_TRUE(std::filesystem::exists(tol));
    EXPECT_EQ(ReadBytes(tol), "");
}

TEST(CustomCamStock, RectangleGivesTheSameBoxFromEitherSenseAndAnyStartCorner) {
    using P = std::array<double, 3>;
    struct Case {
        const char* what;
        std::vector<P> points;
        // Zero-based index into the points of the corner with the smallest x and, among those, the
        // smallest y. From the upper right counter-clockwise (0,0) comes third, hence 2.
        long corner;
    } cases[] = {
        {"counter-clockwise from the lower left", {P{0, 0, 0}, P{100, 0, 0}, P{100, 50, 0}, P{0, 50, 0}, P{0, 0, 0}}, 0},
        {"clockwise from the lower left", {P{0, 0, 0}, P{0, 50, 0}, P{100, 50, 0}, P{100, 0, 0}, P{0, 0, 0}}, 0},
        {"counter-clockwise from the upper right",
         {P{100, 50, 0}, P{0, 50, 0}, P{0, 0, 0}, P{100, 0, 0}, P{100, 50, 0}}, 2},
        {"clockwise from the upper left", {P{0, 50, 0}, P{100, 50, 0}, P{100, 0, 0}, P{0, 0, 0}, P{0, 50, 0}}, 3},
    };
    for (const Case& c : cases) {
        SetContour(c.points, 30, 0);
        EXPECT_EQ(FindContourCorner(), c.corner) << c.what;
        CustomStockDescription stock;
        ASSERT_EQ(BuildBoxFromContour(&stock), 0) << c.what;
        EXPECT_EQ(stock.kind, L"BOX");
        // The lengths belong to the axes, not to the order of the sides. Going clockwise from
        // (0,0) the first side runs 50 along Y, yet lengthX must still be 100.
        EXPECT_DOUBLE_EQ(stock.lengthX, 100) << c.what;
        EXPECT_DOUBLE_EQ(stock.lengthY, 50) << c.what;
        EXPECT_DOUBLE_EQ(stock.height, 30) << c.what;
        EXPECT_EQ(stock.x, 0) << c.what;
        EXPECT_EQ(stock.y, 0) << c.what;
        EXPECT_EQ(stock.z, 0) << c.what;
    }
    // The box stands on the second level; its height is the levels' distance whichever is higher.
    SetContour({P{10, 20, 0}, P{40, 20, 0}, P{40, 30, 0}, P{10, 30, 0}, P{10, 20, 0}}, -5, 15);
    CustomStockDescription stock;
    ASSERT_EQ(BuildBoxFromContour(&stock), 0);
    EXPECT_EQ(stock.x, 10);
    EXPECT_EQ(stock.y, 20);
    // The second level is taken as it stands, even though the first one is lower here; the height
    // is |-5 - 15| = 20.
    EXPECT_EQ(stock.z, 15);
    EXPECT_DOUBLE_EQ(stock.height, 20);
}

TEST(CustomCamStock, CornerTakesTheSmallestXThenTheSmallestY) {
    using P = std::array<double, 3>;
    // A tilted square: the leftmost corner is unique.
    SetContour({P{5, 0, 0}, P{10, 5, 0}, P{5, 10, 0}, P{0, 5, 0}, P{5, 0, 0}});
    // Point 0 at (5,0) has the smallest y, but x is compared first, so (0,5) at index 3 wins.
    EXPECT_EQ(FindContourCorner(), 3);
    // Two corners share the smallest x: the lower one.
    SetContour({P{0, 9, 0}, P{7, 9, 0}, P{7, 2, 0}, P{0, 2, 0}, P{0, 9, 0}});
    // Points 0, 3 and the closing 4 all have x 0; y 2 against 9 decides for index 3.
    EXPECT_EQ(FindContourCorner(), 3);
}

TEST(CustomCamStock, BarCentreAndDiameterFromPointsOnACircle) {
    using P = std::array<double, 3>;
    // Eight points 45 degrees apart on a circle of radius 25 about (10,-20). A centre off the
    // origin and with unequal coordinates shows up a lost or swapped axis.
    std::vector<P> circle;
    const double pi = std::acos(-1.0);
    for (int k = 0; k < 8; ++k)
        circle.push_back(P{10 + 25 * std::cos(k * pi / 4), -20 + 25 * std::sin(k * pi / 4), 0});
    std::vector<P> closed = circle;
    // The closing point adds no new position, so the open list of eight and the closed list of
    // nine must give the same bar.
    closed.push_back(circle.front());
    for (const auto& points : {circle, closed}) {
        SetContour(points, 40, 0);
        CustomStockDescription stock;
        ASSERT_EQ(BuildBarFromContour(&stock, static_cast<long>(points.size())), 0) << points.size();
        EXPECT_EQ(stock.kind, L"BAR");
        EXPECT_NEAR(stock.x, 10, 1e-9);
        EXPECT_NEAR(stock.y, -20, 1e-9);
        EXPECT_EQ(stock.z, 0);
        // For a bar lengthY holds the diameter, 2 * 25 = 50, not the radius.
        EXPECT_NEAR(stock.lengthY, 50, 1e-9);
        EXPECT_DOUBLE_EQ(stock.height, 40);
    }
    // Points off one circle give triples with different centres.
    std::vector<P> bent = closed;
    // The shifted point lies about 23.8 from the centre instead of 25, so bisectors that involve
    // it meet elsewhere.
    bent[3] = P{bent[3][0] + 3, bent[3][1] + 1, 0};
    SetContour(bent);
    CustomStockDescription stock;
    EXPECT_EQ(BuildBarFromContour(&stock, static_cast<long>(bent.size())), -1);
    // Points on a line have parallel bisectors.
    SetContour({P{0, 0, 0}, P{1, 0, 0}, P{2, 0, 0}, P{3, 0, 0}, P{4, 0, 0}});
    EXPECT_EQ(BuildBarFromContour(&stock, 5), -1);
    // Every point of a triple off the plane.
    std::vector<P> raised = closed;
    // In plan these points still form the circle accepted above. Their height of 5 is the one
    // difference, so the refusal must come from z.
    for (P& p : raised)
        p[2] = 5;
    SetContour(raised);
    EXPECT_EQ(BuildBarFromContour(&stock, static_cast<long>(raised.size())), -1);
}

TEST(CustomCamStock, BisectorRunsThroughTheMidpointAcrossTheSegment) {
    SLg2line line{};
    ASSERT_EQ(BuildPerpendicularBisector(&line, 0, 0, 4, 2), 0);
    // Both ends are equally far from every point of the line.
    const double d0 = (line.a * 0 + line.b * 0 + line.c), d1 = (line.a * 4 + line.b * 2 + line.c);
    // The ends lie on opposite sides of the line, hence the opposite signs. With a, b, c in the
    // ratio 4 : 2 : -10 the values are -10 at (0,0) and 10 at (4,2); a common factor does not
    // matter to the check.
    EXPECT_NEAR(d0, -d1, 1e-12);
    EXPECT_NEAR(line.a * 2 + line.b * 1 + line.c, 0, 1e-12); // through the midpoint
}

// The whole reading on a started kernel with the sample mill: tool list and work item 0.
class CustomCamKernelTest : public ::testing::Test {
protected:
    // The order counts: the kernel must have started before the slider is set, and the slider must
    // be set before the machine loads, because that load already builds a stock.
    void SetUp() override {
        ASSERT_EQ(m_kernel.initResult, 0);
        // The stocks the machine load and the readings build go on the coarsest grid: the checks are
        // on the work's shape and the tools, not on the model's resolution.
        guiBatchSetFinenessSlider(1);
        const std::wstring mch =
            platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch");
        ASSERT_EQ(guiFileOpenMch(mch.c_str()), 0);
        // Work() dereferences the item without a check. A failed assertion here keeps the test
        // body from running.
        ASSERT_NE(FindWorkJigItem(kKindWork, 0), nullptr);
    }
    // The start fields are global, and the last test sets a path and a flag in them that must not
    // reach later tests.
    void TearDown() override { GetParamFields() = KernelParamFields{}; }

    // The name is fixed, so each call replaces the previous interface file, and the tool file
    // appears beside it in the same folder.
    std::wstring Write(const std::string& text) {
        WriteBytes(m_folder.path / "cam.txt", text);
        return (m_folder.path / "cam.txt").wstring();
    }
    // Returns a reference to the live item, looked up at each call. A test that needs the state
    // before a reading has to copy it.
    static const tagWrkJigItem& Work() { return *FindWorkJigItem(kKindWork, 0); }

    // Declared before the kernel, so it is destroyed after it and the folder outlasts the running
    // kernel.
    TempFolder m_folder;
    FrameKernel m_kernel{kFieldVorn};
};

TEST_F(CustomCamKernelTest, BoxFileLoadsItsToolsAndShapesWorkZero) {
    const std::wstring path = Write(std::string(kBoxHead) + CamContour(kRectangleCcw) + kTwoTools);
    ASSERT_EQ(ParseCustomCamFile(path.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(m_folder.path / "Euklid.tol"));
    tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
    ASSERT_NE(magazine, nullptr);
    EXPECT_NE(qxlExistToolList(magazine, 1, L'T'), nullptr);
    EXPECT_NE(qxlExistToolList(magazine, 3, L'T'), nullptr);
    // Tool 4 was incomplete in the list, so it is missing from the written tool file and therefore
    // from the magazine.
    EXPECT_EQ(qxlExistToolList(magazine, 4, L'T'), nullptr);
    const tagWrkJigItem& w = Work();
    EXPECT_EQ(w.shape.form, kShapeBox);
    EXPECT_DOUBLE_EQ(w.shape.param[0], 100);
    EXPECT_DOUBLE_EQ(w.shape.param[1], 50);
    // For a box, parameters 0 and 1 are the X and Y lengths and 4 is the height, here 30 - 0. The
    // cylinder uses other places.
    EXPECT_DOUBLE_EQ(w.shape.param[4], 30);
    EXPECT_EQ(w.pos.x, 0);
    EXPECT_EQ(w.pos.y, 0);
    EXPECT_EQ(w.pos.z, 0);
}

TEST_F(CustomCamKernelTest, BarFileShapesWorkZeroAsACylinder) {
    // Points of a circle of radius 10 about (10,0), each with a full stop before its bracket,
    // which the reader has to accept. Both levels are at or below zero, so the height comes from
    // their distance.
    const std::string points = CamContour({".(20,0,0)", ".(10,10,0)", ".(0,0,0)", ".(10,-10,0)", ".(20,0,0)"},
                                          "0", "-60");
    ASSERT_EQ(ParseCustomCamFile(Write(std::string(kBarHead) + points + kTwoTools).c_str()), 0);
    const tagWrkJigItem& w = Work();
    EXPECT_EQ(w.shape.form, kShapeCylinder);
    // A cylinder keeps its diameter in parameter 1 and its height in 5: 2 * 10 = 20, and 0 - (-60)
    // = 60.
    EXPECT_NEAR(w.shape.param[1], 20, 1e-9);
    EXPECT_DOUBLE_EQ(w.shape.param[5], 60);
    EXPECT_NEAR(w.pos.x, 10, 1e-9);
    EXPECT_NEAR(w.pos.y, 0, 1e-9);
}

TEST_F(CustomCamKernelTest, RefusedFilesChangeNeitherStockNorTools) {
    std::vector<std::string> many;
    for (int i = 0; i < 101; ++i)
        many.push_back("(" + std::to_string(i) + ",0,0)");
    const std::string tools = kTwoTools;
    // The last three cases hold numbers that are valid one by one and overflow when combined:
    // 1e308 - (-1e308) is 2e308, above the largest double of about 1.8e308. In "1OO" the zeros are
    // letters, so a reader that stops at the first odd character would take it for 1.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"six points for a box", kBoxHead + CamContour({"(0,0,0)", "(100,0,0)", "(100,50,0)", "(50,60,0)",
                                                        "(0,50,0)", "(0,0,0)"}) + tools},
        {"no contour heading", kBoxHead + std::string("--- slug top level\n30\n") + tools},
        {"only one level", kBoxHead + std::string("--- slug contour points\n(0,0,0)\n\n--- slug top level\n30\n") +
                               tools},
        {"second level on the last line", kBoxHead + tools + CamContour(kRectangleCcw)},
        {"101 points", kBarHead + CamContour(many) + tools},
        {"a point that is no number", kBoxHead + CamContour({"(0,0,0)", "(1OO,0,0)", "(100,50,0)", "(0,50,0)",
                                                             "(0,0,0)"}) + tools},
        {"a point without its closing bracket",
         kBoxHead + CamContour({"(0,0,0)", "(100,0,0", "(100,50,0)", "(0,50,0)", "(0,0,0)"}) + tools},
        {"a level that is no number", kBoxHead + CamContour(kRectangleCcw, "top") + tools},
        {"a level beyond any double", kBoxHead + CamContour(kRectangleCcw, "1e999") + tools},
        {"a number line twice", kBoxHead + CamContour(kRectangleCcw) + "--- tool list\ntool number : 1\n"
                                                                       "tool number : 1\n"},
        {"no header", CamContour(kRectangleCcw) + tools},
        {"a box wider than any double", kBoxHead + CamContour({"(-1e308,0,0)", "(1e308,0,0)", "(1e308,50,0)",
                                                               "(-1e308,50,0)", "(-1e308,0,0)"}) + tools},
        {"levels a height apart beyond any double", kBoxHead + CamContour(kRectangleCcw, "1e308", "-1e308") + tools},
        {"a bar wider than any double",
         kBarHead + CamContour({"(1e308,0,0)", "(0,1e308,0)", "(-1e308,0,0)", "(0,-1e308,0)", "(1e308,0,0)"}) + tools},
    };
    // A copy, not a reference: compared with the live item itself, the checks below could never
    // fail.
    const tagWrkJigItem before = Work();
    const auto tol = m_folder.path / "Euklid.tol";
    for (const Case& c : cases) {
        // The tool file of an earlier reading stays as it was.
        WriteBytes(tol, "T7 FLAT 1 20 10\r\n");
        EXPECT_EQ(ParseCustomCamFile(Write(c.text).c_str()), -1) << c.what;
        // The tool lists in most of these texts are good, so a reader that wrote the tools before
        // judging the contour would be caught here.
        EXPECT_EQ(ReadBytes(tol), "T7 FLAT 1 20 10\r\n") << c.what;
        EXPECT_EQ(Work().shape.form, before.shape.form) << c.what;
        EXPECT_EQ(Work().shape.param[0], before.shape.param[0]) << c.what;
        EXPECT_EQ(Work().shape.param[1], before.shape.param[1]) << c.what;
        tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
        // Having no magazine at all also counts as no tool loaded.
        EXPECT_TRUE(magazine == nullptr || qxlExistToolList(magazine, 1, L'T') == nullptr) << c.what;
    }
    // A null or empty path has its own code, -10, while a file that is missing or refused gives
    // -1.
    EXPECT_EQ(ParseCustomCamFile(nullptr), -10);
    EXPECT_EQ(ParseCustomCamFile(L""), -10);
    EXPECT_EQ(ParseCustomCamFile((m_folder.path / "missing.txt").wstring().c_str()), -1);
}

TEST_F(CustomCamKernelTest, StartFieldsDecideWhetherTheFileIsRead) {
    const std::wstring path = Write(std::string(kBoxHead) + CamContour(kRectangleCcw) + kTwoTools);
    KernelParamFields& f = GetParamFields();
    // The path sits in text field 14 and counts as given through its flag in hasText. Both are set
    // before the first call, so flag 40 is all that differs between the two calls.
    f.texts[4 + 10] = path;
    f.hasText[4 + 10] = true;
    f.flags[40] = 0;
    mlxParseCustom();
    EXPECT_FALSE(std::filesystem::exists(m_folder.path / "Euklid.tol"));
    // The call is checked by its effects alone. The file's box is 50 along Y, so any other value
    // means the sample machine's work is still in place.
    EXPECT_NE(Work().shape.param[1], 50);
    // Path and text flag are not set again, so the first call must have left them as they were.
    f.flags[40] = 1;
    mlxParseCustom();
    EXPECT_TRUE(std::filesystem::exists(m_folder.path / "Euklid.tol"));
    EXPECT_DOUBLE_EQ(Work().shape.param[1], 50);
}

} // namespace
