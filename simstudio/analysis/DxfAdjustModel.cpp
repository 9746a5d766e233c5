/*
 * Collects a source and a target point, by picking, typing or menu, and keeps their difference as
 * the move to apply. Each change to a point is sent to the kernel for display and followed by
 * UpdateDifference, which keeps the three in step. The two button flags decide which point the
 * next pick fills.
 */
#include "simstudio/analysis/DxfAdjustModel.h"

#include "simstudio/analysis/DxfNumberText.h"

DxfAdjustModel::DxfAdjustModel(DxfDisplayCalls& kernel, DxfAdjustHost& host, int decimals)
    : m_kernel(kernel), m_host(host), m_decimals(decimals) {}

std::array<std::wstring, 3> DxfAdjustModel::Texts(const DxfPoint& p) const {
    return {DxfNumberText(p.x, m_decimals), DxfNumberText(p.y, m_decimals), DxfNumberText(p.z, m_decimals)};
}

// Slot 0 is the source and slot 1 the target, the same numbering OnPick uses when reading.
void DxfAdjustModel::ShowSource() {
    m_kernel.SetAdjustInfo(0, m_source);
}

void DxfAdjustModel::ShowTarget() {
    m_kernel.SetAdjustInfo(1, m_target);
}

void DxfAdjustModel::UpdateDifference() {
    m_difference = {m_target.x - m_source.x, m_target.y - m_source.y, m_target.z - m_source.z};
}

void DxfAdjustModel::PickButtons(bool sourceDown, bool targetDown) {
    m_sourceDown = sourceDown;
    m_targetDown = targetDown;
    // The source button wins when both were down.
    if (m_sourceDown) {
        m_targetDown = false;
        m_host.StartPickMode();
    } else if (m_targetDown) {
        m_sourceDown = false;
    }
}

void DxfAdjustModel::Reset() {
    m_source = m_target = m_difference = {};
    ShowSource();
    ShowTarget();
    UpdateDifference();
    m_layer = -1;
    m_picked = false;
    // The target flag passed here has no effect, as the source button wins.
    PickButtons(true, m_targetDown);
}

void DxfAdjustModel::Open() {
    Reset();
    m_kernel.SetCurrentLayer(-1);
    m_host.RedrawViews();
}

void DxfAdjustModel::OnPick() {
    DxfPoint point;
    int layer = -1;
    // A nonzero result leaves points, layer and buttons as they were.
    if (m_kernel.GetAdjustInfo(m_targetDown ? 1 : 0, point, layer) != 0) return;
    if (m_sourceDown) {
        m_layer = layer;
        m_source = point;
        ShowSource();
        // The first pick hands over to the target; later picks keep replacing the target until the
        // source button goes down again.
        PickButtons(false, true);
        m_picked = true;
    } else if (m_targetDown) {
        m_target = point;
        ShowTarget();
    }
    UpdateDifference();
}

void DxfAdjustModel::TypedTarget(int axis, const std::wstring& text) {
    const double v = DxfReadNumber(text);
    if (axis == 0) m_target.x = v;
    if (axis == 1) m_target.y = v;
    if (axis == 2) m_target.z = v;
    ShowTarget();
    UpdateDifference();
    m_host.RedrawViews();
}

void DxfAdjustModel::MenuPoint(int axis, const DxfPoint& point) {
    // A negative axis takes the whole point, 0 to 2 a single coordinate.
    if (axis < 0) m_target = point;
    if (axis == 0) m_target.x = point.x;
    if (axis == 1) m_target.y = point.y;
    if (axis == 2) m_target.z = point.z;
    ShowTarget();
    UpdateDifference();
    m_host.RedrawViews();
}

// SendApply runs while the difference still holds the move. With source x 10 and target x 25 the
// difference is 15; the source then becomes 25 and the difference 0, so a second Apply adds no
// further move.
void DxfAdjustModel::Apply() {
    m_host.SendApply();
    m_source = {m_source.x + m_difference.x, m_source.y + m_difference.y, m_source.z + m_difference.z};
    ShowSource();
    UpdateDifference();
    m_host.RedrawViews();
}

void DxfAdjustModel::Ok() {
    m_host.SendApply();
    m_host.EndPickMode();
}

void DxfAdjustModel::Cancel() {
    m_host.EndPickMode();
}
