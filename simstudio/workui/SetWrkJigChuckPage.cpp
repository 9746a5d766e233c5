#include "simstudio/workui/SetWrkJigChuckPage.h"

#include "simstudio/workui/WorkPageModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
constexpr int kPlacementIds[6] = {work_page_id::kPosX, work_page_id::kPosY, work_page_id::kPosZ,
                                  work_page_id::kRotX, work_page_id::kRotY, work_page_id::kRotZ};

void FillShapePack(tagGUIPackParams& pack, long kind, const std::wstring& file, const std::array<double, 13>& params) {
    pack.lValue[0] = 1;
    PackIntSlot(pack, 0) = static_cast<int32_t>(kind);
    pack.lValue[3] = 1;
    const std::size_t n = std::min<std::size_t>(file.size(), kWjPathChars);
    for (std::size_t i = 0; i < n; ++i)
        pack.szPath[0][i] = static_cast<char16_t>(file[i]);
    pack.lValue[1] = 13;
    for (int i = 0; i < 13; ++i)
        pack.dValue[i] = params[static_cast<std::size_t>(i)];
}

void ReadShapePack(const tagGUIPackParams& pack, std::int32_t& kind, std::wstring& file, std::array<double, 13>& params) {
    kind = PackIntSlot(pack, 0);
    file.clear();
    for (int i = 0; i < 260 && pack.szPath[0][i] != u'\0'; ++i)
        file += static_cast<wchar_t>(pack.szPath[0][i]);
    for (int i = 0; i < 13; ++i)
        params[static_cast<std::size_t>(i)] = pack.dValue[i];
}
} // namespace

JigChuckPageModel::JigChuckPageModel(SetWrkJigCalls& kernel, JigChuckPageView& view, int decimals)
    : m_kernel(kernel), m_view(view), m_decimals(decimals) {}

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

void JigChuckPageModel::RefreshPlacementEdits(bool withRotation) {
    if (!m_view.PageWindowExists()) return;
    for (int i = 0; i < 3; ++i)
        m_view.SetEditText(kPlacementIds[i], WjLengthText(m_pos[static_cast<std::size_t>(i)], m_decimals));
    if (!withRotation) return;
    for (int i = 0; i < 3; ++i)
        m_view.SetEditText(kPlacementIds[i + 3], WjLengthText(m_rot[static_cast<std::size_t>(i)], m_decimals));
}

long JigChuckPageModel::LoadItem(const tagWrkJigInterface& record, bool undo) {
    const long result = CWrkJigChuckDlg::LoadItem(record, undo);
    if (m_view.PageWindowExists()) {
        m_view.SetColour(m_color);
        RefreshPlacementEdits(true);
    }
    return result;
}

long JigChuckPageModel::StoreItem(tagWrkJigInterface& record) {
    if (m_bChuck && m_view.PageWindowExists()) m_bClamp = m_view.ClampChecked() ? 1 : 0;
    return CWrkJigChuckDlg::StoreItem(record);
}

long JigChuckPageModel::EditShape() {
    auto item = std::make_unique<tagGUIPackParams>();
    const bool axisKind = m_nShapeKind == wj_shape::kCylinderX || m_nShapeKind == wj_shape::kCylinderY;
    FillShapePack(*item, axisKind ? wj_shape::kCylinder : m_nShapeKind, m_strShapeFile, m_dShapeParam);
    std::unique_ptr<tagGUIPackParams> jaws;
    if (m_bChuck) {
        jaws = std::make_unique<tagGUIPackParams>();
        FillShapePack(*jaws, m_nJawKind, m_strJawFile, m_dJawParam);
    }
    const long result = m_view.RunShapeChoice(m_bChuck ? wj_shape_mode::kChuck : wj_shape_mode::kJig,
                                              m_bDiameterMode != 0, *item, jaws.get());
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
        if (m_view.ClampChecked()) m_view.SendItemChanged(1, 0);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        if (kPlacementIds[i] != id) continue;
        const double v = WjTextToDouble(m_view.EditText(id));
        if (i < 3) m_pos[static_cast<std::size_t>(i)] = v;
        else m_rot[static_cast<std::size_t>(i - 3)] = v;
        RefreshPlacementEdits(true);
        m_bModified = 1;
        PushPlacementUndo();
        m_view.SendItemChanged(0, 1);
        return;
    }
}

long JigChuckPageModel::CommitFocusedEdit() {
    const int id = m_view.FocusedEdit();
    double* stored = nullptr;
    for (int i = 0; i < 6; ++i)
        if (kPlacementIds[i] == id)
            stored = i < 3 ? &m_pos[static_cast<std::size_t>(i)] : &m_rot[static_cast<std::size_t>(i - 3)];
    if (id == jig_page_id::kClampValue) stored = &m_dClampValue;
    if (stored == nullptr) return 0;
    const double v = WjTextToDouble(m_view.EditText(id));
    if (std::fabs(v - *stored) <= kWjPlacementTolerance) return 0;
    *stored = v;
    m_bModified = 1;
    return 1;
}

void JigChuckPageModel::PushPlacementUndo() {
    m_undo.Push(m_pos, m_rot);
}

bool JigChuckPageModel::StepUndo(bool back) {
    if (!m_undo.Step(back, m_pos, m_rot)) return false;
    RefreshPlacementEdits(true);
    m_bModified = 1;
    m_view.SendItemChanged(0, 1);
    return true;
}

WjPoint JigChuckPageModel::Centre(long top) {
    return m_kernel.guiCalcCenterPosWJ(m_boxMin, m_boxMax, m_rot, top);
}

void JigChuckPageModel::OnPointMenu(int command) {
    bool withRotation = false;
    switch (command) {
    case 33021:
    case 33244: {
        const auto choice = m_view.ChooseWorkCoordinate(m_pCoordTable.get());
        if (!choice) return;
        if (command == 33021) {
            // Unlike a work, a jig or chuck also takes the coordinate system's rotation.
            m_pos = choice->point;
            m_rot = choice->rotation;
            withRotation = true;
        } else {
            for (std::size_t i = 0; i < 3; ++i)
                m_pos[i] += choice->point[i];
        }
        break;
    }
    case 33022:
    case 33023:
    case 33024:
    case 33025:
        ApplyFaceCentre(command, Centre(command == 33022 || command == 33023 ? 1 : 0));
        break;
    case work_page_cmd::kOrigin:
        m_pos = {0, 0, 0};
        withRotation = true;
        break;
    case work_page_cmd::kUndo:
    case work_page_cmd::kRedo:
        StepUndo(command == work_page_cmd::kUndo);
        return;
    default:
        return;
    }
    m_view.FocusPage();
    RefreshPlacementEdits(withRotation);
    m_bModified = 1;
    PushPlacementUndo();
    m_view.SendItemChanged(0, 1);
}

void JigChuckPageModel::OnClampClicked() {
    m_bModified = 1;
    m_view.SendItemChanged(1, 0);
}

void JigChuckPageModel::OnCalcClampValue() {
    const double d = m_dWorkDiameter;
    if (!(d > 0)) return;
    const double p1 = m_dJawParam[1], p2 = m_dJawParam[2], p3 = m_dJawParam[3];
    const bool outer = m_nWorkVariant == 0;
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
