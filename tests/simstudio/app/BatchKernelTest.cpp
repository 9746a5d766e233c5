// Headless batches on the program's kernel side of the batch: the batch calls reach the kernel
// library itself, the frame's own loads and runs a fake.
#include "simstudio/shell/ShellTestSupport.h"
#include "simstudio/shell/CommandLineInfo.h"
#include "simstudio/shell/SimstudioAppBatchKernel.h"
#include "simstudio/shell/SimstudioAppTexts.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiWork.h"
#include "simstudio/batch/BatchHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

void StartBatchKernel() {
    CCLInfo commandLine(L"/");
    commandLine.ParseCommandLine({L"/vorn_%_", L"/memsize", L"64"});
    ASSERT_EQ(commandLine.InitKernelParamFields(), 0);
    ASSERT_EQ(guiInitDll(1), 0);
    // The kernel keeps the texts by pointer, also those of an application object of an earlier test
    // that is gone: texts that live as long as the program take their place.
    static CKernelTexts texts;
    texts.Install();
}

// Headless batches on the kernel's own batch calls: a step whose load or restore copy the
// kernel could not carry out ends the batch as a failure, not as a success.
TEST(BatchKernel, BatchStepsTheKernelCouldNotCarryOutEndAsFailure) {
    ASSERT_NO_FATAL_FAILURE(StartBatchKernel());
    const std::unique_ptr<IBatchHost> batchKernel = MakeKernelBatchHost();
    // A work file and an STL of a box stock that load.
    ScratchDir files;
    // The kernel's data folder (its standard stocks) may still name an earlier test's folder, gone.
    guiSetAppDataPath(files.path.wstring().c_str());
    // The batches' box stocks are small and built on the coarsest grid (the loads take the work's
    // level): what is checked is how each step ends, which neither the size nor the grid decides. The
    // jigs stay clear of the stock: 200 mm beside it, or well below it.
    guiBatchSetFinenessSlider(1);
    const std::wstring goodWork = (files.path / "good.wrk").wstring(),
                       goodStl = (files.path / "good.stl").wstring();
    guiBatchSetLoadBoxMaterial(0, 20, 20, 10, 1, qxpos{0, 0, -10}, 0, qxpos{0, 0, 0});
    ASSERT_EQ(guiFileSaveWrk(0, -1, goodWork.c_str()), 0);
    ASSERT_EQ(guiFileSaveWrkToStl(0, goodStl.c_str()), 0);
    const struct {
        const char* text;
        int exit;
        bool brokenJig = false; // a jig whose model cannot be built is loaded before the batch
    } cases[] = {
        {"LBOX 20 20 10\nCUT a.nc ic_asw_b_ before.wrk\n", 0},
        {"LOADWORK good.wrk\nCUT a.nc\n", 0},
        {"LOADSTL good.stl\nCUT a.nc\n", 0},
        {"LOADWORK bad.wrk\nCUT a.nc\n", 2},
        {"LOADSTL bad.stl\nCUT a.nc\n", 2},
        {"LBOX 20 20 10\nCUT a.nc ic_asw_b_ taken.wrk\n", 2},
        // A jig's model is built from its file: one that gives no model fails the jig's load.
        {"LBOX 20 20 10\nLSTLJIG 1 good.stl 0 0 -80\nCUT a.nc\n", 0},
        {"LBOX 20 20 10\nLSTLJIG 1 bad.stl\nCUT a.nc\n", 2},
        {"LBOX 20 20 10\nLSTLJIG 1 cut.stl\nCUT a.nc\n", 2},
        {"LBOX 20 20 10\nLSTLJIG 1 empty.stl\nCUT a.nc\n", 2},
        // A bar or box jig's model is built from its sizes: sizes that give no model fail its load.
        {"LBOX 20 20 10\nLOADBOX_JIG 1 20 20 20 0 200 0\nCUT a.nc\n", 0},
        {"LBOX 20 20 10\nLOADBOX_JIG 1 0 20 20\nCUT a.nc\n", 2},
        {"LBOX 20 20 10\nLOADBOX_JIG 1 20 -20 20\nCUT a.nc\n", 2},
        {"LBOX 20 20 10\nLOADBAR_JIG 1 10 50 0 200 0\nCUT a.nc\n", 0},
        {"LBOX 20 20 10\nLOADBAR_JIG 1 -10 50\nCUT a.nc\n", 2},
        {"LBOX 20 20 10\nLOADBAR_JIG 1 10 0\nCUT a.nc\n", 2},
        {"LBOX 20 20 10\nLOADBAR_JIG 1 1e300 50\nCUT a.nc\n", 2},
        // The batch runs to its end, but every reset reports the jig it could not build.
        {"LBOX 20 20 10\nCUT a.nc\n", 3, true},
    };
    for (const auto& c : cases) {
        // Each batch starts as a new program would: a jig that an earlier case left behind would be
        // rebuilt (and fail) at this batch's resets.
        guiBatchUnLoadWrkJigAll(-1);
        // The unload leaves a new default work at the default level: back to the coarsest.
        guiBatchSetFinenessSlider(1);
        if (c.brokenJig) guiBatchSetLoadBoxJig(1, 0, 20, 20, 0, qxpos{0, 0, 0}, 0, qxpos{0, 0, 0});
        ScratchDir scratch;
        const std::filesystem::path& dir = scratch.path;
        std::filesystem::create_directories(dir / "data");
        std::filesystem::create_directories(dir / "taken.wrk");
        std::ofstream(dir / "taken.wrk" / "keep") << "x";
        std::ofstream(dir / "a.nc") << "G0X0\n";
        std::ofstream(dir / "bad.wrk") << "not a stock\n";
        std::ofstream(dir / "bad.stl") << "not a model\n";
        std::ofstream(dir / "empty.stl");
        // The first bytes of the good binary STL: its header promises facets the file no longer has.
        std::filesystem::copy_file(files.path / "good.stl", dir / "cut.stl");
        std::filesystem::resize_file(dir / "cut.stl", 80 + 4 + 30);
        std::filesystem::copy_file(files.path / "good.wrk", dir / "good.wrk");
        std::filesystem::copy_file(files.path / "good.stl", dir / "good.stl");
        std::ofstream(dir / "job.bat") << c.text;
        FakeKernel kernel;
        CapturedOutput out;
        CMainFrame frame(kernel, *batchKernel, out);
        frame.SetDataFolder((dir / "data").wstring());
        frame.SetRunNumber(7);
        frame.SetProjectWriter([](const std::wstring&) { return true; });
        frame.SetProjectLoader([](const std::wstring&, int) { return 0L; });
        frame.SetBatchWord(0x10000);
        frame.SetBatchPath((dir / "job.bat").wstring());
        frame.FinishStartup();
        frame.RunHeadless();
        EXPECT_EQ(frame.Cycle().ExitStatus(), c.exit) << c.text;
        EXPECT_EQ(kernel.runs, c.exit == 0 || c.exit == 3 ? 1 : 0) << c.text;
    }
    guiTermDll();
}

} // namespace
