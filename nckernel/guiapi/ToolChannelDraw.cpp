/*
 * Places the tool tip at the channel state's tool position and works outward from there. Display
 * settings and collision latches are first reduced to one style, whose zero modes switch parts
 * off. The tool is then drawn about the tip under the head orientation, and an attachment is
 * pushed back by the tip vector, its base point and the tool-offset origin so that it meets the
 * tool. OpenGL matrices are pushed and popped around the drawing, so the caller's current matrix
 * comes back unchanged.
 */
#include "nckernel/guiapi/ToolChannelDraw.h"

#include <GL/gl.h>

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/workactions/JigInterference.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

namespace {

bool AnySet(const int16_t (&latches)[kStockSlotCount]) {
    for (int16_t l : latches)
        if (l != 0) return true;
    return false;
}

// The tool's tip in drawing coordinates, before the attachment's seat.
qxpos TipInDrawing(const ToolStationRecord& s) {
    // The result is the negated tip vector: a mill tool of length 100 in a holder of length 50
    // gives (0, 0, -150). The mill test comes first, so cutterxyz counts here only for other
    // tools, and it is taken unturned.
    const tagToolList* t = s.tool;
    if (t == nullptr) return qxpos{0, 0, 0};
    if (qxlIsMillTool(t)) return qxpos{0, 0, -(t->length + (s.holder != nullptr ? s.holder->length : 0.0))};
    if (t->usecutterxyz == 1) return qxpos{-t->cutterxyz[0], -t->cutterxyz[1], -t->cutterxyz[2]};
    if (t->biteshape != nullptr) {
        // The insert turns with the channel's tool orientation, as in the tool-tip offset.
        const qxpos& tip = t->biteshape->tipOffset;
        const tagSLm4x4s orientation = RowMatrixOf(CurrentChannelState().headOrientation);
        return slMultiM3x3(qxpos{-tip.x, -tip.y, -tip.z}, &orientation);
    }
    return qxpos{0, 0, 0};
}

// A tool set from the turret's tool-offset origin: the attachment hangs back by that origin, seen in
// the tool-setting frame while it is enabled.
qxpos OriginInDrawing(const ToolChannelRecord& rec) {
    const tagToolList* t = rec.current.tool;
    if (t == nullptr || t->usecutterxyz != 1) return qxpos{0, 0, 0};
    const qxpos o{rec.toolOffsetOrigin[0], rec.toolOffsetOrigin[1], rec.toolOffsetOrigin[2]};
    if (!rec.frame.enabled) return o;
    const tagSLm4x4s inverse = slM4x4Inverse(rec.frame.matrix);
    return slMultiM3x3(o, &inverse);
}

// Multiplies onto the current OpenGL matrix, so callers keep it between a push and a pop.
void MultiplyRowMatrix(const double columnMatrix[16]) {
    const tagSLm4x4s m = RowMatrixOf(columnMatrix);
    glMultMatrixd(&m.m[0][0]);
}

void DrawTool(const ToolStationRecord& s, const ToolDrawStyle& style, const ChannelState& record) {
    // The head orientation must not outlast the tool: DrawCurrentTool applies it again for the
    // attachment, which would otherwise be turned twice.
    glPushMatrix();
    MultiplyRowMatrix(record.headOrientation);
    // The tool must not be null here. A turning tool without an insert shape draws nothing.
    if (qxlIsTurnTool(s.tool)) {
        if (s.tool->biteshape != nullptr)
            qxlShowBite(style.toolMode, s.tool->biteshape, style.tool, style.edge);
    } else {
        qxlShowToolEx(style.toolMode, s.tool, style.tool, style.edge, style.holder);
    }
    glPopMatrix();
}

} // namespace

ToolDrawStyle CurrentToolDrawStyle(uint16_t flags, long toolColour, long attachmentColour) {
    const GuiSimSettings& settings = GetGuiSimSettings();
    const StockCutLatches& latches = GetStockCutLatches();
    ToolDrawStyle style;
    if (settings.toolColorType != 0) {
        style.tool = settings.toolColorShank;
        style.edge = settings.toolColorEdge;
        style.holder = settings.toolColorHolder;
    } else {
        // Edge and holder keep the defaults 0 and 2 in this case.
        style.tool = toolColour;
    }
    // The stock slots' latches and the contacts with jigs and chucks in this block.
    if (AnySet(latches.toolRapid) || JigContactRaised(0)) style.tool = style.edge = kCollisionColour;
    if (AnySet(latches.toolCut)) style.edge = kCollisionColour;
    if (AnySet(latches.holder) || JigContactRaised(1)) style.holder = kCollisionColour;
    style.attachment =
        AnySet(latches.attachmentPart) || JigContactRaised(2) ? kCollisionColour : attachmentColour;
    const bool second = (flags & 0x28) != 0;
    // The 16 is added only to a nonzero mode, since 16 alone would count as a tool to draw. Flags
    // 0x0B give tool mode 19 and no attachment; 0x2C gives tool mode 0 and attachment mode 20.
    style.toolMode = flags & 0x3;
    if (style.toolMode != 0 && second) style.toolMode += 16;
    if (flags & 0x4) style.attachmentMode = second ? 20 : 4;
    return style;
}

long DrawCurrentTool(QxViewCtx* view, int channel) {
    const GuiSimSettings& settings = GetGuiSimSettings();
    const ToolChannelRecord* rec = GetToolChannel(channel);
    if (view == nullptr || rec == nullptr || (settings.toolShow & 0x7) == 0) return 0;
    const ToolStationRecord& s = rec->current;
    tagAttachment* attachment = CurrentAttachment(channel);
    const ToolDrawStyle style =
        CurrentToolDrawStyle(settings.toolShow, s.tool != nullptr ? s.tool->cutcolor : 0,
                             attachment != nullptr ? attachment->state : 0);
    const ChannelState& record = CurrentChannelState();
    // Used only to place the attachment; the tool itself is drawn straight at the tool position.
    qxpos d = TipInDrawing(s);

    glPushMatrix();
    glTranslated(record.toolPosition[0], record.toolPosition[1], record.toolPosition[2]);
    if (attachment != nullptr) {
        if (s.tool != nullptr) {
            const tagSLm4x4s seat = AttachmentMillSeat(attachment);
            d = slMultiM3x3(d, &seat);
            if (style.toolMode != 0) DrawTool(s, style, record);
        }
        if (style.attachmentMode != 0) {
            MultiplyRowMatrix(record.headOrientation);
            const qxpos origin = OriginInDrawing(*rec);
            glTranslated(-origin.x, -origin.y, -origin.z);
            const qxpos base = AttachmentBasePoint(attachment);
            // Subtracting the negated tip moves the attachment away from the tip: with d.z = -150
            // and base.z = 40 the shift is +110. Without a tool d is zero.
            glTranslated(-(base.x + d.x), -(base.y + d.y), -(base.z + d.z));
            qxlShowAttachment(attachment, style.attachment, style.attachmentMode);
        }
    } else if (s.tool != nullptr && style.toolMode != 0) {
        DrawTool(s, style, record);
    }
    glPopMatrix();
    return 0;
}
