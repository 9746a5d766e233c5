/*
 * Links a channel's tool stations to their tool, holder and attachment entries, and converts
 * points and nose directions by the channel's tool setting frame. Stations hold plain pointers
 * into the lists, found by number, so they have to be linked again when the lists change. A nose
 * direction goes through two steps: the machine plane and the frame's Y angle select a group, and
 * the group selects a row of a conversion table.
 */
#include "nckernel/GuiToolStations.h"

#include <cmath>

#include "cutsolid/slgeometry.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "toolform/qxltoollib.h"

namespace {

// Holder and attachment are reached through the tool, so a station whose tool number is not found
// loses all three links. The caller has to make sure that the magazine exists.
void LinkStation(ToolChannelRecord& rec, tagToolStation& s, long toolNumber) {
    tagToolList* tool = qxlExistToolList(rec.magazine, toolNumber, L'T');
    s.tool = tool;
    s.holder = tool != nullptr ? qxlGetHolderList(rec.magazine, tool->holderid) : nullptr;
    // The tool's idxno is one above the id the list is searched for: an idxno of 3 looks up 2.
    s.attachment = tool != nullptr ? qxlGetAttachList(&rec.attachments, tool->idxno - 1) : nullptr;
}

const ToolSettingFrame* Frame(long channel) {
    const ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    return rec != nullptr ? &rec->frame : nullptr;
}

// The machine type is the work table's plane: a tool set up for a YZ or ZY table is seen through the
// frame's turn about Y.
long NoseGroup(long channel) {
    const ToolSettingFrame* f = Frame(channel);
    return NoseDirectionGroup(MachinePlane(), f != nullptr ? f->angles[1] : 0.0);
}

} // namespace

// The result is ten times a row of the table in ConvertNoseDirection, or -1 for directions that
// stay as they are. For types 13 and 17 a Y angle of 90 gives -1, -90 gives 10 and any other
// angle, 0 included, gives 20.
long NoseDirectionGroup(long machineType, double rotationY) {
    if (machineType != 13 && machineType != 17) return 0;
    if (std::fabs(rotationY - 90) < 1e-10) return -1;
    if (std::fabs(rotationY + 90) < 1e-10) return 10;
    return 20;
}

long ConvertNoseDirection(long group, long nose, bool inverse) {
    // Each row is a permutation of 0 to 9, which is what makes the inverse search below unique.
    // With group 10, direction 1 becomes 2, and the inverse of 2 finds index 1 again.
    static const long kForward[3][10] = {{0, 2, 1, 4, 3, 7, 6, 5, 8, 9},
                                         {0, 2, 3, 4, 1, 6, 7, 8, 5, 9},
                                         {0, 4, 1, 2, 3, 8, 5, 6, 7, 9}};
    // Group -1 and directions outside 0 to 9 pass through unchanged. From here on the group has to
    // be below 30 to stay within the three rows.
    if (nose < 0 || nose > 9 || group < 0) return nose;
    const long(&table)[10] = kForward[group / 10];
    if (!inverse) return table[nose];
    for (long i = 0; i < 10; ++i)
        if (table[i] == nose) return i;
    return nose;
}

void guiAddStation(long channel, tagGUIPackParams* pack) {
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    if (rec == nullptr || rec->magazine == nullptr || pack == nullptr) return;
    tagToolStation* s = qxlAddToolStation(rec->magazine, pack->lValue[8]);
    // The station gets lValue[8] but is linked by the tool number in lValue[9], and the two may
    // differ.
    if (s != nullptr) LinkStation(*rec, *s, pack->lValue[9]);
}

void guiTool_CheckStation(long channel) {
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    if (rec == nullptr || rec->magazine == nullptr) return;
    // Relinks by each station's own number, which replaces a link made with another tool number in
    // guiAddStation.
    for (tagToolStation* s = rec->magazine->stations; s != nullptr; s = s->next)
        LinkStation(*rec, *s, s->number);
}

long guiTool_CheckAllExistHolder(long channel) {
    return CheckToolHolders(static_cast<int>(channel));
}

// A null output is skipped. Without a tool the number is 0, without an attachment it is -1. The
// position is written only if the attachment has a definition, so the caller should preset it.
long guiSaveCurStationID(long channel, long* tool, long* attachment, qxpos* position) {
    const ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    if (rec == nullptr || rec->magazine == nullptr) return -1;
    const ToolStationRecord& cur = rec->current;
    if (tool != nullptr) *tool = cur.tool != nullptr ? cur.tool->number : 0;
    if (attachment != nullptr) *attachment = cur.attachment != nullptr ? cur.attachment->number : -1;
    if (cur.attachment != nullptr && position != nullptr && cur.attachment->attachment != nullptr &&
        cur.attachment->attachment->definition != nullptr) {
        const double* v = cur.attachment->attachment->definition->values;
        *position = qxpos{v[0], v[1], v[2]};
    }
    return 0;
}

void guiGetToolSettingCoord(long channel, tagGUIPackParams* pack) {
    const ToolSettingFrame* f = Frame(channel);
    if (f == nullptr || pack == nullptr) return;
    pack->bFlag[0] = f->enabled;
    for (int i = 0; i < 3; ++i)
        pack->dValueEx[i] = f->angles[i];
}

// Gives the stored angle whether or not the frame is enabled, while the point conversions below
// leave the point alone when it is disabled.
double guiGetToolSettingCoordRotY(long channel) {
    const ToolSettingFrame* f = Frame(channel);
    return f != nullptr ? f->angles[1] : 0.0;
}

void guiGetToolSettingCoordPos(long channel, qxpos* point) {
    const ToolSettingFrame* f = Frame(channel);
    if (f == nullptr || point == nullptr || f->enabled == 0) return;
    *point = slMultiM3x3(*point, &f->matrix);
}

void guiGetToolSettingCoordPosInv(long channel, qxpos* point) {
    const ToolSettingFrame* f = Frame(channel);
    if (f == nullptr || point == nullptr || f->enabled == 0) return;
    // The inverse is computed from the current matrix on each call, so there is no second matrix
    // to keep in step.
    const tagSLm4x4s inverse = slM4x4Inverse(f->matrix);
    *point = slMultiM3x3(*point, &inverse);
}

long guiGetToolSettingCoordNose(long channel, long nose) {
    return ConvertNoseDirection(NoseGroup(channel), nose, false);
}

long guiGetToolSettingCoordNoseInv(long channel, long nose) {
    return ConvertNoseDirection(NoseGroup(channel), nose, true);
}
