// The settings file against the kernel's own exports: what the start-up load sends arrives, and what
// the savers read comes back.
#include "SettingsFakes.h"

#include "simstudio/settings/NcKernelCalls.h"

#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPostures.h"
#include "nckernel/GuiReports.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/HoleCompare.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/VmMotionHistory.h"

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

struct StartedKernel {
    StartedKernel() {
        tagGUIPackParams fields{};
        fields.bFlag[75] = 1; // the Vorn edition's field
        fields.bFlag[51] = 1; // one cutting worker
        paramResult = guiInitParamFields(fields);
        initResult = guiInitDll(1);
    }
    ~StartedKernel() { guiTermDll(); }
    long paramResult, initResult;
};

} // namespace

TEST(RealKernel, StartUpLoadReachesTheKernelAndSaversReadItBack) {
    StartedKernel started;
    ASSERT_EQ(started.paramResult, 0);
    ASSERT_EQ(started.initResult, 0);
    // An adjustable message of the kernel's own list.
    const long count = guiGetVariableMessAttrCount();
    ASSERT_GT(count, 0);
    std::vector<tagGUIMessAttr> records(static_cast<size_t>(count));
    ASSERT_EQ(guiGetVariableMessAttr(records.data(), count), 0);
    const tagGUIMessAttr message = records[0];
    const long changed = message.defaultLevel == 0 ? 1 : 0;
    const std::string key = "MessAttr" + std::to_string(message.number);

    EnvFixture f;
    NcKernelCalls kernel;
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common",
                                               {{"TimeDisplay", "3"},
                                                {"MarkSize", "-5"},
                                                {"PointSize", "4"},
                                                {"MessageOptionToolNumber", "0"},
                                                {key, std::to_string(changed)}}}}));
    tagGUIPackParams sizes{};
    PackIntSlot(sizes, 0) = 20; // not the default, so the rejected -5 must become 12
    guiSetSimSetting(21, &sizes, 0);
    EnvFileContext context = f.Context();
    context.kernel = &kernel;
    ASSERT_TRUE(CEnvFile(context).Load(0));

    qxTimeDispSettingParam time;
    guiGetTimeSetting(time);
    EXPECT_EQ(time.mode, 3);

    tagGUIPackParams group24{};
    guiGetSimSetting(24, &group24);
    EXPECT_EQ(PackIntSlot(group24, 0) & 0x1C, 0x10 | 0x8) << "tool numbers off, the other two on";

    tagGUIPackParams group21{};
    guiGetSimSetting(21, &group21);
    EXPECT_EQ(PackIntSlot(group21, 0), 12);
    EXPECT_EQ(PackIntSlot(group21, 1), 4);

    ASSERT_EQ(guiGetVariableMessAttr(records.data(), count), 0);
    EXPECT_EQ(records[0].level, changed);

    // Saved at its default, the attribute leaves the file.
    ASSERT_TRUE(CEnvFile(context).SaveMessAttr(message.number, message.defaultLevel, message.defaultLevel));
    EXPECT_EQ(ReadBytes(f.SettingsPath()).find("MessAttr"), std::string::npos);
    ASSERT_TRUE(CEnvFile(context).SaveViewShowSize());
    const std::string bytes = ReadBytes(f.SettingsPath());
    EXPECT_NE(bytes.find("<TimeDisplay>3</TimeDisplay>"), std::string::npos);
    EXPECT_NE(bytes.find("<MarkSize>12</MarkSize>"), std::string::npos);
}

