// Start and stop of the kernel library: parameter fields, the view layer tables, the debug and
// temporary settings and the string helpers.

#include "nckernel/coords/CutColorShades.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/PointStacks.h"
#include "nckernel/workactions/MachineModelView.h"
#include "nckernel/workactions/StockErasePick.h"

#include "nckernel/guiapi/FrameTestSupport.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "tests/toolform/toolshape/bitecheck.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The edition depends on a fixed order and not on how many switches are set: with Vorn and Kiv
// both on, Kiv wins. With none of them on, the call fails with -9994 and sets no edition bit.
TEST(FrameInit, ParamFieldsChooseTheFirstEditionInOrderKivToolVorn) {
    // The flags are indexes into bFlag, with -1 for an unused place. A null name leaves the mode
    // name unchecked, as in the failing row.
    struct Case {
        int flags[3];
        long result;
        uint32_t bits;
        const wchar_t* name;
    };
    const Case cases[] = {
        {{kFieldVorn, -1, -1}, 0, kEditionVorn, L"Vorn"},
        {{kFieldTool, kFieldVorn, -1}, 0, kEditionTool, L"TOOLvorl"},
        {{kFieldVorn, kFieldKiv, -1}, 0, kEditionKiv, L"Kiv"},
        {{-1, -1, -1}, -9994, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Without this reset the edition bits of the row before would still be there, and the last
        // row, which expects 0 bits, would fail.
        ResetNcKernelState();
        tagGUIPackParams pack{};
        for (int f : c.flags) {
            if (f >= 0) pack.bFlag[f] = 1;
        }
        EXPECT_EQ(guiInitParamFields(pack), c.result);
        EXPECT_EQ(GetEditionBits(), c.bits);
        if (c.name) {
            EXPECT_STREQ(GetEnvironmentInfo().modeName, c.name);
        }
    }
    // An 8-bit display refuses and leaves the record as it was.
    EXPECT_EQ(InitEnvironmentInfo(8), -9993);
}

// Text 2 is in the pack, but none of the switches set here admits it. Reading it still answers 0,
// so the return value does not tell whether a text was found; only the buffer does.
TEST(FrameInit, ParamFieldsKeepTextsOnlyWithTheirSwitch) {
    ResetNcKernelState();
    tagGUIPackParams pack{};
    pack.bFlag[kFieldVorn] = 1;
    SetPackTextAt(pack, 1, L"first text");
    SetPackTextAt(pack, 2, L"not kept");
    pack.bFlag[9] = 1;
    pack.bFlag[16] = 1;
    pack.bFlag[17] = 1;
    ASSERT_EQ(guiInitParamFields(pack), 0);
    // A recognisable content shows whether a read wrote to the buffer at all.
    wchar_t buffer[256] = L"untouched";
    EXPECT_EQ(guiGetParamFieldC(2, buffer), 0);
    EXPECT_STREQ(buffer, L"untouched");
    EXPECT_EQ(guiGetParamFieldC(1, buffer), 0);
    EXPECT_STREQ(buffer, L"first text");
    EXPECT_EQ(guiGetParamFieldU(16), 1);
    EXPECT_EQ(guiGetParamFieldU(17), 0); // not one of the fields answered back
    ASSERT_NE(ParamText(1), nullptr);
    EXPECT_EQ(ParamText(2), nullptr);
}

TEST(FrameInit, DexelStartBuildsTenMainRowsAndSixteenSpecialRows) {
    FrameKernel kernel(kFieldVorn);
    ASSERT_EQ(kernel.initResult, 0);
    const ViewLayerTable main = GetMainViewLayers();
    ASSERT_EQ(main.count, 10);
    // Each pair is the view kinds and the pick modes of one row. The position in the table counts
    // too, because the checks below reach the layers by index.
    const uint32_t expected[10][2] = {
        {0x101, 0xBF0000}, {0x101, 0},         {0x20, 0xF0000},   {0x101, 0x1400100}, {0x101, 0x18F0100},
        {0x101, 0x80000},  {0x101, 0x1AF0100}, {0x101, 0xAF0100}, {0x101, 0xAF0000},  {0x101, 0x1AF0100}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(main.entries[i].viewKinds, expected[i][0]) << i;
        EXPECT_EQ(main.entries[i].pickModes, expected[i][1]) << i;
        ASSERT_NE(main.entries[i].enabled, nullptr);
    }
    // Tool, machine model and tool path are always on; the hole list starts off.
    EXPECT_EQ(*main.entries[1].enabled, 1);
    EXPECT_EQ(*main.entries[2].enabled, 1);
    EXPECT_EQ(*main.entries[6].enabled, 1);
    EXPECT_EQ(*main.entries[3].enabled, 0);
    // The row holds a pointer to the switch and not a copy, so a change here shows in the table
    // without building it again. The switch is put back afterwards because it is shared state.
    GetViewLayerSwitches().holes = 1;
    EXPECT_EQ(*main.entries[3].enabled, 1);
    GetViewLayerSwitches().holes = 0;
    // The tool layer draws the current tool; the machine model draws and is picked by its own hooks.
    EXPECT_NE(main.entries[1].draw, nullptr);
    EXPECT_EQ(main.entries[2].draw, DrawMachineModelInView);
    EXPECT_NE(main.entries[2].pickBegin, nullptr);
    EXPECT_EQ(main.entries[2].pickEnd, EndMachineModelPick);

    const ViewLayerTable special = GetSpecialViewLayers();
    ASSERT_EQ(special.count, 16);
    // Each special row answers to a single view kind bit. The bits rise from row to row, but
    // 0x1000 is left out between rows 7 and 8, so a kind cannot be worked out from the row number
    // by shifting alone.
    const uint32_t kinds[16] = {0x10,   0x20,   0x40,   0x80,    0x100,   0x200,   0x400,   0x800,
                                0x2000, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000};
    // Six of the sixteen rows can be picked: 0, 7, 9, 10, 13 and 14. The others have no pick mode.
    const uint32_t picks[16] = {0x10000, 0,       0,       0, 0, 0,       0,       0x50000,
                                0,       0x10000, 0x10000, 0, 0, 0x10000, 0x10000, 0};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(special.entries[i].viewKinds, kinds[i]) << i;
        EXPECT_EQ(special.entries[i].pickModes, picks[i]) << i;
        EXPECT_EQ(*special.entries[i].enabled, 1);
    }
    // The two stock-editing views erase what their pick hits: a tile board, or a loose piece.
    EXPECT_EQ(special.entries[9].pickBegin, BeginStockErasePick);
    EXPECT_EQ(special.entries[9].pickEnd, EraseStockTileBoardAtPick);
    EXPECT_EQ(special.entries[13].pickBegin, BeginStockErasePick);
    EXPECT_EQ(special.entries[13].pickEnd, EraseScrapPartAtPick);
}

