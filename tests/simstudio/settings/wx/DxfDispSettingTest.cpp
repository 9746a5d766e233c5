// The DXF display page between the kernel's standard DXF setting and gravity option and the settings
// file: automatic colour, width fallback, defaults and what OK writes.
#include "SettingsPageFixture.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/DxfDispSetting.h"
#include "simstudio/uikit/wx/QxColorControls.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

namespace {

// Holds the DXF setting and the gravity option in memory, so the tests can preset what the page
// reads and inspect what OK sets.
class DxfStdKernel : public KernelCalls {
public:
    long guiGetDxfStdSetting(DxfStd* p) override {
        *p = std;
        return 0;
    }
    long guiSetDxfStdSetting(DxfStd* p) override {
        // A width outside 1-3 leaves the kernel's width.
        const int32_t width = p->lineWidth >= 1 && p->lineWidth <= 3 ? p->lineWidth : std.lineWidth;
        // The width is worked out before this assignment, because the assignment overwrites the
        // old width that serves as the fallback.
        std = *p;
        std.lineWidth = width;
        ++sets;
        return 0;
    }
    long guiSetDxfGravityCoord(long on) override {
        gravity = on;
        return 0;
    }
    long guiGetDxfGravityCoord() override { return gravity; }
    // White and a width outside 1-3 are the two special cases that the first test needs on
    // opening.
    DxfStd std{{255, 255, 255}, 5};
    long gravity = 1;
    int sets = 0;
};

class DxfDispSettingFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        GetSettingsPageEnv().envFile.kernel = &kernel;
    }
    DxfStdKernel kernel;
    EnvValues values;
};

TEST_F(DxfDispSettingFixture, WhiteShowsAutomaticAndAWidthOutsideTheChoicesShowsTwo) {
    auto* page = Open(new CDxfDispSetting);
    EXPECT_EQ(page->ColourButton()->GetColor(), kQxAutoColor);
    // The selection counts from zero, so index 1 is width 2.
    EXPECT_EQ(page->LineWidthChoice()->GetSelection(), 1);
    EXPECT_TRUE(page->GravityCheck()->GetValue());
    // Red is the low byte of the control's colour, so 0x0000FF becomes 255, 0, 0 in the setting.
    page->ColourButton()->UpdateColor(0x0000FF);
    EXPECT_EQ(page->m_param.color[0], 255);
    EXPECT_EQ(page->m_param.color[1], 0);
    // Automatic is stored as white, which brings the green part from 0 back to 255.
    page->ColourButton()->UpdateColor(kQxAutoColor);
    EXPECT_EQ(page->m_param.color[1], 255);
}

TEST_F(DxfDispSettingFixture, OkSetsTheKernelAndWritesTheKeys) {
    UseSettingsFile("dxfdisp", values);
    {
        CEnvFile file(GetSettingsPageEnv().envFile);
        ASSERT_TRUE(file.SaveDxfStd()); // a readable settings file to rewrite
    }
    // Set before the page opens, since the page takes its values from the kernel. The parts 10,
    // 20, 30 are 0x0A, 0x14, 0x1E and give 0x1E140A in 0x00BBGGRR order.
    kernel.std = {{10, 20, 30}, 3};
    auto* page = Open(new CDxfDispSetting);
    EXPECT_EQ(page->ColourButton()->GetColor(), 0x1E140Au);
    EXPECT_EQ(page->LineWidthChoice()->GetSelection(), 2);
    page->GravityCheck()->SetValue(false);
    page->OnOK();
    EXPECT_EQ(kernel.gravity, 0);
    std::string text = SettingsText();
    EXPECT_NE(text.find("10:20:30"), std::string::npos) << text;
    EXPECT_NE(text.find("DxfGravityCoord"), std::string::npos);

    // The standard values: automatic colour and width 2, and the colour key goes.
    page->OnDefaults();
    EXPECT_EQ(page->ColourButton()->GetColor(), kQxAutoColor);
    EXPECT_EQ(page->LineWidthChoice()->GetSelection(), 1);
    page->OnOK();
    EXPECT_EQ(kernel.std.lineWidth, 2);
    EXPECT_EQ(kernel.std.color[0], 255);
    text = SettingsText();
    // The key was written by the first OK, so its absence shows that the second OK removed it.
    EXPECT_EQ(text.find("DxfStdColor"), std::string::npos) << text;
}

} // namespace