// The feed bands of the settings file reach the kernel's table and are written back from it, sorted
// by limit, larger first.
TEST(RealKernel, CutColoursByFeedRoundTripThroughTheKernel) {
    StartedKernel started;
    ASSERT_EQ(started.initResult, 0);
    std::string colours, limits, flags;
    for (int i = 0; i < 20; ++i) {
        colours += std::to_string(i + 1) + ":";
        limits += std::to_string(100 * (i + 1)) + ":";
        flags += i == 0 ? "0:" : "1:";
    }
    colours += "0:";
    flags += "1:";
    EnvFixture f;
    NcKernelCalls kernel;
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common",
                                               {{"CutColorbyF_Color_Trial", colours},
                                                {"CutColorbyF_Fvalue_Trial", limits},
                                                {"CutColorbyF_Enable_Trial", flags}}}}));
    EnvFileContext context = f.Context();
    context.kernel = &kernel;
    ASSERT_TRUE(CEnvFile(context).Load(0));

    tagGUIPackParams bands{};
    ASSERT_EQ(guiGetCutColor_F(&bands), 0);
    EXPECT_EQ(bands.dValue[0], 2000);
    EXPECT_EQ(bands.lValue[8], 20);
    EXPECT_EQ(bands.dValue[19], 100);
    EXPECT_EQ(bands.bFlag[19], 0) << "the band of limit 100 is off";
    EXPECT_EQ(bands.bFlag[20], 1);

    ASSERT_TRUE(CEnvFile(context).SaveCutColorByFeed());
    const std::string bytes = ReadBytes(f.SettingsPath());
    EXPECT_NE(bytes.find("<CutColorbyF_Fvalue_Trial>2000.0000:1900.0000:"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("200.0000:100.0000:</CutColorbyF_Fvalue_Trial>"), std::string::npos);
    EXPECT_NE(bytes.find("<CutColorbyF_Color_Trial>20:19:"), std::string::npos);
    EXPECT_NE(bytes.find(":2:1:0:</CutColorbyF_Color_Trial>"), std::string::npos);
    EXPECT_NE(bytes.find(":1:1:0:1:</CutColorbyF_Enable_Trial>"), std::string::npos);
}

// The hole check's tolerance of the settings file reaches the kernel's one comparison; a value the
// comparison refuses leaves the one in force.
TEST(RealKernel, HoleCheckToleranceReachesTheKernelsComparison) {
    StartedKernel started;
    ASSERT_EQ(started.initResult, 0);
    CQxHoleCompare& compare = *guiGetHoleCompareInstance();
    const double kept = compare.GetTolerance();
    NcKernelCalls kernel;
    const struct {
        const char* text;
        double tolerance;
    } cases[] = {{"0.25", 0.25}, {"0", 0.25}, {"1e-11", 0.25}, {"0.002", 0.002}, {"-3", 0.002}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EnvFixture f;
        WriteBytes(f.SettingsPath(), SettingsXml({{"Common", {{"HoleCompTolerance", c.text}}}}));
        EnvFileContext context = f.Context();
        context.kernel = &kernel;
        ASSERT_TRUE(CEnvFile(context).Load(0));
        EXPECT_EQ(compare.GetTolerance(), c.tolerance);
    }
    compare.SetTolerance(kept);
}

