// Machine definition files found by fuzzing the machine file reader, each read as the fuzz target
// reads it.

#include "../support/NcKernelTestSupport.h"

#include "nckernel/dialects/FanucDialect.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <string>

namespace {

class MachineFileRegressTest : public NcKernelTest {
protected:
    void TearDown() override {
        LoadMachineFile(nullptr);
        NcKernelTest::TearDown();
    }
    static std::wstring Regress(const char* name) {
        const std::string path = std::string(SIM_TEST_DATA_DIR) + "/nckernel/regress/" + name;
        return std::wstring(path.begin(), path.end());
    }
};

// An axis whose letter has no slot in the block word table (a lower-case "k"): the Fanuc members'
// system variable map took the letter's diameter mark from before the table's first slot. The axis
// keeps its position variables, read as plain values.
TEST_F(MachineFileRegressTest, AxisLetterWithoutWordSlotKeepsPlainPositionVariables) {
    const NcWordSlot* slots = GetNcWordTable().slots;
    ASSERT_EQ(LoadMachineFile(Regress("machine_axis_letter_outside_word_table.mch").c_str()), 0);
    ASSERT_EQ(GetNcMachineAxes().axes[1].letter, L'k');
    // The rows of axis 2: program, machine, work and skip positions.
    int rows = 0;
    for (const SystemVariableRow& r : GetFanucDialect(FanucMember::FanucT).Tables.systemMap) {
        if (r.first != 5002 && r.first != 5022 && r.first != 5042 && r.first != 5062) continue;
        ++rows;
        const auto* at = reinterpret_cast<const uint8_t*>(r.attribute);
        EXPECT_TRUE(at == nullptr || (at >= reinterpret_cast<const uint8_t*>(slots) &&
                                      at < reinterpret_cast<const uint8_t*>(slots + kNcWordSlotCount)))
            << r.first;
    }
    EXPECT_EQ(rows, 4);
    GetNcPositionState().program[1] = 12.5;
    vardats v;
    CncReadVariable(&v, 5002);
    EXPECT_NE(v.state, 0);
    EXPECT_DOUBLE_EQ(v.value, 12.5);
}

} // namespace
