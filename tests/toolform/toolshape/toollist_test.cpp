// Tool definition record: copies, queries, report line and packed profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "toolcheck.h"

using namespace toolcheck;

namespace {

// MakeTool stores cut colour 136 and the report prints the colour less 136, so the line closes
// with 0.
TEST(ToolList, ReportLineOfAFlatTool) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    EXPECT_EQ(tool.GetReportString(), L"T01  FLAT 10.0000 50.0000 20.0000 0");
}

TEST(ToolList, ReportLineExtrasAndTypes) {
    tagToolList tool = MakeTool(kToolBullnose, 10, 50, 20);
    // The number is padded to two digits only: 1 prints as T01 above, while 123 prints in full.
    tool.number = 123;
    tool.subvalue1 = 2;
    // Stored 140 shows as 4 after the shift by 136.
    tool.cutcolor = 140;
    tool.cvalue = 1.5;
    tool.bmark = 1;
    tool.holderid = 7;
    // The feed-like F field is rounded to a whole number, so 1200.4 prints as F1200.
    tool.fvalue = 1200.4;
    std::wcscpy(tool.comment, L"rough");
    EXPECT_EQ(tool.GetReportString(),
              L"T123  BULLNOSE 10.0000 50.0000 20.0000 2.0000 4 C1.5000 B /7 F1200 rough");
    // Type 80000 has no tool keyword, and its line stops after the number: the dimensions and
    // colour that MakeTool set do not appear.
    tagToolList bite = MakeTool(80000, 10, 50, 20);
    // The head ends in a blank; two more follow for the empty type word.
    EXPECT_EQ(bite.GetReportString(), L"T01   ");
    tagToolList user = MakeTool(kToolUserDef, 10, 50, 20);
    // For this type the first printed dimension is subvalue1, so 8 replaces the diameter of 10.
    user.subvalue1 = 8;
    user.cutcolor = 0;
    EXPECT_EQ(user.GetReportString(), L"T01  USERDEFTOOL 8.0000 50.0000 20.0000 -136");
}

TEST(ToolList, KeywordTablesAndKinds) {
    tagToolList tool;
    std::wstring word = L"x";
    tool.type = kToolChamfer;
    EXPECT_TRUE(tool.GetToolDefLang(word));
    EXPECT_EQ(word, L"CHAMFER");
    tool.type = 80000;
    // The word still holds CHAMFER here, so the next check shows that a failed lookup clears its
    // output.
    EXPECT_FALSE(tool.GetToolDefLang(word));
    EXPECT_TRUE(word.empty());
    EXPECT_FALSE(tool.IsMillTool());
    // The colour was never set in this record; -136 shows that it starts at 0.
    EXPECT_EQ(tool.GetCutColorSave(), -136);
    tool.type = kToolChamfer;
    EXPECT_FALSE(tool.IsUserDefToolEx());
    // The type stays a chamfer; a nonzero subvalue2 alone turns the answer, and even 1e-9 is not
    // rounded away.
    tool.subvalue2 = 1e-9;
    EXPECT_TRUE(tool.IsUserDefToolEx());
    int rows = 0;
    // The table ends at a row with a null word, which the count of 13 leaves out.
    for (const tagToolDefLang* r = qxl_bitedeflang; r->word != nullptr; ++r)
        ++rows;
    EXPECT_EQ(rows, 13);
    EXPECT_EQ(qxl_lrcdeflang[2].code, 2);
}

TEST(ToolList, MaxEdgeDiameter) {
    tagToolList tool = MakeTool(80009, 0, 0, 0);
    tool.type = 80009;
    tool.bitetype = 80009;
    // Diameter, length and edge length are all 0, so 12.5 can come only from this cell.
    tool.cells[2].value = 12.5;
    EXPECT_DOUBLE_EQ(tool.GetMaxEdgeDia(true), 12.5);
    EXPECT_DOUBLE_EQ(tool.GetMaxEdgeDia(false), 0);
    tagToolList user = MakeTool(kToolUserDef, 10, 50, 20);
    user.subvalue1 = 8;
    EXPECT_DOUBLE_EQ(user.GetMaxEdgeDia(false), 8);
}

