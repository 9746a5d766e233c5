#include "ProjectFiles.h"

#include "platform/Utf8.h"
#include "simstudio/project/PrjSerializer.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using prjtest::Body;
using prjtest::kHeader21;
using testfiles::ReadBytes;
using testfiles::ScratchDir;
using testfiles::WriteBytes;

std::wstring Expected(uint32_t id, const std::wstring& path) {
    return platform::WideFromUtf8(simstudiores::LoadString(id)) + L"\n" + path;
}

class PrjManagerTest : public ::testing::Test {
protected:
    ScratchDir dir;
    FakeKernel kernel;
};

TEST_F(PrjManagerTest, OldHeaderLoadsAndLeavesABackupNewFormDoesNot) {
    const struct {
        const char* header;
        bool backup;
    } cases[] = {
        {"# /_/_/_/ P r o j e c t - f i l e _/_/_/_/\r\n", true},
        {"# /_/_/_/_/_/_/_/ P r o j e c t - f i l e \r\n", true},
        {"# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/\r\n", false},
    };
    SetPrjKernelApi(&kernel.api);
    for (const auto& c : cases) {
        const auto path = dir.Path("x.prj");
        const auto bak = dir.Path("x.bak");
        std::filesystem::remove(bak);
        WriteBytes(path, std::string(c.header) + ".mchfile \"C:\\m\\a.mch\"\r\n");
        std::unique_ptr<CQxPrjSerializeManagerEx> manager;
        ASSERT_EQ(LoadProject(manager, path.wstring().c_str()), 0) << c.header;
        ASSERT_TRUE(manager);
        EXPECT_EQ(std::filesystem::exists(bak), c.backup) << c.header;
        if (c.backup) {
            EXPECT_EQ(ReadBytes(bak), ReadBytes(path));
        }
        EXPECT_EQ((kernel.paths[{2, 0}]), L"C:\\m\\a.mch");
    }
    SetPrjKernelApi(nullptr);
    std::unique_ptr<CQxPrjSerializeManagerEx> manager;
    EXPECT_EQ(LoadProject(manager, nullptr), -1);
}

// The backup takes the place of an earlier backup only: a .bak that is no project file is someone
// else's (the user's own copy of job.bat beside job.prjx), and it is kept.
TEST_F(PrjManagerTest, TheBackupReplacesOnlyAnEarlierProjectCopy) {
    const std::string project = kHeader21 + ".mchfile \"a.mch\"\r\n";
    const struct {
        const char* what;
        const char* former; // nullptr: no file there
        bool replaced;
    } cases[] = {
        {"no backup yet", nullptr, true},
        {"an earlier copy", "# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/\r\n.mchfile \"b.mch\"\r\n", true},
        {"an earlier copy of version 2", "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.0 _/_/_/_/\r\n",
         true},
        {"the user's batch copy", "LOADMACHINE a.mch\r\nCUT a.nc\r\n", false},
        {"a file of another program", "\x89PNG\r\n\x1a\n", false},
    };
    const auto path = dir.Path("job.prjx");
    const auto backup = dir.Path("job.bak");
    WriteBytes(path, project);
    for (const auto& c : cases) {
        std::filesystem::remove(backup);
        if (c.former) WriteBytes(backup, c.former);
        KeepBackup(path.wstring().c_str());
        EXPECT_EQ(ReadBytes(backup), c.replaced ? project : std::string(c.former)) << c.what;
    }
}

