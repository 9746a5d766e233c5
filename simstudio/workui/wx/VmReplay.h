// The modeless machine-model motion replay: a slider over the recorded machine states with a tick
// at each motion's end and six step buttons (VmReplayModel). The main frame owns it. Include only
// from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/VmReplayModel.h"

#include <functional>

class CQxSliderCtrl;
class wxStaticText;

struct VmReplayOwner {
    std::function<void()> repaintMachineViews;
    std::function<void(std::uint32_t clear, std::uint32_t set)> changeModeFlags;
    std::function<void()> forget;
    std::function<void()> redrawViews;
};

class CVmReplay : public CQxDialog, private VmReplayHost {
public:
    static constexpr int kTemplateId = 783;
    static constexpr int kSliderId = 2340;

    CVmReplay(wxWindow* parent, VmModelCalls& kernel, VmReplayOwner owner);
    ~CVmReplay() override;

    // Builds the replay and, with two states or more, the window: true when it was made.
    bool Create();
    void OnButton(int id);
    // The close routine of OK, Escape and the close box; the window is destroyed.
    void OnClose();

    VmReplayModel& Model() { return m_model; }
    CQxSliderCtrl* Slider() const { return m_pSlider; }

private:
    void RepaintMachineViews() override;
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override;
    void ForgetReplay() override;
    void RedrawViews() override;
    void OnScroll(wxScrollEvent& event);

    VmReplayModel m_model;
    VmReplayOwner m_owner;
    wxWindow* m_parent;
    CQxSliderCtrl* m_pSlider = nullptr;
    wxStaticText* m_pPosition = nullptr;
    bool m_closed = false;
};
