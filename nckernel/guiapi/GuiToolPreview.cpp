#include "nckernel/GuiPreview.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"

#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/PreviewHelpers.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

namespace {

constexpr long kToolCheckMessage = -1121;
constexpr long kProfileOverflowDetail = -1148;

tagToolList g_record;
tagToolList g_turning;

} // namespace

tagToolList& PreviewToolRecord() {
    return g_record;
}

tagToolList& PreviewTurningTool() {
    return g_turning;
}

void ReleasePreviewBite() {
    g_turning.biteshape = qxlDestroyBiteShape(g_turning.biteshape);
}

long guiSetPreviewBite() {
    // The copy frees the shape built before; a record that fails its check shows nothing.
    g_turning.Copy(g_record);
    PreviewBiteTool() = &g_turning;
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
