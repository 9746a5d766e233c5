#include "nckernel/cycles/OspZxcFormCycle.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CylindricalCoordinates.h"
#include "nckernel/coords/ZxcConversion.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MoveHandlers.h"

#include <cmath>
#include <cwchar>

namespace {

// Clockwise and CounterClockwise are the form's own arcs (radius L); the block arcs are G02 and G03
// under the conversion, run with their own definitions.
enum class Element { Cut, Clockwise, CounterClockwise, Rapid, BlockClockwise, BlockCounterClockwise };

// The arcs take their radius from the L word.
NcCommandDef& ArcDefinition() {
    static NcCommandDef def = [] {
        NcCommandDef d;
        std::wcscpy(d.options[0], L"radius=L");
        return d;
    }();
    return def;
}

int Move(Element e, NcAddressGroup* group, NcCommandDef* def) {
    switch (e) {
    case Element::Cut:
        return OnCmd_CUTTING_MOVE(group, def);
    case Element::Rapid:
        return OnCmd_RAPID_MOVE(group, def);
    case Element::Clockwise:
        return OnCmd_CLW_MOVE(group, &ArcDefinition());
    case Element::CounterClockwise:
        return OnCmd_CCW_MOVE(group, &ArcDefinition());
    case Element::BlockClockwise:
        return OnCmd_CLW_MOVE(group, def);
    case Element::BlockCounterClockwise:
        return OnCmd_CCW_MOVE(group, def);
    }
    return 0;
}

void SetWord(NcWordSlot& s, double value) {
    if (s.setMark == 0) NoteSetSlot(&s);
    s.setMark = 1;
    s.decimalPoint = 1;
    s.value = value;
}

// A full circle written by its centre alone ends where it starts: at the last end-face point, which
// the conversion then turns into the form's end point like any other.
void CompleteFullCircleEnd() {
    const ZxcConversionState& z = GetZxcConversionState();
    if (z.ZxcConversionOn == 0 || HasMotionWord(L'X') || HasMotionWord(L'Y')) return;
    if (!HasMotionWord(L'I') && !HasMotionWord(L'J')) return;
    NcWordSlot& y = GetNcWordTable().slots[NcWordSlotIndex(L'Y')];
    const double last = (y.flags & 1) != 0 ? z.ZxcLastXY[1] / 2.0 : z.ZxcLastXY[1];
    SetWord(y, GetCoordinateState().IncrementalMode == 1 ? 0.0 : last);
}

// I and J are offsets on the end face; the form's plane is the face turned back by the angle the
// form began at (less the ON block's offset), so the centre turns with the end point.
void TurnCentreIntoForm() {
    NcWordSlot* i = MotionWord(L'I');
    NcWordSlot* j = MotionWord(L'J');
    // A word that is no number stays as written for the arc to refuse.
    if ((i == nullptr && j == nullptr) || IsBadWord(i) || IsBadWord(j)) return;
    const ZxcConversionState& z = GetZxcConversionState();
    const double turn = (z.ZxcAngleOffset - z.ZxcFormReferenceAngle) * kPi / 180.0;
    const double u = i != nullptr ? i->value : 0.0, v = j != nullptr ? j->value : 0.0;
    NcWordTable& t = GetNcWordTable();
    SetWord(t.slots[NcWordSlotIndex(L'I')], u * std::cos(turn) - v * std::sin(turn));
    SetWord(t.slots[NcWordSlotIndex(L'J')], u * std::sin(turn) + v * std::cos(turn));
}

int FormElement(Element e, NcAddressGroup* group, NcCommandDef* def) {
    ZxcConversionState& z = GetZxcConversionState();
    // Kept on from an earlier block by the compensation.
    const bool kept = z.ZxcFormActive == 1;
    const bool blockArc = e == Element::BlockClockwise || e == Element::BlockCounterClockwise;
    if (blockArc) CompleteFullCircleEnd();
    const bool converted = ZxcFormCoordinate(group, def);
    ZxcFormBegin(def);
    if (z.ZxcFormActive == 1) {
        CoordinateState& cs = GetCoordinateState();
        const int aheadMode = cs.LookaheadIncrementalMode;
        if (kept) {
            const int mode = ZxcFormAbsoluteMode();
            if (RunMode() != 1204) z.ZxcSavedIncrementalMode = mode;
        }
        ZxcFormInit();
        if (blockArc && converted) TurnCentreIntoForm();
        Move(e, group, def);
        ZxcFormCancel();
        // Kept on for the next block, the program is back in its own distance mode in between
        // (G90/G91 and the blocks read ahead see it); a block read ahead leaves the look-ahead's.
        if (z.ZxcFormActive == 1 && RunMode() != 1204)
            cs.IncrementalMode = z.ZxcSavedIncrementalMode;
        else if (z.ZxcFormActive == 1 && kept)
            cs.LookaheadIncrementalMode = aheadMode;
    } else if (e == Element::Cut || e == Element::Rapid) {
        // Without the form the straight moves run with the words as they stand; arcs need it.
        Move(e, group, def);
    }
    return 0;
}

// An arc on the cylinder of the current X: cylindrical interpolation on with the current X as the
// radius, the arc to the block's own words, then the interpolation off again.
int CylinderArc(bool clockwise, NcAddressGroup* group, NcCommandDef* def) {
    NcCommandDef cylinder;
    if (def != nullptr) {
        std::wcscpy(cylinder.options[0], def->options[0]);
        std::wcscpy(cylinder.options[1], def->options[1]);
    }
    NcWordSlot& c = GetNcWordTable().slots[NcWordSlotIndex(L'C')];
    const NcWordSlot saved = c;
    const auto setC = [&](double value) {
        c.setMark = 1;
        c.decimalPoint = 1;
        c.value = value;
        NoteSetSlot(&c);
    };
    setC(ProgramPosition()[0]);
    OnCmd_CYLINDERCOORD(group, &cylinder);
    NcWordSlot* link = c.next;
    c = saved;
    c.next = link;
    Move(clockwise ? Element::Clockwise : Element::CounterClockwise, group, def);
    setC(0.0);
    OnCmd_CYLINDERCOORD(group, &cylinder);
    return 0;
}

} // namespace

int OnCmd_L_ZXCFORM101_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return FormElement(Element::Cut, group, def);
}
int OnCmd_L_ZXCFORM102_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return FormElement(Element::Clockwise, group, def);
}
int OnCmd_L_ZXCFORM103_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return FormElement(Element::CounterClockwise, group, def);
}
int RunZxcFormRapidMove(NcAddressGroup* group, NcCommandDef* def) {
    return FormElement(Element::Rapid, group, def);
}
int RunZxcFormCuttingMove(NcAddressGroup* group, NcCommandDef* def) {
    // The block's X and Y are end-face points whether or not it writes the G word itself.
    return FormElement(Element::Cut, group, def);
}
int RunZxcFormClwMove(NcAddressGroup* group, NcCommandDef* def) {
    return FormElement(Element::BlockClockwise, group, def);
}
int RunZxcFormCcwMove(NcAddressGroup* group, NcCommandDef* def) {
    return FormElement(Element::BlockCounterClockwise, group, def);
}
int OnCmd_L_ZXCFORM132_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return CylinderArc(true, group, def);
}
int OnCmd_L_ZXCFORM133_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return CylinderArc(false, group, def);
}