TEST(ToolList, CopyAndAssignmentNeverShareShapes) {
    tagToolList source = MakeTool(kToolBall, 10, 50, 20);
    ASSERT_EQ(qxlBuildToolShape(&source, nullptr, 1, 0, 36), 0);
    source.shankline.push_back(udefps{0, 1.5f});
    tagToolList other;
    // A plain link: source is a local, so destroying other must not free it.
    other.next = &source;

    // This record already has a shape of its own, so Copy must drop that one as well as not take
    // over the source's pointer. Two records holding one shape would free it twice.
    tagToolList copied = MakeTool(kToolFlat, 4, 20, 10);
    ASSERT_EQ(qxlBuildToolShape(&copied, nullptr, 1, 0, 36), 0);
    copied.Copy(source);
    EXPECT_EQ(copied.shape, nullptr);
    EXPECT_EQ(copied.diameter, 10);
    EXPECT_EQ(copied.shankline.size(), 1u);

    tagToolList assigned;
    assigned = source;
    EXPECT_EQ(assigned.shape, nullptr);
    tagToolList constructed(source);
    EXPECT_EQ(constructed.shape, nullptr);
    EXPECT_EQ(constructed.type, kToolBall);

    // Copying a record onto itself must leave it as it was, link included.
    other.Copy(other);
    EXPECT_EQ(other.next, &source);
    // Destroying all of them frees the source's shape once (AddressSanitizer checks).
}

// InitParams resets the scalar fields, down to the kind letter, but leaves the profile vectors and
// the built shape in place.
TEST(ToolList, InitParamsKeepsProfilesAndShapes) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    tool.tipline.push_back(udefps{0, 2});
    tool.InitParams();
    EXPECT_EQ(tool.diameter, 0);
    EXPECT_EQ(tool.kind, 0);
    EXPECT_EQ(tool.tipline.size(), 1u);
    EXPECT_NE(tool.shape, nullptr);
}

TEST(ToolShapeRecord, CopyCarriesRingsOnlyAndFreeToolShapeFreesOnce) {
    tagToolList tool = MakeTool(kToolBullnose, 10, 50, 20);
    tool.subvalue1 = 2;
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    tagToolShape* copy = qxlCreateToolShape();
    copy->Copy(*tool.shape);
    EXPECT_EQ(copy->ringcount, tool.shape->ringcount);
    // Compares the whole array, so entries beyond ringcount must match too.
    EXPECT_EQ(std::memcmp(copy->ringxy, tool.shape->ringxy, sizeof copy->ringxy), 0);
    EXPECT_EQ(copy->tipcomponentcount, tool.shape->tipcomponentcount);
    EXPECT_EQ(copy->edgecolor, tool.shape->edgecolor);
    EXPECT_EQ(copy->toolfacet, nullptr);
    EXPECT_EQ(copy->wholefacet, nullptr);
    EXPECT_EQ(copy->edgepieces, nullptr);
    tagToolShape assigned;
    assigned = *tool.shape;
    EXPECT_EQ(assigned.toolfacet, nullptr);
    // The null result lets a caller overwrite its pointer in the same statement; a null argument
    // is accepted as well.
    EXPECT_EQ(FreeToolShape(copy), nullptr);
    EXPECT_EQ(FreeToolShape(nullptr), nullptr);
    // Copying from another record leaves the meshes null, so self-copy needs its own case or the
    // shape would lose its mesh.
    tool.shape->Copy(*tool.shape);
    EXPECT_NE(tool.shape->toolfacet, nullptr);
}

TEST(FormatWide, OneValueIntoANewString) {
    // The double nearest to 1.005 lies just below it, so two decimals give 1.00 and not 1.01.
    EXPECT_EQ(FormatWideDouble(L"%.2lf", 1.005), L"1.00");
    EXPECT_EQ(FormatWideLong(L"%ld", -42), L"-42");
    EXPECT_EQ(FormatWideULong(L"[%lu]", 7ul), L"[7]");
    // A null or empty format yields an empty string.
    EXPECT_EQ(FormatWideDouble(nullptr, 1.0), L"");
    EXPECT_EQ(FormatWideLong(L"", 1), L"");
}

