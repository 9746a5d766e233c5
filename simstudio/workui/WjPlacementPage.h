// The placement of a work, jig or chuck page of the set-up dialog without its windows: the position
// and rotation edits, their undo steps and the point menu, which both kinds of page share.
#pragma once

#include "simstudio/workui/SetWrkJigCalls.h"
#include "simstudio/workui/SetWrkJigListModel.h"
#include "simstudio/workui/SetWrkJigPage.h"

#include <optional>
#include <string>

// Control ids of the placement edits.
namespace work_page_id {
inline constexpr int kPosX = 1842, kPosY = 1843, kPosZ = 1844;
inline constexpr int kRotX = 1756, kRotY = 1757, kRotZ = 1758;
} // namespace work_page_id

// The point menu's own commands (with 33021, 33244 and the face centres 33022 to 33025).
namespace work_page_cmd {
inline constexpr int kOrigin = 33020;
inline constexpr int kUndo = 33304;
inline constexpr int kRedo = 33305;
} // namespace work_page_cmd

// The point menu of a work or jig/chuck page in menu order; 0 is a separator.
inline constexpr int kWjPointMenu[] = {
    work_page_cmd::kOrigin, 33021, 33244, 0, 33022, 33024, 0, 33023, 33025, 0, work_page_cmd::kUndo,
    work_page_cmd::kRedo};

// What the placement asks of a page's window.
class WjPlacementView {
public:
    virtual ~WjPlacementView() = default;
    virtual bool PageWindowExists() const = 0;
    // 11084 to the set-up dialog.
    virtual void SendItemChanged(long rebuild, long fit) = 0;
    virtual std::wstring EditText(int id) const = 0;
    virtual void SetEditText(int id, const std::wstring& text) = 0;
    // The id of the edit with the keyboard focus, 0 for none.
    virtual int FocusedEdit() const = 0;
    virtual void FocusPage() = 0;
    virtual std::optional<WjCoordChoice> ChooseWorkCoordinate(const WjCoordTable* table) = 0;
};

class WjPlacementPage : public CWrkJigChuckDlg {
public:
    long CommitFocusedEdit() override;
    void PushPlacementUndo() override;
    bool HasWindow() const override { return m_placementView.PageWindowExists(); }

    void RefreshPlacementEdits(bool withRotation);
    void OnPointMenu(int command);
    // Ctrl+Z (back) and Ctrl+Y; false when no step exists.
    bool StepUndo(bool back);
    int Decimals() const { return m_decimals; }

protected:
    // takesCoordRotation: a chosen work coordinate system sets the rotation too, not only the point.
    WjPlacementPage(SetWrkJigCalls& kernel, WjPlacementView& view, int decimals, bool takesCoordRotation);
    // A typed placement value taken over and reported; false when the id is no placement edit.
    bool OnPlacementCommitted(int id);
    // The position or rotation value a placement edit shows; null for any other id.
    double* PlacementField(int id);
    // The edit's value into the field when it differs by more than the tolerance: 1 then, else 0
    // (also without a field).
    long CommitEdit(int id, double* field);

    SetWrkJigCalls& m_kernel;
    int m_decimals;
    WjPlacementUndo m_undo;

private:
    WjPoint Centre(long top);

    WjPlacementView& m_placementView;
    bool m_takesCoordRotation;
};
