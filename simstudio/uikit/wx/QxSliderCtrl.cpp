/*
 * Extends the native slider with a gradient strip and a tool-tip for the thumb. Idle events
 * create, place, show or hide the strip, whose paint handler draws the image cached by
 * GetBandImage; mouse motion looks up the label. The marks are public fields, and writing them
 * does not drop the cached image, so call ClearMarks first and fill them in afterwards.
 */
#include "simstudio/uikit/wx/QxSliderCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include <algorithm>

namespace {

constexpr int kBandStripHeight = 8;
constexpr size_t kLabelLimit = 80;

} // namespace

CQxSliderCtrl::CQxSliderCtrl(wxWindow* parent, wxWindowID id, int value, int minValue, int maxValue,
                             const wxPoint& pos, const wxSize& size)
    : wxSlider(parent, id, value, minValue, maxValue, pos, size, wxSL_HORIZONTAL) {
    Bind(wxEVT_IDLE, &CQxSliderCtrl::OnIdle, this);
    Bind(wxEVT_MOTION, &CQxSliderCtrl::OnMotion, this);
}

CQxSliderCtrl::~CQxSliderCtrl() {
    // The strip is a child of the slider's parent, so it does not go with the slider by itself,
    // and its paint handler uses this object.
    if (m_strip) m_strip->Destroy();
}

void CQxSliderCtrl::ClearMarks() {
    // The strip itself is hidden at the next idle event; the colours in m_rgb are kept.
    m_bBand = false;
    m_nPos.fill(0);
    m_nLabelStart.fill(0);
    for (wxString& label : m_strLabel)
        label.clear();
    m_bBuilt = false;
}

bool CQxSliderCtrl::Enable(bool enable) {
    const bool changed = wxSlider::Enable(enable);
    m_bColor = enable;
    // The cached image holds either colour or grey pixels, so it has to be built again for the new
    // state.
    m_bBuilt = false;
    if (m_strip) m_strip->Refresh();
    return changed;
}

void CQxSliderCtrl::NormalizeBandPositions(std::array<int, 5>& p) {
    // The ends p[0] and p[4] are left alone. {0, 120, 30, 80, 100} becomes {0, 120, 120, 120, 100}
    // here and {0, 100, 100, 100, 100} after the second loop.
    for (int i = 1; i <= 3; ++i)
        p[i] = std::max(p[i], p[i - 1]);
    for (int i = 3; i >= 1; --i)
        p[i] = std::min(p[i], p[i + 1]);
}

wxString CQxSliderCtrl::LabelForPosition(int position) const {
    if (position < GetMin() || position > GetMax()) return wxString();
    for (size_t i = 0; i < m_strLabel.size(); ++i) {
        const int start = m_nLabelStart[i];
        // A label whose start is outside the slider's range is skipped, yet its start still ends
        // the range before it: with starts 0, 50, 200, 200, 200 and a maximum of 100, position 60
        // gets the second label.
        if (start < GetMin() || start > GetMax()) continue;
        const bool last = i + 1 == m_strLabel.size();
        if (position < start || (!last && position >= m_nLabelStart[i + 1])) continue;
        return m_strLabel[i].Left(kLabelLimit);
    }
    return wxString();
}

wxRect CQxSliderCtrl::ChannelRect() const {
    // The native slider's channel runs between half a thumb from each end.
    const wxSize client = GetClientSize();
    return wxRect(ThumbWidth() / 2, 0, std::max(client.x - ThumbWidth(), 1), client.y);
}

wxRect CQxSliderCtrl::ThumbRect() const {
    const wxRect channel = ChannelRect();
    const int span = channel.GetRight() + 1 - ThumbWidth() - channel.GetLeft();
    const int range = GetMax() - GetMin();
    // For a client width of 216 and value 25 of 0 to 100, the channel starts at 8, the span is 184
    // and x is 8 + 46 = 54. An empty range or span puts the thumb at the left end instead of
    // dividing by zero.
    const int x = range <= 0 || span <= 0 ? channel.GetLeft()
                                          : channel.GetLeft() + (GetValue() - GetMin()) * span / range;
    return wxRect(x, 0, ThumbWidth(), GetClientSize().y);
}

