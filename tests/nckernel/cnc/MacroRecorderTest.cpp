// The macro recorder on a running program: writes every time, reads once per block and name, and
// nothing outside the continuous and single-block runs.

#include "nckernel/support/FanucProgramKernel.h"

namespace {

using MacroRecorderTest = FanucObjectKernel;

TEST_F(MacroRecorderTest, WritesEveryTimeReadsOncePerBlock) {
    GetActiveCnc()->Recorder.RecordingEnabled = true;
    Run("#100=1\n#101=#100+#100\n#102=#100\n#100=2\nM30\n");
    const MDBGRecords& r = GetActiveCnc()->Recorder.Records;
    ASSERT_EQ(r.assigns.count(L"#00100"), 1u);
    EXPECT_EQ(r.assigns.at(L"#00100").size(), 2u);
    ASSERT_EQ(r.references.count(L"#00100"), 1u);
    // The left side of an assignment is read too; the two reads of the second block count once.
    EXPECT_EQ(r.references.at(L"#00100").size(), 4u);
    EXPECT_EQ(r.accesses.at(L"#00100").size(), 6u);
    // The debugger's look at the next block's variables after each block is no read of the program.
    ASSERT_EQ(r.references.count(L"#00102"), 1u);
    EXPECT_EQ(r.references.at(L"#00102").size(), 1u);
    EXPECT_EQ(r.blocks.size(), 4u);
    ASSERT_FALSE(r.calls.empty());
    EXPECT_EQ(r.calls.front().name, L"main");
}

TEST_F(MacroRecorderTest, NothingOutsideTheRunModesOrWithoutTheSetting) {
    MacroRecorder& recorder = GetActiveCnc()->Recorder;
    recorder.Reset();
    GetNcRunState().RunMode = 1205;
    recorder.RecordingEnabled = true;
    EXPECT_EQ(recorder.RecordWrite(1.0, L"#00001"), 4);
    GetNcRunState().RunMode = 1201;
    EXPECT_EQ(recorder.RecordWrite(1.0, L""), -1);
    recorder.RecordingEnabled = false;
    EXPECT_EQ(recorder.RecordWrite(1.0, L"#00001"), -1);
    EXPECT_TRUE(recorder.Records.accesses.empty());
}

} // namespace

namespace {

TEST(VariableNameTest, AsThePrintfFormat) {
    struct Case {
        const wchar_t* prefix;
        int digits;
        long number;
    } cases[] = {{L"#", 5, 100},    {L"#", 5, 0},  {L"#", 5, -12},
                 {L"#", 2, 123456}, {L"VC", 0, 7}, {L"#", 5, -2147483647L - 1},
                 {L"#", -3, 5}};
    for (const Case& c : cases) {
        const CNCSystemVariables set(c.prefix, c.digits);
        wchar_t want[48];
        std::swprintf(want, 48, L"%ls%0*ld", c.prefix, c.digits, c.number);
        EXPECT_EQ(set.FormatVariableName(c.number), want) << c.number;
    }
}

} // namespace

namespace {

TEST(MacroRecorderSetting, ANewControllerRecordsOnlyWithTheMacroRecordingSetting) {
    const int before = GetTempEnvFlag(7);
    for (const int setting : {1, 0}) {
        SetTempEnvFlag(7, setting);
        int32_t cell = 0;
        CreateCnc(cell, 1, {});
        ASSERT_EQ(cell, 1);
        ASSERT_NE(GetActiveCnc(), nullptr);
        EXPECT_EQ(GetActiveCnc()->Recorder.RecordingEnabled, setting != 0) << setting;
    }
    SetTempEnvFlag(7, before);
    DestroyActiveCnc();
}

} // namespace
