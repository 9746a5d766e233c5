// A project load takes the machine model named like the project's machine definition file.
#include "SampleProject.h"

#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/SimstudioApp.h"

#include "nckernel/GuiAxes.h"
#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct ProjectFolder {
    ProjectFolder() {
        root = fs::temp_directory_path() / ("prj-model-" + std::to_string(::getpid()));
        fs::create_directories(root / "data");
        // The first work on the coarsest level: the model's load does not depend on its grid.
        WriteCoarseDefaultProject(root / "data");
    }
    ~ProjectFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    AppEnvironment Environment() const {
        AppEnvironment env;
        env.xdgDataHome = (root / "data").string();
        env.home = root.string();
        env.xdgRuntimeDir = (root / "data").string();
        env.currentFolder = root.wstring();
        return env;
    }
    fs::path root;
};

// The console lines the program writes (the messages it shows headless go to Err).
class RecordedOutput final : public IShellOutput {
public:
    void Out(const std::wstring& line) override { Add(line); }
    void Err(const std::wstring& line) override { Add(line); }
    std::wstring All() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    void Add(const std::wstring& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += line + L"\n";
    }
    std::mutex m_mutex;
    std::wstring m_text;
};

// The sample mill's project names no model: the load derives it from the machine definition
// (its stem with the extension msf), finds the sample's model there and loads it without E-1992.
TEST(AppProjectModel, TheSampleProjectLoadsTheMachinesModel) {
    ProjectFolder folder;
    const fs::path project = WriteSampleProject(folder.root / "p", true);
    EXPECT_TRUE(fs::is_regular_file(folder.root / "p" / "machines" / "vertical_mill_3axis.msf"));
    RecordedOutput out;
    CSimstudioApp app(out, folder.Environment());
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_", L"/prjf", project.wstring()}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    // The start-up loads run to their end; the idle frame is not closed, so the model stays loaded.
    while (frame->Job() || frame->Queue().Size() > 0)
        ASSERT_TRUE(frame->PumpOnce(100));
    const std::wstring shown = out.All();
    EXPECT_EQ(shown.find(L"E-1992"), std::wstring::npos) << std::string(shown.begin(), shown.end());
    EXPECT_TRUE(frame->MachineModelLoaded());
    wchar_t name[256] = {};
    EXPECT_EQ(guiGetVmMachineName(name), 0);
    EXPECT_EQ(std::wstring(name), L"Vertical mill 3 axis");
    app.Run();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A project that holds work offsets only in the older nine-value layout (no fifteen-axis lines)
// gets them on the machine's axes once its machine is loaded: G54 is X 100, Y -20, Z 7.5 after the
// load, not zero.
TEST(AppProjectModel, OlderWorkOffsetsReachTheMachinesAxesAfterTheLoad) {
    ProjectFolder folder;
    const fs::path project = WriteSampleProject(folder.root / "p", true);
    std::ofstream(project, std::ios::binary | std::ios::app)
        << ".setting.WORK5SYS[0] 2 316 G54\r\n.W5SV 100 -20 7.5 0 0 0 0 0 0\r\n";
    RecordedOutput out;
    CSimstudioApp app(out, folder.Environment());
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_", L"/prjf", project.wstring()}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    while (frame->Job() || frame->Queue().Size() > 0)
        ASSERT_TRUE(frame->PumpOnce(100));
    ASSERT_EQ(app.ProjectPath(), project.wstring());
    tagGUIPackParams pack{};
    guiGetWorkCoordOffset(2, pack);
    EXPECT_EQ(pack.dValue[0], 100.0);
    EXPECT_EQ(pack.dValue[1], -20.0);
    EXPECT_EQ(pack.dValue[2], 7.5);
    app.Run();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A named project that is missing, or opens but does not read, is replaced by the default project,
// and the user is told which file was not loaded.
TEST(AppProjectModel, AProjectThatDoesNotLoadIsReportedAndTheDefaultTaken) {
    ProjectFolder folder;
    RecordedOutput out;
    CSimstudioApp app(out, folder.Environment());
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
    app.Run();
    const std::wstring defaultPath = app.DefaultProjectPath();
    ASSERT_GE(app.SaveProject(defaultPath, 0), 0);
    const fs::path broken = folder.root / "broken.prjx";
    std::ofstream(broken, std::ios::binary)
        << "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 27.0 2025-01-06(mon) 00:05\r\n"
        << ".mchfile \"a\r\n";
    const fs::path header = folder.root / "header.prjx";
    std::ofstream(header, std::ios::binary) << "not a project\r\n";
    const struct {
        fs::path file;
        std::wstring text;
    } cases[] = {
        {broken, L"The project file cannot be opened or read.\n" + broken.wstring()},
        {header, L"The file is not a project file, or its version is not supported.\n" + header.wstring()},
        {folder.root / "missing.prjx",
         L"The project file cannot be opened or read.\n" + (folder.root / "missing.prjx").wstring()}};
    for (const auto& c : cases) {
        const std::wstring before = out.All();
        EXPECT_GE(app.LoadProject(c.file.wstring()), 0) << c.file;
        EXPECT_EQ(app.ProjectPath(), defaultPath) << c.file;
        const std::wstring shown = out.All().substr(before.size());
        EXPECT_EQ(shown, c.text + L"\n") << c.file;
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Reading a project only records the drawings it names: the frame's file step loads them, after the
// project's tools and programs and never in a batch run.
TEST(AppProjectModel, ReadingAProjectLeavesItsDrawingsToTheFilesStep) {
    ProjectFolder folder;
    RecordedOutput out;
    CSimstudioApp app(out, folder.Environment());
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
    app.Run();
    std::ofstream(folder.root / "d.dxf", std::ios::binary)
        << "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  2\nA\n 70\n0\n 62\n7\n"
           "  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nA\n 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n"
           "  0\nENDSEC\n  0\nEOF\n";
    const fs::path project = folder.root / "drawing.prjx";
    std::ofstream(project, std::ios::binary)
        << "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 27.0 2025-01-06(mon) 00:05\r\n"
        << ".option.dxfdrawing_show ON\r\n.setting.InitDxfShow ON\r\n.dxffile \"d.dxf\" 0\r\n";
    ASSERT_GE(app.LoadProject(project.wstring()), 0);
    ASSERT_EQ(app.ProjectPath(), project.wstring());
    const auto loadedFiles = [] {
        tagGUIPackParams pack{};
        guiGetDxfDisplaySetting(3, &pack);
        return pack.lValue[8];
    };
    EXPECT_EQ(loadedFiles(), 0);
    // The drawing is there to be loaded: the step that applies the project's drawings takes it.
    EXPECT_EQ(guiApplyPrjInterface(), 0);
    EXPECT_EQ(loadedFiles(), 1);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
