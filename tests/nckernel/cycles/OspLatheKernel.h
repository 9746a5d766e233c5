#pragma once

// The OSP lathe (tests/data/nckernel/cycles/osp_lathe.mch) behind the whole kernel, with the
// records of the lathe cycle tests.

#include "LatheTestKernel.h"

#include <string>

namespace osptest {

// The records after the positioning block.
inline lathetest::Want OspCycleMoves() {
    lathetest::Want out;
    const std::vector<lathetest::Record>& r = lathetest::Records();
    for (size_t i = 1; i < r.size(); ++i)
        if (r[i].kind != 61) out.push_back({double(r[i].kind), r[i].at[0], r[i].at[1], r[i].at[2]});
    return out;
}

} // namespace osptest

class OspLatheKernelTest : public LatheKernelTest {
protected:
    // An edition with rotary axes: the C axis turns.
    uint32_t Edition() const override { return 0x10; }
    const wchar_t* MachineFile() const override { return SIM_TEST_DATA_DIR L"/nckernel/cycles/osp_lathe.mch"; }

    // Runs the machine file with the row of keyword replaced by text.
    void UseRow(const std::string& keyword, const std::string& text) {
        std::string machine = ReadBytes(MachineFile());
        const size_t at = machine.find(keyword + " ");
        ASSERT_NE(at, std::string::npos);
        machine.replace(at, machine.find('\n', at) - at, text);
        ASSERT_EQ(samplemill::SetUp(Edition(), WriteFile("osp.mch", machine)), 0);
        SetMotionRecordConsumer(lathetest::KeepLatheRecords);
    }
};

