// The slider window of a tool-bar slider button: it turns the user's moves into the button's
// notifications. Include only from toolkit files.
#pragma once

#include "simstudio/analysis/ToolBarSliderButton.h"

#include <wx/slider.h>

class CSliderCtrlEx : public wxSlider, public IToolBarSliderWindow {
public:
    // A slider of the button's style and range on `parent`.
    CSliderCtrlEx(wxWindow* parent, CToolBarSliderButton& button);
    ~CSliderCtrlEx() override;

    void SetSliderRange(int minimum, int maximum, bool redraw) override;
    void SetSliderPosition(int position, bool redraw) override;
    int Position() const override { return GetValue(); }
    bool IsShown() const override { return wxSlider::IsShown(); }

    CToolBarSliderButton& Button() { return m_button; }
    // What the user did, as the slider reports it: a changed position, the left button released.
    void OnUserMove();
    void OnLeftUp();

private:
    CToolBarSliderButton& m_button;
    int m_last = 0;
};