wxImage CQxSliderCtrl::BuildBandImage(const wxSize& client, const wxRect& channel, int thumbWidth) const {
    wxImage band(std::max(client.x, 1), std::max(client.y, 1));
    band.InitAlpha();
    std::fill_n(band.GetAlpha(), band.GetWidth() * band.GetHeight(), static_cast<unsigned char>(0));
    // A copy is put in order, so the positions set by the caller stay as they were.
    std::array<int, 5> pos = m_nPos;
    NormalizeBandPositions(pos);
    const int minimum = GetMin();
    const int maximum = GetMax();
    const int span = channel.GetRight() + 1 - thumbWidth - channel.GetLeft();
    if (span <= 0 || maximum <= minimum) return band;
    const double scale = static_cast<double>(maximum - minimum) / span;
    const auto pixel = [&](int value) { return static_cast<int>((value - minimum) / scale + 0.5); };
    // Band pixels line up with the thumb's centre, hence the half thumb added to the channel's
    // left.
    const int offset = channel.GetLeft() + thumbWidth / 2;
    // GetBandImage passes a channel whose bottom is -2 and a height of 11, which gives rows 0 to
    // 8: exactly the strip's nine.
    const int top = std::max(channel.GetBottom() + 2, 0);
    const int bottom = std::min(client.y - 2, band.GetHeight());
    for (int k = 0; k < 4; ++k) {
        const int first = pixel(pos[k]);
        const int width = pixel(pos[k + 1]) - first;
        for (int n = 0; n < width; ++n) {
            unsigned char c[3];
            for (int j = 0; j < 3; ++j) {
                const int from = m_rgb[static_cast<size_t>(3 * k + j)];
                const int to = m_rgb[static_cast<size_t>(3 * (k + 1) + j)];
                // From 255 to 0 over four pixels this gives 255, 192, 128, 64; the end colour
                // itself starts the next segment. A segment of no width skips the loop, so there
                // is no division by zero.
                c[j] = static_cast<unsigned char>(from + (to - from) * n / width);
            }
            if (!m_bColor) {
                const auto grey = static_cast<unsigned char>(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]);
                c[0] = c[1] = c[2] = grey;
            }
            const int x = offset + first + n;
            // Positions are not limited to the slider's range, so columns may fall outside the
            // image.
            if (x < 0 || x >= band.GetWidth()) continue;
            for (int y = top; y < bottom; ++y) {
                band.SetRGB(x, y, c[0], c[1], c[2]);
                band.SetAlpha(x, y, 255);
            }
        }
    }
    return band;
}

const wxImage& CQxSliderCtrl::GetBandImage() {
    if (!m_bBand) {
        m_band = wxImage();
        return m_band;
    }
    if (!m_bBuilt) {
        // The strip below the slider stands in for the channel's underside.
        const wxRect channel = ChannelRect();
        m_band = BuildBandImage(wxSize(GetClientSize().x, kBandStripHeight + 3),
                                wxRect(channel.GetLeft(), -2, channel.GetWidth(), 1), ThumbWidth());
        m_bBuilt = true;
    }
    return m_band;
}

void CQxSliderCtrl::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_bBand) {
        if (m_strip) m_strip->Hide();
        return;
    }
    if (!m_strip) {
        m_strip = new wxWindow(GetParent(), wxID_ANY);
        // wxAutoBufferedPaintDC requires this background style on its window.
        m_strip->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_strip->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(m_strip);
            dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
            dc.Clear();
            const wxImage& band = GetBandImage();
            if (band.IsOk()) dc.DrawBitmap(wxBitmap(band), 0, 0, true);
        });
    }
    const wxRect own = GetRect();
    const wxRect place(own.GetLeft(), own.GetBottom() + 1, own.GetWidth(), kBandStripHeight + 1);
    // Idle events come often; moving and repainting only on a real change keeps them cheap.
    if (m_strip->GetRect() != place) {
        m_strip->SetSize(place);
        m_bBuilt = false;
        m_strip->Refresh();
    }
    if (!m_strip->IsShown()) m_strip->Show();
}

void CQxSliderCtrl::OnMotion(wxMouseEvent& event) {
    event.Skip();
    const wxRect thumb = ThumbRect();
    const bool onThumb = event.GetX() >= thumb.GetLeft() && event.GetX() <= thumb.GetRight();
    // Off the thumb the text is empty, which removes the tool-tip below.
    const wxString tip = onThumb ? LabelForPosition(GetValue()) : wxString();
    if (tip.empty())
        UnsetToolTip();
    else if (GetToolTipText() != tip)
        SetToolTip(tip);
}