// With one row fewer than the ten of the Vorn edition, a fixed index can mean another layer here.
// The first row also differs: 0x201 and 0x8F0000 in place of 0x101 and 0xBF0000.
TEST(FrameInit, ToolEditionLeavesTheRulerOutAndUsesItsOwnKinds) {
    FrameKernel kernel(kFieldTool);
    const ViewLayerTable main = GetMainViewLayers();
    ASSERT_EQ(main.count, 9);
    EXPECT_EQ(main.entries[0].viewKinds, 0x201u);
    EXPECT_EQ(main.entries[0].pickModes, 0x8F0000u);
    EXPECT_EQ(main.entries[5].pickModes, 0x18F0100u); // the tool path follows the DXF layer
}

// The second constructor argument chooses the kind of start. 0 fails with -1 and leaves both
// tables empty, 3 gives the ten main rows, and 2 gives a single main row with all sixteen special
// ones. Each kernel lives in its own block, so it is gone before the next one starts.
TEST(FrameInit, StartFlavours) {
    {
        FrameKernel kernel(kFieldVorn, 0);
        EXPECT_EQ(kernel.initResult, -1);
        EXPECT_EQ(GetMainViewLayers().count, 0);
        EXPECT_EQ(GetSpecialViewLayers().count, 0);
        // The kernel stays usable: the message list exists.
        EXPECT_GE(GetPointStackCapacity(), kPointStackBase);
    }
    {
        FrameKernel kernel(kFieldVorn, 3);
        EXPECT_EQ(kernel.initResult, 0);
        EXPECT_EQ(GetMainViewLayers().count, 10);
    }
    {
        FrameKernel kernel(kFieldVorn, 2);
        EXPECT_EQ(kernel.initResult, 0);
        ASSERT_EQ(GetMainViewLayers().count, 1);
        // 32 is 0x20, the view kind that the machine model has in the ten-row table as well; only
        // the pick modes differ.
        EXPECT_EQ(GetMainViewLayers().entries[0].viewKinds, 32u);
        EXPECT_EQ(GetMainViewLayers().entries[0].pickModes, 0xD0000u);
        EXPECT_EQ(GetMainViewLayers().entries[0].draw, DrawMachineModelInView);
        EXPECT_NE(GetMainViewLayers().entries[0].pickBegin, nullptr);
        EXPECT_EQ(GetMainViewLayers().entries[0].pickEnd, EndMachineModelPick);
        EXPECT_EQ(GetSpecialViewLayers().count, 16);
        EXPECT_EQ(OstrelMode(), 1);
        // This start turned the mode on for the whole process, so it is turned off by hand before
        // later tests run.
        OstrelMode() = 0;
    }
}

