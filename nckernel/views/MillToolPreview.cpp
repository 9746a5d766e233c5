/*
 * Draws one milling tool with OpenGL and computes the box around it, both from a single shared
 * record that callers fill in through a reference. Both need a tool whose milling shape is built,
 * and both look up holder, attachment and orientation setting through the record's magazine index
 * at call time. For the box, the tool's extents are turned about the origin while its position is
 * carried apart as a point, and the two are joined at the end.
 */
#include "nckernel/views/MillToolPreview.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/views/PreviewHelpers.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

MillToolPreview g_preview;

bool ShapeBuilt() {
    return g_preview.tool != nullptr && g_preview.tool->IsMillShapeBuilt();
}

ToolChannelRecord* Channel() {
    return GetToolChannel(g_preview.magazine);
}

// L: the length offset plus the length of the tool's holder in its magazine.
double HangingLength() {
    // The holder counts only when its channel, magazine and list entry are all found; otherwise
    // the offset stands alone. An offset of 50 with a holder of 30 gives 80, which puts the tool
    // at z = -80.
    double length = g_preview.lengthOffset;
    const ToolChannelRecord* channel = Channel();
    if (channel != nullptr && channel->magazine != nullptr && g_preview.holder != 0)
        if (const tagHolderList* h = qxlGetHolderList(channel->magazine, g_preview.holder)) length += h->length;
    return length;
}

tagAttachment* Attachment() {
    if (g_preview.attachment < 1) return nullptr;
    ToolChannelRecord* channel = Channel();
    if (channel == nullptr) return nullptr;
    // Attachment numbers start at 1 and list indices at 0, so number 3 reads entry 2.
    tagAttachList* entry = qxlGetAttachList(&channel->attachments, g_preview.attachment - 1);
    if (entry == nullptr || entry->attachment == nullptr) return nullptr;
    tagAttachment* a = entry->attachment;
    // Built on first need. If there is still no placement the attachment counts as absent, so
    // callers may use placement untested, but each part can still be null.
    if (a->parts[0] == nullptr || a->placement == nullptr) qxlBuildAttachment(a);
    return a->placement != nullptr ? a : nullptr;
}

const ToolSettingFrame* Orientation() {
    const ToolChannelRecord* channel = Channel();
    return channel != nullptr && channel->frame.enabled ? &channel->frame : nullptr;
}

tagSLm4x4s TurnAboutZ(double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    tagSLm4x4s m{};
    slM4x4pReset(&m);
    // Row vectors multiplied from the left, as the other preview turns.
    m.m[0][0] = c, m.m[0][1] = s, m.m[1][0] = -s, m.m[1][1] = c;
    return m;
}

void Widen(tagMinMax3& box, const qxpos& p) {
    box.xmin = std::min(box.xmin, p.x), box.ymin = std::min(box.ymin, p.y), box.zmin = std::min(box.zmin, p.z);
    box.xmax = std::max(box.xmax, p.x), box.ymax = std::max(box.ymax, p.y), box.zmax = std::max(box.zmax, p.z);
}

// GL reads the 16 values column by column, which for a row-vector matrix stored by rows gives the
// same transform, so nothing is transposed.
void MultMatrix(const tagSLm4x4s& m) {
    glMultMatrixd(&m.m[0][0]);
}

} // namespace

MillToolPreview& GetMillToolPreview() {
    return g_preview;
}

long GetMillToolPreviewBounds(long subMode, qxpos* min, qxpos* max) {
    if (min == nullptr || max == nullptr || !ShapeBuilt() || (subMode != 0 && subMode != 1)) return -1;
    qxpos p{0, 0, -HangingLength()};
    tagMinMax3 attachmentBox{0, 0, 0, 0, 0, 0};
    tagMinMax3 tool = g_preview.tool->GetMinMax();
    if (tagAttachment* a = Attachment()) {
        for (int part = 0; part < 2; ++part) {
            qxpos lo{}, hi{};
            if (a->parts[part] == nullptr || slGetMinMaxFacets(&lo, &hi, a->parts[part]) != 0) continue;
            // A turned part reaches as far as any of its eight corners, not only its two extremes.
            tagMinMax3 turned{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
            slRotate3DMinMaxD(&turned, &a->placement->partTransforms[part]);
            Widen(attachmentBox, {turned.xmin, turned.ymin, turned.zmin});
            Widen(attachmentBox, {turned.xmax, turned.ymax, turned.zmax});
        }
        const tagSLm4x4s& matrix = a->placement->orientation;
        const qxpos& at = a->placement->resultPoint;
        const tagSLm4x4s turn = TurnAboutZ(-PreviewAttachmentAngle(*a));
        // Turned first, then shifted; the other way round resultPoint would be turned too. With a
        // matrix that takes -Z to +X, a length of 80 and a resultPoint of (0, 0, -50) give (80, 0,
        // -50).
        p = slMultiM3x3(p, &matrix);
        p = {p.x + at.x, p.y + at.y, p.z + at.z};
        p = slMultiM3x3(p, &turn);
        slRotate3DMinMaxD(&tool, &matrix);
        slRotate3DMinMaxD(&tool, &turn);
    }
    if (const ToolSettingFrame* frame = Orientation()) {
        p = slMultiM3x3(p, &frame->matrix);
        slRotate3DMinMaxD(&tool, &frame->matrix);
    }
    const tagMinMax3 moved{tool.xmin + p.x, tool.ymin + p.y, tool.zmin + p.z,
                           tool.xmax + p.x, tool.ymax + p.y, tool.zmax + p.z};
    if (subMode == 0) {
        *min = {moved.xmin, moved.ymin, moved.zmin};
        *max = {moved.xmax, moved.ymax, moved.zmax};
        return 0;
    }
    *min = {std::min({moved.xmin, attachmentBox.xmin, 0.0}), std::min({moved.ymin, attachmentBox.ymin, 0.0}),
            std::min({moved.zmin, attachmentBox.zmin, 0.0})};
    *max = {std::max({moved.xmax, attachmentBox.xmax, 0.0}), std::max({moved.ymax, attachmentBox.ymax, 0.0}),
            std::max({moved.zmax, attachmentBox.zmax, 0.0})};
    return 0;
}

void DrawMillToolPreview() {
    if (!ShapeBuilt()) return;
    tagToolList* tool = g_preview.tool;
    tagAttachment* attachment = Attachment();
    glPushMatrix();
    if (const ToolSettingFrame* frame = Orientation()) MultMatrix(frame->matrix);
    // This inner level holds the tool's own placement and is popped before the attachment is
    // drawn, which then gets the orientation setting alone. GL applies the last call first: the
    // tool is lowered by its length, turned, then moved to resultPoint.
    glPushMatrix();
    if (attachment != nullptr) {
        const qxpos& at = attachment->placement->resultPoint;
        glTranslated(at.x, at.y, at.z);
        MultMatrix(attachment->placement->orientation);
    }
    glTranslated(0.0, 0.0, -HangingLength());
    qxlShowToolEx(19, tool, g_preview.magazine, 0, 2);
    qxlShowToolOutlineEx(tool, 7, 3);
    glPopMatrix();
    if (attachment != nullptr) qxlShowAttachment(attachment, 2, 20);
    glPopMatrix();
}
