// ENTOOL: tool 99 defined from the statement, written as a tool-file line and mounted; the kept
// definition and the faults of the statement.

#include "nckernel/support/FanucProgramKernel.h"

#include "nckernel/dialects/EnTool.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/motion/ToolChange.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/views/HoleReport.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolform.h"

#include <fstream>

namespace {

using EnToolTest = FanucProgramKernel;

std::string ToolFile() {
    std::ifstream in(platform::NativePath(EntoolToolFilePath()), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// FANUC_CNC on its evaluator (1) and on its controller object (0).
class EnToolRoadTest : public FanucProgramKernel, public ::testing::WithParamInterface<int> {
protected:
    static CNCFanucBase& Dialect() {
        if (CNC* cnc = GetActiveCnc()) return *static_cast<CNCFanucBase*>(cnc);
        return GetFanucDialect(FanucMember::Cnc);
    }
};

TEST_P(EnToolRoadTest, DefinesWritesAndMountsToolNinetyNine) {
    Select(L"FANUC_CNC", GetParam());
    GetToolSelectionState() = ToolSelectionState{};
    Run("ENTOOL BULLNOSE 10. 50. 30. 0. 0. 1. 0.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(ToolFile(), "T99 BULLNOSE 10.000000 50.000000 30.000000 0.000000 0.000000");
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, 99);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 99);
    EXPECT_NE(ToolChannelMagazine(CurrentToolChannel()), nullptr);
}

// A comment among the items is no item, on either road: it neither shifts the values after it nor
// joins the item it touches.
TEST_P(EnToolRoadTest, CommentsAreNoItems) {
    Select(L"FANUC_CNC", GetParam());
    Run("ENTOOL BULLNOSE(CORNER R) 10. (DIA) 50. 30.(LENGTH) 0. 0. 1. 0.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(ToolFile(), "T99 BULLNOSE 10.000000 50.000000 30.000000 0.000000 0.000000");
}

// The defined tool is the current tool channel's tool 99, which the tool change mounts: the
// channel's magazine is the one built from the tool file.
TEST_P(EnToolRoadTest, ToolNinetyNineIsTheChannelsTool) {
    Select(L"FANUC_CNC", GetParam());
    Run("ENTOOL BULLNOSE 10. 50. 30. 0. 0. 1. 0.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    ToolDefinitionView tool;
    ASSERT_TRUE(LookupChannelTool(CurrentToolChannel(), 99, tool));
    EXPECT_EQ(tool.typeWord, 90003);
    EXPECT_EQ(tool.dimensions[0], 10);
    EXPECT_EQ(tool.dimensions[1], 50);
    // A second definition replaces it.
    Run("ENTOOL FLAT 6. 40. 20. 0. 0. 0. 0.\nM30\n");
    ASSERT_TRUE(LookupChannelTool(CurrentToolChannel(), 99, tool));
    EXPECT_EQ(tool.typeWord, 90001);
    EXPECT_EQ(tool.dimensions[0], 6);
}

// The new magazine drops the hole list, whose steps point at the old one's tools: the run must go
// on recording its holes in a fresh list, not lose every hole drilled after the statement.
TEST_P(EnToolRoadTest, HolesAreStillRecordedAfterTheStatement) {
    Select(L"FANUC_CNC", GetParam());
    ResetKernelHoleList();
    ASSERT_NE(GetKernelHoleList(), nullptr);
    Run("ENTOOL BULLNOSE 10. 50. 30. 0. 0. 1. 0.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    tagHoleList* list = GetKernelHoleList();
    ASSERT_NE(list, nullptr);
    tagToolList tool{};
    tool.number = 99;
    tool.type = kToolDrill;
    tool.diameter = 10;
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    tagHole* hole = nullptr;
    EXPECT_GE(qxlAddHoleList(list, {5, 5, 5}, {5, 5, -10}, &tool, identity, -1, 3000, 250, L"G81", 5, -10, 0, 0,
                             &hole, 0, 0, 0, 0, 0, 0, 0),
              0);
    EXPECT_NE(hole, nullptr);
    FreeKernelHoleList();
}

TEST_F(EnToolTest, LineFormatFollowsTheKind) {
    const double p[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(FormatToolLine(99, L"TAPERED", p),
              L"T99 TAPERED 1.000000 2.000000 3.000000 6.000000 4.000000 5.000000 8.000000");
    EXPECT_EQ(FormatToolLine(99, L"STEPTAPER", p),
              L"T99 STEPTAPER 1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 7.000000 8.000000");
    EXPECT_EQ(FormatToolLine(99, L"ENDMILL", p), L"T99 ENDMILL 1.000000 2.000000 3.000000 8.000000");
    EXPECT_EQ(LookupToolDefLangWord(L"ENDMILL"), 90001);
    EXPECT_EQ(LookupToolDefLangWord(L"BULLNOSE"), 90003);
}

// Tool-definition words are compared exactly, case included; an unknown word is a flat mill.
TEST_F(EnToolTest, ToolDefinitionWordsAreExact) {
    const struct {
        const wchar_t* word;
        int code;
    } cases[] = {{L"DRILL", 90010}, {L"drill", 90001}, {L"TSLOT2", 90007}, {L"BACKBORE", 90017},
                 {L"USERDEFTOOL", 90012}, {L"BALL ", 90001}, {L"", 90001}, {nullptr, 90001}};
    for (const auto& c : cases)
        EXPECT_EQ(LookupToolDefLangWord(c.word), c.code) << (c.word ? c.word : L"(none)");
}

TEST_P(EnToolRoadTest, KeptDefinitionMountsAgainWithoutItems) {
    Select(L"FANUC_CNC", GetParam());
    Run("#9299=0\nENTOOL FLAT 8. 40. 20. 0. 0. 0. 0.\n#9299=-1\nENTOOL\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(ToolFile(), "T99 FLAT 8.000000 40.000000 20.000000 0.000000");
}

TEST_P(EnToolRoadTest, FaultsLeaveTheMountedToolAlone) {
    struct Case {
        const char* program;
        long code;
    } cases[] = {
        {"ENTOOL BULLNOSE 10. 50. 30. 0.\nM30\n", -200},            // too few items
        {"#9299=-1\nENTOOL\nM30\n", -200},                          // nothing kept
        {"ENTOOL TAPERED 10. 50. 30. -90. 0. 5. 0.\nM30\n", -1101}, // no taper angle to fit
    };
    for (const Case& c : cases) {
        ClearMessageList(0);
        Select(L"FANUC_CNC", GetParam());
        Dialect().KeptTool = {}; // as at start
        GetToolSelectionState() = ToolSelectionState{};
        Run(c.program);
        EXPECT_EQ(Codes(), std::vector<long>{c.code}) << c.program;
        EXPECT_NE(GetToolSelectionState().SelectedToolNumber, 99) << c.program;
    }
}

// An item that is no value is reported by the expression reader; the tool is still defined, with
// the value the reader gave up with.
TEST_P(EnToolRoadTest, AnItemThatIsNoValueIsReported) {
    const struct {
        const char* program;
        long code;
        const char* line;
    } cases[] = {
        {"ENTOOL FLAT 6. # 20. 0. 0. 0. 0.\nM30\n", -2506, "T99 FLAT 6.000000 0.000000 20.000000 0.000000"},
        {"ENTOOL FLAT 6. 40. [1+2 0. 0. 0. 0.\nM30\n", -2502,
         "T99 FLAT 6.000000 40.000000 0.000000 0.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Select(L"FANUC_CNC", GetParam());
        Run(c.program);
        EXPECT_EQ(Codes(), std::vector<long>{c.code});
        EXPECT_EQ(ToolFile(), c.line);
    }
}

TEST_F(EnToolTest, CncExAcceptsAndIgnoresTheStatement) {
    Select(L"FANUC_CNCEX");
    GetToolSelectionState() = ToolSelectionState{};
    Run("ENTOOL BULLNOSE 10. 50. 30. 0. 0. 1. 0.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_NE(GetToolSelectionState().SelectedToolNumber, 99);
}

INSTANTIATE_TEST_SUITE_P(Roads, EnToolRoadTest, ::testing::Values(1, 0));

} // namespace
