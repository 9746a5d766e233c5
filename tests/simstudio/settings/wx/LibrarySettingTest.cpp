// The library page's location in the settings file and the log page's kernel word.
#include "SettingsPageFixture.h"

#include "simstudio/settings/wx/LibrarySetting.h"

#include <functional>
#include <string>

namespace {

class LibrarySettingFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        UseSettingsFile("librarysetting", values);
        // Mode 1 is a library folder and mode 0 a single library file.
        values.WrkJigLIBMch = 1;
    }
    static wxTextCtrl* Path(wxWindow* page, int id) { return dynamic_cast<wxTextCtrl*>(page->FindWindow(id)); }
    std::wstring DataFolder() const { return GetSettingsPageEnv().envFile.dataFolder; }

    EnvValues values;
};

TEST_F(LibrarySettingFixture, LocationIsSavedAsTheModeAndPath) {
    struct Case {
        const char* what;
        std::function<void(wxWindow*, const std::wstring& dataFolder)> change;
        // The mode and path expected after OK. An empty path stands for the data folder itself.
        int32_t mode;
        std::wstring path;
    };
    const Case cases[] = {
        {"data folder without separator",
         [](wxWindow* p, const std::wstring& data) { Path(p, 2431)->ChangeValue(data.substr(0, data.size() - 1)); }, 1,
         L""},
        {"other folder", [](wxWindow* p, const std::wstring&) { Path(p, 2431)->ChangeValue("/srv/lib"); }, 1,
         L"/srv/lib/"},
        {"library file",
         [](wxWindow* p, const std::wstring&) {
             Radio(p, 2429)->SetValue(true);
             Path(p, 2432)->ChangeValue("/srv/lib.wjl");
         },
         0, L"/srv/lib.wjl"},
    };
    for (const Case& c : cases) {
        // The OK of the case before has written its result into the values, so each case starts
        // again from the data folder.
        values.WrkJigLIBMch = 1;
        values.WrkJigLIBPath.clear();
        auto* page = Open(new CLibrarySetting);
        EXPECT_EQ(Path(page, 2431)->GetValue(), wxString(DataFolder())) << c.what;
        c.change(page, DataFolder());
        page->OnOK();
        EXPECT_EQ(values.WrkJigLIBMch, c.mode) << c.what;
        // A folder is stored with its separator, "/srv/lib" as "/srv/lib/". The data folder is
        // recognised even when typed without one and is stored as an empty path.
        EXPECT_EQ(values.WrkJigLIBPath, c.path) << c.what;
        const EnvValues read = Reread();
        EXPECT_EQ(read.WrkJigLIBMch, c.mode) << c.what;
        EXPECT_EQ(read.WrkJigLIBPath, c.path) << c.what;
        const std::string text = SettingsText();
        // The mode is written only when it is not the default 1, so the key appears in the
        // library-file case alone.
        EXPECT_EQ(text.find("WrkJigLIBMch") != std::string::npos, c.mode == 0) << c.what << text;
        page->Destroy();
    }
}

// The location is kept in 259 UTF-16 units: a longer one, cut, would name another folder or file,
// so the former location stays; the longest that fits is saved whole.
TEST_F(LibrarySettingFixture, ALocationTooLongForItsFieldIsNotSaved) {
    // The emoji takes two UTF-16 units, so the length is 1 + 256 + 2 = 259. One more letter makes
    // 260 units, but where wchar_t has 32 bits that is only 259 elements, so a check that counts
    // elements instead of units would let the longer text through.
    const std::wstring longest = L"/" + std::wstring(256, L'l') + L"\U0001F600";
    for (const std::wstring& typed : {longest + L"x", longest}) {
        values.WrkJigLIBMch = 1;
        values.WrkJigLIBPath = L"/srv/lib/";
        // Opened anew for each text, after the former location is set back, so both start from the
        // same stored folder.
        auto* page = Open(new CLibrarySetting);
        Radio(page, 2429)->SetValue(true);
        Path(page, 2432)->ChangeValue(wxString(typed));
        page->OnOK();
        const bool fits = typed == longest;
        EXPECT_EQ(values.WrkJigLIBMch, fits ? 0 : 1);
        EXPECT_EQ(values.WrkJigLIBPath, fits ? longest : L"/srv/lib/");
        page->Destroy();
    }
}

TEST_F(LibrarySettingFixture, ModeEnablesItsOwnRow) {
    values.WrkJigLIBMch = 0;
    values.WrkJigLIBPath = L"/srv/lib.wjl";
    auto* page = Open(new CLibrarySetting);
    EXPECT_TRUE(Radio(page, 2429)->GetValue());
    EXPECT_EQ(Path(page, 2432)->GetValue(), "/srv/lib.wjl");
    // The folder row falls back to the data folder, because the stored path belongs to the file
    // row.
    EXPECT_EQ(Path(page, 2431)->GetValue(), wxString(DataFolder()));
    EXPECT_FALSE(page->FindWindow(2431)->IsEnabled());
    EXPECT_TRUE(page->FindWindow(2435)->IsEnabled());
    Radio(page, 2428)->SetValue(true);
    // SetValue sends no event, so the handler is called by hand.
    page->OnMode();
    EXPECT_TRUE(page->FindWindow(2433)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(2432)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(2434)->IsEnabled());
}

TEST_F(LibrarySettingFixture, LogBitsTravelInTheLogGroup) {
    struct Case {
        int box;
        uint32_t bit;
    };
    for (const Case& c : {Case{1137, 0x1}, Case{1138, 0x2}, Case{1139, 0x4}}) {
        tagGUIPackParams in{};
        // All three bits are on and one is cleared per round, which shows that the other two
        // survive: clearing 0x2 leaves 0x5.
        PackIntSlot(in, 0) = 0x7;
        auto* page = OpenLoaded<CLogSetting>(in);
        EXPECT_TRUE(Box(page, c.box)->GetValue());
        Box(page, c.box)->SetValue(false);
        page->OnOK();
        EXPECT_EQ(static_cast<uint32_t>(PackIntSlot(Stored(*page), 0)), 0x7u & ~c.bit) << c.box;
        EXPECT_EQ(PackIntSlot(Stored(*page), 1), 0) << c.box;
        page->Destroy();
    }
}

} // namespace
