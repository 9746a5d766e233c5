// The work page's density panel: a slider over the dexel stock's density levels with the resolution
// the chosen level gives for the work's box. Include only from files built with the toolkit.
#pragma once

#include "simstudio/workui/StockDensityModel.h"

#include <wx/panel.h>

class CQxSliderCtrl;
class wxStaticText;

class CDensitySliderDlg : public wxPanel, public StockDensityModel {
public:
    CDensitySliderDlg(StockDensityCalls& kernel, int decimals) : StockDensityModel(kernel, decimals) {}
    // The panel over the page for the stock named by m_nStockIndex: the kernel's levels and marks,
    // the slider at the stock's current level.
    bool CreatePanel(wxWindow* page);
    // The slider's position, then the resolution text for it.
    void SetLevel(long level);
    long Level() const;
    // Each given corner replaces the box's, then the resolution text follows.
    void SetBox(const WjPoint* min, const WjPoint* max);
    void UpdateResolutionText();

    CQxSliderCtrl* m_slider = nullptr;
    wxStaticText* m_coarseLabel = nullptr;
    wxStaticText* m_fineLabel = nullptr;
    wxStaticText* m_resolutionLabel = nullptr;
    wxStaticText* m_tileLabel = nullptr;
    wxStaticText* m_standardMarker = nullptr;

private:
    void PlaceStandardMarker();
    void OnCharHook(wxKeyEvent& event);

    int m_standard = 0;
};
