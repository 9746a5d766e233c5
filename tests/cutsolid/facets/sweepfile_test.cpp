// Sweep files and family trees.
#include "cutsolid/slsweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cutsolid/facets/tempfiles.h"

namespace {

std::vector<std::string> gCalls;

// Values as whole numbers; one that is not a finite number shows as such.
std::string Num(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v) || std::fabs(v) > 1e9) return v > 0 ? "huge" : "-huge";
    return std::to_string(static_cast<int>(v));
}

long OnPlane(long code, double a, double b) {
    gCalls.push_back("plane " + std::to_string(code) + " " + Num(a) + " " + Num(b));
    return 0;
}
long OnFrom(double x, double y) {
    gCalls.push_back("from " + Num(x) + " " + Num(y));
    return 0;
}
long OnLine(double x, double y) {
    gCalls.push_back("line " + Num(x) + " " + Num(y));
    return 0;
}
long OnArc(long code, double a, double b, double c, double d) {
    gCalls.push_back("arc " + std::to_string(code) + " " + Num(a) + " " + Num(b) + " " + Num(c) + " " +
                     Num(d));
    return 0;
}

class SweepFile : public ::testing::Test {
protected:
    void SetUp() override {
        slSweepCallBack(1, reinterpret_cast<SLsweepAnyProc>(OnPlane));
        slSweepCallBack(2, reinterpret_cast<SLsweepAnyProc>(OnFrom));
        slSweepCallBack(3, reinterpret_cast<SLsweepAnyProc>(OnLine));
        slSweepCallBack(4, reinterpret_cast<SLsweepAnyProc>(OnArc));
        gCalls.clear();
    }
    void TearDown() override {
        for (int t = 1; t <= 4; ++t)
            slSweepCallBack(t, nullptr);
    }
    int Read(const std::string& text) { return slReadSweep(dir.Write("in.swp", text).c_str()); }
    tempfiles::Folder dir;
};

struct SweepCase {
    const char* name;
    std::string text;
    int rc;
    std::vector<std::string> calls;
};

