#include "nckernel/interp/LatheOffsetCommands.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kMachineZeroPoint = 1;
constexpr int kSavedColumns = 5; // X geometry, Z geometry, nose radius, Y geometry, tip

bool DiameterMarked(wchar_t letter) {
    return (GetNcWordTable().slots[NcWordSlotIndex(letter)].flags & 1) != 0;
}

double& Cell(int row, LatheColumn c) {
    return *LatheOffsetCell(row, c);
}

// The row's radial value on the axis of the lathe plane: the R word names the axis (1 X, 2 Y);
// without one (or with R 0) the working plane does.
void PlaceRadialValue(int row, const NcCommandDef* def) {
    const NcMachineSettings& m = GetNcMachineSettings();
    double d = Cell(row, LatheColumn::YGeometry);
    if (def == nullptr || def->FindOption(L"plane") == 0) {
        d = Cell(row, LatheColumn::XGeometry);
        if (m.lathe == 1) d *= 0.5;
    }
    const NcWordSlot* r = MotionWord(L'R');
    const double rv = r != nullptr && !IsBadWord(r) ? r->value : 0.0;
    const int plane = ActivePlane();
    if (rv == 1.0 || (rv == 0.0 && plane == 11)) {
        Cell(row, LatheColumn::XGeometry) = d;
        Cell(row, LatheColumn::YGeometry) = 0.0;
    } else if (rv == 2.0 || (rv == 0.0 && plane == 13)) {
        Cell(row, LatheColumn::YGeometry) = d;
        Cell(row, LatheColumn::XGeometry) = 0.0;
    }
    double& tip = Cell(row, LatheColumn::Tip);
    tip = std::isfinite(tip) ? std::trunc(tip) : 0.0;
    if (m.lathe == 1) {
        if (DiameterMarked(L'X'))
            Cell(row, LatheColumn::XGeometry) *= 2.0;
        else if (DiameterMarked(L'Y'))
            Cell(row, LatheColumn::YGeometry) *= 2.0;
    }
}

} // namespace

int OnCmd_LATHE_OFFSET(NcAddressGroup*, NcCommandDef* def) {
    ToolOffsetState& o = GetToolOffsetState();
    if (ToolOffsetsSwitchedOff() || RunMode() == 1204) return -1;
    LengthCompMode() = 1514;
    const NcWordSlot* h = MotionWord(L'H');
    if (h == nullptr || GetNcMachineSettings().controlPoint != kMachineZeroPoint) return 0;
    if (IsBadWord(h) || !(h->value >= 1.0 && h->value < kLatheOffsetRows + 1.0)) return -1;
    const int row = static_cast<int>(h->value);

    // The row is this command's argument: changed for the computation, then put back.
    double saved[kSavedColumns];
    for (int c = 0; c < kSavedColumns; ++c)
        saved[c] = Cell(row, static_cast<LatheColumn>(c));
    PlaceRadialValue(row, def);

    o.DNumber = row;
    GetLatheToolOffset(row, row, nullptr, 1.0, false);
    PutPositionRecord(0);
    UpdateWorkPosition();
    // The P text of the lathe offset in use, the one a turret word writes.
    std::swprintf(GetMotionStatusTexts().offsetNumber, kStatusTextLength, L"P%04d", row);

    for (int c = 0; c < kSavedColumns; ++c)
        Cell(row, static_cast<LatheColumn>(c)) = saved[c];
    double& tip = Cell(row, LatheColumn::Tip);
    tip = std::isfinite(tip) ? std::trunc(tip) : 0.0;
    PutMotionRecord(403, ProgramPosition(), 0, GetPathClassSettings().rapid);
    return 0;
}

int OnCmd_LATHE_OFFSET_CANCEL(NcAddressGroup* group, NcCommandDef* def) {
    // The cancel of the lathe offset is the tool-offset cancel: the same states end it, the offset
    // vector goes back to zero through the kinematics and the status shows the cancel.
    const int result = OnCmd_CUTCOMP_T_CANCEL(group, def);
    if (result != 0) return result;
    double zero[3] = {}, published[3] = {};
    if (CallChannelKinematics(published, 31, &zero[0], &zero[1], &zero[2]) == nullptr)
        published[0] = published[1] = published[2] = 0.0;
    double* out = GetLatheOffsetState().PublishedLatheOffset;
    for (int i = 0; i < 3; ++i)
        out[i] = published[i];
    return 0;
}
