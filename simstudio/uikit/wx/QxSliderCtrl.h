// A track bar that can show a colour band under its channel (a piecewise-linear gradient between five
// positions, grey while disabled) and names the range the thumb is in as its tool-tip. The toolkit
// draws the slider natively, so the band is painted in a strip just below it. Include only from
// files built with the toolkit.
#pragma once

#include <wx/image.h>
#include <wx/slider.h>

#include <array>

class CQxSliderCtrl : public wxSlider {
public:
    CQxSliderCtrl(wxWindow* parent, wxWindowID id, int value, int minValue, int maxValue,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CQxSliderCtrl() override;

    // Band off, positions and label starts 0, labels empty; the band is built again when shown.
    void ClearMarks();
    bool Enable(bool enable = true) override;

    // Raises each of positions 1-3 to the one before, then lowers 3, 2, 1 to the one after.
    static void NormalizeBandPositions(std::array<int, 5>& positions);
    // The label of the range a position lies in (at most 80 characters); empty when none.
    wxString LabelForPosition(int position) const;
    // The band over a client area with the channel's left and right and the thumb's width: four
    // gradient segments between the five positions from one pixel below the channel's bottom to two
    // above the client's bottom; pixels outside are transparent.
    wxImage BuildBandImage(const wxSize& client, const wxRect& channel, int thumbWidth) const;
    // The thumb's place for the current value, as the band's scale puts it.
    wxRect ThumbRect() const;
    // The cached band (built on demand); invalid while the band is off.
    const wxImage& GetBandImage();

    bool m_bColor = true;
    std::array<unsigned char, 15> m_rgb = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 255, 0, 255, 0, 0};
    bool m_bBand = false;
    std::array<int, 5> m_nPos = {};
    std::array<int, 5> m_nLabelStart = {};
    std::array<wxString, 5> m_strLabel;

private:
    // The channel and thumb the band is laid out on.
    wxRect ChannelRect() const;
    static int ThumbWidth() { return 16; }
    void OnIdle(wxIdleEvent& event);
    void OnMotion(wxMouseEvent& event);

    wxImage m_band;
    bool m_bBuilt = false;
    wxWindow* m_strip = nullptr;
};
