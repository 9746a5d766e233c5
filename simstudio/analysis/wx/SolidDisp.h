// The solid display dialogs: the modeless section-plane dialog of the milling editions and the
// turning editions' modal dialog. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/SolidDispModel.h"
#include "simstudio/analysis/wx/ModelCompWxControls.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>

class CQxColorButton;
class CQxPointMenuButton;
class wxSlider;

struct SolidDispHost {
    SolidDispCalls* kernel = nullptr;
    std::function<void(bool)> setPickMode;
    // The frame forgets the window, clears its interaction-mode bit and leaves its pick mode.
    std::function<void()> forget;
};

class CSolidDisp : public CQxDialog, public ModelCompWxView<SolidDispView> {
public:
    CSolidDisp(wxWindow* ownerFrame, const ModelCompEnv& env, const SolidDispHost& host);
    ~CSolidDisp() override;
    bool Create();
    SolidDispModel& Model() { return m_model; }

    // SolidDispView
    void SetSliderRange(int minimum, int maximum) override;
    void SetSliderPos(int position) override;
    int SliderPos() const override;
    void ClearSliderSelection() override;
    void SetPalette(const std::vector<std::uint32_t>& colours) override;
    void SetColour(std::uint32_t colour) override;
    void SetPickMode(bool on) override;
    void FocusOk() override;
    void CloseWindow() override;

private:
    wxWindow* m_pOwner;
    SolidDispHost m_host;
    SolidDispModel m_model;
    wxSlider* m_slider = nullptr;
    CQxColorButton* m_colour = nullptr;
    CQxPointMenuButton* m_pointMenu = nullptr;
    bool m_closed = false;
};

class CSolidDispT : public CQxDialog, public ModelCompWxView<ModelCompDialogView> {
public:
    CSolidDispT(wxWindow* parent, const ModelCompEnv& env, const SolidDispTModel::Values& values);
    // wxID_OK with Values() edited, or wxID_CANCEL.
    int DoModal();
    const SolidDispTModel::Values& Values() const { return m_values; }

private:
    SolidDispTModel m_model;
    SolidDispTModel::Values m_values;
};