// The fixed-arc-division field fixes the insert outlines' arcs as it fixes the revolved profiles':
// a quarter arc at 24 divisions gets equal steps ending exactly on its end point.
TEST(FrameInit, FixedArcDivisionFieldAlsoFixesInsertArcs) {
    for (const bool fixed : {false, true}) {
        ResetNcKernelState();
        ResetGuiSettings();
        // The divisions are the process's: an earlier test's fixed division would still be set.
        qxlSetBiteArcDiv(0);
        slSetRvlArcDiv(0);
        tagGUIPackParams pack{};
        pack.bFlag[kFieldVorn] = 1;
        pack.bFlag[kFieldSingleThread] = 1;
        // This is the only field that changes between the two passes, so a different point count
        // can only come from it.
        pack.bFlag[kFieldFixedArcDiv] = fixed ? 1 : 0;
        ASSERT_EQ(guiInitParamFields(pack), 0);
        ASSERT_EQ(guiInitDll(1), 0);
        // The fixed division shows as one more outline point: 8 with it and 7 without.
        EXPECT_EQ(bitecheck::LineAndQuarterArcPoints().size(), fixed ? 8u : 7u);
        guiTermDll();
        qxlSetBiteArcDiv(0);
        slSetRvlArcDiv(0);
    }
    // This test calls the start and stop directly, so it also restores the shared state itself.
    // The message list is made again only if the stop left none, since later tests count on having
    // one.
    ResetNcKernelState();
    if (!HasMessageList()) InitMessageList();
}

// The start makes the current channel's magazine with the holder arc division the temporary settings
// gave before it: a quarter arc of a user holder in 5 steps, or in 9 of 10 degrees in mode 1.
TEST(FrameInit, StartDividesHolderArcsAsTheTemporarySettingsSay) {
    // Read in pairs, the parameters are the points (10, 0), (10, 20) and (0, 30). The radius of 10
    // at index 2 turns the last stretch, from (10, 20) to (0, 30), into a quarter arc around (0,
    // 20).
    tagHolderList holder{};
    holder.type = kHolderUser;
    for (const double v : {10.0, 0.0, 10.0, 20.0, 0.0, 30.0})
        holder.params[holder.paramCount++] = v;
    holder.radii[2] = 10;
    // With 0 as the second pass, the temporary setting left for later tests is 0.
    for (const int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode);
        tagGUIPackParams settings{};
        settings.lValue[8] = mode;
        // This must come before the kernel is constructed, because the start reads the setting
        // when it makes the magazine.
        guiSetTempEnvSetting(settings);
        // The tool library is deliberately given the opposite mode first. The expected count can
        // then only come out if the start passes the temporary setting on.
        qxlSetDivideToolHolderArc(1 - mode);
        FrameKernel kernel(kFieldVorn);
        ASSERT_EQ(kernel.initResult, 0);
        long count = 0;
        ASSERT_EQ(qxlCheckHolderDivide(&holder, &count), 0);
        // The first two points are counted once each and the arc adds one point per step. Mode 1
        // gives 2 + 90/10 = 11, mode 0 gives 2 + 5 = 7.
        EXPECT_EQ(count, mode == 1 ? 2 + 9 : 2 + 5);
    }
}

