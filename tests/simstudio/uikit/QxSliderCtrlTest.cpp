// The slider's colour band (positions made monotonic, gradient columns, grey while disabled) and the
// labels of its thumb's tool-tip.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxSliderCtrl.h"

#include <wx/frame.h>

namespace {

// Checks the slider's band pixel by pixel on an image built for a made-up geometry, so the results
// do not depend on the theme's real channel and thumb. The tests write the slider's public fields
// directly and then either build a band image on request or look at the one the slider keeps. That
// kept image follows the band flag during idle processing, and the enabled state decides between
// colour and grey. The tool-tip labels are looked up by position and need no drawing.
class SliderFixture : public simtest::UikitFrameFixture {
protected:
    void SetUp() override {
        if (!OpenFrame("slider", wxSize(300, 200))) GTEST_SKIP() << "no X display (Xvfb could not start)";
        slider = new CQxSliderCtrl(frame, 950, 0, 0, 40, wxPoint(0, 0), wxSize(200, 30));
        frame->Show();
        simtest::ToolkitSession::Settle();
    }
    // Channel 0-99 with a 20-pixel thumb: 80 pixels for the range 0-40, offset 10.
    wxImage Band() const { return slider->BuildBandImage(wxSize(100, 30), wxRect(0, 5, 100, 6), 20); }
    static wxColour At(const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    CQxSliderCtrl* slider = nullptr;
};

TEST_F(SliderFixture, BandPositionsAreMadeNonDecreasing) {
    // The first and last positions come out as given. In the first row 5 is raised to its
    // predecessor's 10, and 30 is lowered to the final 25.
    const struct {
        std::array<int, 5> given, made;
    } cases[] = {
        {{10, 5, 20, 30, 25}, {10, 10, 20, 25, 25}},
        {{0, 10, 20, 30, 40}, {0, 10, 20, 30, 40}},
        {{30, 0, 0, 0, 10}, {30, 10, 10, 10, 10}},
    };
    for (const auto& c : cases) {
        // The function changes the array in place, so it works on a copy and the table stays as
        // written.
        std::array<int, 5> p = c.given;
        CQxSliderCtrl::NormalizeBandPositions(p);
        EXPECT_EQ(p, c.made);
    }
}

TEST_F(SliderFixture, BandIsAGradientBetweenTheFivePositions) {
    // One unit is 80 / 40 = 2 pixels, so these positions fall on columns 10, 30, 50, 70 and 90.
    // The colours there run red, yellow, green, yellow, red.
    slider->m_nPos = {0, 10, 20, 30, 40};
    const wxImage band = Band();
    // Columns from one pixel below the channel's bottom edge (the channel ends before y 11, so y 12)
    // down to two pixels above the client's bottom edge (30: through y 27).
    EXPECT_EQ(At(band, 10, 12), wxColour(255, 0, 0));
    // Column 20 is 10 of the 20 columns from red to yellow: 255 x 10 / 20 is 127 in integers.
    EXPECT_EQ(At(band, 20, 12), wxColour(255, 127, 0)) << "half way from red to yellow";
    EXPECT_EQ(At(band, 30, 27), wxColour(255, 255, 0));
    EXPECT_EQ(At(band, 50, 20), wxColour(0, 255, 0));
    // 255 + (0 - 255) x 19 / 20 by integer division.
    EXPECT_EQ(At(band, 89, 20), wxColour(255, 13, 0));
    EXPECT_FALSE(band.IsTransparent(10, 12));
    EXPECT_TRUE(band.IsTransparent(10, 11));
    EXPECT_TRUE(band.IsTransparent(10, 28));
    EXPECT_TRUE(band.IsTransparent(9, 20));
    // The end column is exclusive: position 40 maps to 90, and 89 is the last one painted.
    EXPECT_TRUE(band.IsTransparent(90, 20));
}

TEST_F(SliderFixture, EmptySegmentsDrawNothing) {
    slider->m_nPos = {10, 5, 20, 30, 25};
    const wxImage band = Band();
    // Made 10, 10, 20, 25, 25: the band runs from pixel 20 to 50 after the offset of 10.
    EXPECT_TRUE(band.IsTransparent(29, 20));
    // Position 10 maps to 10 x 2 + 10 = 30. The red-to-yellow segment has no width, so the band
    // starts with yellow.
    EXPECT_EQ(At(band, 30, 20), wxColour(255, 255, 0));
    EXPECT_EQ(At(band, 50, 20), wxColour(0, 255, 0));
    // Position 25 maps to column 60, the exclusive end. The last segment, from 25 to 25, adds
    // nothing after it.
    EXPECT_TRUE(band.IsTransparent(60, 20));
}

TEST_F(SliderFixture, DisablingPaintsTheBandGreyAndEnablingRestoresIt) {
    slider->m_nPos = {0, 10, 20, 30, 40};
    slider->m_bBand = true;
    slider->Disable();
    EXPECT_FALSE(slider->m_bColor);
    // Green 255 becomes 0.59 x 255.
    EXPECT_EQ(At(Band(), 50, 20), wxColour(150, 150, 150));
    const wxImage& grey = slider->GetBandImage();
    ASSERT_TRUE(grey.IsOk());
    // The reference follows the slider's own image, which is rebuilt below. Copy gives separate
    // pixels to compare with later.
    const wxImage cached = grey.Copy();
    slider->Enable();
    EXPECT_TRUE(slider->m_bColor);
    EXPECT_EQ(At(Band(), 50, 20), wxColour(0, 255, 0));
    // The cache was built again in colour.
    bool differs = false;
    const wxImage& coloured = slider->GetBandImage();
    // Compares painted pixels only and stops at the first difference.
    for (int x = 0; x < coloured.GetWidth() && !differs; ++x)
        for (int y = 0; y < coloured.GetHeight() && !differs; ++y)
            differs = !coloured.IsTransparent(x, y) && At(coloured, x, y) != At(cached, x, y);
    EXPECT_TRUE(differs);
}

TEST_F(SliderFixture, ThumbLabelsFollowTheirStarts) {
    slider->SetRange(0, 50);
    slider->m_nLabelStart = {0, 10, 20, 30, 40};
    slider->m_strLabel = {"low", "lower middle", "middle", "", "high"};
    // A label holds from its start up to the next one: 15 lies between 10 and 20. The last holds
    // to the end of the range, which is why 45 still gives "high".
    EXPECT_EQ(slider->LabelForPosition(15), "lower middle");
    EXPECT_EQ(slider->LabelForPosition(40), "high");
    EXPECT_EQ(slider->LabelForPosition(45), "high");
    EXPECT_EQ(slider->LabelForPosition(9), "low");
    EXPECT_EQ(slider->LabelForPosition(35), "") << "an empty label gives no tip";
    EXPECT_EQ(slider->LabelForPosition(51), "") << "outside the range";
    slider->m_strLabel[0] = wxString('x', 100);
    // The 100 characters are cut to 80.
    EXPECT_EQ(slider->LabelForPosition(3).length(), 80u);
    slider->ClearMarks();
    EXPECT_FALSE(slider->m_bBand);
    EXPECT_EQ(slider->LabelForPosition(15), "");
    EXPECT_EQ(slider->m_nPos, (std::array<int, 5>{}));
}

TEST_F(SliderFixture, BandStripAppearsUnderTheSliderOnlyWhileTheBandIsOn) {
    EXPECT_FALSE(slider->GetBandImage().IsOk());
    slider->m_bBand = true;
    slider->m_nPos = {0, 10, 20, 30, 40};
    // Assigning the public fields notifies nobody. The slider notices the change during idle
    // processing, so a pass is forced before the image is checked.
    wxTheApp->ProcessIdle();
    simtest::ToolkitSession::Settle();
    EXPECT_TRUE(slider->GetBandImage().IsOk());
    slider->m_bBand = false;
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(slider->GetBandImage().IsOk());
}

} // namespace
