#include "nckernel/interp/InterpreterPositions.h"
#include "nckernel/interp/PositionVariables.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include "nckernel/support/CoordKernelTest.h"

namespace {

class PositionVariablesTest : public CoordKernelTest {
protected:
    void SetUp() override {
        CoordKernelTest::SetUp();
        ResetPositionVariables();
    }
    void TearDown() override {
        GetNcMachineAxes() = NcMachineAxes{};
        ResetPositionVariables();
        CoordKernelTest::TearDown();
    }
    static PositionVariable& Entry(wchar_t letter) {
        PositionVariable* t = PositionVariableTable();
        for (int i = 0; t[i].letter != 0; ++i)
            if (t[i].letter == letter) return t[i];
        static PositionVariable none;
        return none;
    }
};

TEST_F(PositionVariablesTest, LoadedTableReadsTheProgrammedPositions) {
    EXPECT_EQ(std::wstring(L"XYZRABCUVW").size(), 10u);
    int n = 0;
    for (const PositionVariable* v = PositionVariableTable(); v->letter != 0; ++v)
        EXPECT_EQ(v->letter, L"XYZRABCUVW"[n++]);
    EXPECT_EQ(n, kPositionVariableCount);
    EXPECT_EQ(Entry(L'Y').value, &ProgramPosition()[1]);
    EXPECT_EQ(Entry(L'R').value, &PositionVariableRValue());
    EXPECT_EQ(Entry(L'C').value, &GetCoordinateState().RotaryProgramPosition[2]);
    EXPECT_EQ(Entry(L'U').value, nullptr);
}

TEST_F(PositionVariablesTest, BindingFollowsTheCoordinateCode) {
    CoordinateState& s = GetCoordinateState();
    NcMachineAxes& axes = GetNcMachineAxes();
    axes.axes[5].letter = L'V';
    double other = 7;
    Entry(L'R').value = &other;
    BindPositionVariables(53);
    EXPECT_EQ(Entry(L'X').value, &MachinePosition()[0]);
    EXPECT_EQ(Entry(L'B').value, &s.RotaryMachinePosition[1]);
    EXPECT_EQ(Entry(L'R').value, &other); // R stays bound as it was
    EXPECT_EQ(Entry(L'V').value, &s.AuxMachinePosition[1]);
    EXPECT_EQ(Entry(L'U').value, nullptr); // no U axis
    EXPECT_EQ(Entry(L'X').word, &GetNcWordTable().slots[NcWordSlotIndex(L'X')]);

    BindPositionVariables(54);
    EXPECT_EQ(Entry(L'X').value, &ProgramPosition()[0]);
    EXPECT_EQ(Entry(L'V').value, &s.AuxProgramPosition[1]);

    // An empty table stays empty.
    PositionVariableTable()[0].letter = 0;
    PositionVariableTable()[0].value = nullptr;
    BindPositionVariables(53);
    EXPECT_EQ(PositionVariableTable()[0].value, nullptr);
}

// A work selection rebinds the variables: G53 to machine coordinates, the next selection back.
TEST_F(PositionVariablesTest, SelectionsRebind) {
    Block({});
    ASSERT_EQ(OnCmd_SELECT_WORK54(nullptr, nullptr), 0);
    Block({{L'X', 0}});
    NcCommandDef g53 = Def(53);
    ASSERT_EQ(OnCmd_SELECT_WORK53(nullptr, &g53), 0);
    EXPECT_EQ(Entry(L'Z').value, &MachinePosition()[2]);
    RestoreModalWorkSelection();
    EXPECT_EQ(Entry(L'Z').value, &ProgramPosition()[2]);

    GetCoordinateState().RotaryProgramPosition[0] = 45;
    GetCoordinateState().RotaryAxisAngle[2] = 90;
    BindPositionVariables(53);
    ResetInterpreterPositions();
    EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[0], 0);
    EXPECT_EQ(GetCoordinateState().RotaryAxisAngle[2], 0);
    EXPECT_EQ(Entry(L'A').value, &GetCoordinateState().RotaryProgramPosition[0]);
}

} // namespace
