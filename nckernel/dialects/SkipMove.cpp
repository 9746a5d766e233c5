#include "nckernel/dialects/SkipMove.h"

#include "cutsolid/slutil.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/SkipTouch.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageFormat.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <string>

namespace {

constexpr long kSkipOrigin = 281;
constexpr wchar_t kAxes[3] = {L'X', L'Y', L'Z'};

SkipPositions g_skip;

NcWordSlot& Word(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

// Where the tool meets the stocks at a program point, as the cut takes it (work offset and shifts
// included), rounded to 6 decimals as the contact search takes its points.
qxpos ToStock(const double p[3]) {
    qxpos at{p[0], p[1], p[2]};
    ProgramToStockPoint(&at);
    return qxpos{slRoundNum(at.x, -6), slRoundNum(at.y, -6), slRoundNum(at.z, -6)};
}

// The probe reached its end without touching anything: text 9039 with the tool number as detail.
void ReportNoContact() {
    const NcMessageArg args[] = {NcMessageArg(static_cast<long>(GetToolSelectionState().ToolNumber)),
                                 NcMessageArg()};
    std::wstring text = FormatNcMessage(LoadResString(9039).c_str(), args, 1);
    if (text.size() > 511) text.resize(511);
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(-7906, 0, kSkipOrigin, 0, text.c_str());
}

} // namespace

SkipPositions& GetSkipPositions() {
    return g_skip;
}

int OnCmd_SKIP_MOVE(NcAddressGroup* group, NcCommandDef* def) {
    if (GetCoordinateState().conversionMode != 0) ApplyPlaneConversionToWords(0);
    if (RunMode() == 1204) return 0;
    GetMoveState().CurrentMotionCode = 5040;
    if (RunMode() == 1203) return 0;
    if (Word(L'X').setMark == 0 && Word(L'Y').setMark == 0 && Word(L'Z').setMark == 0) {
        SetMessageWord(GetNcTextBuffer().wordStart);
        PostNcMessage(-2028, 0, kSkipOrigin, 0);
        return 0;
    }
    const double* current = ProgramPosition();
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    double end[3];
    for (int i = 0; i < 3; ++i) {
        const NcWordSlot& w = Word(kAxes[i]);
        // A word given by a variable or an expression is marked with the statement's operator.
        if (w.setMark == 0)
            end[i] = current[i];
        else
            end[i] = incremental ? current[i] + w.value : w.value;
    }
    const double start[3] = {current[0], current[1], current[2]};

    if (RunMode() != 1205) {
        const bool withModel = IsMachineModelLoaded() && def != nullptr && def->FindOption(L"vm_comp") != 0;
        double fraction = 1.0;
        FindSkipTouchFraction(ToStock(start), ToStock(end), &fraction, withModel);
        if (fraction < 1.0) {
            for (int i = 0; i < 3; ++i)
                end[i] = start[i] - (start[i] - end[i]) * fraction;
        } else if (def != nullptr && def->FindOption(L"dotouch") != 0) {
            ReportNoContact();
        }
    }

    const PathClassSettings& classes = GetPathClassSettings();
    PutMotionRecord(403, end, 5, classes.feed);
    PutMotionRecord(403, end, 51, classes.feed);
    SetProgramPosition(end[0], end[1], end[2]);
    const NcPositionState& p = GetNcPositionState();
    std::copy_n(p.machine, 3, g_skip.machine);
    std::copy_n(p.offsetFree, 3, g_skip.offsetFree);
    std::copy_n(p.toolTip, 3, g_skip.toolTip);

    // The block's axis words were this move's: the block step emits no further move for them.
    for (wchar_t axis : kAxes)
        for (NcWordSlot* w = &Word(axis); w != nullptr; w = w->next)
            w->setMark = 0;
    ModalMotionSuppressed() = 1;
    WriteModalStatus(GetMotionStatusTexts().motion, group, def, 1, kStatusMoveMode);
    return 0;
}
