// The jig and chuck page of the set-up dialog without its windows: the shape choice of a jig, or of a
// chuck's body and jaws, the placement with its undo steps, the colour and a chuck's clamp value.
// Every change is reported to the set-up dialog at once.
#pragma once

#include "simstudio/workui/SetWrkJigListModel.h"
#include "simstudio/workui/SetWrkJigPage.h"

#include <optional>
#include <string>

namespace jig_page_id {
inline constexpr int kClampCheck = 2351;
inline constexpr int kClampValue = 2352;
inline constexpr int kClampCalc = 2377;
} // namespace jig_page_id

namespace wj_jaw {
inline constexpr long kBlock = 21765;
inline constexpr long kOuter = 20743;
inline constexpr long kInner = 20999;
inline constexpr long kStl = 21634;
} // namespace wj_jaw

// Modes of the shape choice.
namespace wj_shape_mode {
inline constexpr int kWork = 0;
inline constexpr int kJig = 1;
inline constexpr int kChuck = 2;
} // namespace wj_shape_mode

// The page's windows as the jig and chuck logic sees them.
class JigChuckPageView {
public:
    virtual ~JigChuckPageView() = default;
    virtual bool PageWindowExists() const = 0;
    // 11084 to the set-up dialog.
    virtual void SendItemChanged(long rebuild, long fit) = 0;
    virtual std::wstring EditText(int id) const = 0;
    virtual void SetEditText(int id, const std::wstring& text) = 0;
    // The id of the edit with the keyboard focus (placement or clamp value), 0 for none.
    virtual int FocusedEdit() const = 0;
    virtual void FocusPage() = 0;
    virtual void SetColour(std::uint32_t colour) = 0;
    virtual bool ClampChecked() const = 0;
    virtual void SetClampCheck(bool checked) = 0;
    // The clamp check box, value, calculation button and label.
    virtual void EnableClampControls(bool enable) = 0;
    virtual void EnableClampCalc(bool enable) = 0;
    // The shape choice over the item pack (and a chuck's jaw pack); the modal result (1 confirmed).
    virtual long RunShapeChoice(int mode, bool diameterMode, tagGUIPackParams& item, tagGUIPackParams* jaws) = 0;
    virtual std::optional<WjCoordChoice> ChooseWorkCoordinate(const WjCoordTable* table) = 0;
};

class JigChuckPageModel : public CWrkJigChuckDlg {
public:
    JigChuckPageModel(SetWrkJigCalls& kernel, JigChuckPageView& view, int decimals);

    long LoadItem(const tagWrkJigInterface& record, bool undo) override;
    long StoreItem(tagWrkJigInterface& record) override;
    long EditShape() override;
    long CommitFocusedEdit() override;
    void PushPlacementUndo() override;
    bool HasWindow() const override { return m_view.PageWindowExists(); }

    // The window's set-up: texts, clamp controls, the undo list.
    void InitPage();
    void OnEditCommitted(int id);
    void OnPointMenu(int command);
    void OnClampClicked();
    void OnCalcClampValue();
    void OnColourChanged(std::uint32_t colour);
    // Ctrl+Z (back) and Ctrl+Y; false when no step exists.
    bool StepUndo(bool back);
    void RefreshPlacementEdits(bool withRotation);
    // The set-up dialog found the diameter of the clamped work (or none).
    void ClampDiameterChanged();
    // A chuck takes only the rotation about Z from its edits.
    bool RotationXYEditable() const { return m_bChuck == 0; }
    bool ClampShown() const { return m_bChuck != 0; }
    int Decimals() const { return m_decimals; }

private:
    WjPoint Centre(long top);
    void ShowClampValue();

    SetWrkJigCalls& m_kernel;
    JigChuckPageView& m_view;
    int m_decimals;
    WjPlacementUndo m_undo;
};
