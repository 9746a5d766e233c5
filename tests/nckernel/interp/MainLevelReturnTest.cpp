// A return (M99) with no caller while another program than the started one is current: the run
// stops, and its one message names the place of the controller's own messages, as every other
// message of that controller does.

#include "nckernel/support/MacroDialectKernel.h"

#include <string>

namespace {

using MainLevelReturnTest = MacroDialectKernel;

TEST_F(MainLevelReturnTest, ReturnWithoutCallerNamesTheControllersPlace) {
    const struct {
        const wchar_t* row;
        int classic; // 0: on the controller object where the row has one
        int32_t place;
    } cases[] = {
        {L"NEDAC_M", 1, 39},     {L"MELDAS_M", 1, 35},   {L"MELDAS_M2A", 1, 36},    {L"NEDAC", 1, 38},
        {L"YASNAC", 1, 45},      {L"SEICOS_T", 1, 41},   {L"FANUC_CNC", 1, 29},     {L"FANUC_CNC", 0, 29},
        {L"FANUC_16M", 1, 26},   {L"FANUC_7M", 1, 27},   {L"FANUC_0M", 1, 28},      {L"FANUC_T", 1, 31},
        {L"FANUC_CNCEX", 1, 30}, {L"MELDAS500L", 1, 34}, {L"ASAHI8450_CNC", 1, 29}, {L"ASAHI8450_CNC", 0, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)) + (c.classic ? " evaluator" : " object"));
        ClearMessageList(0);
        Moved().clear();
        Select(c.row, c.classic);
        ASSERT_EQ(LoadNcProgram(WriteFile("return.nc", "G01 X1.\nM99\nG01 X2.\nM30\n")), 0);
        treset_sw(0);
        ResetTextCursor();
        GetNcProgramNaming().startNumber = 5; // the run started with program 5
        contexec();
        EXPECT_EQ(Moved().size(), 1u) << "the run stops at the return";
        EXPECT_EQ(Codes(), std::vector<long>{-2510});
        EXPECT_EQ(Origins(), std::vector<int32_t>{c.place});
    }
}

// In the program the run started with, the same return ends the run without a message.
TEST_F(MainLevelReturnTest, ReturnWithoutCallerInTheStartedProgramIsQuiet) {
    for (const wchar_t* row : {L"NEDAC_M", L"MELDAS_M", L"FANUC_CNC"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        ClearMessageList(0);
        Moved().clear();
        Select(row);
        Run("G01 X1.\nM99\nG01 X2.\nM30\n");
        EXPECT_EQ(Moved().size(), 1u);
        EXPECT_TRUE(Codes().empty());
    }
}

} // namespace
