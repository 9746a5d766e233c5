#include "nckernel/workactions/JigInterference.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiVmJogSteps.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelPush.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// 0 no contact, 2 contact reported; by jig id 0-31 and chuck id 0-7.
int16_t g_jigTool[kMaxJigId], g_jigHolder[kMaxJigId], g_jigAttachment[kMaxJigId];
int16_t g_chuckTool[kMaxChuckId], g_chuckHolder[kMaxChuckId], g_chuckAttachment[kMaxChuckId];
unsigned g_status = 0;
// The shortest distance between the tested tool positions along a move, and the most positions.
constexpr double kMinStepLength = 0.01;
constexpr double kMaxSteps = 1e6;

struct Box {
    qxpos lo, hi;
};

Box FacetBox(const tagfacets* f) {
    Box b{};
    slGetMinMaxFacets(&b.lo, &b.hi, f);
    return b;
}

Box Moved(Box b, const qxpos& d) {
    return {{b.lo.x + d.x, b.lo.y + d.y, b.lo.z + d.z}, {b.hi.x + d.x, b.hi.y + d.y, b.hi.z + d.z}};
}

Box Union(const Box& a, const Box& b) {
    return {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y), std::min(a.lo.z, b.lo.z)},
            {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y), std::max(a.hi.z, b.hi.z)}};
}

bool Overlap(const Box& a, const Box& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y && a.lo.z < b.hi.z &&
           b.lo.z < a.hi.z;
}

enum class Part { Tool, Holder, Attachment };

int16_t* StateOf(int kind, int32_t id, Part part) {
    if (!ValidJigOrChuckId(kind, id)) return nullptr;
    const bool jig = kind == kKindJig;
    switch (part) {
    case Part::Tool:
        return jig ? &g_jigTool[id] : &g_chuckTool[id];
    case Part::Holder:
        return jig ? &g_jigHolder[id] : &g_chuckHolder[id];
    case Part::Attachment:
        return jig ? &g_jigAttachment[id] : &g_chuckAttachment[id];
    }
    return nullptr;
}

template <size_t N> bool AnyRaised(const int16_t (&states)[N]) {
    return std::any_of(std::begin(states), std::end(states), [](int16_t s) { return s != 0; });
}

struct tagJigCheckMove {
    qxpos start, step;
    int steps = 0;
    double h = 0.01;
    // The head's posture of the tool and holder (row vectors); null keeps them upright.
    const tagSLm4x4s* posture = nullptr;
};

// Steps the facets (tool coordinates, turned by the move's posture or placed by `place` when given)
// along the move against the item: true at the first contact.
bool TouchesAlongMove(tagfacets* item, tagSLm4x4s& itemMatrix, tagfacets* moving, const tagJigCheckMove& m,
                      const tagSLm4x4s* place = nullptr) {
    for (int i = 0; i <= m.steps; ++i) {
        tagSLm4x4s at;
        slM4x4pTransn(&at, m.start.x + i * m.step.x, m.start.y + i * m.step.y, m.start.z + i * m.step.z);
        if (const tagSLm4x4s* turn = place != nullptr ? place : m.posture; turn != nullptr)
            at = slM4x4Concate(*turn, at);
        if (slCollisionFacetsXFacets(item, moving, &itemMatrix, &at, m.h) > 0) return true;
    }
    return false;
}

void Report(long code, const tagWrkJigItem* item, unsigned bit) {
    g_status |= bit;
    // The move's contact flag: the cutting step draws the move in the alarm colour.
    GetStockCutLatches().pathMark = 1;
    CuttingErrorFlag() = 1;
    // The mounted tool names the contact in the list and, as the stock contacts do, in the batch
    // alarm log, which otherwise would carry whatever tool an earlier message named.
    const std::wstring tool = ToolNumberText(GetToolSelectionState().ToolNumber);
    SetMessageAdditionalText(tool);
    SetMessageWord(GetStockMoveInfo().line);
    PostNcMessage(code, 0, 49, 0, L" " + tool + L" / " + std::wstring(item->name));
}