// The start gives every colour-map entry its shade row; the stop takes the table away.
TEST(FrameInit, StartBuildsTheCutColourShades) {
    {
        FrameKernel kernel(kFieldVorn);
        // The first entry, one in between and the last of the 256 are tried. Each entry owns 32
        // consecutive shades, so entry 136 starts at 4352.
        for (int n : {0, 136, 255}) {
            const CutColorShade* row = GetCutColorShades(n);
            ASSERT_NE(row, nullptr) << n;
            EXPECT_EQ(GetCutColorShadeBase(n), 32 * n);
            // Shade 0 is the base colour; the derived shades are not all equal to it.
            bool differs = false;
            for (int i = 1; i < kCutColorShadeCount; ++i)
                differs = differs || row[i].rgb != row[0].rgb;
            EXPECT_TRUE(differs) << n;
        }
    }
    EXPECT_EQ(GetCutColorShades(0), nullptr);
}

// The stop copies both files under fixed names, last.log and last.txt, whatever the sources are
// called. The data folder, the log name and the output path all have to be set before it runs.
TEST(FrameInit, StopKeepsTheLastLogInTheDataFolder) {
    TempFolder folder;
    const std::filesystem::path log = folder.path / "kernel.log";
    std::ofstream(log) << "line\n";
    const std::filesystem::path output = folder.path / "output.txt";
    std::ofstream(output) << "text\n";
    {
        FrameKernel kernel(kFieldVorn);
        std::filesystem::create_directories(folder.path / "data");
        guiSetAppDataPath((folder.path / "data").wstring().c_str());
        guiSetLogFileName(log.wstring());
        // Path slot 18 holds the output text file that the stop keeps as last.txt.
        SetKernelPath(18, 0, output.wstring(), kPathStore);
        kernel.Stop();
    }
    std::ifstream copy(folder.path / "data" / "last.log");
    std::string line;
    ASSERT_TRUE(std::getline(copy, line));
    EXPECT_EQ(line, "line");
    // The output text file is kept beside it.
    std::ifstream text(folder.path / "data" / "last.txt");
    ASSERT_TRUE(std::getline(text, line));
    EXPECT_EQ(line, "text");
}

TEST(FrameInit, StopReportsALogCopyItCannotMake) {
    TempFolder folder;
    const std::filesystem::path log = folder.path / "kernel.log";
    std::ofstream(log) << "line\n";
    const std::filesystem::path copyLog = folder.path / "copy.log";
    {
        FrameKernel kernel(kFieldVorn);
        // The folder is named but never created, so the copy has nowhere to go.
        guiSetAppDataPath((folder.path / "missing").wstring().c_str());
        guiSetLogFileName(log.wstring());
        // The failure goes to the log of the stop itself, which the host keeps.
        guiTermDll();
        // The stop was called directly, so the helper is told that it has already been done.
        kernel.stopped = true;
    }
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("9998"), std::string::npos) << text.str();
    // The failed copy must not create the data folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(folder.path / "missing"));
    // The reset comes after the log has been read, and the message list is then made again for the
    // tests that follow.
    ResetNcKernelState();
    if (!HasMessageList()) InitMessageList();
}

