/*
 * Checks what the catalog's mill tool launchers hand to the dialog they open, using a dialog that
 * only records. The fixture installs a kernel and a dialog factory through SetToolDialogLaunch,
 * and launchers called on the catalog reach both although the catalog is given neither. Each Open
 * call adds one record to the fixture's log, which the tests then compare. A launcher returns 0
 * after opening and 2 when nothing was opened. The installed pair outlives a single test, so it
 * has to be cleared when the fixture goes.
 */
#include "simstudio/tooldlg/ToolDialogLaunch.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "ToolMillFakes.h"

#include <gtest/gtest.h>

using namespace millfake;

namespace {

// The first four values come from the factory call, the rest from SetNotifyWindow and Open.
struct Opened {
    long channel;
    int newTool;
    void* parent;
    int library;
    void* notify = nullptr;
    int mode = -1;
    long argument = 0;
    std::string name;
};

class RecordingDialog : public ToolMillDialog {
public:
    RecordingDialog(std::vector<Opened>& log, Opened opened) : m_log(log), m_opened(opened) {}
    void SetNotifyWindow(void* window) override { m_opened.notify = window; }
    long Open(int mode, long argument, const wchar_t* name) override {
        m_opened.mode = mode;
        m_opened.argument = argument;
        // A null name is kept as "-", so it can be told from an empty one.
        m_opened.name = name ? Narrow(name) : "-";
        // Recorded only here, so a dialog that is built but not opened leaves the log empty.
        m_log.push_back(m_opened);
        return 0;
    }

private:
    std::vector<Opened>& m_log;
    Opened m_opened;
};

class ToolDialogLaunchTest : public ::testing::Test {
protected:
    ToolDialogLaunchTest() {
        SetToolDialogLaunch(&kernel, [this](long channel, int newTool, void* parent, int library) {
            return std::make_unique<RecordingDialog>(log, Opened{channel, newTool, parent, library, nullptr, -1, 0, {}});
        });
    }
    ~ToolDialogLaunchTest() override {
        SetToolDialogLaunch(nullptr, nullptr);
        // A null kernel in the call above keeps the old kernel, so it needs its own reset, or a
        // pointer to this fixture's member would stay installed.
        SetToolDialogLaunchKernel(nullptr);
    }

    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    std::vector<Opened> log;
    int parent = 0, notify = 0;
};

TEST_F(ToolDialogLaunchTest, EachLauncherConstructsAndOpensInItsMode) {
    EXPECT_EQ(catalog.OpenNewMillTool(2, 90004, &parent, 0), 0);
    EXPECT_EQ(catalog.OpenMillFromLibrary(3, 15, &parent, &notify), 0);
    EXPECT_EQ(catalog.OpenMillLibraryEntry(16, &parent), 0);
    kernel.AddTool(1, 8, 90001);
    EXPECT_EQ(catalog.OpenMillTool(1, 8, &parent, 0, &notify, nullptr), 0);
    ASSERT_EQ(log.size(), 4u);
    const auto expect = [&](const Opened& o, long channel, int newTool, int library, void* n, int mode, long arg) {
        EXPECT_EQ(o.channel, channel);
        EXPECT_EQ(o.newTool, newTool);
        EXPECT_EQ(o.parent, &parent);
        EXPECT_EQ(o.library, library);
        EXPECT_EQ(o.notify, n);
        EXPECT_EQ(o.mode, mode);
        EXPECT_EQ(o.argument, arg);
    };
    expect(log[0], 2, 1, 0, nullptr, 0, 90004);
    expect(log[1], 3, 1, 0, &notify, 2, 15);
    expect(log[2], 0, 1, 1, nullptr, 2, 16);
    expect(log[3], 1, 0, 0, &notify, 1, 8);
}

TEST_F(ToolDialogLaunchTest, AToolThatIsGoneOpensNothing) {
    kernel.AddTool(1, 8, 90001, L"", L"T$a");
    EXPECT_EQ(catalog.OpenMillTool(1, 9, &parent, 1, nullptr, nullptr), 2);
    EXPECT_EQ(catalog.OpenMillTool(0, 8, &parent, 1, nullptr, nullptr), 2);
    EXPECT_TRUE(log.empty());
    // With number 0 the tool is found by its name instead.
    EXPECT_EQ(catalog.OpenMillTool(1, 0, &parent, 1, nullptr, L"T$a"), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].name, "T$a");
    EXPECT_EQ(log[0].newTool, 1);
}

TEST_F(ToolDialogLaunchTest, TheKernelStaysWhenOnlyTheDialogIsInstalled) {
    SetToolDialogLaunch(nullptr, [this](long channel, int newTool, void* parent, int library) {
        return std::make_unique<RecordingDialog>(log, Opened{channel, newTool, parent, library, nullptr, -1, 0, {}});
    });
    kernel.AddTool(1, 8, 90001);
    EXPECT_EQ(catalog.OpenMillTool(1, 8, &parent, 1, nullptr, nullptr), 0);
    EXPECT_EQ(ToolDialogLaunchKernel(), &kernel);
    SetToolDialogLaunchKernel(nullptr);
    // With no kernel the tool cannot be looked up, so the count stays at the one earlier record.
    EXPECT_EQ(catalog.OpenMillTool(1, 8, &parent, 1, nullptr, nullptr), 2);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ToolDialogLaunchTest, WithoutAnInstalledDialogNothingOpens) {
    SetToolDialogLaunch(&kernel, nullptr);
    kernel.AddTool(1, 8, 90001);
    EXPECT_EQ(catalog.OpenNewMillTool(0, 90001, nullptr, 0), 2);
    EXPECT_EQ(catalog.OpenMillTool(1, 8, nullptr, 0, nullptr, nullptr), 2);
    EXPECT_TRUE(log.empty());
}

} // namespace
