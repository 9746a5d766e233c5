#include "ShellTestSupport.h"

#include "RecordingHost.h"
#include "simstudio/shell/KeepFile.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class KeepFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        keep = (dir / "keep.mlxx").wstring();
    }
    std::string Bytes() const {
        std::ifstream in(dir / "keep.mlxx", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(const std::string& bytes) const {
        std::ofstream(dir / "keep.mlxx", std::ios::binary) << bytes;
    }
    ScratchDir scratch;
    const std::filesystem::path& dir = scratch.path;
    std::wstring keep;
};

// The layout written by hand: magic, folder at 23, name at 283, zero padded to 544.
std::string Image(const std::string& folder, const std::string& name) {
    std::string image(544, '\0');
    image.replace(0, 22, "%milvox.project.magic%");
    image.replace(23, folder.size(), folder);
    image.replace(283, name.size(), name);
    return image;
}

TEST_F(KeepFileTest, WritesTheFixedLayout) {
    ASSERT_EQ(KeepFile::Write(keep, L"/work/projects/p\u00e4rt.prjx"), 0);
    EXPECT_EQ(Bytes(), Image("/work/projects/", "p\xc3\xa4rt.prjx"));
    EXPECT_EQ(KeepFile::Read(keep), L"/work/projects/p\u00e4rt.prjx");
    EXPECT_FALSE(std::filesystem::exists(dir / "keep.mlxx.part"));
}

// A project in a folder named in Shift-JIS, as a folder listing gives it: the fields hold the
// name's own bytes and the path read back opens that project again.
TEST_F(KeepFileTest, NamesThatAreNotUtf8KeepTheirBytes) {
    const std::string folderBytes = dir.string() + "/\x95\x94\x95\x69/"; // "部品" in Shift-JIS
    const std::string nameBytes = "\x8c\x60.prjx";                       // "形"
    ASSERT_TRUE(std::filesystem::create_directory(folderBytes));
    std::ofstream(folderBytes + nameBytes) << "p";
    const std::wstring project = platform::WideFromNative(folderBytes + nameBytes);
    // The keep file itself may live in such a folder too.
    const std::wstring keepThere = platform::WideFromNative(folderBytes + "keep.mlxx");

    ASSERT_EQ(KeepFile::Write(keepThere, project), 0);
    std::ifstream in(folderBytes + "keep.mlxx", std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(written, Image(folderBytes, nameBytes));
    const std::wstring read = KeepFile::Read(keepThere);
    EXPECT_EQ(read, project);
    EXPECT_TRUE(std::filesystem::is_regular_file(platform::NativePath(read)));

    // Written the Windows way, the separators stay as they were given.
    ASSERT_EQ(KeepFile::Write(keep, L"C:\\p\\" + platform::WideFromNative(nameBytes)), 0);
    EXPECT_EQ(Bytes(), Image("C:\\p\\", nameBytes));
}

TEST_F(KeepFileTest, UnsoundFilesAreIgnored) {
    const std::string good = Image("/p/", "a.prjx");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"543 bytes", good.substr(0, 543)},
        {"545 bytes", good + std::string(1, '\0')},
        {"bad magic", "X" + good.substr(1)},
        {"unterminated folder", Image(std::string(260, 'f'), "a.prjx")},
        {"unterminated name", Image("/p/", std::string(260, 'n'))},
        {"name ending in a separator", Image("/p/", "parts/")},
    };
    WriteBytes(good);
    EXPECT_EQ(KeepFile::Read(keep), L"/p/a.prjx");
    for (const Case& c : cases) {
        WriteBytes(c.bytes);
        EXPECT_EQ(KeepFile::Read(keep), L"") << c.what;
    }
    std::filesystem::remove(dir / "keep.mlxx");
    EXPECT_EQ(KeepFile::Read(keep), L"");
}

TEST_F(KeepFileTest, PathsThatDoNotFitKeepThePreviousFile) {
    ASSERT_EQ(KeepFile::Write(keep, L"/p/a.prjx"), 0);
    EXPECT_EQ(KeepFile::Write(keep, L"/p/" + std::wstring(260, L'n')), 1);
    EXPECT_EQ(KeepFile::Read(keep), L"/p/a.prjx");
}

