// The environment page: common flags from its lists and switches, the editor and extension texts,
// and the environment keys written to the settings file.
#include "SettingsPageFixture.h"

#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/EnvSetting.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <functional>

namespace {

// Each test starts with only flag 0x02 set and notepad as the editor. The pages read and write the
// member values, so a test can change it before opening a page and check it after OK.
class EnvSettingFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        UseSettingsFile("envsetting", values);
        values.CommonFlags = 0x02;
        values.TextEditor = L"notepad.exe";
    }
    static CQxListCtrlEx* List(wxWindow* page, int id) { return dynamic_cast<CQxListCtrlEx*>(page->FindWindow(id)); }

    EnvValues values;
};

TEST_F(EnvSettingFixture, EachControlReachesItsCommonFlagAndTheFile) {
    struct Case {
        const char* what;
        std::function<void(CEnvSetting*)> change;
        uint32_t flags; // expected, starting from 0x02
    };
    // The expected flags are 0x02 with one bit changed: 0x0A adds 0x08, 0x82 adds 0x80, 0x22 adds
    // 0x20. Box 2338 works the other way round, as clearing it sets 0x40. Clicks outside column 0
    // or below the last row change nothing.
    const Case cases[] = {
        {"unchanged", [](CEnvSetting*) {}, 0x02},
        {"no last project", [](CEnvSetting* p) { p->OnListClick(CEnvSetting::kBeginListId, 0, 0); }, 0x0A},
        {"animation off", [](CEnvSetting* p) { p->OnListClick(CEnvSetting::kBeginListId, 1, 0); }, 0x82},
        {"no update", [](CEnvSetting* p) { p->OnListClick(CEnvSetting::kEndListId, 0, 0); }, 0x03},
        {"old type", [](CEnvSetting* p) { p->OnListClick(CEnvSetting::kEndListId, 1, 0); }, 0x22},
        {"click outside column 0", [](CEnvSetting* p) { p->OnListClick(CEnvSetting::kEndListId, 1, 1); }, 0x02},
        {"row without item", [](CEnvSetting* p) { p->OnListClick(CEnvSetting::kBeginListId, 2, 0); }, 0x02},
        {"per edition off", [](CEnvSetting* p) { Box(p, 2054)->SetValue(false); }, 0x00},
        {"absolute paths", [](CEnvSetting* p) { Box(p, 2338)->SetValue(false); }, 0x42},
        {"own editor", [](CEnvSetting* p) { Radio(p, 1271)->SetValue(true); }, 0x06},
    };
    for (const Case& c : cases) {
        // OK of the previous case has written its flags into values, so the starting state is
        // restored for each page.
        values.CommonFlags = 0x02;
        auto* page = Open(new CEnvSetting);
        EXPECT_TRUE(Box(page, 2338)->GetValue()) << c.what;
        EXPECT_TRUE(Box(page, 2054)->GetValue()) << c.what;
        c.change(page);
        page->OnOK();
        EXPECT_EQ(values.CommonFlags, c.flags) << c.what;
        // Reading the file again checks the saved flags apart from those in memory.
        EXPECT_EQ(Reread().CommonFlags, c.flags) << c.what;
        page->Destroy();
    }
}

