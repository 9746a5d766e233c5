// The frame on the kernel library itself: the sample Fanuc machine, a short program through the
// program pane, the reset and a continuous run as frame jobs, and the run's progress as it reaches
// the frame.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/CommandLineInfo.h"
#include "simstudio/shell/NcKernelShell.h"
#include "simstudio/shell/NcStatWnd.h"
#include "simstudio/shell/ShellMessages.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/NcDataManager.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

// Records the progress values sent to a job's owner and passes every message on to the frame.
struct ProgressOwner : IJobWindow {
    explicit ProgressOwner(CMainFrame& frame) : frame(frame) {}
    long SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
        if (message == ShellMessage::kThreadProgress) percents.push_back(static_cast<int>(wparam));
        return frame.SendMessage(message, wparam, lparam);
    }
    CMainFrame& frame;
    std::vector<int> percents;
};

// The kernel started as the program starts it for the edition of the command line.
void StartKernel() {
    CCLInfo commandLine(L"/");
    commandLine.ParseCommandLine({L"/vorn_%_", L"/memsize", L"64"});
    ASSERT_EQ(commandLine.InitKernelParamFields(), 0);
    ASSERT_EQ(guiInitDll(1), 0);
}

struct RunProc : CQxThreadProc {
    NcKernelShell* kernel = nullptr;
    void Run() override { m_nResult = static_cast<int>(kernel->ContinuousRun()); }
};

