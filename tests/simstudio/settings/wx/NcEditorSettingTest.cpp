// The NC editor page: item colours, font per language, option words and the settings file, and a
// page that cannot be left without a font.
#include "SettingsPageFixture.h"

#include "simstudio/settings/wx/NcEditorSetting.h"
#include "simstudio/settings/wx/SimSettingsPropSheet.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/fontenum.h>
#include <wx/listctrl.h>

namespace {

class NcEditorFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        UseSettingsFile("nceditor", values);
        SetDefaultEditorSettings(values);
        // Asks for fixed-width faces only. Where the machine has none, the name stays empty and
        // the last test leaves out the part that needs a font.
        const wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true);
        if (!faces.empty()) installed = faces[0].ToStdWstring();
        values.NcEditorFontName = installed;
        values.NcEditorFontNameZh = L"SecondFont";
        // Start values whose bit 0x4 must be gone after OK, which shows that the option words are
        // built anew and not merely changed.
        values.NcEditorShowOption = 0x7;
        values.NcEditorFindOption = 0x4;
    }
    // Puts both font names back, because the defaults of the round before have overwritten one of
    // them. Language 2 uses the second name, the other tested language the first.
    void SetUpLanguage(int language) {
        GetSettingsPageEnv().uiLanguage = language;
        values.NcEditorFontName = installed;
        values.NcEditorFontNameZh = L"SecondFont";
    }
    static wxColourPickerCtrl* Picker(wxWindow* page, int id) {
        return dynamic_cast<wxColourPickerCtrl*>(page->FindWindow(id));
    }

    EnvValues values;
    std::wstring installed;
};

TEST_F(NcEditorFixture, ItemsShowTheirOwnOrTheFirstItemsColours) {
    values.NcEditorColorFore[0] = 0x112233;
    values.NcEditorColorBack[0] = 0x445566;
    CNcEditorSetting* page = Open(new CNcEditorSetting);
    page->ShowItem(6); // background only
    EXPECT_FALSE(Picker(page, 2176)->IsEnabled());
    EXPECT_TRUE(Picker(page, 2177)->IsEnabled());
    // Item 6 has no foreground of its own, so the locked picker shows that of item 0. Item 1 below
    // is the opposite case and borrows the background.
    EXPECT_EQ(ColorRefFromColour(Picker(page, 2176)->GetColour()), 0x112233u);
    page->ShowItem(1); // foreground only
    EXPECT_TRUE(Picker(page, 2176)->IsEnabled());
    EXPECT_FALSE(Picker(page, 2177)->IsEnabled());
    EXPECT_EQ(ColorRefFromColour(Picker(page, 2177)->GetColour()), 0x445566u);
    // With no item chosen both pickers are locked and the preview falls back to the background of
    // item 0.
    page->ShowItem(-1);
    EXPECT_FALSE(Picker(page, 2176)->IsEnabled());
    EXPECT_FALSE(Picker(page, 2177)->IsEnabled());
    auto* preview = dynamic_cast<CQxColorStatic*>(page->FindWindow(1180));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(ColorRefFromColour(preview->GetColour1()), 0x445566u);
}

TEST_F(NcEditorFixture, ChosenColoursAndOptionsAreSaved) {
    CNcEditorSetting* page = Open(new CNcEditorSetting);
    auto* list = dynamic_cast<wxListView*>(page->FindWindow(2175));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 9);
    // The two colour calls that follow act on the selected item, here item 3.
    list->Select(3);
    page->OnForeColor(0x0000AA);
    page->OnBackColor(0x00BB00);
    Box(page, 2553)->SetValue(false);
    Box(page, 2469)->SetValue(true);
    page->OnOK();
    EXPECT_EQ(values.NcEditorColorFore[3], 0x0000AAu);
    EXPECT_EQ(values.NcEditorColorBack[3], 0x00BB00u);
    // Both option words are rebuilt from their base values.
    EXPECT_EQ(values.NcEditorShowOption, 1);
    EXPECT_EQ(values.NcEditorFindOption, 3);
    const EnvValues read = Reread();
    EXPECT_EQ(read.NcEditorColorFore[3], 0x0000AAu);
    EXPECT_EQ(read.NcEditorColorBack[3], 0x00BB00u);
    // Item 1 has a foreground only; its background goes through the file as 0xFFFFFFFF and is not
    // replaced by the borrowed colour of item 0.
    EXPECT_EQ(read.NcEditorColorBack[1], 0xFFFFFFFFu);
    EXPECT_EQ(read.NcEditorShowOption, 1);
    EXPECT_EQ(read.NcEditorFindOption, 3);
    EXPECT_EQ(read.NcEditorFontName, installed);
}

TEST_F(NcEditorFixture, DefaultsChangeOnlyTheFontOfTheCurrentLanguage) {
    for (int language : {0, 2}) {
        SetUpLanguage(language);
        CNcEditorSetting* page = Open(new CNcEditorSetting);
        // Changed after the page was opened; the defaults still bring item 2 to 0x0000FF after OK.
        values.NcEditorColorFore[2] = 0x010101;
        page->OnBackColor(0x123456);
        page->OnDefaults();
        page->OnOK();
        EXPECT_EQ(language == 2 ? values.NcEditorFontNameZh : values.NcEditorFontName, L"Terminal") << language;
        // The font of the other language keeps the name from SetUpLanguage: "SecondFont" in round
        // 0, the installed font in round 2.
        EXPECT_EQ(language == 2 ? values.NcEditorFontName : values.NcEditorFontNameZh,
                  language == 2 ? installed : L"SecondFont")
            << language;
        EXPECT_EQ(values.NcEditorFontSize, 10);
        EXPECT_EQ(values.NcEditorColorFore[2], 0x0000FFu);
        EXPECT_EQ(values.NcEditorColorBack[7], 0xA0FFFFu);
        page->Destroy();
    }
}

TEST_F(NcEditorFixture, AFontThatIsNotInstalledKeepsThePageShown) {
    values.NcEditorFontName = L"No Such Font Anywhere";
    // 631 starts the sheet on the editor page, whose stored font does not exist on the machine.
    auto* sheet = new CSimSettingsPropSheet(631, frame);
    sheet->InitDialog();
    CQxPropertyPage* editor = sheet->GetActivePage();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetPageId(), 631);
    // The page refuses to be left, and the sheet passes the refusal on: SetActivePage returns
    // false and the active page stays.
    EXPECT_FALSE(editor->OnKillActive());
    CQxPropertyPage* first = sheet->Pages()[0].get();
    EXPECT_FALSE(sheet->SetActivePage(first));
    EXPECT_EQ(sheet->GetActivePage(), editor);
    if (!installed.empty()) {
        auto* fonts = dynamic_cast<wxChoice*>(editor->FindWindow(1839));
        // With a font from the list chosen, the same change of page succeeds.
        fonts->SetStringSelection(installed);
        EXPECT_TRUE(sheet->SetActivePage(first));
        EXPECT_EQ(sheet->GetActivePage(), first);
    }
    sheet->Destroy();
}

} // namespace
