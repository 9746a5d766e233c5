/*
 * Keeps a placement as position and rotation values and ties the page's edits, the undo history
 * and the point menu to them. A committed edit or a menu command first changes the values, then
 * rewrites the edits, marks the page modified, records an undo step and notifies the dialog. Undo
 * and redo follow the same path but record nothing. The values are the master copy; the edits only
 * show them rounded to the configured decimals.
 */
#include "simstudio/workui/WjPlacementPage.h"

#include <cmath>

namespace {
// The order matters: entries 0 to 2 index m_pos and entries 3 to 5 index m_rot, so kRotY at 4
// means m_rot[1].
constexpr int kPlacementIds[6] = {work_page_id::kPosX, work_page_id::kPosY, work_page_id::kPosZ,
                                  work_page_id::kRotX, work_page_id::kRotY, work_page_id::kRotZ};
} // namespace

WjPlacementPage::WjPlacementPage(SetWrkJigCalls& kernel, WjPlacementView& view, int decimals,
                                 bool takesCoordRotation)
    : m_kernel(kernel), m_decimals(decimals), m_placementView(view), m_takesCoordRotation(takesCoordRotation) {}

double* WjPlacementPage::PlacementField(int id) {
    for (int i = 0; i < 6; ++i)
        if (kPlacementIds[i] == id)
            return i < 3 ? &m_pos[static_cast<std::size_t>(i)] : &m_rot[static_cast<std::size_t>(i - 3)];
    return nullptr;
}

bool WjPlacementPage::OnPlacementCommitted(int id) {
    double* field = PlacementField(id);
    if (field == nullptr) return false;
    *field = WjTextToDouble(m_placementView.EditText(id));
    RefreshPlacementEdits(true);
    m_bModified = 1;
    PushPlacementUndo();
    m_placementView.SendItemChanged(0, 1);
    return true;
}

long WjPlacementPage::CommitEdit(int id, double* field) {
    if (field == nullptr) return 0;
    const double v = WjTextToDouble(m_placementView.EditText(id));
    // Within the tolerance the stored value stays, so a small rounding difference in the displayed
    // text neither replaces it nor marks the page modified.
    if (std::fabs(v - *field) <= kWjPlacementTolerance) return 0;
    *field = v;
    m_bModified = 1;
    return 1;
}

// Without a focused edit the id is 0, PlacementField finds no field and CommitEdit returns 0
// before it reads any text.
long WjPlacementPage::CommitFocusedEdit() {
    const int id = m_placementView.FocusedEdit();
    return CommitEdit(id, PlacementField(id));
}

void WjPlacementPage::RefreshPlacementEdits(bool withRotation) {
    if (!m_placementView.PageWindowExists()) return;
    for (int i = 0; i < 3; ++i)
        m_placementView.SetEditText(kPlacementIds[i], WjLengthText(m_pos[static_cast<std::size_t>(i)], m_decimals));
    if (!withRotation) return;
    for (int i = 0; i < 3; ++i)
        m_placementView.SetEditText(kPlacementIds[i + 3],
                                    WjLengthText(m_rot[static_cast<std::size_t>(i)], m_decimals));
}

void WjPlacementPage::PushPlacementUndo() {
    m_undo.Push(m_pos, m_rot);
}

bool WjPlacementPage::StepUndo(bool back) {
    if (!m_undo.Step(back, m_pos, m_rot)) return false;
    RefreshPlacementEdits(true);
    m_bModified = 1;
    m_placementView.SendItemChanged(0, 1);
    return true;
}

WjPoint WjPlacementPage::Centre(long top) {
    return m_kernel.guiCalcCenterPosWJ(m_boxMin, m_boxMax, m_rot, top);
}

void WjPlacementPage::OnPointMenu(int command) {
    bool withRotation = false;
    switch (command) {
    case 33021:
    case 33244: {
        const auto choice = m_placementView.ChooseWorkCoordinate(m_pCoordTable.get());
        if (!choice) return;
        // 33244 is relative: position 10 and a chosen 5 give 15, where 33021 gives 5 and may also
        // replace the rotation.
        if (command == 33244) {
            for (std::size_t i = 0; i < 3; ++i)
                m_pos[i] += choice->point[i];
        } else {
            m_pos = choice->point;
            // A jig or chuck takes the coordinate system's rotation too; a work only its point.
            if (m_takesCoordRotation) {
                m_rot = choice->rotation;
                withRotation = true;
            }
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
        // Leaves before the common tail, because StepUndo has already refreshed and notified, and
        // a push here would record the restored placement as a new step.
        return;
    default:
        return;
    }
    m_placementView.FocusPage();
    RefreshPlacementEdits(withRotation);
    m_bModified = 1;
    PushPlacementUndo();
    m_placementView.SendItemChanged(0, 1);
}
