// The status items while a started kernel runs a program block by block: the panel's items follow
// the executed blocks, and each block's changes are marked until the next one.

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiStatus.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/views/StatusItems.h"
#include "platform/FileSystem.h"
#include "platform/NotificationSink.h"

#include "nckernel/guiapi/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr int kEditionVorn = 75;
// 1528 also asks the macro debugger to read its lists again.
constexpr unsigned kMacroDebuggerRefresh = kMsgResetDone;

const StatusItemCell& Cell(const wchar_t* key) {
    return GetStatusRecord()->cells[FindStatusItemByKey(key)];
}

std::wstring Shown(const wchar_t* key) {
    return Cell(key).display;
}

TEST(StatusItemsRun, ItemsFollowTheBlocksOfASingleBlockRun) {
    TempFolder folder;
    FrameKernel kernel(kEditionVorn);
    ASSERT_EQ(kernel.initResult, 0);
    ASSERT_NE(GetStatusRecord(), nullptr) << "the kernel's start makes the items";
    SetNcTextBufferLines(20000);
    ASSERT_EQ(AllocNcTextBuffer(), 0);
    platform::QueueNotificationSink frame;
    guiSetFrameHwnd(&frame);
    // The stock the machine load and the reset build goes on the coarsest grid: the items do not
    // depend on it.
    guiBatchSetFinenessSlider(1);
    const std::wstring mch =
        platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch");
    ASSERT_EQ(guiFileOpenMch(mch.c_str()), 0);
    const std::filesystem::path program = folder.path / "status.nc";
    std::ofstream(program, std::ios::binary) << "%\nO0001\nG90 G00 X0 Y0\nG01 X10. Y5. F100\nM08\nG01 X12.5\nM30\n%\n";
    ASSERT_EQ(guiFileOpenNc(0, 0, program.wstring().c_str()), 0);
    guiSetStatItemPrj({L"X", L"Y", L"MOVEMODE", L"COOLNT"}, {}, {}, L"000");
    ASSERT_EQ(guiStatNC_GetView(0)->count, 4);
    treset_sw(0);

    const auto stepUntil = [&](const wchar_t* key, const std::wstring& text) {
        for (int i = 0; i < 12; ++i) {
            blockexec();
            if (Shown(key) == text) return true;
        }
        return false;
    };
    ASSERT_TRUE(stepUntil(L"X", L"10.0000")) << Shown(L"X");
    EXPECT_EQ(Shown(L"Y"), L"5.0000");
    EXPECT_TRUE(Cell(L"X").flags & kStatusFlagChanged);
    EXPECT_TRUE(Cell(L"Y").flags & kStatusFlagChanged);
    const std::wstring moveMode = Shown(L"MOVEMODE");
    EXPECT_NE(moveMode.find(L'1'), std::wstring::npos) << moveMode;
    platform::Notification note;
    bool refreshed = false;
    while (frame.TryTake(note))
        refreshed = refreshed || note.message == kMsgStatusItemsChanged;
    EXPECT_TRUE(refreshed) << "a single block tells the frame";

    // The coolant block: the axes stay, so their marks go; the coolant item shows its word.
    blockexec();
    EXPECT_EQ(Shown(L"X"), L"10.0000");
    EXPECT_FALSE(Cell(L"X").flags & kStatusFlagChanged);
    EXPECT_NE(Shown(L"COOLNT"), L"") << "M08 writes the coolant text";
    EXPECT_TRUE(stepUntil(L"X", L"12.5000")) << Shown(L"X");
    EXPECT_FALSE(Cell(L"Y").flags & kStatusFlagChanged);

    // The reset clears the texts the blocks wrote.
    treset_sw(0);
    EXPECT_EQ(Shown(L"COOLNT"), L"");
    guiSetFrameHwnd(nullptr);
}

// A tool mounted by hand shows on the panel at once, as a programmed tool change does after its
// block; the macro debugger's lists are read again when the change also sets the modal T value.
TEST(StatusItemsRun, AToolMountedByHandShowsOnThePanel) {
    TempFolder folder;
    FrameKernel kernel(kEditionVorn);
    ASSERT_EQ(kernel.initResult, 0);
    ASSERT_NE(GetStatusRecord(), nullptr);
    platform::QueueNotificationSink frame;
    guiSetFrameHwnd(&frame);
    guiBatchSetFinenessSlider(1);
    const std::wstring mch =
        platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch");
    ASSERT_EQ(guiFileOpenMch(mch.c_str()), 0);
    const std::wstring tools = platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/tools/sample.tol");
    ASSERT_EQ(guiLoadTolFile(0, tools.c_str(), 0, false), 0);
    guiSetStatItemPrj({L"TNO"}, {}, {}, L"000");
    treset_sw(0);
    platform::Notification note;
    while (frame.TryTake(note)) {
    }
    ASSERT_EQ(guiSetManualTool(0, 2, 0), 0);
    const std::wstring shown = Shown(L"TNO");
    EXPECT_NE(shown.find(L'2'), std::wstring::npos) << shown;
    EXPECT_TRUE(Cell(L"TNO").flags & kStatusFlagChanged);
    bool refreshed = false, debugger = false;
    while (frame.TryTake(note)) {
        refreshed = refreshed || note.message == kMsgStatusItemsChanged;
        debugger = debugger || note.message == kMacroDebuggerRefresh;
    }
    EXPECT_TRUE(refreshed) << "the frame is told";
    EXPECT_FALSE(debugger);
    ASSERT_EQ(guiSetManualTool(0, 3, 1), 0);
    EXPECT_NE(Shown(L"TNO").find(L'3'), std::wstring::npos) << Shown(L"TNO");
    while (frame.TryTake(note))
        debugger = debugger || note.message == kMacroDebuggerRefresh;
    EXPECT_TRUE(debugger) << "the modal T value is a variable the debugger may list";
    guiSetFrameHwnd(nullptr);
}

} // namespace
