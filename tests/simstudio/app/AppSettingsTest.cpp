// The user's settings file at the program's start: its kernel values reach the kernel and outlast
// the start-up project load, and the savers write back what the kernel holds.
#include "SampleProject.h"

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/SimstudioApp.h"
#include "simstudio/shell/SimstudioAppOutput.h"
#include "simstudio/tooldlg/ToolCatalog.h"

#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiReports.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/VmMotionHistory.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Owns one throw-away folder tree per instance. The tests declare it before the app, so it is
// destroyed after the app and the folders exist for the whole run. Process id plus counter keep
// both parallel test processes and several instances in one process apart.
struct SettingsScratch {
    SettingsScratch() {
        root = fs::temp_directory_path() /
               ("app-settings-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        // SettingsFolder() is built from root, so root has to be assigned before this line. The
        // call makes the missing parents too, which is why "data" needs no line of its own.
        fs::create_directories(SettingsFolder());
        fs::create_directories(root / "run");
        // The first work on the coarsest level: nothing here looks at its grid.
        WriteCoarseDefaultProject(root / "data");
    }
    ~SettingsScratch() {
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, which matters in
        // a destructor; a folder that cannot be removed is simply left behind.
        fs::remove_all(root, ec);
    }
    fs::path SettingsFolder() const { return root / "data" / "Orvane Technology" / "MILVOX"; }
    fs::path SettingsFile() const { return SettingsFolder() / "simstudio2025.xml"; }
    // Sections in order, each with its keys in order.
    void WriteSettings(const std::vector<std::pair<std::string, std::map<std::string, std::string>>>& sections) const {
        // Opening truncates, so each call replaces the whole file instead of adding to it.
        std::ofstream out(SettingsFile(), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config>\r\n";
        for (const auto& [section, keys] : sections) {
            out << "  <" << section << ">\r\n";
            // The map yields its keys sorted, whatever order a test lists them in, while the
            // sections keep the order of the vector. Values go out unescaped, so a test must not
            // use "<" or "&" in one.
            for (const auto& [key, value] : keys)
                out << "    <" << key << ">" << value << "</" << key << ">\r\n";
            out << "  </" << section << ">\r\n";
        }
        out << "</config>\r\n";
    }
    // A missing file gives an empty string, not an error, so a settings file that was never
    // written shows up as failed searches in the caller.
    std::string SettingsText() const {
        std::ifstream in(SettingsFile(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // All folders point into the scratch tree, so a start reads the file WriteSettings made and
    // not that of the person running the tests. Two apps built from one scratch get the same
    // folders, which lets the second start see what was changed between the runs.
    AppEnvironment Environment() const {
        AppEnvironment env;
        env.xdgDataHome = (root / "data").string();
        env.home = root.string();
        env.xdgRuntimeDir = (root / "run").string();
        env.currentFolder = root.wstring();
        return env;
    }
    fs::path root;
    static inline int count = 0;
};

// The first adjustable message of the kernel's list; its table exists before the kernel starts.
tagGUIMessAttr FirstAdjustableMessage() {
    // The buffer has at least one record even for an empty list. Failure returns an empty record,
    // and the caller tells it by number 0.
    const long count = guiGetVariableMessAttrCount();
    std::vector<tagGUIMessAttr> records(static_cast<size_t>(count > 0 ? count : 1));
    if (count <= 0 || guiGetVariableMessAttr(records.data(), count) != 0) return {};
    return records[0];
}

// Fetches the whole table afresh on each call, so it sees the level of the moment. -100 stands for
// a failed call or an unknown number; it cannot be mistaken for the levels 0 and 1 that the
// settings test writes.
long MessageLevel(int32_t number) {
    const long count = guiGetVariableMessAttrCount();
    std::vector<tagGUIMessAttr> records(static_cast<size_t>(count > 0 ? count : 1));
    if (count <= 0 || guiGetVariableMessAttr(records.data(), count) != 0) return -100;
    for (const tagGUIMessAttr& r : records)
        if (r.number == number) return r.level;
    return -100;
}

// The kernel values the test settings file sets, read back from the kernel.
struct KernelSettingsSeen {
    int32_t markSize = 0, pointSize = 0, messageOptions = 0;
    // Starts at -1 because 0 and 1 are both values the test expects.
    long holeCoord = -1;
    int dxf[4] = {};
    long replayCount = 0;
    int32_t processDecimals = 0;
    double divideAngle = 0;
    uint32_t firstCutColor = 0;

    // Takes a snapshot through the kernel's getters; later changes do not show in it. The
    // parameter blocks start zeroed and most return values are not looked at, so a slot that a
    // call leaves unfilled reads as 0.
    static KernelSettingsSeen Read() {
        KernelSettingsSeen s;
        tagGUIPackParams sizes{};
        guiGetSimSetting(21, &sizes);
        s.markSize = sizes.lValue[8];
        s.pointSize = sizes.lValue[9];
        tagGUIPackParams options{};
        guiGetSimSetting(24, &options);
        // Keeps only the three bits the test looks at: 0x1C is all of them on, and with tool
        // numbers off 0x18 remains, so 0x4 is the tool number's bit.
        s.messageOptions = options.lValue[8] & 0x1C;
        s.holeCoord = guiGetCoord();
        qxDxfStdSettingParam dxf;
        guiGetDxfStdSetting(&dxf);
        s.dxf[0] = dxf.r;
        s.dxf[1] = dxf.g;
        s.dxf[2] = dxf.b;
        s.dxf[3] = dxf.lineWidth;
        s.replayCount = CVmSettingParam().GetReplayCount();
        tagGUIPackParams report{};
        // This flag is set before the call, as the saver test also does before guiSetReportEnv;
        // slot 8 holds the process decimals in both directions.
        report.bFlag[0] = 1;
        guiGetReportEnv(&report);
        s.processDecimals = report.lValue[8];
        tagGUIPackParams temp{};
        guiGetTempEnvSetting(temp);
        s.divideAngle = temp.dValue[0];
        tagGUIPackParams colours{};
        // On failure the colour stays 0, which differs from the 0x030201 the test expects.
        if (guiGetCutColor(&colours) == 0) s.firstCutColor = colours.crColor[0];
        return s;
    }
};

TEST(AppSettings, TheSettingsFileReachesTheKernelAndOutlastsTheStartupProjectLoad) {
    SettingsScratch scratch;
    const tagGUIMessAttr message = FirstAdjustableMessage();
    ASSERT_NE(message.number, 0);
    // Picks a level that is surely not the default, so the later check cannot pass on an ignored
    // setting: default 0 gives 1, default 2 gives 0.
    const long changedLevel = message.defaultLevel == 0 ? 1 : 0;
    tagGUIPackParams defaults{};
    ASSERT_EQ(guiGetDefaultCutColor(&defaults), 0);
    // The second start is compared with this value, so the test needs no fixed number for the
    // program's first colour.
    const uint32_t firstDefault = defaults.crColor[0];

    // The values differ from those expected later without the file, for example mark size 7
    // against 12 and decimals 2 against 4, so either half fails if its settings do not arrive. The
    // message key is "MessAttr" followed by the number found above.
    scratch.WriteSettings({{"Common",
                            {{"MarkSize", "7"},
                             {"PointSize", "5"},
                             {"MessageOptionToolNumber", "0"},
                             {"MessAttr" + std::to_string(message.number), std::to_string(changedLevel)},
                             {"HoleReportCoord", "1"},
                             {"DxfStdColor", "10:20:30"},
                             {"DxfStdLineWidth", "3"},
                             {"VmReplayCount", "9"},
                             {"RotateDivideAngle", "2.5"},
                             {"CutColor001", "1:2:3"}}},
                           {"Vorn", {{"DecimalProcess", "2"}}}});
    {
        // The block ends the first app before the second is built, while the kernel's values
        // belong to the process and can carry over; that is what the second half checks. The
        // output is declared first so that it outlives the app.
        CAppConsoleOutput out;
        CSimstudioApp app(out, scratch.Environment());
        ASSERT_TRUE(app.InitInstance({L"/vorn_%_", L"/prjf", WriteSampleProject(scratch.root / "p", true).wstring()}));
        app.Run(); // the project load returns the simulation settings to what the start took
        const KernelSettingsSeen seen = KernelSettingsSeen::Read();
        EXPECT_EQ(seen.markSize, 7);
        EXPECT_EQ(seen.pointSize, 5);
        EXPECT_EQ(seen.messageOptions, 0x8 | 0x10) << "tool numbers off, program and sequence names on";
        EXPECT_EQ(MessageLevel(message.number), changedLevel);
        EXPECT_EQ(seen.holeCoord, 1);
        EXPECT_EQ(seen.dxf[0], 10);
        EXPECT_EQ(seen.dxf[1], 20);
        EXPECT_EQ(seen.dxf[2], 30);
        EXPECT_EQ(seen.dxf[3], 3);
        EXPECT_EQ(seen.replayCount, 9);
        EXPECT_EQ(seen.processDecimals, 2);
        EXPECT_EQ(seen.divideAngle, 2.5);
        // "1:2:3" is red, green, blue: 1 + (2 << 8) + (3 << 16) = 0x030201.
        EXPECT_EQ(seen.firstCutColor, 0x030201u) << "red in the low byte";
        EXPECT_EQ(app.ExitInstance(), 0);
    }

    // Without the file the next start hands the kernel the defaults, not what the last run left.
    fs::remove(scratch.SettingsFile());
    {
        CAppConsoleOutput out;
        CSimstudioApp app(out, scratch.Environment());
        ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
        app.Run();
        const KernelSettingsSeen seen = KernelSettingsSeen::Read();
        EXPECT_EQ(seen.markSize, 12);
        EXPECT_EQ(seen.pointSize, 2);
        EXPECT_EQ(seen.messageOptions, 0x1C);
        EXPECT_EQ(MessageLevel(message.number), message.defaultLevel);
        EXPECT_EQ(seen.holeCoord, 0);
        EXPECT_EQ(seen.dxf[0], 255);
        EXPECT_EQ(seen.processDecimals, 4);
        EXPECT_EQ(seen.divideAngle, 0.0);
        EXPECT_EQ(seen.firstCutColor, firstDefault);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
}

// The tool catalogue lives from the start to the exit, draws its strips in the cut colours of the
// settings file and has its labels once the main frame exists.
TEST(AppSettings, TheToolCatalogueTakesTheStartCutColours) {
    SettingsScratch scratch;
    scratch.WriteSettings({{"Common", {{"CutColor001", "1:2:3"}, {"CutColor002", "200:0:0"}}}});
    CAppConsoleOutput out;
    CSimstudioApp app(out, scratch.Environment());
    // The constructor alone must not make the catalogue, and no earlier test may have left one
    // behind.
    ASSERT_EQ(g_pToolCatalog, nullptr);
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
    ASSERT_NE(g_pToolCatalog, nullptr);
    EXPECT_EQ(g_pToolCatalog->ParameterLabels().size(), 75u);
    EXPECT_FALSE(g_pToolCatalog->GetParameterLabel(1).empty());
    // Read only before ExitInstance, after which the catalogue is gone.
    const ToolRaster& rows = g_pToolCatalog->ColourRowStrip().Raster();
    ToolRaster art;
    ASSERT_TRUE(LoadToolArt(772, art));
    // The strip is the drawing stacked 124 times, so row n starts at y = n * art.height; the pixel
    // checks below rely on it.
    ASSERT_EQ(rows.height, 124 * art.height);
    // Finds the first pixel of value 0, row by row from the top left. The test on inkX in both
    // conditions ends both loops at the first hit; -1 remains if the drawing has no such pixel.
    int inkX = -1, inkY = -1;
    for (int y = 0; y < art.height && inkX < 0; ++y)
        for (int x = 0; x < art.width && inkX < 0; ++x)
            if (art.At(x, y) == 0) inkX = x, inkY = y;
    ASSERT_GE(inkX, 0);
    EXPECT_EQ(rows.At(inkX, inkY), 0x030201u) << "row 0 in cut colour 1";
    // The same pixel one drawing lower. "200:0:0" has only red, and 200 is 0xC8 in the low byte.
    EXPECT_EQ(rows.At(inkX, art.height + inkY), 0x0000C8u) << "row 1 in cut colour 2";
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(g_pToolCatalog, nullptr);
}

TEST(AppSettings, SaversWriteWhatTheKernelHolds) {
    SettingsScratch scratch;
    // No saver called below is given this key. Finding it at the end shows that saving keeps the
    // file's other entries.
    scratch.WriteSettings({{"Common", {{"NcExt", "nc;tap"}}}});
    CAppConsoleOutput out;
    CSimstudioApp app(out, scratch.Environment());
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
    app.Run();

    // What settings pages would have handed to the kernel before they save.
    tagGUIPackParams sizes{};
    // The same slots that KernelSettingsSeen reads: 8 for the mark size, 9 for the point size.
    sizes.lValue[8] = 9;
    sizes.lValue[9] = 3;
    ASSERT_EQ(guiSetViewShowSize(&sizes, 0), 0);
    qxDxfStdSettingParam dxf;
    dxf.r = 40;
    dxf.g = 50;
    dxf.b = 60;
    dxf.lineWidth = 1;
    guiSetDxfStdSetting(&dxf);
    guiSetDxfGravityCoord(false);
    // The savers below never receive this object, so its two values can reach the file only
    // through the kernel; Apply therefore comes after both setters.
    CVmSettingParam vm;
    vm.SetAllColCheck(1);
    vm.SetReplayCount(17);
    vm.Apply(5);
    tagGUIPackParams report{};
    report.bFlag[0] = 1;
    report.lValue[0] = 1;
    report.lValue[8] = 3;
    guiSetReportEnv(&report);

    // Each save uses a new CEnvFile on the same context, so a later one must keep what an earlier
    // one wrote: the mark size of the first save is still looked for after the fourth.
    EXPECT_TRUE(CEnvFile(app.SettingsContext()).SaveViewShowSize());
    EXPECT_TRUE(CEnvFile(app.SettingsContext()).SaveDxfStd());
    EXPECT_TRUE(CEnvFile(app.SettingsContext()).SaveVmSettings());
    EXPECT_TRUE(CEnvFile(app.SettingsContext()).SaveProcessReport());
    EXPECT_EQ(app.ExitInstance(), 0);

    const std::string text = scratch.SettingsText();
    // Whole elements are searched, closing tag included, so that a 9 is not found in a 90.
    for (const char* expected :
         {"<NcExt>nc;tap</NcExt>", "<MarkSize>9</MarkSize>", "<PointSize>3</PointSize>",
          "<DxfStdColor>40:50:60</DxfStdColor>", "<DxfStdLineWidth>1</DxfStdLineWidth>",
          "<DxfGravityCoord>0</DxfGravityCoord>", "<VmAllCollision>1</VmAllCollision>",
          "<VmReplayCount>17</VmReplayCount>", "<DecimalProcess>3</DecimalProcess>"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    // The file written at the beginning had no such section, so a save must have added it.
    EXPECT_NE(text.find("<Vorn>"), std::string::npos) << "the report's keys go to the edition's section";
}

} // namespace

// The views' bindings at the start: the program's defaults, or the user's from the settings file;
// the settings pages see the same binding object.
TEST(AppSettings, TheStartInstallsTheViewBindings) {
    SettingsScratch scratch;
    // A copy, not a reference: the tables are shared by the whole process and are put back from it
    // at the end.
    const KeyMouseTables before = KeyMouseBindTables();
    // The first two digits of a key name are the row, the last two the slot. K0001 "81:15" thus
    // puts operation 15 in slot 1 of row 0 for key code 81, and M0100 "2" sets mouse operation
    // [1][0].
    scratch.WriteSettings({{"Common",
                            {{"VCustomDefault", "0"},
                             {"K0000", "81:14"},
                             {"K0001", "81:15"},
                             {"K0100", "38:10"},
                             {"M0100", "2"},
                             {"MOP0100", "1"},
                             {"M0400", "25"},
                             {"SCCustomDefault", "0"},
                             {"SC0001", "116:2"}}}});
    {
        CAppConsoleOutput out;
        CSimstudioApp app(out, scratch.Environment());
        ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
        const KeyMouseTables& t = KeyMouseBindTables();
        // Three K entries make two rows, because K0000 and K0001 share key code 81.
        EXPECT_EQ(t.keyCount, 2);
        EXPECT_EQ(t.keyCode[0], 'Q');
        EXPECT_EQ(t.keyOperation[0][0], 14);
        EXPECT_EQ(t.keyOperation[0][1], 15);
        EXPECT_EQ(t.keyCode[1], 38);
        EXPECT_EQ(t.mouseOperation[1][0], 2);
        EXPECT_EQ(t.mouseParam[1][0], 1);
        EXPECT_EQ(t.mouseOperation[4][0], -1) << "no mouse operation 25";
        EXPECT_EQ(t.clickOperation[1][0], 4) << "the click defaults";
        ASSERT_NE(app.SettingsContext().bindings, nullptr);
        // Row 0 of the live tables now holds 81, yet the defaults still answer 38: the user's rows
        // do not overwrite the program's.
        EXPECT_EQ(app.SettingsContext().bindings->KeyDefaults(0, 0, -1), 38) << "the program's own rows";
        // Ctrl+F5 single block replaces the run controls' keys of table 130.
        const AccelList& keys = app.Accelerators();
        EXPECT_EQ(std::count(keys.begin(), keys.end(), simstudiores::AccelRecord{0x0B, 116, 32831}), 1);
        // The file gives no key for this command, and its default must not survive beside the
        // user's keys.
        EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const auto& r) { return r.cmd == 32832; }), 0);
        app.Run();
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    fs::remove(scratch.SettingsFile());
    {
        CAppConsoleOutput out;
        CSimstudioApp app(out, scratch.Environment());
        ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
        const KeyMouseTables& t = KeyMouseBindTables();
        // Six rows again, not the two of the first start: tables filled earlier in the process
        // must be replaced completely.
        EXPECT_EQ(t.keyCount, 6);
        EXPECT_EQ(t.keyCode[0], 38);
        EXPECT_EQ(t.keyCode[5], 70);
        EXPECT_EQ(t.mouseOperation[1][0], 3);
        EXPECT_EQ(t.mouseParam[1][0], 0);
        EXPECT_EQ(app.Accelerators(), DefaultAccelerators());
        app.Run();
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    KeyMouseBindTables() = before;
}

// The add-in folder and choices of the settings file reach the project load: the machine
// definition file the project names is read from what the chosen add-in made of it.
TEST(AppSettings, TheProjectsMachineFileGoesThroughTheChosenAddIn) {
    SettingsScratch scratch;
    // Add-ins load only from the program's own add-in folder.
    const fs::path folder = fs::path(platform::NativePath(platform::ExecutableFolder())) / "addins" /
                            ("app-" + std::to_string(::getpid()));
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    fs::create_directories(folder);
    fs::copy_file(SIM_TEST_ADDIN_CONV, folder / "QxConv64U.so", fs::copy_options::overwrite_existing);
    // Lies in the scratch folder and goes with it. The variable naming it is set before the app
    // starts.
    const fs::path log = scratch.root / "addin.log";
    ::setenv("QXADDIN_TEST_LOG", log.c_str(), 1);
    const fs::path project = WriteSampleProject(scratch.root / "p", true);
    const fs::path machine = scratch.root / "p" / "machines" / "vertical_mill_3axis.mch";
    // The test add-in names its first product after the file it was given.
    fs::copy_file(machine, machine.string() + ".1");
    // The folder is a common setting, the choice of add-in belongs to the edition's section. The
    // choice is the library's file name without ".so".
    scratch.WriteSettings(
        {{"Common", {{"AddInsPath", folder.string()}}}, {"Vorn", {{"AddInLoadMCHx64U", "QxConv64U"}}}});
    {
        CAppConsoleOutput out;
        CSimstudioApp app(out, scratch.Environment());
        ASSERT_TRUE(app.InitInstance({L"/vorn_%_", L"/prjf", project.wstring()}));
        CMainFrame* frame = app.MainFrame();
        ASSERT_NE(frame, nullptr);
        // The load is over only when no job is left and the queue is empty. The assertion inside
        // leaves the loop when the frame stops pumping, so a failed load does not hang here.
        while (frame->Job() || frame->Queue().Size() > 0)
            ASSERT_TRUE(frame->PumpOnce(100));
        // The suffix ".1" shows that the kernel was given the add-in's product and not the file
        // the project names.
        EXPECT_EQ(frame->Kernel().KernelPath(2, 0), machine.wstring() + L".1");
        std::ifstream in(log);
        std::stringstream calls;
        calls << in.rdbuf();
        EXPECT_NE(calls.str().find("LoadFile 64 " + machine.string()), std::string::npos) << calls.str();
        app.Run();
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    ::unsetenv("QXADDIN_TEST_LOG");
    // This folder is beside the program, outside the scratch tree, so the scratch destructor does
    // not reach it. Errors are ignored, as removing a folder that is not empty reports one.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::remove(folder.parent_path(), ignored); // only when no other add-in is left there
}