// The swept box of facets turned by the move's posture (or placed by `place`) at the move's start and
// end.
Box SweptBox(const tagfacets* f, const tagJigCheckMove& m, const tagSLm4x4s* place = nullptr) {
    Box b = FacetBox(f);
    if (place == nullptr) place = m.posture;
    if (place != nullptr) {
        tagMinMax3 turned{b.lo.x, b.lo.y, b.lo.z, b.hi.x, b.hi.y, b.hi.z};
        slRotate3DMinMaxD(&turned, place);
        b = {{turned.xmin, turned.ymin, turned.zmin}, {turned.xmax, turned.ymax, turned.zmax}};
    }
    const qxpos end{m.start.x + m.steps * m.step.x, m.start.y + m.steps * m.step.y,
                    m.start.z + m.steps * m.step.z};
    return Union(Moved(b, m.start), Moved(b, end));
}

bool HolderTouchesJigAlongMove(tagfacets* item, tagSLm4x4s& place, const Box& itemBox, tagfacets* holder,
                   const tagJigCheckMove& m) {
    return Overlap(SweptBox(holder, m), itemBox) && TouchesAlongMove(item, place, holder, m);
}

// Moves the holder copy along the tool axis; false when the facets cannot be moved.
bool ShiftHolderFacets(tagfacets* holder, double dz) {
    if (slTransFacets(holder, qxpos{0, 0, dz}) != 0) return false;
    return slBuildAABBTreeModelFacets(holder) >= 0;
}

// How far the holder must stand off the tool tip to pass the item: a copy of the holder is placed at
// the tool's working length and pushed up by the protrusion step while it touches, then brought back
// in finer steps while it stays clear. A positive result lengthens the tool's working length.
void SearchHolderProtrusion(tagToolList* tool, tagfacets* item, tagSLm4x4s& place, const Box& itemBox,
                            const tagfacets* holder, const tagJigCheckMove& m) {
    const double p = GetGuiOptimSettings().toolMargin;
    if (holder == nullptr || !(p > 0)) return;
    tagfacets* copy = slCopyFacets(holder);
    if (copy == nullptr) return;
    qxpos lo{}, hi{};
    slGetMinMaxFacets(&lo, &hi, copy);
    double sum = 0;
    bool touched = false;
    long steps = 0;
    bool ok = ShiftHolderFacets(copy, tool->worklength - lo.z);
    while (ok && HolderTouchesJigAlongMove(item, place, itemBox, copy, m)) {
        if (++steps > kMaxSteps) {
            PostNcMessage(-9998, 0, 49, 0);
            ok = false;
            break;
        }
        touched = true;
        ok = ShiftHolderFacets(copy, p);
        sum += p;
    }
    if (ok && touched) {
        const double g = std::min(p / 10, m.h);
        for (long back = 0; back < kMaxSteps; ++back) {
            if (!ShiftHolderFacets(copy, -g) || HolderTouchesJigAlongMove(item, place, itemBox, copy, m)) break;
            sum -= g;
        }
    }
    if (sum > 0) tool->worklength += sum;
    slDestroyFacets(copy);
}

bool SearchesProtrusion(const tagToolList* tool) {
    return GetGuiOptimSettings().t != 0 && GetTempEnvFlag(0) != 0 && !qxlIsTurnTool(tool);
}

// The parts of the channel's attachment placed for the move (tool point at the origin).
struct AttachmentParts {
    tagfacets* facets[3] = {};
    tagSLm4x4s place[3] = {};
};

