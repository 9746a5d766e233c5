/*
 * Computes a new work-coordinate position from the current origin and the rotary and offset values
 * typed in the dialog. SetCurrent has to run before OnInitDialog, which shows the origin and lists
 * the possible targets. The kernel does the transform in OnCalculate, and the result lives in the
 * view's fields until OnOK reads it into the members.
 */
#include "simstudio/analysis/CalcWcoordModel.h"

#include "simstudio/analysis/CalcNumberText.h"

using namespace calcwcoord_ids;

CCalcWcoordModel::CCalcWcoordModel(CalcWcoordCalls& kernel, CalcWcoordView& view, int decimals)
    : m_kernel(kernel), m_view(view), m_decimals(decimals) {}

void CCalcWcoordModel::SetCurrent(const tagGUIPackParams& pack) {
    m_channel = PackIntSlot(pack, 0);
    m_current = PackIntSlot(pack, 1);
    m_origin = {pack.dValueEx[0], pack.dValueEx[1], pack.dValueEx[2]};
}

void CCalcWcoordModel::OnInitDialog() {
    m_view.SetText(kCurrentName, m_kernel.WorkCoordName(m_channel, m_current));
    Write(kCurrentX, m_origin);
    int selected = 0;
    int entries = 0;
    long index = -1;
    // The walk is bounded by the table's size, whatever the kernel answers.
    for (int step = 0; step < kCoordLimit; ++step) {
        index = m_kernel.guiGetNextCoord(m_channel, index);
        if (index < 0) break;
        // Index 0 is not offered as a target, but the walk continues from it.
        if (index == 0) continue;
        m_view.AddTarget(m_kernel.WorkCoordName(m_channel, index), index);
        // The view selects by row, not by index: if the walk gives 0, 1, 2, 5 and the current
        // index is 5, row 2 is selected. Without a match row 0 stays.
        if (index == m_current) selected = entries;
        ++entries;
    }
    if (entries > 0) m_view.SelectTarget(selected);
    for (int first : {kRotation1, kOffsetX, kResultX})
        Write(first, {0, 0, 0});
}

// The three ids of a point must be consecutive, as 1022, 1023 and 1024 are.
qxpos CCalcWcoordModel::Read(int firstId) const {
    return {CalcReadNumber(m_view.Text(firstId)), CalcReadNumber(m_view.Text(firstId + 1)),
            CalcReadNumber(m_view.Text(firstId + 2))};
}

void CCalcWcoordModel::Write(int firstId, const qxpos& p) {
    m_view.SetText(firstId, CalcFormatNumber(p.x, m_decimals));
    m_view.SetText(firstId + 1, CalcFormatNumber(p.y, m_decimals));
    m_view.SetText(firstId + 2, CalcFormatNumber(p.z, m_decimals));
}

void CCalcWcoordModel::OnCalculate() {
    const qxpos rotary = Read(kRotation1);
    const qxpos offset = Read(kOffsetX);
    Write(kResultX, m_kernel.guiGetCalcCoordPoint(m_origin, rotary, offset));
}

void CCalcWcoordModel::TakePoint(int button, const qxpos& point) {
    if (button == kRotationButton) Write(kRotation1, point);
    else if (button == kOffsetButton) Write(kOffsetX, point);
}

void CCalcWcoordModel::OnOK() {
    const long selected = m_view.SelectedTarget();
    // With no target selected, the earlier choice is kept.
    if (selected >= 0) m_chosen = selected;
    // The result comes from the field text, so it has the shown precision: with 4 decimals,
    // 1.23456 is returned as 1.2346.
    m_result = Read(kResultX);
    const qxpos rotation = Read(kRotation1);
    m_rotation[0] = rotation.x;
    m_rotation[1] = rotation.y;
    m_rotation[2] = rotation.z;
}
