// The jig and chuck page of the set-up dialog without its windows: the shape choice of a jig, or of a
// chuck's body and jaws, the placement with its undo steps, the colour and a chuck's clamp value.
// Every change is reported to the set-up dialog at once.
#pragma once

#include "simstudio/workui/SetWrkJigListModel.h"
#include "simstudio/workui/SetWrkJigPage.h"
#include "simstudio/workui/WjPlacementPage.h"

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
// Its edits are the placement's and the clamp value.
class JigChuckPageView : public WjPlacementView {
public:
    virtual void SetColour(std::uint32_t colour) = 0;
    virtual bool ClampChecked() const = 0;
    virtual void SetClampCheck(bool checked) = 0;
    // The clamp check box, value, calculation button and label.
    virtual void EnableClampControls(bool enable) = 0;
    virtual void EnableClampCalc(bool enable) = 0;
    // The shape choice over the item pack (and a chuck's jaw pack); the modal result (1 confirmed).
    virtual long RunShapeChoice(int mode, bool diameterMode, tagGUIPackParams& item, tagGUIPackParams* jaws) = 0;
};

class JigChuckPageModel : public WjPlacementPage {
public:
    JigChuckPageModel(SetWrkJigCalls& kernel, JigChuckPageView& view, int decimals);

    long LoadItem(const tagWrkJigInterface& record, bool undo) override;
    long StoreItem(tagWrkJigInterface& record) override;
    long EditShape() override;
    // The placement edits and the clamp value.
    long CommitFocusedEdit() override;

    // The window's set-up: texts, clamp controls, the undo list.
    void InitPage();
    void OnEditCommitted(int id);
    void OnClampClicked();
    void OnCalcClampValue();
    void OnColourChanged(std::uint32_t colour);
    // The set-up dialog found the diameter of the clamped work (or none).
    void ClampDiameterChanged();
    // A chuck takes only the rotation about Z from its edits.
    bool RotationXYEditable() const { return m_bChuck == 0; }
    bool ClampShown() const { return m_bChuck != 0; }

private:
    void ShowClampValue();

    JigChuckPageView& m_view;
};