TEST(KernelEndToEnd, RunProgressReachesTheFrameInStepsOfFive) {
    // The edition comes from the command line, as at start-up; without one the kernel refuses.
    EXPECT_EQ(CCLInfo(L"/").InitKernelParamFields(), -9994);
    CCLInfo commandLine(L"/");
    commandLine.ParseCommandLine({L"/vorn_%_", L"/memsize", L"64"});
    ASSERT_EQ(commandLine.InitKernelParamFields(), 0);
    ASSERT_EQ(guiInitDll(1), 0);

    NcKernelShell kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    {
        CMainFrame frame(kernel, batchKernel, out);
        NcKernelShell::ConnectFrame(&frame.Queue());

        const auto dir = std::filesystem::temp_directory_path() / ("shell-e2e-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::filesystem::path program = dir / "o0001.nc";
        std::ofstream(program, std::ios::binary)
            << "%\nO0001\nG90 G17 G21\nG00 X0 Y0 Z50.\nG01 Z5. F500\n"
               "G01 X40. F1000\nG01 Y40.\nG01 X0\nG01 Y0\nG00 Z50.\nM30\n%\n";
        const std::wstring mch =
            platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch");
        EXPECT_EQ(frame.OpenMachineFile(mch), 0);
        const std::wstring tol = platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/tools/sample.tol");
        EXPECT_EQ(frame.LoadToolFileAndRefresh(0, tol, L"tol", 0), 0);
        EXPECT_LT(frame.LoadToolFileAndRefresh(0, (dir / "missing.tol").wstring(), L"tol", 0), 0);
        EXPECT_EQ(frame.LoadNcFiles(0, {program.wstring()}, 0), 0);
        EXPECT_EQ(CNcStatWnd(0).FileCount(), 1);

        ASSERT_TRUE(frame.StartReset());
        Pump(frame);

        // A test job with a percent bar runs the program; its owner sees every progress value.
        ProgressOwner owner(frame);
        auto job = std::make_unique<CQxThreadAction>(frame, RunBit::kContinuousRun);
        job->m_pOwner = &owner;
        job->m_bNotify = 1;
        job->CreateThreadProc<RunProc>()->kernel = &kernel;
        ASSERT_TRUE(frame.StartJob(std::move(job)));
        Pump(frame);

        const std::vector<int>& percents = owner.percents;
        // The machine was ready and the program loaded: no refusal of the run, no failed load.
        for (long i = 0; tagMessage* m = guiGetMessage(i); ++i) {
            EXPECT_NE(m->code, -1004);
            EXPECT_NE(m->code, -1996);
        }
        ASSERT_FALSE(percents.empty());
        for (std::size_t i = 0; i < percents.size(); ++i) {
            EXPECT_EQ(percents[i] % 5, 0) << percents[i];
            if (i) {
                EXPECT_GT(percents[i], percents[i - 1]);
            }
        }
        EXPECT_LE(percents.back(), 100);
        EXPECT_GT(frame.MessagePaneRefreshes(), 0); // the run's end reached the frame (1524)
        EXPECT_EQ(frame.Job(), nullptr);
        EXPECT_NE(frame.MacroID(), 0) << "the sample machine's controller";
        EXPECT_EQ(frame.MacroPanesEnabled(), 1);

        // Opening no files replaces the program by an empty one, as a project load starts.
        ASSERT_GT(CNcDataManager::GetInstance().GetLineCount(0, 0), 1);
        EXPECT_EQ(kernel.ClearNcProgram(0), 0);
        EXPECT_LE(CNcDataManager::GetInstance().GetLineCount(0, 0), 1);

        NcKernelShell::ConnectFrame(nullptr);
        std::filesystem::remove_all(dir);
    }
    guiTermDll();
}

// The frame's setting words are the kernel's: what the frame switches, the kernel's settings export
// reads back, and switches the frame does not name keep their state.
TEST(KernelEndToEnd, SettingWordsReachTheKernel) {
    ASSERT_NO_FATAL_FAILURE(StartKernel());
    NcKernelShell kernel;
    auto kernelWord = [](long group) {
        auto pack = std::make_unique<tagGUIPackParams>();
        guiGetSimSetting(group, pack.get());
        return static_cast<std::uint32_t>(pack->lValue[8]);
    };
    struct Case {
        int group;
        std::uint32_t bits;
    } cases[] = {{1, 0x2}, {5, 0x400}, {22, 0x4}, {10, 0x4}, {24, 0x2}};
    for (const Case& c : cases) {
        const std::uint32_t start = kernelWord(c.group);
        for (const bool on : {true, false}) {
            kernel.guiSetSimSetting(c.group, on ? c.bits : 0, c.bits, nullptr);
            EXPECT_EQ(kernelWord(c.group) & c.bits, on ? c.bits : 0) << c.group;
            EXPECT_EQ(kernelWord(c.group) & ~c.bits, start & ~c.bits) << c.group;
            EXPECT_EQ(kernel.guiGetSimSetting(c.group), kernelWord(c.group)) << c.group;
        }
        kernel.guiSetSimSetting(c.group, start, c.bits, nullptr);
    }
    // Group 10 goes back whole: its margins survive a change of its word.
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetSimSetting(10, pack.get());
    pack->dValue[1] = 0.75;
    guiSetSimSetting(10, pack.get(), 0);
    kernel.guiSetSimSetting(10, 0x8, 0x8, nullptr);
    guiGetSimSetting(10, pack.get());
    EXPECT_DOUBLE_EQ(pack->dValue[1], 0.75);
    EXPECT_EQ(pack->lValue[8] & 0x8, 0x8);
    // Switching compensation (0x10) needs a reset before the next run; a display switch does not.
    const std::uint32_t group1 = kernelWord(1);
    bool resetNeeded = false;
    kernel.guiSetSimSetting(1, group1 ^ 0x10, 0x10, &resetNeeded);
    EXPECT_TRUE(resetNeeded);
    kernel.guiSetSimSetting(1, group1 ^ 0x2, 0x2, &resetNeeded);
    EXPECT_FALSE(resetNeeded);
    kernel.guiSetSimSetting(1, group1, 0x12, nullptr);
    // A group the kernel has no word for stays with the frame.
    kernel.guiSetSimSetting(40, 0x30, 0x10, nullptr);
    EXPECT_EQ(kernel.guiGetSimSetting(40), 0x10u);
    // The frame's load word carries the kernel's load-calculation switch.
    RecordingHost batchKernel;
    CapturedOutput out;
    {
        CMainFrame frame(kernel, batchKernel, out);
        for (const std::int32_t load : {0x1000, 0}) {
            pack = std::make_unique<tagGUIPackParams>();
            pack->lValue[8] = load;
            guiSetLoadSetting(pack.get());
            EXPECT_EQ(kernel.guiGetLoadSetting() & 0x1000u, static_cast<std::uint32_t>(load));
            frame.ReadLoadSettings();
            EXPECT_EQ(frame.LoadWord() & 0x1000u, static_cast<std::uint32_t>(load));
        }
    }
    guiTermDll();
}

// The sample mill's machine model through the frame on the kernel itself: loaded with its machine,
// checked without faults, unloaded; a missing model file fails the load and leaves none.
TEST(KernelEndToEnd, MachineModelLoadsOnTheSampleMachine) {
    ASSERT_NO_FATAL_FAILURE(StartKernel());
    NcKernelShell kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    {
        CMainFrame frame(kernel, batchKernel, out);
        const std::string samples = SIM_SAMPLES_DIR;
        EXPECT_EQ(
            frame.OpenMachineFile(platform::WideFromNative(samples + "/machines/vertical_mill_3axis.mch")),
            0);
        const std::wstring model = platform::WideFromNative(samples + "/machines/vertical_mill_3axis.msfx");
        // A project's master model is the file its machine-model step loads.
        guiSetPrjMasterMsf(model.c_str());
        std::wstring path;
        ASSERT_EQ(kernel.guiGetPrjLoadFile(7, 0, path, L"/elsewhere/job.prjx"), 0);
        EXPECT_EQ(path, model);
        guiSetPrjMasterMsf(L"");
        ASSERT_EQ(frame.LoadMachineModel(path), 0);
        EXPECT_TRUE(frame.MachineModelLoaded());
        EXPECT_EQ(guiGetCurVmCompID(), 0);
        EXPECT_EQ(guiGetVmErrListCount(0), 0);
        EXPECT_EQ(frame.UnloadMachineModel(), 0);
        EXPECT_FALSE(frame.MachineModelLoaded());
        EXPECT_EQ(guiGetCurVmCompID(), -1);

        const std::wstring missing = platform::WideFromNative(samples + "/machines/absent.msfx");
        EXPECT_LT(frame.LoadMachineModel(missing), 0);
        EXPECT_FALSE(frame.MachineModelLoaded());
        bool posted = false;
        for (long i = 0; tagMessage* m = guiGetMessage(i); ++i)
            posted = posted || (m->code == -1992 && std::wstring(m->word) == missing);
        EXPECT_TRUE(posted) << "the missing file is named in the kernel's message";
    }
    guiTermDll();
}

// A binary STL's facets; empty when the byte count does not match the facet count.
std::vector<std::array<std::array<float, 3>, 3>> StlFacets(const std::string& bytes) {
    std::vector<std::array<std::array<float, 3>, 3>> facets;
    if (bytes.size() < 84) return facets;
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + 80, 4);
    if (bytes.size() != 84 + std::size_t{50} * n) return facets;
    facets.resize(n);
    for (std::uint32_t i = 0; i < n; ++i)
        std::memcpy(facets[i].data(), bytes.data() + 84 + std::size_t{50} * i + 12, 36);
    return facets;
}

