// The graphics dump on a virtual X display: one small shaded view, the log of its OpenGL
// environment in the data folder, the display switches back as they were and the dump folder
// packed into an archive on the desktop.
#include "MainWindowFixture.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slview.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiViews.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "simstudio/shell/GraphicDump.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/shell/wx/SimstudioView.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/glcanvas.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace main_window_graphic_dump_test {

using simtest::ToolkitSession;
namespace fs = std::filesystem;

// Answers every modal message box at once, keeping its text.
class MessageBoxRecorder : public wxModalDialogHook {
public:
    std::vector<wxString> messages;

protected:
    // Any return value other than wxID_NONE keeps the toolkit from showing the dialog and becomes
    // its result. Every modal dialog is thus answered with OK, which stops a test from waiting for
    // a click, but just message boxes leave their text.
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) messages.push_back(box->GetMessage());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// Binary mode keeps the log's "\r\n" and the archive's bytes as they are. A file that cannot be
// opened gives an empty string.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the dump inside a temporary tree with its own data, desktop and config folders, so nothing
// lands on the user's desktop. The helpers put the kernel into a known state beforehand and read
// the switches and archives back afterwards.
class GraphicDumpWindow : public simtest::MainWindowFixture<FakeKernel> {
protected:
    void SetUp() override {
        // The base SetUp makes this check too, but only after the folders and the environment
        // would have been changed. Leaving here keeps `root` empty and `xdgSet` false, which
        // TearDown relies on.
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        std::string pattern = (fs::temp_directory_path() / "grdumpXXXXXX").string();
        // mkdtemp overwrites the six X's in place, so `pattern` then holds the path of the new
        // folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
        desktop = root / "Desk";
        fs::create_directories(data);
        fs::create_directories(desktop);
        fs::create_directories(root / "config");
        // The desktop folder is looked up through this XDG file, so XDG_CONFIG_HOME has to point
        // at it before the dump runs.
        std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"" << desktop.string() << "\"\n";
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // Copied because the later setenv may invalidate the pointer from getenv.
        if (config) previousXdgConfig = config;
        // Tells a variable that was set but empty from one that was not set, so that TearDown
        // restores the right case.
        hadXdgConfig = config != nullptr;
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        xdgSet = true;

        MainWindowFixture::SetUp();
        if (Unready()) return;
        frame.SetUserDataFolder(data.wstring() + L"/");
        ASSERT_TRUE(Open()->Created());
        // Registered last, so dialogs raised while the window opens are neither answered nor
        // recorded.
        boxes.Register();
    }
    void TearDown() override {
        boxes.Unregister();
        // The window and the kernel go first, while the environment and the folders they were
        // started with still exist.
        MainWindowFixture::TearDown();
        if (xdgSet) {
            if (hadXdgConfig) setenv("XDG_CONFIG_HOME", previousXdgConfig.c_str(), 1);
            else unsetenv("XDG_CONFIG_HOME");
        }
        if (!root.empty()) fs::remove_all(root);
    }
    // The background switches of the display group.
    static std::vector<std::int16_t> Switches() {
        auto pack = std::make_unique<tagGUIPackParams>();
        std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
        guiGetSimSetting(GraphicDump::kDisplayGroup, pack.get());
        return std::vector<std::int16_t>(pack->bFlag, pack->bFlag + 4);
    }
    static void SetSwitches(const std::vector<std::int16_t>& values) {
        auto pack = std::make_unique<tagGUIPackParams>();
        std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
        // The group is read first because the set call passes the whole pack; the fields other
        // than the flags then keep their current values.
        guiGetSimSetting(GraphicDump::kDisplayGroup, pack.get());
        for (std::size_t i = 0; i < values.size(); ++i) pack->bFlag[i] = values[i];
        guiSetSimSetting(GraphicDump::kDisplayGroup, pack.get(), 0);
    }
    // A box stock in work 0, so that the kernel has a stock to draw (and to dump).
    static void LoadBoxStock() {
        GetNcChannelTable().current = 0;
        GetNcChannelTable().records[0].pathListIndex = 0;
        // A failed assertion here returns from this helper only, not from the calling test.
        ASSERT_EQ(CreateWorkJigList(0), 0);
        tagWrkJigInterface record;
        ASSERT_EQ(SetDefaultWorkInterface(&record), 0);
        record.id = 0;
        ASSERT_GE(SetWorkItem(0, &record), 0);
        slSetPrimitiveAttr(0, 0, -50, 0);
        tagfacets* box = slBoxFacets(100, 100, 50);
        // Puts the attribute back to zeros so that the -50 applies to this box alone.
        slSetPrimitiveAttr(0, 0, 0, 0);
        WorkShapeRecord shape;
        shape.shapeCode = 1;
        shape.precisionLevel = 5;
        shape.facets = box;
        ASSERT_NE(GetKernelStockHooks().buildFromWork, nullptr);
        const long built = GetKernelStockHooks().buildFromWork(0, &shape);
        // Released before the result is asserted, since a failed assertion would return with the
        // box still allocated.
        slDestroyFacets(box);
        ASSERT_EQ(built, 0);
        ASSERT_NE(GetStockSlot(0), nullptr);
    }
    std::vector<fs::path> Archives() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(desktop))
            if (entry.path().filename().string().rfind("GrDump_", 0) == 0) found.push_back(entry.path());
        return found;
    }
    // Stale files under the names of this second and the next two: the dump replaces one of them.
    void PlaceStaleArchives() {
        // Archive names follow the local time. Adding to the time value lets the conversion carry
        // over: 12:00:58 gives names for :58, :59 and 12:01:00. The files must be placed just
        // before the dump to meet its second.
        const std::time_t now = std::time(nullptr);
        for (int ahead = 0; ahead < 3; ++ahead) {
            const std::time_t at = now + ahead;
            std::tm local{};
            localtime_r(&at, &local);
            std::ofstream(desktop / fs::path(GraphicDump::ArchiveName(&local))) << "stale";
        }
    }

    MessageBoxRecorder boxes;
    fs::path root, data, desktop;
    std::string previousXdgConfig;
    bool hadXdgConfig = false;
    bool xdgSet = false;
};