// The log names of the next few seconds, as the model manager's start names its log.
std::vector<std::filesystem::path> LogNamesFromNow(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    const std::time_t now = std::time(nullptr);
    // The start reads the clock a little later than this function does, and the second may turn in
    // between. Three names, for now and the next two seconds, cover that delay.
    for (int s = 0; s < 3; ++s) {
        const std::time_t t = now + s;
        std::tm local{};
        localtime_r(&t, &local);
        // The name takes 14 digits, ".log" and the terminator, 19 characters in all, so it fits.
        char text[32];
        std::strftime(text, sizeof text, "%Y%m%d%H%M%S.log", &local);
        names.push_back(folder / text);
    }
    return names;
}

TEST(FrameInit, ModelManagerStartAndStop) {
    TempFolder folder;
    ResetNcKernelState();
    ResetGuiSettings();
    GetNcKernelSettings().appDataFolder = folder.path.wstring();
    // The names are taken before the start, so that the file it is going to replace already
    // exists.
    const std::vector<std::filesystem::path> old = LogNamesFromNow(folder.path);
    for (const auto& name : old)
        std::ofstream(name) << "an old log\n";

    guiStartOstrel();
    EXPECT_EQ(GetEditionBits(), kEditionKiv);
    EXPECT_EQ(OstrelMode(), 1);
    EXPECT_EQ(GetMainViewLayers().count, 1); // the model manager's view layers
    EXPECT_EQ(GetNcMachineFileReader().generation, 10);
    EXPECT_GT(GetNcTextBuffer().Capacity(), 0);
    // Passing null only asks for the locale. "C" means that numbers are read and written with a
    // point as the decimal sign, whatever the user's language.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // The log of this second replaced the old file of its name.
    const std::filesystem::path log(MessageLogFileName());
    EXPECT_EQ(log.parent_path(), folder.path);
    // The chosen name must be one of the planted files. Together with the next check this shows
    // that the old file was removed, and that no new one has been written yet.
    EXPECT_NE(std::find(old.begin(), old.end(), log), old.end()) << log;
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_TRUE(GradientBackgroundSwitch());
    EXPECT_TRUE(StrokeCompatReportSwitch());
    // Word 0 is 2, and words 4 to 6 hold 0, 0, 255: the place where guiSetViewBackColor stores the
    // colour for kind 2. The other words stay 0.
    const int16_t background[10] = {2, 0, 0, 0, 0, 0, 255, 0, 0, 0};
    EXPECT_TRUE(std::equal(background, background + 10, GetGuiSimSettings().backWords));

    guiEndOstrel();
    EXPECT_EQ(OstrelMode(), 0);
    EXPECT_EQ(GetCutColorShades(0), nullptr); // stopped
    EXPECT_FALSE(StrokeCompatReportSwitch());
    // The log name still points into this test's temporary folder, so it is not left behind for
    // later tests.
    SetLogFileName(L"");
    ResetNcKernelState();
    if (!HasMessageList()) InitMessageList();
}

TEST(FrameInit, ModelManagerStartInAJapaneseDataFolder) {
    TempFolder folder;
    ResetNcKernelState();
    ResetGuiSettings();
    // "加工" (machining): the data folder's name is not ASCII.
    const std::filesystem::path data = folder.path / "\xe5\x8a\xa0\xe5\xb7\xa5";
    std::filesystem::create_directories(data);
    GetNcKernelSettings().appDataFolder = folder.path.wstring() + L"/\x52a0\x5de5";
    const std::vector<std::filesystem::path> old = LogNamesFromNow(data);
    for (const auto& name : old)
        std::ofstream(name) << "an old log\n";

    // Turning wide text into a file system path can throw when a character cannot be converted,
    // which is why the absence of an exception is checked on its own.
    EXPECT_NO_THROW(guiStartOstrel());
    const std::wstring& log = MessageLogFileName();
    // A reverse search limited to position 0 tests whether the name starts with the folder. The
    // wide name must have come through unchanged.
    EXPECT_EQ(log.rfind(GetNcKernelSettings().appDataFolder + L"/", 0), 0u) << platform::NativePath(log);
    // The old log of this second is gone; the others stay.
    EXPECT_EQ(std::count_if(old.begin(), old.end(), [](const auto& p) { return std::filesystem::exists(p); }),
              static_cast<long>(old.size()) - 1);
    // The name is wide, so it goes through NativePath before the file system is asked about it.
    EXPECT_FALSE(std::filesystem::exists(platform::NativePath(log)));
    EXPECT_EQ(OstrelMode(), 1);

    guiEndOstrel();
    SetLogFileName(L"");
    ResetNcKernelState();
    if (!HasMessageList()) InitMessageList();
}