class SweepFileCases : public SweepFile, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepFileCases, ElementsReachTheirCallbacksUntilTheFirstError) {
    EXPECT_EQ(Read(GetParam().text), GetParam().rc);
    EXPECT_EQ(gCalls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SweepFileCases,
    ::testing::Values(SweepCase{"linesWithContinuations",
                                "from 0 0\nline 10 0\n10 10 # corner\nline 0 10\n+0 -0\n",
                                0,
                                {"from 0 0", "line 10 0", "line 10 10", "line 0 10", "line 0 0"}},
                      SweepCase{"planeFirst", "XYPLANE 0 5\nFROM 1 2\n", 0, {"plane 0 0 5", "from 1 2"}},
                      SweepCase{"planeAfterFrom", "from 0 0\nxyplane 0 5\n", -1, {"from 0 0"}},
                      SweepCase{"secondFrom", "from 0 0\nline 1 1\nfrom 2 2\n", -1, {"from 0 0", "line 1 1"}},
                      SweepCase{"arc3WithContinuation",
                                "from 0 0\narc3 10 0 5 5\n20 0 15 -5\n",
                                0,
                                {"from 0 0", "arc 104 10 0 5 5", "arc 104 20 0 15 -5"}},
                      SweepCase{"arcsKeepTheirCodes",
                                "from 0 0\narcclw 10 0 5 0\narcccw 0 0 -5 0\n",
                                0,
                                {"from 0 0", "arc 102 10 0 5 0", "arc 103 0 0 -5 0"}},
                      SweepCase{"continuationAfterFrom", "from 0 0\n5 5\n", -1, {"from 0 0"}},
                      SweepCase{"unknownWord", "from 0 0\nlinee 5 5\n", -1, {"from 0 0"}},
                      SweepCase{"tooManyValues", "from 0 0\nline 1 2 3 4 5\n", -1, {"from 0 0"}},
                      SweepCase{"arcWithTwoValues", "from 0 0\narcccw 1 2\n", -1, {"from 0 0"}},
                      SweepCase{"otherPlane", "zxplane 0 5\n", -1, {}}, SweepCase{"empty", "", 0, {}},
                      SweepCase{"mixedCase", "From 0 0\n", -1, {}},
                      // A value that is not a finite number would make an outline of NaN or infinite
                      // points: the file is refused at that line.
                      SweepCase{"notANumber", "from 0 0\nline 1 1\nline nan 0\n", -1,
                                {"from 0 0", "line 1 1"}},
                      SweepCase{"infiniteContinuation", "from 0 0\nline 1 1\n-inf 0\n", -1,
                                {"from 0 0", "line 1 1"}},
                      SweepCase{"overflowingArcCentre", "from 0 0\narcccw 10 0 1e999 0\n", -1, {"from 0 0"}},
                      SweepCase{"notANumberLevel", "xyplane 0 NaN\nfrom 0 0\n", -1, {}},
                      // A value with a tail was read as far as it went: 1,5 as 1, 2mm as 2.
                      SweepCase{"decimalComma", "from 0 0\nline 1 1\nline 1,5 0\n", -1,
                                {"from 0 0", "line 1 1"}},
                      SweepCase{"valueWithUnit", "from 0 0\nline 2mm 0\n", -1, {"from 0 0"}},
                      SweepCase{"continuationWithTail", "from 0 0\nline 1 1\n5 5x\n", -1,
                                {"from 0 0", "line 1 1"}},
                      SweepCase{"largeButFinite", "from 0 0\nline 1e300 0\n", 0,
                                {"from 0 0", "line huge 0"}},
                      // A line is taken up to 256 characters: a number cut there would read wrong.
                      SweepCase{"numberCutByTheLineLength",
                                "from 0 0\nline 0 1" + std::string(260, '0') + "\n",
                                -1,
                                {"from 0 0"}},
                      SweepCase{"longCommentCutHarmlessly",
                                "from 0 0 #" + std::string(300, 'c') + "\n",
                                0,
                                {"from 0 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SweepFile, PathsAndCallbackTypes) {
    EXPECT_EQ(slReadSweep(nullptr), -5);
    EXPECT_EQ(slReadSweep(L""), -5);
    EXPECT_EQ(slReadSweep(dir.Path("missing.swp").c_str()), -5);
    EXPECT_EQ(slSweepCallBack(0, nullptr), -1);
    EXPECT_EQ(slSweepCallBack(5, nullptr), -1);
    slSweepCallBack(3, nullptr);
    EXPECT_EQ(Read("from 0 0\nline 1 1\n"), 0); // a missing callback is skipped
    EXPECT_EQ(gCalls, std::vector<std::string>{"from 0 0"});
}

// Family elements: intervals on a line, nested when one holds the other.
struct Interval {
    int lo, hi;
    const char* name;
};

void CompareIntervals(void* pa, void* pb, long* result) {
    const auto* a = static_cast<Interval*>(pa);
    const auto* b = static_cast<Interval*>(pb);
    if (a->lo <= b->lo && b->hi <= a->hi)
        *result = 1;
    else if (b->lo <= a->lo && a->hi <= b->hi)
        *result = 2;
    else
        *result = 0;
}

std::vector<std::string> gSweepReleased;
void ReleaseInterval(void* e) {
    gSweepReleased.push_back(e ? static_cast<Interval*>(e)->name : "root");
}

std::vector<std::string> Walk(tagfamily* root) {
    std::vector<std::string> out;
    slInitWalkFamily(root);
    while (tagfamily* n = slWalkFamily())
        out.push_back(n->element ? std::string(static_cast<Interval*>(n->element)->name) + ":" +
                                       std::to_string(n->depth)
                                 : "root");
    slTermWalkFamily();
    return out;
}

struct FamilyCase {
    const char* name;
    std::vector<Interval> items;
    std::vector<std::string> walk;
};

class FamilyTree : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyTree, NestingGivesDepthsAndThePreOrderWalk) {
    std::vector<Interval> items = GetParam().items;
    slFamilyCallBack(1, reinterpret_cast<SLsweepAnyProc>(CompareIntervals));
    slFamilyCallBack(2, reinterpret_cast<SLsweepAnyProc>(ReleaseInterval));
    for (auto& i : items)
        ASSERT_EQ(slEntryFamilyElm(&i), 0);
    tagfamily* root = slCreateFamily();
    ASSERT_EQ(slBuildFamily(root), 0);
    EXPECT_EQ(Walk(root), GetParam().walk);
    gSweepReleased.clear();
    EXPECT_EQ(slDestroyFamily(root), nullptr);
    EXPECT_EQ(gSweepReleased.size(), items.size() + 1);
    EXPECT_EQ(gSweepReleased.front(), "root");
}

INSTANTIATE_TEST_SUITE_P(
    Trees, FamilyTree,
    ::testing::Values(
        FamilyCase{"nested", {{0, 10, "A"}, {1, 9, "B"}, {2, 8, "C"}}, {"root", "A:1", "B:2", "C:3"}},
        FamilyCase{"nestedEnteredInnerFirst",
                   {{2, 8, "C"}, {1, 9, "B"}, {0, 10, "A"}},
                   {"root", "A:1", "B:2", "C:3"}},
        FamilyCase{"unrelated", {{0, 1, "e0"}, {2, 3, "e1"}, {4, 5, "e2"}}, {"root", "e0:1", "e2:1", "e1:1"}},
        FamilyCase{"twoHolesAndAnIsland",
                   {{0, 100, "outer"}, {10, 20, "hole1"}, {30, 60, "hole2"}, {40, 50, "island"}},
                   {"root", "outer:1", "hole1:2", "hole2:2", "island:3"}}),
    [](const auto& info) { return std::string(info.param.name); });

void Refuse(void*, void*, long* result) {
    *result = -42;
}

TEST(FamilyTreeErrors, MissingPiecesAndRefusedComparisons) {
    tagfamily* root = slCreateFamily();
    slFamilyCallBack(1, reinterpret_cast<SLsweepAnyProc>(CompareIntervals));
    EXPECT_EQ(slBuildFamily(root), -1); // nothing entered
    Interval a{0, 1, "a"}, b{2, 3, "b"};
    slEntryFamilyElm(&a);
    EXPECT_EQ(slBuildFamily(nullptr), -1);
    slEntryFamilyElm(&a);
    slEntryFamilyElm(&b);
    slFamilyCallBack(1, reinterpret_cast<SLsweepAnyProc>(Refuse));
    EXPECT_EQ(slBuildFamily(root), -42);
    EXPECT_EQ(root->child, nullptr);
    EXPECT_EQ(slBuildFamily(root), -1); // the table was released by the failed build
    EXPECT_EQ(slFamilyCallBack(3, nullptr), -1);
    EXPECT_EQ(slInitWalkFamily(nullptr), -1);
    EXPECT_EQ(slWalkFamily(), nullptr);
    slFamilyCallBack(2, nullptr);
    slDestroyFamily(root);
}

} // namespace
