/*
 * Checks how the tool finds its settings folder at start, using real files below a scratch folder.
 * CUtilEnvLoad comes first: it puts an older settings file in place under the current name when
 * there is none. CQxUtilityApp::LocateSettingsFolder then reads that file and chooses between the
 * base folder and an edition folder below it. InitInstance wraps both, together with loading the
 * resources and checking that the main program is closed, and hands over to a user interface that
 * is replaced here by a recording one.
 */
#include "maintool/UtilEnvLoad.h"
#include "maintool/UtilityApp.h"

#include "MaintoolScratch.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;
using maintooltest::ReadFile;
using maintooltest::Scratch;
using maintooltest::WriteFile;

// The year cannot be computed by adding one constant to the version: 27 + 1998 is 2025 and 22 +
// 1998 is 2020, but 21 + 1997 is 2018 and 17 + 1995 is 2012.
TEST(UtilEnvLoadNames, YearsOfTheMainProgramsVersions) {
    const struct {
        int version;
        const wchar_t* name;
    } cases[] = {{27, L"simstudio2025.xml"}, {26, L"simstudio2024.xml"}, {22, L"simstudio2020.xml"},
                 {21, L"simstudio2018.xml"}, {18, L"simstudio2015.xml"}, {17, L"simstudio2012.xml"},
                 {16, L"simstudio2011.xml"}};
    for (const auto& c : cases)
        EXPECT_EQ(CUtilEnvLoad::FileNameForVersion(c.version), c.name) << c.version;
}

class UtilEnvLoadFixture : public ::testing::Test {
protected:
    // An empty root means that the scratch folder could not be made. Without this check the paths
    // below would become relative and the tests would write into the working directory.
    void SetUp() override { ASSERT_FALSE(scratch.root.empty()); }
    fs::path Base() const { return scratch.root / "data" / "Orvane Technology" / "MILVOX"; }
    // The trailing slash is part of the value: the expected file path is this text with the file
    // name put directly after it.
    std::wstring BaseText() const { return Base().wstring() + L"/"; }

    Scratch scratch;
};