TEST(FrameInit, ModelManagerStartRaisesALogItCannotRemove) {
    TempFolder folder;
    ResetNcKernelState();
    ResetGuiSettings();
    GetNcKernelSettings().appDataFolder = folder.path.wstring();
    // Folders with something inside cannot be removed as a file.
    for (const auto& name : LogNamesFromNow(folder.path)) {
        // All three candidate names are blocked, so the start meets one of them even if the second
        // turns. Removing a folder that is not empty raises a filesystem_error.
        std::filesystem::create_directories(name);
        std::ofstream(name / "keep") << "x";
    }
    EXPECT_THROW(guiStartOstrel(), std::filesystem::filesystem_error);
    // The stop is still called after the failed start, since the start may have changed shared
    // state before it threw.
    guiEndOstrel();
    ResetNcKernelState();
    if (!HasMessageList()) InitMessageList();
}

TEST(FrameInit, ViewBackgroundSettings) {
    ResetGuiSettings();
    // This points into the live settings, so the loop sees each write as it happens. The rows
    // build on one another, as nothing is reset between them.
    const int16_t* words = GetGuiSimSettings().backWords;
    // The words form one array: word 0 for kind 0, then three words each for kinds 1, 2 and 3,
    // from 1, 4 and 7. Kind 4 succeeds without writing anything, while a null text fails with -1.
    struct Case {
        long kind;
        const wchar_t* text;
        long result;
        int first; // the first word written, -1 none
        int16_t values[3];
    };
    const Case cases[] = {
        {0, L"3:9", 0, 0, {3}},
        {1, L"10:20:30", 0, 1, {10, 20, 30}},
        {1, L"1:2", 0, 1, {0, 0, 0}}, // fewer than three items: black
        {2, L"0:0:255:7", 0, 4, {0, 0, 255}},
        {3, L"5:6:7", 0, 7, {5, 6, 7}},
        {4, L"1:2:3", 0, -1, {}},
        {2, nullptr, -1, -1, {}},
    };
    for (const Case& c : cases) {
        int16_t before[10];
        std::copy(words, words + 10, before);
        EXPECT_EQ(guiSetViewBackColor(c.kind, c.text), c.result) << c.kind;
        // Items beyond the count are ignored: "3:9" stores just the 3, and "0:0:255:7" drops the
        // 7.
        const int count = c.kind == 0 ? 1 : 3;
        for (int i = 0; i < 10; ++i) {
            // Words outside the written range must keep their earlier value. For kind 2 that range
            // is words 4 to 6, so words 0 to 3 and 7 to 9 are compared with the snapshot.
            const bool written = c.first >= 0 && i >= c.first && i < c.first + count;
            EXPECT_EQ(words[i], written ? c.values[i - c.first] : before[i]) << c.kind << " word " << i;
        }
    }
}

TEST(FrameInit, StackSizeTakesOneToTenAndKeepsOldStacksOnFailure) {
    FrameKernel kernel(kFieldVorn);
    // Within 1 to 10 the capacity is 10000 times the number, so 4 gives 40000. The values 0, 11
    // and -3 are outside the range and end with 10000, the same as 1.
    const std::pair<long, size_t> cases[] = {{0, 10000}, {11, 10000}, {10, 100000},
                                             {1, 10000}, {-3, 10000}, {4, 40000}};
    for (const auto& [n, capacity] : cases) {
        guiSetLsStackSize(n);
        EXPECT_EQ(GetPointStackCapacity(), capacity) << n;
        EXPECT_NE(GetPointStack(47), nullptr);
    }
    // An allocation that cannot succeed leaves the stacks that were there.
    EXPECT_EQ(AllocPointStacks(static_cast<size_t>(1) << 60), -1);
    // 40000 comes from the last row of the table. The failed request for 2^60 entries must not
    // have released or resized anything.
    EXPECT_EQ(GetPointStackCapacity(), 40000u);
    EXPECT_NE(GetPointStack(0), nullptr);
}