TEST_F(EnvSettingFixture, ExtensionsAreNormalisedAndTheEditorFallsBackToNotepad) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* saved;
    };
    // Blanks around the text and around a colon go, while an empty part between two colons stays.
    // A * as one of the parts empties the whole text.
    const Case cases[] = {
        {L"nc : txt", L"nc:txt"}, {L"nc::txt", L"nc::txt"}, {L"nc:*:txt", L""}, {L" * ", L""}, {L"", L""},
        {L"  nc  ", L"nc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CEnvSetting::NormaliseExtensions(c.typed), c.saved) << c.typed;

    auto* page = Open(new CEnvSetting);
    // Flag 0x04 is not set, so notepad is chosen and the edit for an own editor is disabled.
    EXPECT_FALSE(page->FindWindow(1023)->IsEnabled());
    Radio(page, 1271)->SetValue(true);
    // SetValue on a radio button sends no event, so the handler is called directly.
    page->OnEditorChoice();
    EXPECT_TRUE(page->FindWindow(1023)->IsEnabled());
    EXPECT_TRUE(page->FindWindow(1475)->IsEnabled());
    // An empty editor text falls back to notepad, yet the choice of an own editor, flag 0x04, is
    // kept.
    static_cast<wxTextCtrl*>(page->FindWindow(1023))->ChangeValue("");
    static_cast<wxTextCtrl*>(page->FindWindow(1022))->ChangeValue("nc : txt");
    page->OnOK();
    EXPECT_EQ(values.TextEditor, L"notepad.exe");
    EXPECT_EQ(values.CommonFlags & 0x04u, 0x04u);
    EXPECT_EQ(values.NcExt, L"nc:txt");
    const EnvValues read = Reread();
    EXPECT_EQ(read.NcExt, L"nc:txt");
    EXPECT_EQ(read.TextEditor, L"notepad.exe");

    // A chosen editor is kept whole up to 259 UTF-16 units; a longer one, cut, would name another
    // program, so the former editor stays.
    values.CommonFlags = 0x04;
    values.TextEditor = L"/usr/bin/gedit";
    auto* again = Open(new CEnvSetting);
    EXPECT_TRUE(Radio(again, 1271)->GetValue());
    EXPECT_EQ(static_cast<wxTextCtrl*>(again->FindWindow(1023))->GetValue(), "/usr/bin/gedit");
    // The last character takes two UTF-16 units, so the text has 258 + 2 = 260 units, one too
    // many. Where wchar_t has 32 bits it is only 259 elements long, so counting those would
    // wrongly accept it.
    static_cast<wxTextCtrl*>(again->FindWindow(1023))->ChangeValue(wxString(std::wstring(258, L'e') + L"\U0001F600"));
    again->OnOK();
    EXPECT_EQ(values.TextEditor, L"/usr/bin/gedit");
    EXPECT_EQ(values.CommonFlags & 0x04u, 0x04u);
    // One letter less gives 257 + 2 = 259 units, which just fits and is stored whole.
    static_cast<wxTextCtrl*>(again->FindWindow(1023))->ChangeValue(wxString(std::wstring(257, L'e') + L"\U0001F600"));
    again->OnOK();
    EXPECT_EQ(values.TextEditor, std::wstring(257, L'e') + L"\U0001F600");
    // Back to notepad: the bit goes, the editor is notepad again.
    auto* third = Open(new CEnvSetting);
    Radio(third, 1270)->SetValue(true);
    third->OnOK();
    EXPECT_EQ(values.TextEditor, L"notepad.exe");
    EXPECT_EQ(values.CommonFlags & 0x04u, 0u);
}

TEST_F(EnvSettingFixture, NoUpdateGreysTheOldTypeRowButKeepsItsTick) {
    // Only the old-type flag is set, so row 1 of the end list starts ticked and enabled while row
    // 0 is clear.
    values.CommonFlags = 0x20;
    auto* page = Open(new CEnvSetting);
    CQxListCtrlEx* end = List(page, CEnvSetting::kEndListId);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetItemCount(), 2);
    EXPECT_TRUE(end->GetCellInfo(1, 0)->bEnabled);
    EXPECT_TRUE(end->IsItemChecked(1));
    EXPECT_FALSE(end->IsItemChecked(0));
    page->OnListClick(CEnvSetting::kEndListId, 0, 0);
    EXPECT_TRUE(end->IsItemChecked(0));
    EXPECT_FALSE(end->GetCellInfo(1, 0)->bEnabled);
    // The greyed row must still hold its tick, because OK saves the flag from it.
    EXPECT_EQ(end->GetCellInfo(1, 0)->nCheckState, static_cast<uint32_t>(CEnvSetting::kTicked));
    page->OnOK();
    // Both bits are expected: 0x01 from the click on row 0 and 0x20 kept from the start.
    EXPECT_EQ(values.CommonFlags & 0x21u, 0x21u);
    // Both list columns follow the width of the first list.
    page->SetSize(wxSize(420, 600));
    // The new size has to be laid out and its pending events handled before the column widths can
    // be compared.
    page->Layout();
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(List(page, CEnvSetting::kBeginListId)->GetColumnWidth(0), end->GetColumnWidth(0));
    // Equal widths alone could also mean two columns that never grew, so a minimum is checked too.
    EXPECT_GT(end->GetColumnWidth(0), 100);
}

} // namespace