void CheckOneJigItemAlongMove(int kind, tagWrkJigItem* item, int spindleState, tagToolList* toolList, tagfacets* tool,
               tagfacets* holder, const Box& toolSwept, const Box& holderSwept, const AttachmentParts& parts,
               const tagJigCheckMove& m) {
    tagfacets* facets =
        spindleState != 0 && item->shape.turnFacets != nullptr ? item->shape.turnFacets : item->shape.facets;
    if (facets == nullptr) return;
    qxpos at = item->pos;
    ProgramToMachinePoint(&at);
    tagSLm4x4s place;
    slM4x4pTransn(&place, at.x, at.y, at.z);
    if (item->rotMatrix != nullptr) place = slM4x4Concate(*item->rotMatrix, place);
    Box box = FacetBox(facets);
    box = {{box.lo.x - m.h, box.lo.y - m.h, box.lo.z - m.h},
           {box.hi.x + m.h, box.hi.y + m.h, box.hi.z + m.h}};
    tagMinMax3 turned{box.lo.x, box.lo.y, box.lo.z, box.hi.x, box.hi.y, box.hi.z};
    slRotate3DMinMaxD(&turned, &place);
    box = {{turned.xmin, turned.ymin, turned.zmin}, {turned.xmax, turned.ymax, turned.zmax}};
    long contacts = 0; // 1 tool, 2 holder, 4 attachment
    if (int16_t* s = StateOf(kind, item->id, Part::Tool); s != nullptr && *s == 0 && tool != nullptr &&
                                                          Overlap(toolSwept, box) &&
                                                          TouchesAlongMove(facets, place, tool, m)) {
        *s = 2;
        contacts |= 1;
        Report(-5006, item, 0x10);
    }
    if (toolList != nullptr && SearchesProtrusion(toolList)) {
        SearchHolderProtrusion(toolList, facets, place, box, holder, m);
    } else if (int16_t* s = StateOf(kind, item->id, Part::Holder);
               s != nullptr && *s == 0 && holder != nullptr && Overlap(holderSwept, box) &&
               TouchesAlongMove(facets, place, holder, m)) {
        *s = 2;
        contacts |= 2;
        Report(-5007, item, 0x20);
    }
    int16_t* s = StateOf(kind, item->id, Part::Attachment);
    for (int k = 0; k < 3 && s != nullptr && *s == 0; ++k) {
        tagfacets* part = parts.facets[k];
        if (part == nullptr || !Overlap(SweptBox(part, m, &parts.place[k]), box)) continue;
        if (!TouchesAlongMove(facets, place, part, m, &parts.place[k])) continue;
        *s = 2;
        contacts |= 4;
        Report(-5008, item, 0x10);
    }
    // The machine model shows both sides of a contact in its error colour.
    if (contacts != 0 && MachineModelLoaded()) {
        MarkToolSpecCompErrors(CurrentToolChannel(), contacts);
        vmlSetErrSpecComp(GetKernelMachineModel().slot, WorkJigSpecCompId(kind, item->id), 2);
    }
}

} // namespace

double SmallestStockPitch() {
    double pitch = -1;
    for (long id = 0; id < kStockSlotCount; ++id)
        if (const QXLstock* stock = GetStockSlot(id); stock != nullptr && stock->bass != nullptr)
            if (stock->bass->dTileSize > 0 && (pitch < 0 || stock->bass->dTileSize < pitch))
                pitch = stock->bass->dTileSize;
    return pitch;
}

double JigCheckStepLength() {
    const GuiSimSettings& s = GetGuiSimSettings();
    const double h = s.specJigMargin != 0 ? s.jigMargin : GetInterferenceStepLength();
    // NaN fails the comparison too: a step count comes from every setting.
    return h >= kMinStepLength ? h : kMinStepLength;
}

double GetInterferenceStepLength() {
    if (!IsDexelEdition()) return 0.1;
    const double pitch = SmallestStockPitch();
    return pitch > 0 ? pitch / 3 : 0.1;
}

unsigned& JigCollisionStatus() {
    return g_status;
}

bool JigContactRaised(int part) {
    switch (part) {
    case 0:
        return AnyRaised(g_jigTool) || AnyRaised(g_chuckTool);
    case 1:
        return AnyRaised(g_jigHolder) || AnyRaised(g_chuckHolder);
    case 2:
        return AnyRaised(g_jigAttachment) || AnyRaised(g_chuckAttachment);
    default:
        return false;
    }
}

int16_t* JigContactState(int kind, int32_t id, int part) {
    switch (part) {
    case 0:
        return StateOf(kind, id, Part::Tool);
    case 1:
        return StateOf(kind, id, Part::Holder);
    case 2:
        return StateOf(kind, id, Part::Attachment);
    default:
        return nullptr;
    }
}

bool JigItemTouched(int kind, int32_t id) {
    for (int part = 0; part < 3; ++part)
        if (const int16_t* state = JigContactState(kind, id, part); state != nullptr && *state != 0) return true;
    return false;
}