TEST(UdefPack, PackSplitsGroupsAndDerivesMillDimensions) {
    tagToolList tool = MakeTool(kToolUserDef, 0, 0, 10);
    // (0,0) (4,0) R-arc (5,1 R1) (5,20) (3,30)
    const udefps items[] = {{0, 0},  {0, 0}, {0, 4},  {0, 0}, {0, 5}, {0, 1},
                            {82, 1}, {0, 5}, {0, 20}, {0, 3}, {0, 30}};
    // Eleven items fit the first group, and code -1 marks the cell after the last. The length 30
    // is the last height, the diameter 10 is twice the largest radius 5, and subvalue2 6 is twice
    // the last radius 3.
    qxlPackUdefPrm(&tool, items, 11);
    EXPECT_EQ(tool.count1, 11);
    EXPECT_EQ(tool.count2, 0);
    EXPECT_EQ(tool.cells[11].item.code, -1);
    EXPECT_DOUBLE_EQ(tool.length, 30);
    EXPECT_DOUBLE_EQ(tool.diameter, 10);
    EXPECT_DOUBLE_EQ(tool.subvalue1, 10);
    EXPECT_DOUBLE_EQ(tool.subvalue2, 6);

    udefps many[96];
    for (int i = 0; i < 96; ++i)
        many[i] = udefps{0, static_cast<float>(i)};
    // The first group holds 48 items, so 60 split into 48 and 12. Unpacking joins them again in
    // order: item 59 comes from index 11 of the second group.
    qxlPackUdefPrm(&tool, many, 60);
    EXPECT_EQ(tool.count1, 48);
    EXPECT_EQ(tool.count2, 12);
    udefps out[96];
    tool.type = 80011;
    EXPECT_EQ(qxlUnPackUdefPrm(&tool, out), 60);
    EXPECT_FLOAT_EQ(out[59].value, 59);
}

TEST(UdefPack, UnpackDropsLeadingAndTrailingZeroPairs) {
    tagToolList tool = MakeTool(kToolUserDef, 0, 0, 10);
    const udefps items[] = {{0, 0}, {0, 0}, {0, 5}, {0, 0}, {0, 5}, {0, 20}, {0, 0}, {0, 0}};
    qxlPackUdefPrm(&tool, items, 8);
    udefps out[96];
    // Of eight items the zero pairs at both ends go, leaving (5,0) and (5,20). The record itself
    // is rewritten too: its count drops to 4 and the cells move down to index 0.
    EXPECT_EQ(qxlUnPackUdefPrm(&tool, out), 4);
    EXPECT_EQ(tool.count1, 4);
    EXPECT_FLOAT_EQ(out[0].value, 5);
    EXPECT_FLOAT_EQ(out[3].value, 20);
    // The slots freed by the trimming carry the end code, not stale items.
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(out[i].code, -1) << i;
    EXPECT_FLOAT_EQ(tool.cells[0].item.value, 5);
    EXPECT_FLOAT_EQ(tool.cells[3].item.value, 20);
}

TEST(UdefPack, BadCountsNeverReachPastTheirGroup) {
    tagToolList tool = MakeTool(80011, 0, 0, 0);
    // Counts are limited to 0 .. 48 per group: 1000 reads as 48 and -5 as 0, so 48 items come out
    // and the 96-slot buffer suffices.
    tool.count1 = 1000;
    tool.count2 = -5;
    udefps out[96];
    EXPECT_EQ(qxlUnPackUdefPrm(&tool, out), 48);
}

} // namespace

TEST(ToolList, CutColourAccessorsShiftByTheColourBase) {
    struct Case {
        int32_t stored;
        long save, sim;
    };
    // Save subtracts 136 and sim adds it: stored 140 gives 4 and 276.
    for (const Case& c : {Case{0, -136, 136}, Case{136, 0, 272}, Case{140, 4, 276}}) {
        tagToolList tool;
        tool.cutcolor = c.stored;
        EXPECT_EQ(tool.GetCutColorSave(), c.save) << c.stored;
        EXPECT_EQ(tool.GetCutColorSim(), c.sim) << c.stored;
    }
}

TEST(ToolList, SameHoleFlagIsWrittenAndRead) {
    tagToolList tool;
    // The flag is a wide character, not a bool: '1' is stored as that character, and 0 clears it.
    tool.SetSameHole(L'1');
    EXPECT_EQ(tool.GetSameHole(), L'1');
    EXPECT_EQ(tool.samehole, L'1');
    tool.SetSameHole(0);
    EXPECT_EQ(tool.GetSameHole(), 0);
}
