#include "nckernel/cycles/OspZxcFormCycle.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CylindricalCoordinates.h"
#include "nckernel/coords/ZxcConversion.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MoveHandlers.h"

#include <cwchar>

namespace {

enum class Element { Cut, Clockwise, CounterClockwise, Rapid };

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
    }
    return 0;
}

int FormElement(Element e, NcAddressGroup* group, NcCommandDef* def) {
    ZxcFormCoordinate(group, def);
    ZxcFormBegin(def);
    if (GetZxcConversionState().ZxcFormActive == 1) {
        ZxcFormInit();
        Move(e, group, def);
        ZxcFormCancel();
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
int OnCmd_L_ZXCFORM132_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return CylinderArc(true, group, def);
}
int OnCmd_L_ZXCFORM133_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return CylinderArc(false, group, def);
}
