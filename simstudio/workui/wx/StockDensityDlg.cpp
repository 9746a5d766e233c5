/*
 * Builds a slider panel over the density levels that InitScale reports and keeps the resolution
 * and tile labels in step with the thumb. CreatePanel makes the controls, copies the scale into
 * the slider and sets the current level. After that, slider events, SetLevel and SetBox all end in
 * UpdateResolutionText, which lets the model base compute the texts and then copies them into the
 * labels. A separate marker for the standard level is placed by hand whenever the panel is
 * resized.
 */
#include "simstudio/workui/wx/StockDensityDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxSliderCtrl.h"
#include "simstudiores/StringTable.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
wxString DensityRes(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}
} // namespace

bool CDensitySliderDlg::CreatePanel(wxWindow* page) {
    // The panel is created in two steps, so the window must exist before any child control is made
    // on it.
    if (!wxPanel::Create(page, 520)) return false;
    m_coarseLabel = new wxStaticText(this, 1004, DensityRes(20261));
    m_fineLabel = new wxStaticText(this, 1005, DensityRes(20262));
    m_slider = new CQxSliderCtrl(this, 1492, 0, 0, 1, wxDefaultPosition, wxSize(220, -1));
    m_resolutionLabel = new wxStaticText(this, 1006, wxString());
    m_tileLabel = new wxStaticText(this, 1007, wxString());
    m_tileLabel->Hide();
    // Placed by hand under the standard level, outside the sizer.
    m_standardMarker = new wxStaticText(this, 1008, L"^");

    const StockDensityScale s = InitScale();
    m_slider->ClearMarks();
    m_slider->SetRange(s.lowest, s.highest);
    m_slider->SetTickFreq(1);
    m_slider->SetPageSize(1);
    m_slider->SetLineSize(1);
    m_slider->m_nPos = s.bandPos;
    m_slider->m_nLabelStart = s.labelStart;
    for (std::size_t i = 0; i < s.labels.size(); ++i)
        m_slider->m_strLabel[i] = s.labels[i];
    m_slider->m_bBand = s.band;
    m_standard = s.standard;

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_coarseLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    row->Add(m_slider, 1, wxEXPAND);
    row->Add(m_fineLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND);
    // The marker is not in the sizer, so this gap of its own height keeps the resolution label
    // from covering it.
    column->AddSpacer(m_standardMarker->GetBestSize().y);
    column->Add(m_resolutionLabel, 0, wxEXPAND | wxTOP, 2);
    column->Add(m_tileLabel, 0, wxEXPAND);
    SetSizerAndFit(column);

    // Filling the labels here gives the panel a resolution text before the user first moves the
    // thumb.
    SetLevel(s.current);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        // The layout must come first, because the marker is placed from the slider's new position
        // and size.
        Layout();
        PlaceStandardMarker();
    });
    // Every step of the thumb, by keyboard or mouse, shows the level's resolution.
    m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) {
        UpdateResolutionText();
        e.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, &CDensitySliderDlg::OnCharHook, this);
    // The size handler was not yet bound when SetSizerAndFit ran, so the first placement is made
    // directly.
    PlaceStandardMarker();
    return true;
}

// Finds where the thumb sits at the standard level by moving the slider there, reading the thumb's
// rectangle and putting the user's value back.
void CDensitySliderDlg::PlaceStandardMarker() {
    if (!m_slider || !m_standardMarker) return;
    const int kept = m_slider->GetValue();
    m_slider->SetValue(m_standard);
    const wxRect thumb = m_slider->ThumbRect();
    m_slider->SetValue(kept);
    const wxPoint sliderAt = m_slider->GetPosition();
    const int top = sliderAt.y + m_slider->GetSize().y;
    // The thumb rectangle is relative to the slider, so the slider's own position is added. With
    // the slider at x 40 and a thumb at 100 that is 11 wide, the marker goes to 40 + 100 + 5 - 2 =
    // 143.
    m_standardMarker->Move(sliderAt.x + thumb.GetLeft() + thumb.GetWidth() / 2 - 2, top);
}

void CDensitySliderDlg::SetLevel(long level) {
    if (m_slider) {
        m_slider->SetValue(static_cast<int>(level));
        m_slider->Refresh();
    }
    UpdateResolutionText();
}

// Without a slider, before CreatePanel, the level reads as 0, and SetBox can already be called
// then.
long CDensitySliderDlg::Level() const {
    return m_slider ? m_slider->GetValue() : 0;
}

void CDensitySliderDlg::SetBox(const WjPoint* min, const WjPoint* max) {
    if (min) m_boxMin = *min;
    if (max) m_boxMax = *max;
    UpdateResolutionText();
}

void CDensitySliderDlg::UpdateResolutionText() {
    // This class's method hides the base's method of the same name, so the call has to be
    // qualified. When the model returns false, both labels keep their former text.
    if (!StockDensityModel::UpdateResolutionText(Level())) return;
    if (m_resolutionLabel) m_resolutionLabel->SetLabel(m_resolutionText);
    if (m_tileLabel) m_tileLabel->SetLabel(m_tileText);
}

void CDensitySliderDlg::OnCharHook(wxKeyEvent& event) {
    // The hook sees keys before the focused control does, and a key that returns without Skip goes
    // no further.
    const int key = event.GetKeyCode();
    // The panel never ends the dialog.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE) return;
    // Tab leaves the slider for the page's next or previous control.
    if (key == WXK_TAB && wxWindow::FindFocus() == m_slider) {
        m_slider->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    event.Skip();
}