TEST(FrameInit, DebugAndTemporarySettingsReturnOnlyTheirSlots) {
    tagGUIPackParams in{};
    // The flags get the values 2 to 10, none of them 1, to show that a non-zero flag is stored as
    // 1 and not as it was given.
    for (int i = 0; i < 9; ++i)
        in.bFlag[i] = static_cast<int16_t>(i + 2);
    in.dValue[0] = 1.5;
    in.dValue[1] = -2.0;
    in.dValue[2] = 0.25;
    in.lValue[8] = 7;
    guiSetTempEnvSetting(in);
    guiSetDebugSetting(in);
    tagGUIPackParams out{};
    guiGetTempEnvSetting(out);
    // Whatever is not set here stays 0, and memcmp compares the whole pack. A returned flag 2 or
    // lValue[8] would therefore be caught, although both were passed in.
    tagGUIPackParams expected{};
    expected.bFlag[0] = expected.bFlag[1] = 1;
    expected.dValue[0] = 1.5;
    expected.dValue[1] = -2.0;
    expected.dValue[2] = 0.25;
    EXPECT_EQ(std::memcmp(&out, &expected, sizeof out), 0);
    tagGUIPackParams debug{};
    guiGetDebugSetting(debug);
    tagGUIPackParams debugExpected{};
    debugExpected.bFlag[0] = debugExpected.bFlag[1] = 1;
    EXPECT_EQ(std::memcmp(&debug, &debugExpected, sizeof debug), 0);
    // Flag 7 was stored although guiGetTempEnvSetting did not return it, so the settings keep more
    // than they answer back.
    EXPECT_EQ(GetTempEnvFlag(7), 1);
    // Resetting the debug settings clears temporary flags 0 and 5 but leaves flag 1 set, so the
    // two groups of settings partly share their storage.
    GetDebugSettings().Reset();
    EXPECT_EQ(GetTempEnvFlag(0), 0);
    EXPECT_EQ(GetTempEnvFlag(1), 1);
    EXPECT_EQ(GetTempEnvFlag(5), 0);
    // The settings outlive the test, so both groups are put back by hand.
    for (int i = 0; i < 8; ++i)
        SetTempEnvFlag(i, 0);
    GetDebugSettings() = CQxDebugSettings{};
}

TEST(FrameInit, StringHelpersCutToTheDestination) {
    wchar_t dst[4] = {};
    // Four places hold three characters and the terminator, so "abcdef" becomes "abc" although the
    // count is 2. The non-zero result reports the cut.
    EXPECT_NE(unisncpy_s(dst, 4, L"abcdef", 2), 0); // cut: the count has no effect
    EXPECT_STREQ(dst, L"abc");
    // Even a count of 0 copies the whole text when it fits.
    EXPECT_EQ(unisncpy_s(dst, 4, L"ab", 0), 0);
    EXPECT_STREQ(dst, L"ab");
    wchar_t cat[8] = L"ab";
    // Unlike the copy, appending respects the count: three of the six characters are added and the
    // result is 0.
    EXPECT_EQ(unisncat_s(cat, 8, L"cdefgh", 3), 0);
    EXPECT_STREQ(cat, L"abcde");
    // Five characters are already there and the eighth place is for the terminator, so only "xy"
    // of "xyz" fits. The part that fits is kept and the cut is reported.
    EXPECT_NE(unisncat_s(cat, 8, L"xyz", 3), 0);
    EXPECT_STREQ(cat, L"abcdexy");
    EXPECT_NE(unisncpy_s(nullptr, 4, L"a", 1), 0);
    EXPECT_EQ(_uniconv(L'\x3042'), L'\x3042');
    EXPECT_EQ(guiGetMajorVersion(), 27);
}

} // namespace