TEST_F(PrjManagerTest, RefusedFilesReportTheirTextAndNeverTouchTheKernel) {
    const struct {
        const char* what;
        std::string bytes;
        uint32_t text; // 0: no text
    } cases[] = {
        {"empty file", "", 20625},
        {"version 3.0", "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 3.0 _/_/_/_/\r\n.mchfile \"a\"\r\n",
         20626},
        {"version 99.1", "PROJECT_VERSION 99.1 _/\r\n", 20626},
        {"unknown header", "hello\r\n.mchfile \"a\"\r\n", 20626},
        {"unterminated quote", kHeader21 + ".mchfile \"a\r\n.tolfiles1 \"b\"\r\n", 0},
        {"letter after a quote", kHeader21 + ".mchfile \"a\"x\r\n", 0},
        {"lone CR", kHeader21 + ".mchfile \"a\"\r.x\r\n", 0},
    };
    for (const auto& c : cases) {
        const auto path = dir.Path("bad.prjx");
        WriteBytes(path, c.bytes);
        FakeKernel fresh;
        CQxPrjSerializeManager manager(&fresh.api);
        EXPECT_EQ(manager.Load(path.wstring(), false), -1) << c.what;
        EXPECT_TRUE(fresh.calls.empty()) << c.what << ": " << fresh.calls.size() << " kernel calls";
        EXPECT_EQ(manager.ErrorText(), c.text ? Expected(c.text, path.wstring()) : std::wstring()) << c.what;
    }
    CQxPrjSerializeManager manager(&kernel.api);
    const std::wstring missing = dir.WPath("missing.prjx");
    EXPECT_EQ(manager.Load(missing, false), -1);
    EXPECT_EQ(manager.ErrorText(), Expected(20625, missing));
}

TEST_F(PrjManagerTest, HostileBodiesLoadWithoutHarm) {
    std::string nul = kHeader21 + ".mchfile \"a";
    nul += '\0';
    nul += "b\"\r\n";
    const struct {
        const char* what;
        std::string bytes;
        int32_t result;
    } cases[] = {
        {"NUL inside a quoted value ends the line there", nul, -1},
        {"NUL in a comment", kHeader21 + "# a" + std::string(1, '\0') + "b\r\n.mchfile \"C:\\a.mch\"\r\n", 0},
        {"invalid code page 932", kHeader21 + "#\x81\x7f\xff\xfe comment\r\n.mchfile \"\x82\"\r\n", 0},
        {"3 MB line", kHeader21 + ".unknown " + std::string(3 << 20, 'x') + "\r\n", 0},
        {"100,000 tokens",
         [] {
             std::string s = kHeader21 + ".unknown";
             for (int i = 0; i < 100000; ++i)
                 s += " 1";
             return s + "\r\n";
         }(),
         0},
        {"header only", kHeader21, 0},
        {"no final line end", kHeader21 + ".mchfile \"C:\\a.mch\"", 0},
    };
    for (const auto& c : cases) {
        const auto path = dir.Path("hostile.prjx");
        WriteBytes(path, c.bytes);
        FakeKernel fresh;
        CQxPrjSerializeManager manager(&fresh.api);
        EXPECT_EQ(manager.Load(path.wstring(), false), c.result) << c.what;
        const size_t framed = c.result == 0 ? 1u : 0u;
        EXPECT_EQ(fresh.CountCalls("guiInitLoadPrj"), framed) << c.what;
        EXPECT_EQ(fresh.CountCalls("guiTermLoadPrj"), framed) << c.what;
        const auto out = dir.Path("hostile-out.prjx");
        EXPECT_EQ(manager.Save(out.wstring(), 2, 1, true, nullptr), 0) << c.what;
    }
}

TEST_F(PrjManagerTest, DefaultsOnlyReadsNoFileButFramesTheKernel) {
    CQxPrjSerializeManager manager(&kernel.api);
    const std::wstring path = dir.WPath("default.prjx");
    EXPECT_EQ(manager.Load(path, true), 0);
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"guiInitLoadPrj", "guiTermLoadPrj"}));
    EXPECT_EQ(kernel.termLoadPath, path);
}

TEST_F(PrjManagerTest, KernelResetFailureEndsTheLoad) {
    const auto path = dir.Path("a.prjx");
    WriteBytes(path, kHeader21 + ".mchfile \"C:\\a.mch\"\r\n");
    kernel.initLoadResult = -5;
    CQxPrjSerializeManager manager(&kernel.api);
    EXPECT_EQ(manager.Load(path.wstring(), false), -5);
    EXPECT_EQ(manager.ErrorText(), Expected(20626, path.wstring()));
    EXPECT_EQ(kernel.CountCalls("guiTermLoadPrj"), 0u);
}