// Each setting the load hands to an export arrives there: a value that is not the kernel's default,
// read back through the kernel's own getter.
TEST(RealKernel, EverySettingWithAnExportArrivesThere) {
    StartedKernel started;
    ASSERT_EQ(started.initResult, 0);
    EnvFixture f;
    NcKernelCalls kernel;
    WriteBytes(f.SettingsPath(), SettingsXml({{"Common",
                                               {{"VmActAxis", "1"},
                                                {"ToolBiteMcLathe", "1"},
                                                {"TimeDisplay", "2"},
                                                {"HoleReportCoord", "1"},
                                                {"DxfGravityCoord", "0"},
                                                {"DxfStdColor", "10:20:30"},
                                                {"DxfStdLineWidth", "3"},
                                                {"VmOptionRender", "5"},
                                                {"VmErrEffect", "1"},
                                                {"VmColColor", "1:2:3"},
                                                {"VmStrokeColor", "4:5:6"},
                                                {"VmAllCollision", "1"},
                                                {"VmReplayCount", "7"},
                                                {"EnableClassicNC", "1"},
                                                {"RotatePlaneTolerance", "0.25"},
                                                {"MarkSize", "8"},
                                                {"MessageOptionSequenceName", "0"}}},
                                              {"Vorn",
                                               {{"OptimToolJig", "0"},
                                                {"BackColorMode", "2"},
                                                {"BackSimpleColor", "7:8:9"},
                                                {"OrderCutHist", "3:1:2"},
                                                {"DecimalCutHist", "3"}}}}));
    guiSetVmActAxis(0); // the kernel's own start value, so that the load must change it
    EnvFileContext context = f.Context();
    context.kernel = &kernel;
    ASSERT_TRUE(CEnvFile(context).Load(0));

    tagGUIPackParams vmShow{}, temp{}, group7{}, group21{}, group24{}, cutHist{};
    ASSERT_EQ(guiGetVmShowSetting(&vmShow), 0);
    guiGetTempEnvSetting(temp);
    ASSERT_EQ(guiGetSimSetting(7, &group7), 0);
    ASSERT_EQ(guiGetSimSetting(21, &group21), 0);
    guiGetSimSetting(24, &group24); // filled, though it reports -1
    guiGetReportEnv(&cutHist); // flag slot 0 = 0: the cut-history report
    qxDxfStdSettingParam dxf;
    guiGetDxfStdSetting(&dxf);
    qxTimeDispSettingParam time;
    guiGetTimeSetting(time);
    const CVmSettingParam vm;
    const struct {
        const char* what;
        std::function<double()> seen;
        double expected;
    } kCases[] = {
        {"VmActAxis", [] { return guiIsVmActAxis(); }, 1},
        {"ToolBiteMcLathe", [] { return guiGetMcLatheOnOff(); }, 1},
        {"TimeDisplay", [&] { return time.mode; }, 2},
        {"HoleReportCoord", [] { return guiGetCoord(); }, 1},
        {"DxfGravityCoord", [] { return guiGetDxfGravityCoord() ? 1 : 0; }, 0},
        {"DxfStdColor green", [&] { return dxf.g; }, 20},
        {"DxfStdLineWidth", [&] { return dxf.lineWidth; }, 3},
        {"VmOptionRender", [&] { return PackIntSlot(vmShow, 0); }, 5},
        {"VmErrEffect", [&] { return PackIntSlot(vmShow, 1); }, 1},
        {"VmColColor blue", [&] { return vmShow.bFlag[2]; }, 3},
        {"VmStrokeColor red", [&] { return vmShow.bFlag[3]; }, 4},
        {"VmAllCollision", [&] { return vm.GetAllColCheck(); }, 1},
        {"VmReplayCount", [&] { return vm.GetReplayCount(); }, 7},
        {"OptimToolJig", [&] { return temp.bFlag[0]; }, 0},
        {"EnableClassicNC", [&] { return temp.bFlag[1]; }, 1},
        {"RotatePlaneTolerance", [&] { return temp.dValue[2]; }, 0.25},
        {"BackColorMode", [&] { return group7.bFlag[0]; }, 2},
        {"BackSimpleColor blue", [&] { return group7.bFlag[3]; }, 9},
        {"MarkSize", [&] { return PackIntSlot(group21, 0); }, 8},
        {"MessageOptionSequenceName", [&] { return PackIntSlot(group24, 0) & 0x1C; }, 0x4 | 0x8},
        {"DecimalCutHist", [&] { return PackIntSlot(cutHist, 0); }, 3},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.seen(), c.expected) << c.what;

    // The savers that read the kernel write these values back.
    ASSERT_TRUE(CEnvFile(context).SaveVmShowSettings());
    ASSERT_TRUE(CEnvFile(context).SaveCutHistoryReport());
    ASSERT_TRUE(CEnvFile(context).SaveDxfStd());
    ASSERT_TRUE(CEnvFile(context).SaveVmSettings());
    const std::string bytes = ReadBytes(f.SettingsPath());
    for (const char* expected :
         {"<VmColColor>1:2:3</VmColColor>", "<VmStrokeColor>4:5:6</VmStrokeColor>", "<VmOptionRender>5</VmOptionRender>",
          "<OrderCutHist>3:1:2:", "<DecimalCutHist>3</DecimalCutHist>",
          "<DxfStdColor>10:20:30</DxfStdColor>", "<DxfGravityCoord>0</DxfGravityCoord>",
          "<VmReplayCount>7</VmReplayCount>"})
        EXPECT_NE(bytes.find(expected), std::string::npos) << expected << " in\n" << bytes;
}

// A pick from the key-and-mouse bindings reaches the kernel's pick: a view index the kernel does not
// have is refused there (the absent-kernel body would answer 0, nothing picked).
TEST(RealKernel, BindingsPickReachesTheKernel) {
    StartedKernel started;
    ASSERT_EQ(started.initResult, 0);
    NcKernelCalls kernel;
    EXPECT_EQ(kernel.guiPickQxView(9, 0x10000, 10, 10), -1);
    EXPECT_EQ(kernel.guiPickQxView(7, 0, 10, 10), -1);
}

