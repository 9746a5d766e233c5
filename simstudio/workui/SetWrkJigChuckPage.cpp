/*
 * Keeps a jig's or chuck's fields and the page's controls in step. Loading a record fills the
 * fields and InitPage or LoadItem shows them; edits, clicks and the shape choice then change the
 * fields, set m_bModified and call SendItemChanged. StoreItem writes the fields back through the
 * base dialog class. The clamp check box is the exception: its state lives in the view and reaches
 * m_bClamp in StoreItem.
 */
#include "simstudio/workui/SetWrkJigChuckPage.h"
#include "simstudio/workui/PackHead.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The head slots state how much is filled in, here one integer, one path and thirteen doubles, so
// they must change together with the data. ReadShapePack takes the same slots back without looking
// at the head.
void FillShapePack(tagGUIPackParams& pack, long kind, const std::wstring& file, const std::array<double, 13>& params) {
    pack.lValue[0] = 1;
    PackIntSlot(pack, 0) = static_cast<int32_t>(kind);
    pack.lValue[pack_head::kPaths] = 1;
    platform::PutUtf16(pack.szPath[0], kWjPathChars + 1, file);
    pack.lValue[pack_head::kDoubles] = 13;
    for (int i = 0; i < 13; ++i)
        pack.dValue[i] = params[static_cast<std::size_t>(i)];
}

void ReadShapePack(const tagGUIPackParams& pack, std::int32_t& kind, std::wstring& file, std::array<double, 13>& params) {
    kind = PackIntSlot(pack, 0);
    file = platform::GetUtf16(pack.szPath[0]);
    for (int i = 0; i < 13; ++i)
        params[static_cast<std::size_t>(i)] = pack.dValue[i];
}
} // namespace

JigChuckPageModel::JigChuckPageModel(SetWrkJigCalls& kernel, JigChuckPageView& view, int decimals)
    : WjPlacementPage(kernel, view, decimals, true), m_view(view) {}

void JigChuckPageModel::InitPage() {
    m_view.SetColour(m_color);
    m_undo.Start(m_pos, m_rot);
    RefreshPlacementEdits(true);
    ShowClampValue();
    m_view.SetClampCheck(m_bClamp != 0);
    if (m_bChuck && m_nJawKind == wj_jaw::kStl) m_view.EnableClampControls(false);
    m_view.EnableClampCalc(m_dWorkDiameter > 0);
}

void JigChuckPageModel::ShowClampValue() {
    if (m_view.PageWindowExists()) m_view.SetEditText(jig_page_id::kClampValue, WjLengthText(m_dClampValue, m_decimals));
}

long JigChuckPageModel::LoadItem(const tagWrkJigInterface& record, bool undo) {
    const long result = CWrkJigChuckDlg::LoadItem(record, undo);
    // A record can be loaded before the page has its window. The fields are then filled all the
    // same, and InitPage shows them later.
    if (m_view.PageWindowExists()) {
        m_view.SetColour(m_color);
        RefreshPlacementEdits(true);
    }
    return result;
}

long JigChuckPageModel::StoreItem(tagWrkJigInterface& record) {
    // Without a window there is no check box to ask, so the m_bClamp from the last load is kept.
    if (m_bChuck && m_view.PageWindowExists()) m_bClamp = m_view.ClampChecked() ? 1 : 0;
    return CWrkJigChuckDlg::StoreItem(record);
}

