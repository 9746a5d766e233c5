/*
 * Keeps the records behind the tool previews: one shared record is filled by callers, and the two
 * setters copy it into a turning or a milling record, check the copy and build the shape from it.
 * The previews point at these copies, so a change to the shared record shows only after its setter
 * has run again. A profile overflow is asked for after the build; it posts a message and turns the
 * result into -1.
 */
#include "nckernel/GuiPreview.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"

#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/MillToolPreview.h"
#include "nckernel/views/PreviewHelpers.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

namespace {

constexpr long kToolCheckMessage = -1121;
constexpr long kProfileOverflowDetail = -1148;

constexpr long kFaceMillDetail = -1157;
constexpr long kFaceMill = 90015, kUserDefinedTool = 90012;
constexpr long kToolSections = 36;

tagToolList g_record;
tagToolList g_turning;
tagToolList g_mill;

// The message detail of a failed milling-tool check.
long CheckDetail(long code) {
    // These codes map in one run: -300 gives -1122 and -317 gives -1139. The codes below have no
    // single distance to their details and are listed one by one.
    if (code <= -300 && code >= -317) return code - 822;
    switch (code) {
    case -318: return -1151;
    case -319: return -1152;
    case -320: return -1160;
    case -321: return -1161;
    case -332: return -1150;
    // A code without a detail still gets its message, with detail 0.
    default: return 0;
    }
}

} // namespace

tagToolList& PreviewToolRecord() {
    return g_record;
}

tagToolList& PreviewTurningTool() {
    return g_turning;
}

void ReleasePreviewBite() {
    // The pointer is replaced by what the destroy call returns, so the record does not keep the
    // old shape.
    g_turning.biteshape = qxlDestroyBiteShape(g_turning.biteshape);
}

long guiSetPreviewBite() {
    // The copy frees the shape built before; a record that fails its check shows nothing.
    g_turning.Copy(g_record);
    PreviewBiteTool() = &g_turning;
    // Stays -1 when the check fails or no shape can be created. A build result other than 0 is
    // returned as it is, once the unfinished shape has been released.
    long result = -1;
    if (qxlChkBiteParams(&g_turning) == 0) {
        g_turning.biteshape = qxlCreateBiteShape();
        if (g_turning.biteshape != nullptr) {
            result = qxlBuildBiteShape(g_turning.biteshape, 0.0, 0.0, &g_turning);
            if (result != 0) ReleasePreviewBite();
        }
    }
    if (ToolProfileOverflow() != 0) {
        PostNcMessage(kToolCheckMessage, kProfileOverflowDetail, 0, 0);
        return -1;
    }
    return result;
}

long guiInitPreviewToolData() {
    g_record.DeleteShape();
    g_record.InitParams();
    return 0;
}

long guiSetPreviewTool() {
    g_mill.Copy(g_record);
    MillToolPreview& preview = GetMillToolPreview();
    // The preview is linked before the check, so it refers to the new record even when no shape
    // can be built for it.
    preview.tool = &g_mill;
    preview.holder = g_mill.holderid;
    preview.attachment = g_mill.idxno;
    preview.magazine = static_cast<int>(LastToolFileChannel());
    if (qxlChkMillParams(&g_mill) == 0) {
        const tagToolMagazine* magazine = ToolChannelMagazine(preview.magazine);
        // A channel without a magazine builds its tool with no holder list.
        if (qxlBuildToolShape(&g_mill, magazine != nullptr ? magazine->holders : nullptr, 1, 0.0, kToolSections) != 0)
            g_mill.DeleteShape();
    }
    if (ToolProfileOverflow() != 0) {
        PostNcMessage(kToolCheckMessage, kProfileOverflowDetail, 0, 0);
        return -1;
    }
    // Only a profile overflow gives -1; a failed check or build returns 0 as well.
    return 0;
}

long guiCheckMillParams() {
    // Face mills have a check of their own and leave here, so the general check does not run for
    // them.
    if (g_record.type == kFaceMill) {
        if (!g_record.CheckFacemillParams()) return 0;
        PostNcMessage(kToolCheckMessage, kFaceMillDetail, 0, 0);
        return -1;
    }
    const long code = qxlChkMillParams(&g_record);
    if (code < 0) {
        PostNcMessage(kToolCheckMessage, CheckDetail(code), 0, 0);
        // The caller gets the check's own negative code here, but a plain -1 from the other two
        // failures.
        return code;
    }
    if (g_record.type == kUserDefinedTool && ToolProfileOverflow() != 0) {
        PostNcMessage(kToolCheckMessage, kProfileOverflowDetail, 0, 0);
        return -1;
    }
    return 0;
}

// Ids 1 and 58 compute a length from angle, diameter and length; id 3 computes the angle from the
// point length and diameter. Any other id gives 0.
double guiUpdateDrillParam(long id, double diameter, double pointAngle, double pointLength, double length) {
    if (id == 1 || id == 58) return qxlGetDrillEdgeLen(pointAngle, diameter, length);
    if (id == 3) return qxlGetDrillAngle(pointLength, diameter);
    return 0;
}