// The batch's stock output on the kernel itself: a 20 x 20 x 10 box stock saved as STL by
// SaveStock(8, 0, path, 0, 1) is a closed surface (every edge shared by exactly two facets, once in
// each direction) enclosing the box's volume.
TEST(KernelEndToEnd, BatchStockOutputIsAClosedStlOfTheBox) {
    ASSERT_NO_FATAL_FAILURE(StartKernel());
    // The coarsest grid: the output is closed and holds the box's volume on any grid.
    guiBatchSetFinenessSlider(1);
    NcKernelShell kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    const auto dir = std::filesystem::temp_directory_path() / ("shell-stl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        CMainFrame frame(kernel, batchKernel, out);
        NcKernelShell::ConnectFrame(&frame.Queue());
        EXPECT_EQ(frame.OpenMachineFile(platform::WideFromNative(std::string(SIM_SAMPLES_DIR) +
                                                                 "/machines/vertical_mill_3axis.mch")),
                  0);
        guiBatchSetLoadBoxMaterial(0, 20, 20, 10, 1, qxpos{0, 0, -10}, 0, qxpos{0, 0, 0});
        ASSERT_TRUE(frame.StartReset());
        Pump(frame);
        frame.SetBatchWord(0x10000);
        const std::filesystem::path stl = dir / "box.stl";
        ASSERT_EQ(frame.SaveStock(8, 0, stl.wstring(), 0, 1), 0);
        std::ifstream in(stl, std::ios::binary);
        const auto facets = StlFacets(std::string(std::istreambuf_iterator<char>(in), {}));
        ASSERT_GE(facets.size(), 12u);
        std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
        double volume = 0.0;
        for (const auto& f : facets) {
            for (int i = 0; i < 3; ++i)
                ++edges[{f[i], f[(i + 1) % 3]}];
            const auto &a = f[0], &b = f[1], &c = f[2];
            volume += (a[0] * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                       a[1] * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                       a[2] * (double(b[0]) * c[1] - double(b[1]) * c[0])) /
                      6.0;
        }
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1) << "an edge used twice in one direction";
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "an open edge";
        }
        EXPECT_NEAR(volume, 4000.0, 40.0);
        NcKernelShell::ConnectFrame(nullptr);
    }
    std::filesystem::remove_all(dir);
    guiTermDll();
}

