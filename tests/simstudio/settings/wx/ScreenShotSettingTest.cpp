// The screenshot page: what it shows of the stored record, its enable rules, the corrections made as
// the user types, and the record and file keys its OK writes.
#include "SettingsPageFixture.h"

#include "simstudio/settings/wx/ScreenShotSetting.h"

#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

class ScreenShotPageFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        UseSettingsFile("screenshotpage", values);
        values.ScreenShotSaveFormat = 2;
        values.ScreenShotSaveFolder = L"/shots/";
        values.ScreenShotFileName = L"a:b?c";
        values.ScreenShotWidth = 40;
        values.ScreenShotHeight = 60;
        values.ScreenShotFlags = 0x2 | 0x4;
        values.ScreenShotBkColor = 0x00332211;
    }
    static wxTextCtrl* Text(wxWindow* page, int id) { return dynamic_cast<wxTextCtrl*>(page->FindWindow(id)); }
    static void Choose(wxWindow* page, int id) {
        wxRadioButton* radio = Radio(page, id);
        ASSERT_NE(radio, nullptr) << id;
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    EnvValues values;
};

TEST_F(ScreenShotPageFixture, ShowsTheRecordAndItsRules) {
    auto* page = Open(new CScreenShotSetting);
    EXPECT_TRUE(Radio(page, 2465)->GetValue()) << "BMP";
    EXPECT_EQ(Text(page, 2470)->GetValue(), "/shots/");
    EXPECT_EQ(Text(page, 2472)->GetValue(), "abc");
    EXPECT_EQ(Text(page, 2474)->GetValue(), "40");
    EXPECT_EQ(page->FindWindow(1004)->GetLabel(), "17, 34, 51");
    EXPECT_TRUE(Radio(page, 2477)->GetValue());
    // Clipboard: no folder, template or format; asked size: no percents.
    for (int id : {2470, 2471, 2472, 2463, 2464, 2465})
        EXPECT_FALSE(page->FindWindow(id)->IsEnabled()) << id;
    for (int id : {2474, 2475, 2481})
        EXPECT_FALSE(page->FindWindow(id)->IsEnabled()) << id;
    EXPECT_FALSE(page->FindWindow(1004)->IsEnabled()) << "colour mode off";
    Choose(page, 2476);
    Choose(page, 2493);
    for (int id : {2470, 2472, 2465, 2474, 2481})
        EXPECT_TRUE(page->FindWindow(id)->IsEnabled()) << id;
    Click(page, 2478);
    EXPECT_TRUE(page->FindWindow(1004)->IsEnabled());
}

TEST_F(ScreenShotPageFixture, CorrectsTypingAndLinksPercents) {
    auto* page = Open(new CScreenShotSetting);
    Text(page, 2474)->SetValue("250");
    EXPECT_EQ(Text(page, 2474)->GetValue(), "200");
    Text(page, 2475)->SetValue("");
    EXPECT_EQ(Text(page, 2475)->GetValue(), "1");
    EXPECT_EQ(Text(page, 2474)->GetValue(), "200") << "unlinked";
    Click(page, 2481);
    EXPECT_EQ(Text(page, 2474)->GetValue(), "1") << "keep aspect takes the height";
    Text(page, 2474)->SetValue("50");
    EXPECT_EQ(Text(page, 2475)->GetValue(), "50");
    // Pasting a:b?c removes only the first invalid character.
    Text(page, 2472)->SetValue("a:b?c");
    EXPECT_EQ(Text(page, 2472)->GetValue(), "ab?c");
}

TEST_F(ScreenShotPageFixture, OkWritesTheRecordUnderTheLanguageKeys) {
    GetSettingsPageEnv().uiLanguage = 1;
    auto* page = Open(new CScreenShotSetting);
    Choose(page, 2476);
    Choose(page, 2464);
    Choose(page, 2493);
    Text(page, 2474)->SetValue("30");
    dynamic_cast<wxTextCtrl*>(page->FindWindow(2470))->ChangeValue("/pictures");
    page->OnOK();
    GetSettingsPageEnv().uiLanguage = 0;
    EXPECT_EQ(values.ScreenShotSaveFormat, 1);
    EXPECT_EQ(values.ScreenShotSaveFolder, L"/pictures\\");
    EXPECT_EQ(values.ScreenShotFileName, L"abc");
    EXPECT_EQ(values.ScreenShotWidth, 30);
    EXPECT_EQ(values.ScreenShotHeight, 60);
    EXPECT_EQ(values.ScreenShotFlags, 0u);
    EXPECT_EQ(values.ScreenShotBkColor, 0x00332211u);
    const std::string text = SettingsText();
    EXPECT_NE(text.find("<ScreenShotSaveFolderEN>"), std::string::npos) << text;
    EXPECT_NE(text.find("<ScreenShotFileNameEN>abc<"), std::string::npos) << text;
    EXPECT_NE(text.find("<ScreenShotSaveFormat>1<"), std::string::npos) << text;
}

} // namespace