// A manager whose closing step fails after everything was written.
class FailingTermSave : public CQxPrjSerializeManager {
public:
    using CQxPrjSerializeManager::CQxPrjSerializeManager;
    int32_t TermSave(bool) override { return -1; }
};

TEST_F(PrjManagerTest, FailedSaveKeepsTheOldProjectByteForByte) {
    const auto path = dir.Path("keep.prjx");
    const std::string old = kHeader21 + ".mchfile \"C:\\old.mch\"\r\n";
    WriteBytes(path, old);
    kernel.paths[{2, 0}] = L"C:\\new.mch";
    {
        FailingTermSave manager(&kernel.api);
        EXPECT_EQ(manager.Save(path.wstring(), 2, 1, false, nullptr), -1);
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(dir.TemporaryCount(), 0u) << "the temporary copy is gone";
    }
    // A folder that does not exist: the commit fails.
    {
        const auto nowhere = dir.Path("no-such-folder") / "p.prjx";
        CQxPrjSerializeManager manager(&kernel.api);
        EXPECT_EQ(manager.Save(nowhere.wstring(), 2, 1, false, nullptr), -1);
        EXPECT_EQ(manager.ErrorText(), Expected(20625, nowhere.wstring()));
        EXPECT_FALSE(std::filesystem::exists(nowhere));
    }
}

TEST_F(PrjManagerTest, KernelRefusingTheSaveKeepsTheOldProject) {
    const auto path = dir.Path("refused.prjx");
    const std::string old = kHeader21 + ".mchfile \"C:\\old.mch\"\r\n";
    WriteBytes(path, old);
    kernel.api.guiInitSavePrj = [] { return -5; };
    CQxPrjSerializeManager manager(&kernel.api);
    EXPECT_EQ(manager.Save(path.wstring(), 2, 1, false, nullptr), -5);
    EXPECT_EQ(manager.ErrorText(), Expected(20626, path.wstring()));
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(dir.TemporaryCount(), 0u);
}

TEST_F(PrjManagerTest, FailedOpenLeavesTheNewManagerWithItsText) {
    const auto path = dir.Path("v3.prjx");
    WriteBytes(path, "PROJECT_VERSION 3.0 _/\r\n");
    SetPrjKernelApi(&kernel.api);
    std::unique_ptr<CQxPrjSerializeManagerEx> manager;
    EXPECT_EQ(LoadProject(manager, path.wstring().c_str()), -1);
    SetPrjKernelApi(nullptr);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->ErrorText(), Expected(20626, path.wstring()));
    EXPECT_EQ(kernel.CountCalls("guiInitLoadPrj"), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("v3.bak")));
}