// The kernel answers 0 also for an index-head file it could not write; the frame loads the saved
// file back, so a file not written must be told, or the old file would replace the edited heads.
TEST(KernelEndToEnd, IndexHeadSaveThatWritesNoFileIsAFailure) {
    StartKernel();
    NcKernelShell kernel;
    const auto dir = std::filesystem::temp_directory_path() / ("shell-idx-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path heads = dir / "heads.idx";
    const std::string old = "IDX7 IDX_STDTYPE_1 1 1 1 1 1 1 1 1 old\r\n";
    std::ofstream(heads, std::ios::binary) << old;
    const auto bytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    // The kernel's copy cannot be made beside the file: the old file stays, and the save failed.
    std::filesystem::create_directory(dir / "heads.idx.~sav");
    EXPECT_NE(kernel.guiSaveIdxFile(heads.wstring().c_str()), 0);
    EXPECT_EQ(bytes(heads), old);
    // Nor into a folder that is not there.
    EXPECT_NE(kernel.guiSaveIdxFile((dir / "none" / "heads.idx").wstring().c_str()), 0);

    // Written: over the old file and as a new one.
    std::filesystem::remove(dir / "heads.idx.~sav");
    EXPECT_EQ(kernel.guiSaveIdxFile(heads.wstring().c_str()), 0);
    EXPECT_NE(bytes(heads), old);
    EXPECT_EQ(kernel.guiSaveIdxFile((dir / "new.idx").wstring().c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "new.idx"));
    std::filesystem::remove_all(dir);
    guiTermDll();
}

// The kernel remembers a file and its folder for each kind; its dialogs start there. A path longer
// than the pack holds (counted in UTF-16 units: a letter beyond U+FFFF takes two) is not handed over
// cut: the kernel keeps what it had, and the next dialog opens where the last one did.
TEST(KernelEndToEnd, KernelPathsAndFoldersAreNeverCut) {
    StartKernel();
    NcKernelShell kernel;
    constexpr long kModel = 7;
    const auto folder = [] {
        tagGUIPackParams pack{};
        pack.lValue[8] = kModel;
        return guiGetDirName(&pack) == 0 ? platform::GetUtf16(pack.szPath[0]) : std::wstring();
    };
    const std::wstring fitting = L"/" + std::wstring(250, L'f') + L"/a.msfx";
    ASSERT_EQ(platform::Utf16Length(fitting), 258u);
    kernel.SetKernelFolder(kModel, fitting);
    kernel.SetKernelPath(kModel, fitting);
    ASSERT_EQ(folder(), L"/" + std::wstring(250, L'f') + L"/");
    ASSERT_EQ(kernel.KernelPath(kModel, 0), fitting);

    const std::wstring tooLong = L"/" + std::wstring(240, L'g') + std::wstring(6, L'\U0001D400') + L"/a.msfx";
    ASSERT_EQ(platform::Utf16Length(tooLong), 260u);
    kernel.SetKernelFolder(kModel, tooLong);
    kernel.SetKernelPath(kModel, tooLong);
    EXPECT_EQ(folder(), L"/" + std::wstring(250, L'f') + L"/");
    EXPECT_EQ(kernel.KernelPath(kModel, 0), fitting);
    guiTermDll();
}

} // namespace
