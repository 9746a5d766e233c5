// The modeless point adjustment dialog, a child of the DXF display window: picks reach it through
// the frame's DXF point pick mode. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/DxfAdjustModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <array>

class CDxfDisplay;
class CQxEdit;
class CQxPointMenuButton;
class wxButton;
class wxToggleButton;

class CDxfAdjust : public CQxDialog {
public:
    static constexpr int kTemplateId = 786;
    static constexpr int kFirstSource = 2572, kFirstTarget = 2575, kPickSource = 2133, kPickTarget = 2134;
    static constexpr int kWholePoint = 2136, kPointX = 2245, kPointY = 2246, kPointZ = 2247, kApply = 2579;

    explicit CDxfAdjust(CDxfDisplay* parent);

    DxfAdjustModel& Model() { return m_model; }
    // A pick of the DXF point pick mode that ended with one picked element.
    void OnPick();
    void OnPickButton(int id);
    void OnTargetCommitted(int id);
    // A point-menu button's result: -1 the whole point, else that axis.
    void OnPointMenu(CQxPointMenuButton* button, int axis);
    void Apply();
    void OnOk();
    void OnCancel();

    wxToggleButton* SourceButton() const { return m_pSource; }
    wxToggleButton* TargetButton() const { return m_pTarget; }
    CQxEdit* SourceEdit(int axis) const { return m_sourceEdits[static_cast<size_t>(axis)]; }
    CQxEdit* TargetEdit(int axis) const { return m_targetEdits[static_cast<size_t>(axis)]; }

private:
    class Host : public DxfAdjustHost {
    public:
        explicit Host(CDxfAdjust& dialog) : m_dialog(dialog) {}
        void RedrawViews() override;
        void StartPickMode() override;
        void EndPickMode() override;
        void SendApply() override;

    private:
        CDxfAdjust& m_dialog;
    };
    void ShowState();

    CDxfDisplay* m_owner;
    Host m_host;
    DxfAdjustModel m_model;
    std::array<CQxEdit*, 3> m_sourceEdits{};
    std::array<CQxEdit*, 3> m_targetEdits{};
    wxToggleButton* m_pSource = nullptr;
    wxToggleButton* m_pTarget = nullptr;
    std::array<CQxPointMenuButton*, 4> m_pointButtons{};
};