TEST_F(PrjManagerTest, SaveIntoAReadOnlyFolderKeepsTheOldProject) {
    const std::string old = kHeader21 + ".mchfile \"C:\\old.mch\"\r\n";
    const auto locked = dir.Path("locked");
    std::filesystem::create_directory(locked);
    const auto lockedFile = locked / "p.prjx";
    WriteBytes(lockedFile, old);
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore permissions";
    CQxPrjSerializeManager manager(&kernel.api);
    EXPECT_EQ(manager.Save(lockedFile.wstring(), 2, 1, false, nullptr), -1);
    EXPECT_EQ(manager.ErrorText(), Expected(20625, lockedFile.wstring()));
    EXPECT_EQ(ReadBytes(lockedFile), old);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST_F(PrjManagerTest, KeptLinesFollowTheirMainLineInEverySave) {
    const auto path = dir.Path("kept.prjx");
    WriteBytes(path, kHeader21 +
                         "# first comment\r\n.operation.msf_open ON\r\n# after msf\r\n.future.word 1 2\r\n"
                         ".mchfile \"C:\\m.mch\"\r\n# after a quoted path\r\n");
    kernel.paths[{2, 0}] = L"C:\\m.mch";
    CQxPrjSerializeManager manager(&kernel.api);
    ASSERT_EQ(manager.Load(path.wstring(), false), 0);
    const auto out = dir.Path("out.prjx");
    for (int save = 0; save < 2; ++save) {
        ASSERT_EQ(manager.Save(out.wstring(), 2, 1, false, nullptr), 0);
        const std::string body = Body(out);
        EXPECT_NE(body.find(".operation.msf_open ON\r\n# after msf\r\n.future.word 1 2\r\n"),
                  std::string::npos)
            << "save " << save << ":\n"
            << body;
        EXPECT_NE(body.find(".mchfile \"C:\\m.mch\"\r\n# after a quoted path\r\n"), std::string::npos)
            << body;
        EXPECT_NE(body.find("# first comment\r\n"), std::string::npos) << body;
        EXPECT_EQ(body.substr(body.size() - 17), "# first comment\r\n")
            << "a line before any main line ends the file";
    }
    // A save in another major version drops them.
    ASSERT_EQ(manager.Save(out.wstring(), 1, 0, false, nullptr), 0);
    EXPECT_EQ(Body(out).find("# after msf"), std::string::npos);
}

TEST_F(PrjManagerTest, LinesOutsideTheFileClassAreDroppedOrKept) {
    // .project is declared for class 1 only: not registered for a 2.0 file, so kept; .ncdfile1 is valid.
    const auto path = dir.Path("c2.prjx");
    WriteBytes(path, "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.0 _/\r\n.project Old.prj\r\n"
                     ".wild.ncdf *.ncx\r\n");
    CQxPrjSerializeManager manager(&kernel.api);
    ASSERT_EQ(manager.Load(path.wstring(), false), 0);
    ASSERT_EQ(manager.Keeper().Lines().size(), 1u);
    EXPECT_EQ(manager.Keeper().Lines()[0].text, L".project Old.prj");
}

TEST_F(PrjManagerTest, AVersionOfNoFileClassIsRefused) {
    // Such a file would load with every known line dropped: an empty project that a save would then
    // write over the file. It is refused as an unsupported version, before the kernel is touched.
    const char* headers[] = {"PROJECT_VERSION 2.2 _/", "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.5 _/",
                             "PROJECT_VERSION 0.9 _/"};
    for (const char* header : headers) {
        const auto path = dir.Path("newer.prjx");
        const std::string bytes = std::string(header) + "\r\n.mchfile \"C:\\x.mch\"\r\n.what 1\r\n";
        WriteBytes(path, bytes);
        FakeKernel fresh;
        CQxPrjSerializeManager manager(&fresh.api);
        EXPECT_EQ(manager.Load(path.wstring(), false), -1) << header;
        EXPECT_TRUE(fresh.calls.empty()) << header;
        EXPECT_EQ(manager.ErrorText(), Expected(20626, path.wstring())) << header;
        EXPECT_EQ(ReadBytes(path), bytes) << header;
    }
    // The versions a file class belongs to still load.
    for (const char* header : {"PROJECT_VERSION 2.0 _/", "PROJECT_VERSION 2.1 _/", "PROJECT_VERSION 1.7 _/"}) {
        const auto path = dir.Path("known.prjx");
        WriteBytes(path, std::string(header) + "\r\n.mchfile \"C:\\x.mch\"\r\n");
        FakeKernel fresh;
        CQxPrjSerializeManager manager(&fresh.api);
        EXPECT_EQ(manager.Load(path.wstring(), false), 0) << header;
        EXPECT_EQ((fresh.paths[{2, 0}]), L"C:\\x.mch") << header;
    }
}

// The file is in code page 932: a path or name with a character it has no code for would come back
// as another text, so such a save fails and keeps the old project; Japanese text travels unchanged.
// A path with a double quote fails the same way: the reader can never give it back.
TEST_F(PrjManagerTest, TextsTheFileCannotHoldFailTheSaveAndKeepTheOldProject) {
    const struct {
        std::wstring machine;
        bool saves;
    } cases[] = {
        {L"C:\\\u90E8\u54C1\\\u30EF\u30FC\u30AF.mch", true},
        {L"C:\\Caf\u00E9\\m.mch", false},
        {L"C:\\m\u20AC.mch", false},
        // A file-system name's byte that is no UTF-8 (U+DC80..U+DCFF): written as a code-page byte it
        // would read back as another character, or as half of one.
        {L"C:\\m" + std::wstring(1, static_cast<wchar_t>(0xDC83)) + L".mch", false},
        {L"/home/u/\"big\" mill.mch", false},
        {L"/home/u/a\"b.mch", false},
        {L"/home/u/it's mill.mch", true},
        // A line break inside quotes is a syntax error that stops the next load; 0x1A ends its text;
        // blanks, tabs and '#' inside quotes read back.
        {L"/home/u/a\nb.mch", false},
        {L"/home/u/a\rb.mch", false},
        {L"/home/u/a\x1A" L"b.mch", false},
        {L"/home/u/#1\tmill.mch", true},
    };
    const auto path = dir.Path("cp.prjx");
    const std::string old = kHeader21 + ".mchfile \"C:\\old.mch\"\r\n";
    for (const auto& c : cases) {
        WriteBytes(path, old);
        kernel.paths[{2, 0}] = c.machine;
        CQxPrjSerializeManager manager(&kernel.api);
        EXPECT_EQ(manager.Save(path.wstring(), 2, 1, false, nullptr), c.saves ? 0 : -1);
        EXPECT_EQ(dir.TemporaryCount(), 0u);
        if (!c.saves) {
            EXPECT_EQ(ReadBytes(path), old);
            EXPECT_EQ(manager.ErrorText(), Expected(20625, path.wstring()));
            continue;
        }
        FakeKernel fresh;
        CQxPrjSerializeManager loader(&fresh.api);
        ASSERT_EQ(loader.Load(path.wstring(), false), 0);
        EXPECT_EQ((fresh.paths[{2, 0}]), c.machine);
    }
}

// The file holds code page 932 bytes. The trail byte of a double-byte character may be 0x5C, the
// backslash: it stays part of its character, in a path as in a text, when read and when written.
TEST_F(PrjManagerTest, JapaneseTextsAreCodePage932BytesInTheFile) {
    // C:\表\ソ.mch and the leader 加工: 95 5C, 83 5C, 89 C1 8D 48.
    const std::string machineLine = ".mchfile \"C:\\\x95\x5C\\\x83\x5C.mch\"\r\n";
    const std::string leaderLine = ".property.leaderstring \x89\xC1\x8D\x48\r\n";
    const std::wstring machine = L"C:\\\u8868\\\u30BD.mch";
    const std::wstring leader = L"\u52A0\u5DE5";
    const auto image = dir.Path("image932.prjx");
    WriteBytes(image, kHeader21 + machineLine + leaderLine);
    FakeKernel fresh;
    CQxPrjSerializeManager loader(&fresh.api);
    ASSERT_EQ(loader.Load(image.wstring(), false), 0);
    EXPECT_EQ((fresh.paths[{2, 0}]), machine);
    EXPECT_EQ(fresh.sectionLeader, leader);

    kernel.paths[{2, 0}] = machine;
    kernel.sectionLeader = leader;
    const auto saved = dir.Path("saved932.prjx");
    CQxPrjSerializeManager manager(&kernel.api);
    ASSERT_EQ(manager.Save(saved.wstring(), 2, 1, false, nullptr), 0);
    const std::string body = Body(saved);
    EXPECT_EQ(body.rfind(machineLine, 0), 0u) << body;
    EXPECT_NE(body.find("\r\n" + leaderLine), std::string::npos) << body;
}

// A text is written as one unquoted token. A line break in it would end the line there and make the
// rest a line of its own (read as a keyword with values), and 0x1A would end the file at the next
// load: such a save fails and keeps the old project. Blanks only cut the text to its first word.
TEST_F(PrjManagerTest, TextsWithLineBreaksOrTheEndMarkFailTheSave) {
    const struct {
        const char* what;
        std::wstring text;
        bool saves;
    } cases[] = {
        {"plain", L"\u90E8\u54C1-1", true},
        {"line feed", L"A\n.mchfile \"/x.mch\"", false},
        {"carriage return", L"A\rB", false},
        {"end of text", L"A\x1A" L"B", false},
    };
    const auto path = dir.Path("texts.prjx");
    const std::string old = kHeader21 + ".mchfile \"C:\\old.mch\"\r\n";
    for (const auto& c : cases) {
        for (const bool macro : {false, true}) {
            WriteBytes(path, old);
            FakeKernel source;
            (macro ? source.statMacros[0] : source.sectionLeader) = c.text;
            CQxPrjSerializeManager manager(&source.api);
            EXPECT_EQ(manager.Save(path.wstring(), 2, 1, false, nullptr), c.saves ? 0 : -1) << c.what;
            EXPECT_EQ(dir.TemporaryCount(), 0u);
            if (!c.saves) {
                EXPECT_EQ(ReadBytes(path), old) << c.what;
                EXPECT_EQ(manager.ErrorText(), Expected(20625, path.wstring())) << c.what;
                continue;
            }
            FakeKernel fresh;
            CQxPrjSerializeManager loader(&fresh.api);
            ASSERT_EQ(loader.Load(path.wstring(), false), 0) << c.what;
            EXPECT_EQ(macro ? fresh.statMacros[0] : fresh.sectionLeader, c.text) << c.what;
        }
    }
}

// The kernel holds a path in 260 characters, terminator included. A longer one cut to that size would
// name another file, so it reaches the kernel as no path at all.
TEST_F(PrjManagerTest, PathsLongerThanTheKernelHoldsAreNotCut) {
    const auto pathOf = [](size_t length) { return L"/" + std::wstring(length - 5, L'a') + L".mch"; };
    const struct {
        size_t length;
        bool fits;
    } cases[] = {{259, true}, {260, false}, {300, false}};
    for (const auto& c : cases) {
        const std::wstring path = pathOf(c.length);
        const std::string quoted = "\"" + std::string(path.begin(), path.end()) + "\"\r\n";
        const auto file = dir.Path("long.prjx");
        std::string bytes = kHeader21 + ".mchfile " + quoted;
        bytes += ".operation.msf_open ON\r\n.msffile " + quoted;
        bytes += ".WUD0.work 0 8451 W 0\r\n.wrkjig.path " + quoted;
        WriteBytes(file, bytes);
        FakeKernel fresh;
        CQxPrjSerializeManager manager(&fresh.api);
        ASSERT_EQ(manager.Load(file.wstring(), false), 0) << c.length;
        const std::wstring kept = c.fits ? path : std::wstring();
        EXPECT_EQ((fresh.paths[{2, 0}]), kept) << c.length;
        EXPECT_EQ((fresh.paths[{7, 0}]), kept) << c.length;
        EXPECT_EQ(PackPath(fresh.Setting(17), 8), kept) << c.length;
        ASSERT_FALSE(fresh.works.empty());
        EXPECT_EQ(std::wstring(fresh.works[0].path), kept) << c.length;
    }
}

// A manager with the file section only, so that a whole file can be compared with its image.
class FileSectionOnly : public CQxPrjSerializeManager {
public:
    using CQxPrjSerializeManager::CQxPrjSerializeManager;
    void EnableSections() override { EnableSection(0, true); }
};

// The file section of a current save and of a format-1 save, byte for byte: keywords in ascending
// id, paths quoted and (format 2 only) relative to the project folder, defaults dropped only under
// the write check, CR LF line ends.
TEST_F(PrjManagerTest, FileSectionImageOfBothFormats) {
    const std::wstring root = dir.Root().wstring() + L"/";
    kernel.paths[{5, 0}] = root + L"nc/O1.nc";
    kernel.paths[{2, 0}] = L"C:\\m\\a.mch";
    kernel.paths[{3, 2}] = root + L"tools/t3.tol";
    kernel.folders[{5, 0}] = root + L"nc/";
    PackIntSlot(kernel.Setting(17), 0) = 0x8;
    const auto path = dir.Path("image.prjx");
    FileSectionOnly manager(&kernel.api);
    ASSERT_EQ(manager.Save(path.wstring(), 2, 1, true, nullptr), 0);
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.rfind("# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ ", 0), 0u) << bytes;
    EXPECT_EQ(Body(path), ".ncdfile1 \"nc/O1.nc\"\r\n"
                          ".mchfile \"C:\\m\\a.mch\"\r\n"
                          ".tolfiles3 \"tools/t3.tol\"\r\n"
                          ".path.ncdf \"nc/\"\r\n"
                          ".wild.ncdf *.nc\r\n.wild.mchf *.mch\r\n.wild.tolf *.tol\r\n.wild.wrkf *.wrk\r\n"
                          ".wild.stlf *.stl\r\n.wild.igsf *.igs\r\n.wild.swpf *.swp\r\n.wild.rvlf *.rvl\r\n"
                          ".wild.batchf *.bat\r\n.wild.zfmf *.zfm\r\n"
                          ".usedfile.wildcnt 0\r\n.usedfile.dircnt 0\r\n.usedfile.filecnt 0\r\n"
                          ".operation.lastncdata_open ON\r\n"
                          ".operation.msf_open OFF\r\n");

    // Format 1: every keyword of class 1, absolute paths, empty ones as two quotes, empty texts as
    // the keyword and one blank.
    ASSERT_EQ(manager.Save(path.wstring(), 1, 0, true, nullptr), 0);
    EXPECT_EQ(ReadBytes(path).rfind("# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/ ", 0), 0u);
    std::string expected = ".project Default.prj\r\n"
                           ".ncdfile \"" + platform::Utf8FromWide(root) + "nc/O1.nc\"\r\n"
                           ".ncdfile1 \"" + platform::Utf8FromWide(root) + "nc/O1.nc\"\r\n"
                           ".ncdfile2 \"\"\r\n.ncdfile3 \"\"\r\n.ncdfile4 \"\"\r\n.ncdfile5 \"\"\r\n"
                           ".mchfile \"C:\\m\\a.mch\"\r\n"
                           ".msffile \"\"\r\n"
                           ".tolfiles1 \"\"\r\n.tolfiles2 \"\"\r\n"
                           ".tolfiles3 \"" + platform::Utf8FromWide(root) + "tools/t3.tol\"\r\n";
    for (int n = 4; n <= 12; ++n)
        expected += ".tolfiles" + std::to_string(n) + " \"\"\r\n";
    expected += ".path.ncdf \"" + platform::Utf8FromWide(root) + "nc/\"\r\n";
    for (const char* word : {"mchf", "msff", "tolf", "wrkf", "stlf", "igsf", "swpf", "rvlf", "dxff", "batchf",
                             "zfmf", "idxf", "safemon"})
        expected += std::string(".path.") + word + " \"\"\r\n";
    expected += ".wild.ncdf *.nc\r\n.wild.mchf *.mch\r\n.wild.tolf *.tol\r\n.wild.wrkf *.wrk\r\n"
                ".wild.stlf *.stl\r\n.wild.igsf *.igs\r\n.wild.swpf *.swp\r\n.wild.rvlf *.rvl\r\n"
                ".wild.batchf *.bat\r\n.wild.zfmf *.zfm\r\n";
    for (const char* list : {"wild", "dir", "file"}) {
        expected += std::string(".usedfile.") + list + "cnt 0\r\n";
        for (int k = 0; k < 10; ++k)
            expected += std::string(".usedfile.") + list + std::to_string(k) + " \r\n";
    }
    expected += ".operation.lastncdata_open ON\r\n.operation.msf_open OFF\r\n";
    EXPECT_EQ(prjtest::FirstDifference(Body(path), expected), "");
}

} // namespace

// The slot's bound is in UTF-16 units: a path of fewer characters than the slot holds can still need
// more units than it has when characters beyond U+FFFF take two each.
TEST(PrjPackPath, APathIsMeasuredInTheUnitsOfTheSlot) {
    const std::wstring pair(1, static_cast<wchar_t>(0x20BB7));
    const struct {
        size_t plain, pairs;
        bool fits;
    } cases[] = {{257, 1, true}, {258, 1, false}, {150, 60, false}};
    for (const auto& c : cases) {
        std::wstring path = L"/" + std::wstring(c.plain - 1, L'a');
        for (size_t i = 0; i < c.pairs; ++i) path += pair;
        tagGUIPackParams pack{};
        SetPackPath(pack, 0, path);
        EXPECT_EQ(PackPath(pack, 0), c.fits ? path : std::wstring()) << c.plain << " " << c.pairs;
    }
}