// The bindings' solid-type switch reaches the kernel, which refuses a bad slot or one without a view.
TEST(RealKernel, BindingsSolidTypeReachesTheKernel) {
    StartedKernel started;
    ASSERT_EQ(started.initResult, 0);
    NcKernelCalls kernel;
    EXPECT_EQ(kernel.guiSetSolidTypeView(-1, 1), -1);
    EXPECT_EQ(kernel.guiSetSolidTypeView(7, 2), -1);
}

// The stored views of the settings file become the kernel's named postures, and the saver writes the
// kernel's postures back in the kernel's own text form.
TEST(RealKernel, StoredViewsReachTheKernelAndComeBack) {
    EnvFixture f;
    NcKernelCalls kernel;
    WriteBytes(f.SettingsPath(), SettingsXml({{"Vorn",
                                               {{"UserViewName2", "Top"},
                                                {"UserView2", "48:-30:0:-45:-10:-20:10:20:1:2:3:7"},
                                                {"UserViewName9", "Side"},
                                                {"UserView9", "50:0:-90:0:-5:-5:5:5:0:0:0:0"}}}}));
    EnvFileContext context = f.Context();
    context.kernel = &kernel;
    ASSERT_TRUE(CEnvFile(context).Load(0));

    auto infos = std::make_unique<tagGUIPstInfos>();
    ASSERT_EQ(guiGetPstInfo(infos.get()), 0);
    EXPECT_EQ(std::wstring(infos->entry[2].name), L"Top");
    EXPECT_EQ(infos->entry[2].number, 0x40000007);
    EXPECT_EQ(std::wstring(infos->info[2]),
              L"48:-30.000:0.000:-45.000:-10.000:-20.000:10.000:20.000:1.000:2.000:3.000:7");
    EXPECT_EQ(std::wstring(infos->entry[9].name), L"Side");
    EXPECT_EQ(infos->entry[5].number, 0);

    // A rename in the kernel, then the saver.
    auto names = std::make_unique<tagGUIPstInfoNames>();
    ASSERT_EQ(guiGetPstInfoName(names.get()), 2);
    std::wcscpy(names->entry[9].name, L"Left");
    ASSERT_EQ(guiSetPstInfoName(0, names.get()), 0);
    ASSERT_TRUE(CEnvFile(context).SaveUserViews());
    const std::string bytes = ReadBytes(f.SettingsPath());
    for (const char* expected :
         {"<UserViewName2>Top</UserViewName2>",
          "<UserView2>48:-30.000:0.000:-45.000:-10.000:-20.000:10.000:20.000:1.000:2.000:3.000:7</UserView2>",
          "<UserViewName9>Left</UserViewName9>",
          "<UserView9>50:0.000:-90.000:0.000:-5.000:-5.000:5.000:5.000:0.000:0.000:0.000:0</UserView9>"})
        EXPECT_NE(bytes.find(expected), std::string::npos) << expected << " in\n" << bytes;

    // Leave no posture behind for the other tests: a block of plain words deletes them all.
    auto none = std::make_unique<tagGUIPstInfoNames>();
    ASSERT_EQ(guiSetPstInfoName(0, none.get()), 0);
    ASSERT_EQ(guiGetPstInfoName(names.get()), 0);
}

// The process-sheet setting goes to the kernel as written: only 1 is the custom sheet, so a 2, which
// the host shows as the standard sheet, must not give the kernel the custom one.
TEST(RealKernel, ProcessSheetSettingReachesTheKernelAsWritten) {
    StartedKernel started;
    ASSERT_EQ(started.initResult, 0);
    NcKernelCalls kernel;
    const auto columns = [] {
        tagGUIPackParams pack{};
        pack.lValue[8] = 0; // the process sheet
        guiGetReportItem(nullptr, nullptr, &pack);
        return pack.lValue[0];
    };
    kernel.guisetPrsheetCustom(0);
    const long standard = columns();
    kernel.guisetPrsheetCustom(1);
    const long custom = columns();
    ASSERT_NE(custom, standard);
    for (const auto& [value, expected] : {std::pair{2L, standard}, {1L, custom}, {-1L, standard}, {0L, standard}}) {
        kernel.guisetPrsheetCustom(value);
        EXPECT_EQ(columns(), expected) << value;
    }
}
