// The coordinate dialogs' kernel calls on the kernel's archive: the work-coordinate calculator's
// transform and names, and the relative-coordinate origin sources.
#include "simstudio/analysis/NcCalcWcoordCalls.h"
#include "simstudio/analysis/NcRelCoordCalls.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/kinematics/Kinematics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kernel_calc_coord_test {

// A global, because the routine is installed as a plain function pointer and cannot carry state of
// its own. It must be cleared before each use.
std::vector<int> g_requests;

// Leaves a quarter turn about Z, shifted by the first rotary value along X, as the inverse rotation.
double* QuarterTurnRoutine(double* out, int request, double* a, double*, double*, double*) {
    g_requests.push_back(request);
    if (request == KREQ_REVERSE_ROTATION) {
        // Stored row by row with the shift in the fourth column, so x becomes -y + a and y becomes
        // x. A null rotary value counts as no shift.
        const double m[16] = {0, -1, 0, a ? *a : 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(m, m + 16, RotaryInverseMatrix());
    }
    return out;
}

TEST(KernelCalcCoord, TransformFollowsTheMachineTypesRoutine) {
    NcCalcWcoordCalls calls;
    const int slot = CurrentRoutineIndex();
    // The routine table is kernel state shared with other tests, so the entry is kept and put back
    // right after the last call that needs the replacement.
    const KinematicRoutine saved = GetKinematicRoutine(slot);

    SetKinematicRoutine(slot, nullptr);
    // Without a routine the third argument is simply added to the first, 10 + 1, 20 + 2, 30 + 3,
    // and the rotary values have no effect.
    qxpos got = calls.guiGetCalcCoordPoint({10, 20, 30}, {5, 0, 0}, {1, 2, 3});
    EXPECT_DOUBLE_EQ(got.x, 11);
    EXPECT_DOUBLE_EQ(got.y, 22);
    EXPECT_DOUBLE_EQ(got.z, 33);

    g_requests.clear();
    SetKinematicRoutine(slot, QuarterTurnRoutine);
    got = calls.guiGetCalcCoordPoint({10, 20, 30}, {5, 0, 0}, {1, 2, 3});
    SetKinematicRoutine(slot, saved);
    EXPECT_EQ(g_requests, (std::vector<int>{KREQ_REVERSE_ROTATION}));
    // The offset is added before the turn: (11, 22, 33) becomes (-22 + 5, 11, 33). Turning first
    // would give a different point.
    EXPECT_DOUBLE_EQ(got.x, -22 + 5);
    EXPECT_DOUBLE_EQ(got.y, 11);
    EXPECT_DOUBLE_EQ(got.z, 33);
}

TEST(KernelCalcCoord, NamesAndTheWalkOverDefinedCoordinates) {
    NcCalcWcoordCalls calls;
    WorkCoordEntry* table = WorkCoordinateTable();
    WorkCoordEntry saved[4];
    std::copy(table, table + 4, saved);
    // An empty name marks an entry as undefined, so after this only entries 1 and 3 remain for the
    // walk.
    for (int i = 0; i < 4; ++i)
        table[i].name[0] = L'\0';
    std::wcscpy(table[1].name, L"G54");
    std::wcscpy(table[3].name, L"G56");
    EXPECT_EQ(calls.WorkCoordName(0, 3), L"G56");
    // Starting from -1 finds the first defined entry, and from 1 the walk skips the empty entry 2.
    EXPECT_EQ(calls.guiGetNextCoord(0, -1), 1);
    EXPECT_EQ(calls.guiGetNextCoord(0, 1), 3);
    std::copy(saved, saved + 4, table);
}

TEST(KernelRelCoord, CurrentPositionByModeAndTheStoredReference) {
    NcRelCoordCalls calls;
    CoordinateState& s = GetCoordinateState();
    // Everything changed below is global kernel state. It is saved first and restored before the
    // second half, which does not depend on it.
    const CoordinateState savedState = s;
    const int savedComp = RadiusCompMode();
    double savedProgram[3];
    std::copy(ProgramPosition(), ProgramPosition() + 3, savedProgram);
    double* tool = CurrentChannelState().toolLengthVector;
    double savedTool[3];
    std::copy(tool, tool + 3, savedTool);

    RadiusCompMode() = 1441;
    const double program[3] = {100, 200, 300};
    std::copy(program, program + 3, ProgramPosition());
    for (int i = 0; i < 3; ++i) {
        s.WorkOffset[i] = 1;
        s.OriginShift[i] = 2;
        s.LocalOffset[i] = 3;
        tool[i] = 0.5;
    }
    const qxpos withOffsets = calls.guiStdPickGetCur(1);
    // The program position plus the three offsets and the tool vector: 100 + 1 + 2 + 3 + 0.5 =
    // 106.5. Mode 2 gives the same sum for Y.
    EXPECT_DOUBLE_EQ(withOffsets.x, 106.5);
    EXPECT_DOUBLE_EQ(withOffsets.z, 306.5);
    EXPECT_DOUBLE_EQ(calls.guiStdPickGetCur(2).y, 206.5);
    SetBoundPositionSource([](int axis, double* value) {
        *value = axis == 1 ? 42.0 : 0.0;
        // The source refuses axis 2, and the refused axis reads as 0 in the result.
        return axis != 2;
    });
    const qxpos readout = calls.guiStdPickGetCur(0);
    SetBoundPositionSource(nullptr);
    EXPECT_DOUBLE_EQ(readout.x, 0);
    EXPECT_DOUBLE_EQ(readout.y, 42);
    EXPECT_DOUBLE_EQ(readout.z, 0);

    s = savedState;
    RadiusCompMode() = savedComp;
    std::copy(savedProgram, savedProgram + 3, ProgramPosition());
    std::copy(savedTool, savedTool + 3, tool);

    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    pack->lValue[8] = 1;
    pack->lValue[9] = 2;
    pack->dValue[0] = 7;
    pack->dValue[2] = -1;
    ASSERT_EQ(calls.guiSetRelativePick(pack.get()), 0);
    // Wiped between storing and reading, so the values checked below can only come from the
    // kernel.
    std::memset(pack.get(), 0, sizeof *pack);
    ASSERT_EQ(calls.guiGetRelativePick(pack.get()), 0);
    EXPECT_EQ(pack->lValue[8], 1);
    EXPECT_EQ(pack->lValue[9], 2);
    EXPECT_DOUBLE_EQ(pack->dValue[0], 7);
    EXPECT_DOUBLE_EQ(pack->dValue[2], -1);
    // Stores zeros so that the reference does not outlast the test.
    std::memset(pack.get(), 0, sizeof *pack);
    calls.guiSetRelativePick(pack.get());
}

} // namespace kernel_calc_coord_test