long JigChuckPageModel::EditShape() {
    auto item = std::make_unique<tagGUIPackParams>();
    // The shape choice is given one cylinder kind: a cylinder along X or Y goes in as kCylinder,
    // and after confirming, the kind found in the pack replaces m_nShapeKind.
    const bool axisKind = m_nShapeKind == wj_shape::kCylinderX || m_nShapeKind == wj_shape::kCylinderY;
    FillShapePack(*item, axisKind ? wj_shape::kCylinder : m_nShapeKind, m_strShapeFile, m_dShapeParam);
    std::unique_ptr<tagGUIPackParams> jaws;
    if (m_bChuck) {
        jaws = std::make_unique<tagGUIPackParams>();
        FillShapePack(*jaws, m_nJawKind, m_strJawFile, m_dJawParam);
    }
    const long result = m_view.RunShapeChoice(m_bChuck ? wj_shape_mode::kChuck : wj_shape_mode::kJig,
                                              m_bDiameterMode != 0, *item, jaws.get());
    // Nothing has been written to the fields yet, so any result but 1 leaves shape, jaws and
    // m_bModified as they were.
    if (result != 1) return result;
    ReadShapePack(*item, m_nShapeKind, m_strShapeFile, m_dShapeParam);
    if (jaws) {
        ReadShapePack(*jaws, m_nJawKind, m_strJawFile, m_dJawParam);
        if (m_nJawKind == wj_jaw::kStl) {
            m_view.SetClampCheck(false);
            m_view.EnableClampControls(false);
        } else {
            m_view.EnableClampControls(true);
        }
    }
    m_bModified = 1;
    m_view.SendItemChanged(1, 1);
    return result;
}

void JigChuckPageModel::OnEditCommitted(int id) {
    if (id == jig_page_id::kClampValue) {
        m_dClampValue = WjTextToDouble(m_view.EditText(id));
        ShowClampValue();
        m_bModified = 1;
        // An unchecked clamp value is kept and marked as modified, but the dialog is not told of
        // it.
        if (m_view.ClampChecked()) m_view.SendItemChanged(1, 0);
        return;
    }
    OnPlacementCommitted(id);
}

long JigChuckPageModel::CommitFocusedEdit() {
    const int id = m_view.FocusedEdit();
    return CommitEdit(id, id == jig_page_id::kClampValue ? &m_dClampValue : PlacementField(id));
}

void JigChuckPageModel::OnClampClicked() {
    m_bModified = 1;
    m_view.SendItemChanged(1, 0);
}

void JigChuckPageModel::OnCalcClampValue() {
    const double d = m_dWorkDiameter;
    // Written as a negated comparison so that a NaN diameter is turned away along with zero and
    // negative ones.
    if (!(d > 0)) return;
    const double p1 = m_dJawParam[1], p2 = m_dJawParam[2], p3 = m_dJawParam[3];
    const bool outer = m_nWorkVariant == 0;
    // With d = 50, block jaws with p1 = 10 and p2 = 40 give 40 - 25 = 15 for variant 0 and 40 + 10
    // - 25 = 25 otherwise. Inner jaws with p1 = 10, p2 = 30 and p3 = 60 give 60 - (25 + 30 - 10) =
    // 15 and 60 - 25 = 35.
    double value = 0;
    if (m_nJawKind == wj_jaw::kBlock) value = outer ? p2 - d / 2 : p2 + p1 - d / 2;
    else if (m_nJawKind == wj_jaw::kOuter) value = outer ? p3 - d / 2 : p3 + p1 - d / 2;
    else if (m_nJawKind == wj_jaw::kInner) value = outer ? p3 - (d / 2 + p2 - p1) : p3 - d / 2;
    // A computed value is a change like a typed one: without the mark OK would not write it.
    if (std::fabs(value - m_dClampValue) > kWjPlacementTolerance) m_bModified = 1;
    m_dClampValue = value;
    ShowClampValue();
    if (m_view.ClampChecked()) m_view.SendItemChanged(1, 0);
}

void JigChuckPageModel::OnColourChanged(std::uint32_t colour) {
    m_color = colour;
    m_bModified = 1;
    m_view.SendItemChanged(1, 0);
}

void JigChuckPageModel::ClampDiameterChanged() {
    if (m_view.PageWindowExists()) m_view.EnableClampCalc(m_dWorkDiameter > 0);
}