TEST_F(KeepFileTest, TheFrameWritesNoneInABatch) {
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame(kernel, batchKernel, out);
    frame.SetDataFolder(dir.wstring());
    frame.SetProjectPath(L"/p/a.prjx");
    frame.SetBatchWord(0x10000);
    frame.Dispatch(0x10, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "keep.mlxx"));

    CMainFrame interactive(kernel, batchKernel, out);
    interactive.SetDataFolder(dir.wstring());
    interactive.SetProjectPath(L"/p/a.prjx");
    interactive.Dispatch(0x10, 0, 0);
    EXPECT_EQ(interactive.ReadKeepFile(), L"/p/a.prjx");

    // The next start notes it.
    CMainFrame next(kernel, batchKernel, out);
    next.SetDataFolder(dir.wstring());
    std::wstring loaded;
    next.SetProjectLoader([&loaded](const std::wstring& path, int) {
        loaded = path;
        return 0L;
    });
    EXPECT_EQ(next.RestoreLastProject(), 1);
    EXPECT_EQ(next.StartupKeepPath(), L"/p/a.prjx");
    EXPECT_FALSE(next.StartupDone()); // until the load has ended
    Pump(next);
    EXPECT_EQ(loaded, L"/p/a.prjx");
    EXPECT_TRUE(next.StartupDone());
    EXPECT_TRUE(next.Timers().IsRunning(17));
    next.OnTimer(17);
    EXPECT_FALSE(next.Timers().IsRunning(17));
}

// "PrjNoUpdate" stops the automatic save and keeps a project in the keep file only when its file
// exists; "PrjLoadDefault" makes the start-up ignore the keep file.
TEST_F(KeepFileTest, ProjectSettingsTurnTheAutomaticSaveAndTheRestoreOff) {
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    const std::wstring existing = (dir / "there.prjx").wstring();
    std::ofstream(dir / "there.prjx") << "p";
    struct Case {
        std::uint32_t flags;
        std::wstring project;
        bool saved;
        std::wstring kept; // empty: no keep file
    } cases[] = {
        {0x0, L"/p/gone.prjx", true, L"/p/gone.prjx"},
        {0x1, L"/p/gone.prjx", false, L""},
        {0x1, existing, false, existing},
        {0x8, existing, true, existing}, // the restore switch does not stop the save
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "keep.mlxx");
        CMainFrame frame(kernel, batchKernel, out);
        frame.SetDataFolder(dir.wstring());
        frame.SetCommonFlags(c.flags);
        frame.SetProjectPath(c.project);
        bool saved = false;
        frame.SetProjectWriter([&saved](const std::wstring&) { return saved = true; });
        frame.Dispatch(0x10, 0, 0);
        ASSERT_TRUE(frame.IsClosed());
        EXPECT_EQ(saved, c.saved) << c.flags;
        EXPECT_EQ(KeepFile::Read(keep), c.kept) << c.flags;
    }

    for (const std::uint32_t flags : {0x0u, 0x8u}) {
        CMainFrame next(kernel, batchKernel, out);
        next.SetDataFolder(dir.wstring());
        next.SetCommonFlags(flags);
        std::wstring loaded = L"-";
        next.SetProjectLoader([&loaded](const std::wstring& path, int) {
            loaded = path;
            return 0L;
        });
        ASSERT_EQ(next.RestoreLastProject(), 1);
        Pump(next);
        EXPECT_EQ(loaded, flags ? L"" : existing) << flags;
        EXPECT_TRUE(next.StartupDone());
    }
}

// The start-up loads the default project first (with its machine only when nothing follows), then
// the project named at start, else the keep file's unless "PrjLoadDefault" is set; the start-up is
// done once the last load has ended.
TEST_F(KeepFileTest, StartUpLoadsTheDefaultProjectThenTheNamedOrKeptOne) {
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    using Loads = std::vector<std::pair<std::wstring, int>>;
    struct Case {
        std::wstring named, kept;
        std::uint32_t flags;
        Loads loads;
    } cases[] = {
        {L"", L"", 0, {{L"", 1}}},
        {L"/p/n.prjx", L"/p/k.prjx", 0, {{L"", 0}, {L"/p/n.prjx", 1}}},
        {L"", L"/p/k.prjx", 0, {{L"", 0}, {L"/p/k.prjx", 1}}},
        {L"", L"/p/k.prjx", 0x8, {{L"", 1}}},
        {L"/p/n.prjx", L"", 0x8, {{L"", 0}, {L"/p/n.prjx", 1}}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "keep.mlxx");
        if (!c.kept.empty()) {
            ASSERT_EQ(KeepFile::Write(keep, c.kept), 0);
        }
        CMainFrame frame(kernel, batchKernel, out);
        frame.SetDataFolder(dir.wstring());
        frame.SetCommonFlags(c.flags);
        frame.SetProjectPath(c.named);
        Loads loads;
        frame.SetProjectLoader([&loads](const std::wstring& path, int machine) {
            loads.emplace_back(path, machine);
            return 0L;
        });
        ASSERT_EQ(frame.RestoreLastProject(), 1);
        Pump(frame);
        EXPECT_EQ(loads, c.loads) << testing::PrintToString(c.named.size()) << " " << c.flags;
        EXPECT_TRUE(frame.StartupDone());
    }
}