// Each file is written with its own name inside, so the content of simstudio2025.xml afterwards
// tells which source was taken. In the first case both 2025 and 2024 exist and the content still
// says 2025, so a current file is not overwritten by an older one.
TEST_F(UtilEnvLoadFixture, NewestOlderFileIsCopiedIntoPlace) {
    const struct {
        std::vector<const char*> present;
        const char* copied; // null: no current file afterwards
    } cases[] = {
        {{"simstudio2025.xml", "simstudio2024.xml"}, "simstudio2025.xml"},
        {{"simstudio2024.xml", "simstudio2011.xml"}, "simstudio2024.xml"},
        {{"simstudio2018.xml", "simstudio2012.xml"}, "simstudio2018.xml"},
        {{"simstudio2011.xml"}, "simstudio2011.xml"},
        // Years that belong to no version, and the version's own name form, are not looked for.
        {{"simstudio2019.xml", "simstudio2013.xml", "simstudio2010.xml", "simstudio26.xml"}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        // Clears the files of the previous case; otherwise its simstudio2025.xml would remain and
        // no later case would need a copy.
        fs::remove_all(scratch.root / "data");
        for (const char* name : c.present)
            WriteFile(Base() / name, std::string("<config><From>") + name + "</From></config>");
        CUtilEnvLoad env(BaseText());
        EXPECT_EQ(env.Path(), BaseText() + L"simstudio2025.xml");
        env.Load();
        const fs::path current = Base() / "simstudio2025.xml";
        if (c.copied == nullptr) {
            EXPECT_FALSE(fs::exists(current)) << (c.present.empty() ? "none" : c.present[0]);
            continue;
        }
        ASSERT_TRUE(fs::exists(current)) << c.copied;
        EXPECT_EQ(ReadFile(current), std::string("<config><From>") + c.copied + "</From></config>");
        // The source stays where it was.
        EXPECT_TRUE(fs::exists(Base() / c.copied));
    }
}

// The last source differs in two ways from the others: its folder has the former maker's name, and
// its file name carries 15 instead of a year. Nothing in this test creates Base(), so the folder
// has to come into being along with the copy.
TEST_F(UtilEnvLoadFixture, OldestFileComesFromTheMakersFormerFolder) {
    WriteFile(scratch.root / "data" / "Orvane Products" / "MILVOX" / "simstudio15.xml",
              "<config>15</config>");
    CUtilEnvLoad env(BaseText());
    env.Load();
    EXPECT_EQ(ReadFile(Base() / "simstudio2025.xml"), "<config>15</config>");
}

// The maker's name stands twice in this base path, and the former folder is found only when both
// are exchanged.
TEST_F(UtilEnvLoadFixture, EveryOccurrenceOfTheMakersNameIsReplaced) {
    const fs::path base = scratch.root / "Orvane Technology" / "x" / "Orvane Technology" / "MILVOX";
    fs::create_directories(base);
    WriteFile(scratch.root / "Orvane Products" / "x" / "Orvane Products" / "MILVOX" / "simstudio15.xml",
              "15");
    // Only the first occurrence replaced would find this one: it must not be taken.
    WriteFile(scratch.root / "Orvane Products" / "x" / "Orvane Technology" / "MILVOX" / "simstudio15.xml",
              "no");
    CUtilEnvLoad env(base.wstring() + L"/");
    env.Load();
    EXPECT_EQ(ReadFile(base / "simstudio2025.xml"), "15");
}

// Stands in for the real dialog and message box, so that a start runs to its end without a
// display. The tab flag and the title are copied while RunMainDialog runs, because the title needs
// the resource library, which ExitInstance releases later.
class FakeUi : public IUtilityUi {
public:
    void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
    void RunMainDialog(CQxUtilityApp& app) override {
        ++dialogs;
        fileTab = app.m_bFileTabShown;
        title = UtilityTitle(app.m_hResourceLib.String(102), app.m_strProductWord);
    }
    std::vector<std::wstring> messages;
    int dialogs = 0;
    bool fileTab = false;
    std::wstring title;
};

class UtilityStartFixture : public UtilEnvLoadFixture {
protected:
    void SetUp() override {
        UtilEnvLoadFixture::SetUp();
        // The first entry is the data folder, the second the home folder that serves when the
        // first is empty. Pointing them at the scratch folder and at a path that does not exist
        // keeps the user's own settings out of the tests.
        app.environment = {(scratch.root / "data").string(), "/nonexistent"};
        // The lambda reads the member when it is called, so a test can still change closed after
        // SetUp.
        app.isMainProgramClosed = [this] { return closed; };
        app.m_strProductWord = L"TOOL";
    }
    void WriteSettings(const std::string& common) {
        WriteFile(Base() / "simstudio2025.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><Common>" + common +
                      "</Common></config>\n");
    }

    CQxUtilityApp app;
    bool closed = true;
};

// The result says whether a settings file was read, not whether a folder is known: it is false
// here, yet both folders are filled in.
TEST_F(UtilityStartFixture, WithoutASettingsFileTheFileTabIsNotOffered) {
    EXPECT_FALSE(app.LocateSettingsFolder());
    EXPECT_EQ(app.m_szBaseFolder, BaseText());
    EXPECT_EQ(app.m_strSettingsFolder, BaseText());
}

// Only the value 1 selects the edition folder, and a missing element counts as 1. The value 2
// gives the base folder, so a test for non-zero would be wrong here.
TEST_F(UtilityStartFixture, SaveEachWatchChoosesTheEditionsFolder) {
    const struct {
        const char* common;
        bool editionFolder;
    } cases[] = {
        {"<SaveEachWatch>1</SaveEachWatch>", true},
        {"", true}, // default 1
        {"<SaveEachWatch>0</SaveEachWatch>", false},
        {"<SaveEachWatch>2</SaveEachWatch>", false},
    };
    for (const auto& c : cases) {
        fs::remove_all(scratch.root / "data");
        WriteSettings(c.common);
        CQxUtilityApp fresh;
        fresh.environment = app.environment;
        fresh.m_strProductWord = L"TOOL";
        ASSERT_TRUE(fresh.LocateSettingsFolder()) << c.common;
        EXPECT_EQ(fresh.m_szBaseFolder, BaseText());
        EXPECT_EQ(fresh.m_strSettingsFolder, c.editionFolder ? BaseText() + L"TOOL/" : BaseText())
            << c.common;
        // The lookup creates the edition folder itself, and only when it is the one chosen.
        EXPECT_EQ(fs::is_directory(Base() / "TOOL"), c.editionFolder) << c.common;
    }
}

TEST_F(UtilityStartFixture, SettingsFileUnderAnotherRootOrUnparsable) {
    for (const char* text : {"<config><!-- a comment that never ends", ""}) {
        WriteFile(Base() / "simstudio2025.xml", text);
        EXPECT_FALSE(app.LocateSettingsFolder()) << text;
        EXPECT_EQ(app.m_strSettingsFolder, BaseText());
    }
    // Another root element still counts as read; no section is taken, so the default holds.
    WriteFile(Base() / "simstudio2025.xml",
              "<other><Common><SaveEachWatch>0</SaveEachWatch></Common></other>");
    CQxUtilityApp fresh;
    fresh.environment = app.environment;
    fresh.m_strProductWord = L"TOOL";
    EXPECT_TRUE(fresh.LocateSettingsFolder());
    EXPECT_EQ(fresh.m_strSettingsFolder, BaseText() + L"TOOL/");
}

// Only the 2024 file exists, so it must be copied before reading. Its 0 leads to the base folder;
// had the content not been read, the default of 1 would have given TOOL/.
TEST_F(UtilityStartFixture, MigratedFileIsReadAndStays) {
    WriteFile(Base() / "simstudio2024.xml",
              "<config><Common><SaveEachWatch>0</SaveEachWatch></Common></config>");
    EXPECT_TRUE(app.LocateSettingsFolder());
    EXPECT_EQ(app.m_strSettingsFolder, BaseText());
    EXPECT_TRUE(fs::exists(Base() / "simstudio2025.xml"));
}

// A relative data folder is not accepted, and with no home folder there is nothing to fall back
// on. Where one is found, trailing slashes are dropped: "/home/u/" becomes "/home/u/.local/share".
TEST_F(UtilityStartFixture, NoApplicationDataFolderLeavesBothFoldersUnchanged) {
    app.environment = {"relative", ""};
    EXPECT_FALSE(app.LocateSettingsFolder());
    EXPECT_TRUE(app.m_strSettingsFolder.empty());
    EXPECT_TRUE(app.m_szBaseFolder.empty());
    EXPECT_EQ(ApplicationDataFolder({"", "/home/u/"}), "/home/u/.local/share");
    EXPECT_EQ(ApplicationDataFolder({"/x/data//", "/home/u"}), "/x/data");
    EXPECT_EQ(BaseSettingsFolder({"/x/data", ""}), "/x/data/Orvane Technology/MILVOX/");
}

TEST_F(UtilityStartFixture, StartRunsTheDialogWithTheEditionAndFolders) {
    WriteSettings("<SaveEachWatch>1</SaveEachWatch>");
    FakeUi ui;
    // InitInstance returns false after a completed run as well as after a refusal, so the tests
    // tell the two apart by the dialog count and the messages.
    EXPECT_FALSE(app.InitInstance(ui, MAINTOOLRES_PATH));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(ui.dialogs, 1);
    EXPECT_TRUE(ui.fileTab);
    EXPECT_EQ(ui.title, L"MILVOX ユーティリティ TOOL 2025 (x64)");
    EXPECT_EQ(app.m_nEditionFlags, 4u);
    EXPECT_EQ(app.m_nEditionType, 3);
    EXPECT_EQ(app.m_nVersion, 27);
    EXPECT_EQ(app.m_strSettingsFolder, BaseText() + L"TOOL/");
    app.ExitInstance();
    EXPECT_FALSE(app.m_hResourceLib.IsLoaded());
}

TEST_F(UtilityStartFixture, StartWithoutSettingsFileOffersNoFileTab) {
    FakeUi ui;
    app.InitInstance(ui, MAINTOOLRES_PATH);
    ASSERT_EQ(ui.dialogs, 1);
    EXPECT_FALSE(ui.fileTab);
}

TEST_F(UtilityStartFixture, StartEndsAfterOneMessageWhenItCannotGoOn) {
    {
        FakeUi ui;
        EXPECT_FALSE(app.InitInstance(ui, (scratch.root / "libmaintoolres.so").string()));
        // The message gives the bare file name, not the path that was passed in.
        EXPECT_EQ(ui.messages, std::vector<std::wstring>{L"Cannot load libmaintoolres.so"});
        EXPECT_EQ(ui.dialogs, 0);
    }
    {
        closed = false;
        FakeUi ui;
        EXPECT_FALSE(app.InitInstance(ui, MAINTOOLRES_PATH));
        EXPECT_EQ(ui.messages, std::vector<std::wstring>{L"simstudio.exe running"});
        EXPECT_EQ(ui.dialogs, 0);
        // Refused before the folders are looked up: nothing was created.
        EXPECT_FALSE(fs::exists(scratch.root / "data"));
    }
}

} // namespace
