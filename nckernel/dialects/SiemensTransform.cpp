// The orientation transformation of the Siemens dialect: TRAORI hands the tool length to the
// kernel's five-axis length compensation, TRAFOOF gives it back to the plain compensation of the
// offset in force.

#include "nckernel/dialects/SiemensDialect.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"

namespace {

struct SiemensTransformState {
    int16_t orientation = 0; // TRAORI in force
    int16_t transformation = 0; // 0 off, 1 on
    int32_t lengthComp = -1;    // -1 none, 0 five-axis
};
SiemensTransformState g_transform;

// A G command of the given value, as the handlers read it from the block.
int RunGCommand(int (*handler)(NcAddressGroup*, NcCommandDef*), double value) {
    NcCommandDef def;
    def.value = value;
    return handler(FindAddressGroup(L'G'), &def);
}

void PutPositionRecord() {
    const double* p = ProgramPosition();
    const double point[3] = {p[0], p[1], p[2]};
    PutMotionRecord(4703, point, 0, GetPathClassSettings().rapid);
}

} // namespace

void SelectSiemensLengthComp(int mode) {
    if (g_transform.transformation == 0 || mode == g_transform.lengthComp) return;
    if (mode == 0) RunGCommand(OnCmd_LENGTH_COMP5_ON, 43.4);
    g_transform.lengthComp = mode;
}

void CancelSiemensLengthComp() {
    RunGCommand(OnCmd_LENGTH_COMP_CANCEL, 49);
}

void SetSiemensLengthCompMode(int mode) {
    if (mode == g_transform.transformation) return;
    if (mode == 0) {
        CancelSiemensLengthComp();
        PutPositionRecord();
        // The offset in force, as if its H word were programmed again.
        NcWordSlot& h = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
        const NcWordSlot kept = h;
        h.value = GetToolOffsetState().HNumber;
        h.setMark = 1;
        h.decimalPoint = 0;
        NcAddressGroup* hGroup = FindAddressGroup(L'H');
        NcCommandDef hDef;
        OnCmd_SET_CUTTER_LENGTH_OFFSET(hGroup, &hDef);
        h = kept;
        RunGCommand(OnCmd_LENGTH_COMP2_ON, 43.1);
        PutPositionRecord();
        g_transform.lengthComp = -1;
    }
    g_transform.transformation = static_cast<int16_t>(mode);
}

void StartSiemensOrientation() {
    g_transform.orientation = 1;
    g_transform.transformation = 1;
    SelectSiemensLengthComp(0);
}

void EndSiemensOrientation() {
    g_transform.orientation = 0;
    SetSiemensLengthCompMode(0);
}

bool SiemensOrientationOn() {
    return g_transform.orientation != 0;
}

int SiemensLengthCompSelection() {
    return g_transform.lengthComp;
}

void ResetSiemensTransform() {
    g_transform = SiemensTransformState{};
    CancelSiemensLengthComp();
}