long ResetBlockMachineModelStatus() {
    // A machine-coordinate block or a one-block work selection gives way to the modal selection.
    RestoreModalWorkSelection();
    for (int16_t* states : {g_jigTool, g_jigHolder, g_jigAttachment})
        std::fill(states, states + kMaxJigId, 0);
    for (int16_t* states : {g_chuckTool, g_chuckHolder, g_chuckAttachment})
        std::fill(states, states + kMaxChuckId, 0);
    ResetBlockStockLatches();
    KernelMachineModel& model = GetKernelMachineModel();
    if (model.slot >= 0) {
        vmlInitErrorStatus(model.slot);
        if (VmShowStatusResetEveryBlock()) vmlInitShowStatus(model.slot);
    }
    std::fill(std::begin(model.overStroke), std::end(model.overStroke), int16_t{0});
    return 1;
}

void CheckToolJigInterferenceAlongMove(const qxpos& start, const qxpos& end) {
    if (GetGuiSimSettings().jigCollision == 0) return;
    tagToolList* tool = ActiveToolCurrentChannel();
    const int toolChannel = CurrentToolChannel();
    tagAttachment* attachment = CurrentAttachment(toolChannel);
    if (tool == nullptr && attachment == nullptr) return;
    tagWUD* wud = CurrentChannelWorkJigList();
    if (wud == nullptr || (wud->jigs == nullptr && wud->chucks == nullptr)) return;
    // A turning tool has no revolved shape: its insert and holder are the bite's facets, all of them
    // the tool's part of a contact.
    const bool turning = tool != nullptr && qxlIsTurnTool(tool);
    tagfacets* toolFacets = nullptr;
    tagfacets* holderFacets = nullptr;
    if (turning) {
        toolFacets = tool->biteshape != nullptr ? tool->biteshape->allFacets : nullptr;
    } else if (tool != nullptr) {
        toolFacets = const_cast<tagfacets*>(tool->GetToolFacet());
        holderFacets = const_cast<tagfacets*>(tool->GetShankHolderFacet());
    }
    AttachmentParts parts;
    if (attachment != nullptr) {
        double tip[3];
        GetToolTipVector(tip, toolChannel);
        const int record = ChannelStateIndexOf(CurrentChannel());
        for (int k = 0; k < 3; ++k)
            if (GetAttachmentPartMatrix(&parts.place[k], toolChannel, record, k, tip) == 0) {
                parts.facets[k] = attachment->parts[k];
                slBuildAABBTreeModelFacets(parts.facets[k]);
            }
    }
    tagJigCheckMove m;
    // A tilted head turns the mill tool and its holder. A turning tool's outline is seen from its
    // insert's face; on the turret it faces the spindle from the other side, half a turn about X, as
    // the stock cut places it.
    tagSLm4x4s posture = RowMatrixOf(CurrentChannelState().headOrientation);
    if (turning)
        for (int row = 1; row < 3; ++row)
            for (int c = 0; c < 4; ++c)
                posture.m[row][c] = -posture.m[row][c];
    if (tool != nullptr) m.posture = &posture;
    m.h = JigCheckStepLength();
    const double length =
        std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y) +
                  (end.z - start.z) * (end.z - start.z));
    // A huge or NaN distance makes no step count: skip the move.
    if (!std::isfinite(length) || length / m.h > kMaxSteps) {
        PostNcMessage(-9998, 0, 49, 0);
        return;
    }
    m.steps = static_cast<int>(length / m.h) + 1;
    m.start = start;
    m.step = {(end.x - start.x) / m.steps, (end.y - start.y) / m.steps, (end.z - start.z) / m.steps};
    Box toolSwept{}, holderSwept{};
    for (tagfacets* f : {toolFacets, holderFacets}) {
        if (f == nullptr) continue;
        slBuildAABBTreeModelFacets(f);
        (f == toolFacets ? toolSwept : holderSwept) = SweptBox(f, m);
    }
    for (tagWrkJigItem* jig = wud->jigs; jig != nullptr; jig = jig->next)
        if (jig->donot_collisioncheck == 0)
            CheckOneJigItemAlongMove(kKindJig, jig, wud->spindleState, tool, toolFacets, holderFacets, toolSwept,
                      holderSwept, parts, m);
    for (tagWrkJigItem* chuck = wud->chucks; chuck != nullptr; chuck = chuck->next)
        if (chuck->donot_collisioncheck == 0)
            CheckOneJigItemAlongMove(kKindChuck, chuck, wud->spindleState, tool, toolFacets, holderFacets, toolSwept,
                      holderSwept, parts, m);
}