// The close writes the kernel's user-defined points into the data folder's point file; without that
// file they are not kept.
TEST_F(KeepFileTest, CloseKeepsTheUserPointsInAnExistingFile) {
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    kernel.userPoints.lValue[0] = 1;
    PackIntSlot(kernel.userPoints, 0) = 1;
    std::u16string(u"Datum").copy(kernel.userPoints.szText[0], 5);
    kernel.userPoints.dValueEx[0] = 12.5;
    // The points are the program's, not the edition's: they go to the per-user data folder.
    std::filesystem::create_directories(dir / "user");
    const auto points = dir / "user" / "userdefpoint.xml";
    for (const bool exists : {false, true}) {
        if (exists) std::ofstream(points) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserdefPoint>\n</UserdefPoint>\n";
        CMainFrame frame(kernel, batchKernel, out);
        frame.SetDataFolder(dir.wstring());
        frame.SetUserDataFolder((dir / "user").wstring());
        frame.SetProjectPath(L"/p/a.prjx");
        frame.Dispatch(0x10, 0, 0);
        ASSERT_TRUE(frame.IsClosed());
        EXPECT_EQ(std::filesystem::exists(points), exists);
        EXPECT_TRUE(std::filesystem::exists(dir / "keep.mlxx")) << "the keep file stays the edition's";
    }
    std::ifstream in(points, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("<Name>Datum</Name>"), std::string::npos) << text;
    EXPECT_NE(text.find("<X>12.5000</X>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Count>1</Count>"), std::string::npos) << text;
}

} // namespace

namespace {

TEST(AutoSave, CloseSavesTheCurrentProjectUnderTheProjectExtensionOnly) {
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    struct Case {
        std::wstring current;
        std::vector<std::wstring> saved;
    } cases[] = {
        {L"", {}},
        {L"/p/a.prjx", {L"/p/a.prjx"}},
        {L"/p/a.PRJX", {L"/p/a.PRJX"}},
        {L"/p/a.prj", {L"/p/a.prjx"}},
        {L"/p.d/a", {L"/p.d/a.prjx"}},
    };
    for (const Case& c : cases) {
        CMainFrame frame(kernel, batchKernel, out);
        std::vector<std::wstring> saved;
        frame.SetProjectWriter([&saved](const std::wstring& path) {
            saved.push_back(path);
            return true;
        });
        frame.SetProjectPath(c.current);
        frame.Dispatch(0x10, 0, 0);
        EXPECT_TRUE(frame.IsClosed());
        EXPECT_EQ(saved, c.saved) << testing::PrintToString(c.saved.size());
    }
}

// With "PrjSaveOldType" the older type is written first, beside the current one; without
// "PrjNoUpdate" clear neither is.
TEST(AutoSave, OlderProjectTypeIsSavedBesideTheCurrentOneWhenAsked) {
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    using Saves = std::vector<std::pair<std::wstring, int>>;
    struct Case {
        std::uint32_t commonFlags;
        std::wstring current;
        Saves saved;
        std::wstring currentAfter;
    } cases[] = {
        {0x20, L"/p/a.prjx", {{L"/p/a.qxp", 1}, {L"/p/a.prjx", 2}}, L"/p/a.prjx"},
        {0x20, L"/p/a.QXP", {{L"/p/a.QXP", 1}, {L"/p/a.prjx", 2}}, L"/p/a.prjx"},
        {0x20, L"/p.d/a", {{L"/p.d/a.qxp", 1}, {L"/p.d/a.prjx", 2}}, L"/p.d/a.prjx"},
        {0x00, L"/p/a.qxp", {{L"/p/a.prjx", 2}}, L"/p/a.prjx"},
        {0x21, L"/p/a.prjx", {}, L"/p/a.prjx"},
    };
    for (const Case& c : cases) {
        CMainFrame frame(kernel, batchKernel, out);
        Saves saved;
        frame.SetProjectWriter([&saved](const std::wstring& path, int type) {
            saved.emplace_back(path, type);
            return true;
        });
        frame.SetCommonFlags(c.commonFlags);
        frame.SetProjectPath(c.current);
        frame.Dispatch(0x10, 0, 0);
        EXPECT_TRUE(frame.IsClosed());
        EXPECT_EQ(saved, c.saved) << testing::PrintToString(c.current);
        EXPECT_EQ(frame.ProjectPath(), c.currentAfter) << testing::PrintToString(c.current);
    }
}

} // namespace
