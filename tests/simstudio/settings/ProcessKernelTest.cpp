// The work-coordinate list and the process pages against the kernel's own exports (the program's
// wiring of them); the kernel has no machine definition here, so its channel has no axes.
#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/settings/ProcessCoord.h"
#include "simstudio/settings/ProcessSetting.h"

#include "nckernel/GuiAxes.h"

#include <gtest/gtest.h>

namespace {

// Names G54, G55 and P1 in the kernel's shared table; the names go again at the end.
class ProcessKernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (long n = 0; n <= 315; ++n) m_names.push_back(guiGetWorkCoordName(n));
        for (long n = 0; n <= 315; ++n) guiSetWorkCoordName(n, L"");
        guiSetWorkCoordName(1, L"G54");
        guiSetWorkCoordName(2, L"G55");
        guiSetWorkCoordName(60, L"P1");
        guiSetWorkCoordName(0, L"BASE"); // number 0 is never listed
    }
    void TearDown() override {
        for (long n = 0; n <= 315; ++n) guiSetWorkCoordName(n, m_names[n]);
    }
    std::vector<std::wstring> m_names;
};

TEST_F(ProcessKernelTest, RowsAreTheKernelsNamedCoordinatesInNumberOrder) {
    ProcessCoordModel list(ProcessKernelCalls(), 0, true, 3);
    list.Load();
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.RowAt(0).number, 1);
    EXPECT_EQ(list.CellText(0, 0), L"G54");
    EXPECT_EQ(list.RowAt(2).numberText, L"60");
    EXPECT_EQ(list.CellText(2, 0), L"P1");
    EXPECT_EQ(list.AxisCount(), ProcessKernelCalls().guiGetAxisCnt(0));

    ProcessCoordPageModel page(ProcessKernelCalls(), 3);
    page.Load();
    EXPECT_EQ(page.ChannelCount(), 1);
    ASSERT_EQ(page.ListCount(), 1);
    EXPECT_EQ(page.List(0)->RowCount(), 3);
}

TEST_F(ProcessKernelTest, RotaryCentresAndTheInitialToolSwitchRoundTrip) {
    ProcessCalls& kernel = ProcessKernelCalls();
    tagGUIPackParams saved{};
    kernel.guiGetAxisCenter(&saved);
    const long savedTool = kernel.guiGetInitialToolFromM();

    ProcessTableModel table(kernel, 3);
    table.Load();
    table.SetText(4, L"12.5");
    table.SetText(8, L"-3");
    table.Save();
    ProcessTableModel read(kernel, 3);
    read.Load();
    EXPECT_EQ(read.Text(4), L"12.500");
    EXPECT_EQ(read.Text(8), L"-3.000");

    ProcessAxisModel axes(kernel, 4);
    axes.Load();
    axes.SetInitialToolFromM(true);
    axes.Save();
    EXPECT_NE(kernel.guiGetInitialToolFromM(), 0);
    axes.SetInitialToolFromM(false);
    axes.Save();
    EXPECT_EQ(kernel.guiGetInitialToolFromM(), 0);

    kernel.guiSetAxisCenter(&saved);
    kernel.guiSetInitialToolFromM(savedTool);
}

} // namespace