TEST_F(GraphicDumpWindow, OneSmallShadedViewItsLogAndTheArchiveOnTheDesktop) {
    for (int i = 0; i < 6; ++i) window->OpenNewView();
    ToolkitSession::Settle();
    ASSERT_EQ(window->ViewCount(), 6u);
    CSimstudioView* first = window->ViewFrames().Entries().front().frame->GetView();
    // The machine model and plane 1 are set so that the dump has something to change: afterwards
    // the model must be off and the plane code 3.
    first->SetMachineModelShow(true);
    first->SetPlane(1);
    // Four different values, so a switch restored to the wrong place or left cleared would show.
    SetSwitches({1, 10, 20, 30});
    LoadBoxStock();
    PlaceStaleArchives();

    window->DumpGraphicEnvironment();
    ToolkitSession::Settle();

    // Fatal, because `front()` below needs an entry.
    ASSERT_EQ(window->ViewCount(), 1u);
    CChildFrame* child = window->ViewFrames().Entries().front().frame;
    EXPECT_EQ(child->ViewIndex(), 0);
    EXPECT_FALSE(child->IsMaximized());
    EXPECT_EQ(child->GetNormalRect(), wxRect(0, 0, 200, 200));
    CSimstudioView* view = child->GetView();
    EXPECT_NE(view->DisplayWord() & CSimstudioView::kShowShaded, 0u);
    EXPECT_EQ(view->DisplayWord() & CSimstudioView::kShowMachineModel, 0u);
    EXPECT_EQ(view->PlaneCode(), 3);
    EXPECT_EQ(Switches(), (std::vector<std::int16_t>{1, 10, 20, 30}));

    const fs::path log = data / "GrDump" / "QxGraphicEnv.txt";
    ASSERT_TRUE(fs::exists(log));
    const std::string text = FileText(log);
    // rfind with position 0 matches only at the start, so this means "begins with".
    EXPECT_EQ(text.rfind("GLVND : ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nDisplay "), std::string::npos) << text;
    // The kernel's dump is closed again: its view keeps no dump folder.
    const QxViewCtx* kernelView = GetKernelView(static_cast<int>(view->KernelView()));
    ASSERT_NE(kernelView, nullptr);
    ASSERT_NE(kernelView->slView, nullptr);
    EXPECT_EQ(kernelView->slView->dumpFolder[0], L'\0');
    // What the kernel writes depends on what it draws; whatever lies in the folder is archived.
    std::vector<std::string> dumped;
    for (const auto& entry : fs::directory_iterator(data / "GrDump")) dumped.push_back(entry.path().filename().string());

    // One archive is a real one (the stale file of its second replaced), the rest stay stale.
    int real = 0;
    for (const fs::path& archive : Archives()) {
        const std::string bytes = FileText(archive);
        if (bytes == "stale") continue;
        ++real;
        // The signature that opens a ZIP file. A shorter file gives a shorter string and fails the
        // comparison.
        EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4)) << archive;
        // ZIP headers store entry names uncompressed, so a plain search through the bytes finds
        // them.
        EXPECT_NE(bytes.find("GrDump/QxGraphicEnv.txt"), std::string::npos) << archive;
        for (const std::string& name : dumped) EXPECT_NE(bytes.find("GrDump/" + name), std::string::npos) << name;
        EXPECT_EQ(bytes.find("config/"), std::string::npos) << "only the dump folder is packed";
    }
    EXPECT_EQ(real, 1);
    // The whole list is compared, so an extra error box would fail the test as well.
    EXPECT_EQ(boxes.messages, (std::vector<wxString>{"Dump process is finished."}));
}

TEST_F(GraphicDumpWindow, AnUnwritableDumpFolderGivesTheErrorAndNoArchive) {
    // A plain file already has the folder's name, so the folder cannot be created, whatever rights
    // the user has.
    std::ofstream(data / "GrDump") << "a file where the folder should be";
    SetSwitches({0, 5, 6, 7});
    window->DumpGraphicEnvironment();
    ToolkitSession::Settle();
    EXPECT_EQ(boxes.messages, (std::vector<wxString>{"grdump error."}));
    // No stale files were placed in this test, so an empty list means that nothing was written.
    EXPECT_TRUE(Archives().empty());
    EXPECT_EQ(Switches(), (std::vector<std::int16_t>{0, 5, 6, 7}));
    // The dump went on: the one view is shaded all the same.
    ASSERT_EQ(window->ViewCount(), 1u);
    EXPECT_NE(window->ViewFrames().Entries().front().frame->GetView()->DisplayWord() & CSimstudioView::kShowShaded, 0u);
}

} // namespace main_window_graphic_dump_test
