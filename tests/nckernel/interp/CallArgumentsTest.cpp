// Macro call arguments: letters to local variables with their scales, the I, J, K groups in block
// order, and the later-word variant.

#include "nckernel/interp/CallArguments.h"
#include "nckernel/interp/InterpreterState.h"

#include "../support/NcKernelTestSupport.h"
#include "TestMachine.h"

#include <string>

namespace {

class CallArgumentsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        testmachine::SetUp();
        const wchar_t* address[] = {L"ADDRESS", L"G3.0M2.0A4.3B4.3C4.3I4.3J4.3K4.3P4.0X4.3Y4.3Z4.3"};
        ApplyAddressLine(2, address);
        ResetInterpreterRun();
        GetNcRunState().RunMode = 1202;
        for (int l = 0; l < 26; ++l)
            m_map[l] = MacroArgumentEntry{};
        m_map[0] = {1, 0.001}; // A to #1
        m_map[1] = {2, 0.001}; // B to #2
        m_map[6] = {10, 1.0};  // G to #10
        m_map[8].scale = m_map[9].scale = m_map[10].scale = 0.001;
        for (vardats& v : GetMacroVariableStorage().locals)
            v = vardats{};
    }
    void TearDown() override {
        GetNcRunState().RunMode = 0;
        FreeCommandDefinitions();
        NcKernelTest::TearDown();
    }
    static void Scan(const std::wstring& block) {
        std::wstring text = block + L"\n";
        BlockStep(kBlockScanOnly, text.data());
    }
    static const vardats& Local(int n) { return GetMacroVariableStorage().locals[n]; }
    MacroArgumentEntry m_map[26];
};

TEST_F(CallArgumentsTest, LettersAndScales) {
    Scan(L"P9010 A10 B10.");
    AssignCallArguments(m_map);
    EXPECT_EQ(Local(1).state, 1);
    EXPECT_DOUBLE_EQ(Local(1).value, 0.01);
    EXPECT_DOUBLE_EQ(Local(2).value, 10.0);
    // Two letters on one variable: the later word wins.
    m_map[1].variable = 1;
    Scan(L"P9010 B2. A1.");
    AssignCallArguments(m_map);
    EXPECT_DOUBLE_EQ(Local(1).value, 1.0);
    Scan(L"P9010 A1. B2.");
    AssignCallArguments(m_map);
    EXPECT_DOUBLE_EQ(Local(1).value, 2.0);
}

TEST_F(CallArgumentsTest, IjkGroupsInBlockOrder) {
    Scan(L"P9010 I1. J2. I3. K4.");
    AssignCallArguments(m_map);
    EXPECT_DOUBLE_EQ(Local(4).value, 1.0);
    EXPECT_DOUBLE_EQ(Local(5).value, 2.0);
    EXPECT_EQ(Local(6).state, 0);
    EXPECT_DOUBLE_EQ(Local(7).value, 3.0);
    EXPECT_DOUBLE_EQ(Local(9).value, 4.0);
    // The alternative variant scales words written without a point.
    Scan(L"P9010 I1000");
    AssignCallArgumentsAlt(m_map, 0);
    EXPECT_DOUBLE_EQ(Local(4).value, 1.0);
}

TEST_F(CallArgumentsTest, LaterGWordWinsInTheAlternative) {
    Scan(L"P9010 G1 G2");
    AssignCallArgumentsAlt(m_map, 0);
    EXPECT_DOUBLE_EQ(Local(10).value, 2.0);
    Scan(L"P9010 G1 G2");
    AssignCallArguments(m_map);
    EXPECT_DOUBLE_EQ(Local(10).value, 1.0);
}

TEST_F(CallArgumentsTest, PresetNamesOfACallByCode) {
    Scan(L"P9010 X5.");
    SetPresetVariables(m_map, 6062);
    bool found = false;
    for (const vardats& v : GetMacroVariableStorage().locals)
        found = found || (v.state == 1 && std::wstring(v.name) == L"PX" && v.value == 5.0);
    EXPECT_TRUE(found);
}

} // namespace
