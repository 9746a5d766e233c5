#include "nckernel/GuiPreviewLine.h"

#include "nckernel/GuiHolderCombine.h"
#include "nckernel/guiapi/ToolPreviewRecords.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/PreviewHelpers.h"
#include "toolform/qxltoollib.h"
#include "toolform/qxoutlines.h"
#include "toolform/toolform.h"

namespace {

constexpr long kToolCheckMessage = -1121;
constexpr long kHolderCheckMessage = -1142;
constexpr long kProfileOverflowDetail = -1148;
constexpr long kSelectedVertex = 2; // the vertex highlight: the edge's row is selected
constexpr long kUserDefinedBite = 80011, kUserDefinedBiteDxf = 80111;

bool InOutline(long index) {
    return index >= 0 && index < PreviewOutline().GetCount();
}

void ClearSelection() {
    PreviewOutlineSelection() = {};
}

long BiteCheckDetail(long code) {
    switch (code) {
    case -330: return -1140;
    case -331: return -1141;
    case -332: return -1150;
    default: return 0;
    }
}

} // namespace

void guiInsertPreviewLineItem(long index, double x, double z, double radius) {
    PreviewOutline().PushEdge(index, qxpos{x, 0, z}, radius);
}

void guiAddPreviewLineItem(double x, double z, double radius) {
    PreviewOutline().PushEdge(qxpos{x, 0, z}, radius);
}

void guiSetPreviewLineItem(long index, double x, double z, double radius) {
    if (!InOutline(index)) return;
    CQxOutlines& outline = PreviewOutline();
    outline.SetVertex(index, qxpos{x, 0, z});
    outline.SetArcRadius(index, radius);
}

void guiDeletePreviewLineItem(long index) {
    ClearSelection();
    // The outline wraps indexes round; an index outside it must not delete some other edge.
    if (InOutline(index)) PreviewOutline().DeleteEdge(index);
}

void guiGetPreviewLineItemData(long index, double* x, double* z, double* radius) {
    const CQxOutlines& outline = PreviewOutline();
    qxpos vertex{};
    if (!outline.GetVertex(index, vertex)) return;
    double r = 0;
    if (!outline.GetArcRadius(index, r)) r = 0;
    if (x != nullptr) *x = vertex.x;
    if (z != nullptr) *z = vertex.z;
    if (radius != nullptr) *radius = r;
}

long guiGetPreviewLineItemCount() {
    return PreviewOutline().GetCount();
}

bool guiSetFilletLineItem(long index, double radius) {
    return InOutline(index) && PreviewOutline().SetFillet(index, radius);
}

long guiGetSelectedLineIndex() {
    const PreviewOutlinePick& pick = PreviewOutlineSelection();
    return pick.element == kSelectedVertex ? static_cast<long>(pick.edge) : -1;
}

void guiSetSelectedLineItem(long index) {
    PreviewOutlineSelection() = {static_cast<unsigned long>(index), kSelectedVertex};
}

long guiCheckPreviewLineOrder() {
    std::vector<udefparam> points;
    PreviewOutline().GetUdefParamLine(points);
    return CheckOrderUdefParamArray(points);
}

void guiReverseOrderPreviewLine() {
    std::vector<udefparam> points;
    PreviewOutline().GetUdefParamLine(points);
    ReverseOrderLine(points);
    SetPreviewOutline(points);
}

std::vector<double> guiConvertUdefParamArrayToDouble(const std::vector<udefparam>& points) {
    std::vector<double> values;
    values.reserve(points.size() * 3);
    for (const udefparam& p : points) {
        values.push_back(p.x);
        values.push_back(p.z);
        values.push_back(p.arc ? p.radius : 0.0);
    }
    return values;
}

long guiCheckBiteParams() {
    tagToolList& record = PreviewToolRecord();
    const long code = qxlChkBiteParams(&record);
    if (code < 0) {
        PostNcMessage(kToolCheckMessage, BiteCheckDetail(code), 0, 0);
        return code;
    }
    if ((record.type == kUserDefinedBite || record.type == kUserDefinedBiteDxf) && ToolProfileOverflow() != 0) {
        PostNcMessage(kToolCheckMessage, kProfileOverflowDetail, 0, 0);
        return -1;
    }
    return 0;
}

long guiCheckCombineHolderParams(long holderId) {
    const long code = CHolderCombine::GetInstance().ValidateParam(holderId);
    if (code != 0) PostNcMessage(kHolderCheckMessage, code, 0, 0);
    return code;
}

long guiCheckFacemillParam(bool tip, long type, const std::vector<double>& values) {
    return qxlCheckFacemillParams(tip, type, values);
}
