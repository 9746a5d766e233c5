// The project file against the kernel library: a headless Vorn kernel with the sample machine, a
// tool file and the sample program, saved with relative paths into a folder with a Japanese name,
// loaded into a restarted kernel and saved again.
#include "ProjectFiles.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiPostures.h"
#include "nckernel/GuiSectionSettings.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiStatus.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkSetup.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"
#include "simstudio/project/PrjKernelBinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <filesystem>

namespace {

constexpr int kFieldVornEdition = 75;
constexpr int kFieldOneWorker = 58;

long StartKernel() {
    tagGUIPackParams fields{};
    fields.bFlag[kFieldVornEdition] = 1;
    fields.bFlag[kFieldOneWorker] = 1;
    if (const long r = guiInitParamFields(fields); r != 0) return r;
    return guiInitDll(1);
}

// Wide form of a path with non-ASCII names (std::filesystem would convert through the C locale).
std::wstring W(const std::filesystem::path& p) {
    return platform::WideFromNative(p.string());
}

std::wstring KernelPath(int32_t kind, int32_t index) {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = kind;
    PackIntSlot(pack, 1) = index;
    guiGetPathName(&pack);
    return PackPath(pack, 0);
}

TEST(PrjKernelEndToEnd, SaveLoadSaveKeepsMachineToolAndProgramPaths) {
    testfiles::ScratchDir scratch;
    const std::filesystem::path folder = scratch.Root() / u8"\u30D7\u30ED\u30B8\u30A7\u30AF\u30C8";
    std::filesystem::create_directories(folder / "nc");
    const std::filesystem::path samples(SIM_SAMPLES_DIR);
    std::filesystem::copy_file(samples / "machines" / "vertical_mill_3axis.mch", folder / "sample.mch");
    std::filesystem::copy_file(samples / "tools" / "sample.tol", folder / "sample.tol");
    std::filesystem::copy_file(samples / "nc" / "O1000.nc", folder / "nc" / "O1000.nc");

    ASSERT_EQ(StartKernel(), 0);
    PrjKernelApi api;
    BindKernelExports(api);
    // Both works on the coarsest grid, which the project keeps like every other field; the stocks
    // the machine load, the box and the save build then cost a fifth.
    guiBatchSetFinenessSlider(1);
    ASSERT_EQ(guiFileOpenMch(W(folder / "sample.mch").c_str()), 0);
    tagGUIPackParams tool{};
    PackIntSlot(tool, 0) = 3;
    SetPackPath(tool, 0, W(folder / "sample.tol"));
    guiSetPathName(tool);
    ASSERT_EQ(guiFileOpenNc(0, 0, W(folder / "nc" / "O1000.nc").c_str()), 0);
    tagGUIPackParams reopen{};
    PackIntSlot(reopen, 0) = 0x8; // reopen the program with the project
    PackIntSlot(reopen, 1) = 0x8;
    guiSetSimSetting(17, &reopen, 0);
    // A 100 x 100 x 50 box work over X0-100 Y0-100 Z-50-0, named and coloured away from the defaults.
    guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
    tagWrkJigInterface work{};
    ASSERT_EQ(api.guiGetWorkParamsWJ(-1, 1, &work), 1);
    std::wcscpy(work.name, L"Block A");
    work.col = 0x123456;
    work.pos[1] = 5;
    ASSERT_EQ(api.guiSetWorkParamsWJ(0, &work), 0);
    // A second work, id 2: a 40 x 80 cylinder; ids with a gap must both come back.
    tagWrkJigInterface bar{};
    bar.id = 2;
    api.guiGetDefaultParamWJ(1, &bar);
    std::wcscpy(bar.name, L"Bar 2");
    bar.fineness = 1;
    bar.form = 0x2202;
    std::fill(std::begin(bar.param), std::end(bar.param), 0.0);
    bar.param[1] = 40;
    bar.param[5] = 80;
    ASSERT_EQ(api.guiSetWorkParamsWJ(0, &bar), 0);
    tagWrkJigInterface before[2]{};
    ASSERT_EQ(api.guiGetWorkParamsWJ(-1, 2, before), 2);
    ASSERT_EQ(before[1].id, 2);
    const std::wstring machine = KernelPath(2, 0);
    const std::wstring toolFile = KernelPath(3, 0);
    const std::wstring program = KernelPath(5, 0);
    ASSERT_FALSE(machine.empty());
    ASSERT_FALSE(program.empty());

    // The bar is set but not built yet: it names no work file until the save prepares the works.
    wchar_t barFile[260] = {};
    guiGetWorkPathName(2, barFile);
    ASSERT_STREQ(barFile, L"");

    const auto first = folder / "job.prjx";
    {
        CQxPrjSerializeManager saver(&api);
        ASSERT_EQ(saver.Save(W(first), 2, 1, true, nullptr), 0)
            << std::string(saver.ErrorText().begin(), saver.ErrorText().end());
    }
    guiGetWorkPathName(2, barFile);
    EXPECT_STRNE(barFile, L"");
    EXPECT_EQ(guiCheckStdWrk(barFile), 1) << std::wstring(barFile).size();
    const std::string body = prjtest::Body(first);
    EXPECT_NE(body.find(".mchfile \"sample.mch\"\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find(".tolfiles1 \"sample.tol\"\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find(".ncdfile1 \"nc/O1000.nc\"\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("Block A"), std::string::npos) << body;
    guiTermDll();

    ASSERT_EQ(StartKernel(), 0);
    SetPrjKernelApi(&api);
    std::unique_ptr<CQxPrjSerializeManagerEx> manager;
    ASSERT_EQ(LoadProject(manager, W(first).c_str()), 0);
    SetPrjKernelApi(nullptr);
    EXPECT_EQ(KernelPath(2, 0), machine);
    EXPECT_EQ(KernelPath(3, 0), toolFile);
    EXPECT_EQ(KernelPath(5, 0), program);
    int32_t works = 0, jigs = 0, chucks = 0;
    api.guiGetAllItemCntWJ(&works, &jigs, &chucks);
    EXPECT_EQ(works, 2);
    tagWrkJigInterface after[2]{};
    ASSERT_EQ(api.guiGetWorkParamsWJ(-1, 2, after), 2);
    EXPECT_EQ(std::wstring(after[0].name), L"Block A");
    EXPECT_EQ(std::wstring(after[1].name), L"Bar 2");
    for (int w = 0; w < 2; ++w) {
        EXPECT_EQ(after[w].id, before[w].id) << w;
        EXPECT_EQ(std::wstring(after[w].name), std::wstring(before[w].name)) << w;
        EXPECT_EQ(after[w].col, before[w].col) << w;
        EXPECT_EQ(after[w].form, before[w].form) << w;
        for (int i = 0; i < 13; ++i)
            EXPECT_DOUBLE_EQ(after[w].param[i], before[w].param[i]) << w << " " << i;
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(after[w].pos[i], before[w].pos[i]) << w << " " << i;
            EXPECT_DOUBLE_EQ(after[w].rot[i], before[w].rot[i]) << w << " " << i;
        }
        EXPECT_DOUBLE_EQ(after[w].prec, before[w].prec) << w;
        EXPECT_EQ(after[w].fineness, before[w].fineness) << w;
    }

    const auto second = folder / "again.prjx";
    ASSERT_EQ(manager->Save(W(second), 2, 1, true, nullptr), 0);
    EXPECT_EQ(prjtest::FirstDifference(prjtest::Body(second), body), "");
    guiTermDll();
}

// The view section's postures reach the kernel's last views on a load; a kernel without open views
// then has nothing to collect, so the next save writes no posture line.
TEST(PrjKernelEndToEnd, ViewPosturesOfAProjectBecomeTheKernelsLastViews) {
    ASSERT_EQ(StartKernel(), 0);
    PrjKernelApi api;
    BindKernelExports(api);
    testfiles::ScratchDir scratch;
    const std::string a = "48:-30.000:0.000:-45.000:-60.000:-30.000:60.000:30.000:1.000:2.000:3.000:0";
    const std::string b = "50:0.000:-90.000:0.000:-5.000:-5.000:5.000:5.000:0.000:0.000:0.000:0";
    const auto path = scratch.Path("views.prjx");
    testfiles::WriteBytes(path, prjtest::kHeader21 + ".ViewInfo " + a + "\r\n.ViewInfo " + b + "\r\n");
    {
        CQxPrjSerializeManager loader(&api);
        ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    }
    std::wstring text;
    EXPECT_EQ(api.guiGetLastPstInfo(0, text), 1);
    EXPECT_EQ(text, std::wstring(a.begin(), a.end()));
    EXPECT_EQ(api.guiGetLastPstInfo(1, text), 1);
    EXPECT_EQ(text, std::wstring(b.begin(), b.end()));
    EXPECT_EQ(api.guiGetLastPstInfo(2, text), 0);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(api.guiGetLastPstInfo(6, text), -1);

    CQxPrjSerializeManager saver(&api);
    const auto out = scratch.Path("again.prjx");
    ASSERT_EQ(saver.Save(out.wstring(), 2, 1, false, nullptr), 0);
    EXPECT_EQ(prjtest::Body(out).find(".ViewInfo"), std::string::npos) << "no view is open";
    EXPECT_EQ(api.guiSaveLastViewInfo(0), -1);
    guiTermDll();
}

// The status panel's lines and the turning section reach the kernel on a load and come back from it
// on the next save.
TEST(PrjKernelEndToEnd, StatusPanelAndTurningSectionGoThroughTheKernel) {
    ASSERT_EQ(StartKernel(), 0);
    PrjKernelApi api;
    BindKernelExports(api);
    testfiles::ScratchDir scratch;
    const auto path = scratch.Path("status.prjx");
    testfiles::WriteBytes(path, prjtest::kHeader21 +
                                    ".statuspanel.item 0 ZWORK\r\n.statuspanel.item 1 CYCLESTART\r\n"
                                    ".statuspanel.item 2 MACRO04\r\n.statuspanel.item 3 X\r\n"
                                    ".statuspanel.item 4 ZWORK\r\n.statuspanel.macro 4 510\r\n"
                                    ".statuspanel.rotshow 010\r\n"
                                    ".turn.viewsection 2\r\n.turn.viewsection_b -30.0\r\n");
    {
        CQxPrjSerializeManager loader(&api);
        ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    }
    const tagStatNCView* view = guiStatNC_GetView(0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->count, 3);
    std::vector<std::wstring> items, macros, texts;
    std::wstring rollover;
    guiGetStatItemPrj(items, macros, texts, rollover);
    EXPECT_EQ(items, (std::vector<std::wstring>{L"MACRO04", L"X", L"ZWORK"}));
    EXPECT_EQ(macros[4], L"510");
    EXPECT_EQ(rollover, L"010");
    EXPECT_EQ(std::wstring(view->entries[0].label), L"#510");
    long mode = 0;
    double begin = 0.0;
    guiGetSolidDispT(&mode, &begin, nullptr, nullptr);
    EXPECT_EQ(mode, 2);
    EXPECT_DOUBLE_EQ(begin, 330.0);

    CQxPrjSerializeManager saver(&api);
    const auto out = scratch.Path("again.prjx");
    ASSERT_EQ(saver.Save(out.wstring(), 2, 1, false, nullptr), 0);
    const std::string body = prjtest::Body(out);
    EXPECT_NE(body.find(".statuspanel.item 0 MACRO04\r\n.statuspanel.item 1 X\r\n.statuspanel.item 2 ZWORK\r\n"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find(".statuspanel.macro 4 510\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find(".turn.viewsection_b 330"), std::string::npos) << body;

    // A project without status lines brings the default panel back.
    guiInitLoadPrj();
    const auto empty = scratch.Path("empty.prjx");
    testfiles::WriteBytes(empty, prjtest::kHeader21);
    {
        CQxPrjSerializeManager loader(&api);
        ASSERT_EQ(loader.Load(empty.wstring(), false), 0);
    }
    guiGetStatItemPrj(items, macros, texts, rollover);
    EXPECT_EQ(items.size(), 10u);
    EXPECT_EQ(rollover, L"000");
    guiTermDll();
}

// The load calculation and the load-based feed optimisation are no project lines: a project loaded
// after a run that measured loads starts with both off, as the kernel started, and the evaluation
// options are the project's (a line it lacks gives the start value, not the one before).
TEST(PrjKernelEndToEnd, ALoadedProjectStartsWithTheLoadCalculationAsTheKernelStarted) {
    ASSERT_EQ(StartKernel(), 0);
    PrjKernelApi api;
    BindKernelExports(api);
    // Stores the four switches; true when any of them changed.
    const auto store = [](int32_t word) {
        tagGUIPackParams pack{};
        pack.lValue[8] = word;
        guiSetLoadSetting(&pack);
        return pack.bFlag[1] != 0;
    };
    ASSERT_FALSE(store(0)) << "every switch starts off";
    testfiles::ScratchDir scratch;
    const auto path = scratch.Path("load.prjx");
    testfiles::WriteBytes(path, prjtest::kHeader21 + ".operation.ucLoadPerSpin ON\r\n");
    struct Case {
        const char* what;
        int32_t word; // the load settings the run before was made with
    } cases[] = {
        {"load calculation", 0x1000},
        {"load calculation with load-based feeds", 0x1000 | 0x8000},
        {"every switch", 0x1000 | 0x2000 | 0x4000 | 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.word);
        {
            CQxPrjSerializeManager loader(&api);
            ASSERT_EQ(loader.Load(path.wstring(), false), 0);
        }
        tagGUIPackParams got{};
        ASSERT_EQ(guiGetLoadSetting(&got), 0);
        EXPECT_EQ(got.lValue[8] & 0x1000, 0);
        // Only the project's per-revolution line is on.
        EXPECT_FALSE(store(0x2000));
    }
    guiTermDll();
}

// Every section the kernel has exports for takes part: a section left off keeps its lines in a file
// it loads but never saves the kernel's values, nor applies the file's.
TEST(PrjKernelEndToEnd, EverySectionIsOnAndTheSettingAndOptimisationValuesGoThroughTheKernel) {
    PrjKernelApi api;
    BindKernelExports(api);
    for (int32_t slot = 0; slot < CQxPrjSerializeManager::kSlotCount - 1; ++slot)
        EXPECT_TRUE(IsSectionAvailable(slot, api)) << "slot " << slot;

    ASSERT_EQ(StartKernel(), 0);
    testfiles::ScratchDir scratch;
    const std::wstring safeMon = W(scratch.Root() / "safemon") + L"/";
    const auto path = scratch.Path("values.prjx");
    testfiles::WriteBytes(path, prjtest::kHeader21 + ".path.safemon \"" + platform::NativePath(safeMon) +
                                    "\"\r\n.setting.thickness 2.500000\r\n"
                                    ".operation.optim_maxf 1234.500000\r\n");
    {
        CQxPrjSerializeManager loader(&api);
        ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    }
    std::wstring kernelSafeMon;
    guiGetSafeMonPath(kernelSafeMon);
    EXPECT_EQ(kernelSafeMon, safeMon);
    EXPECT_DOUBLE_EQ(guiGetThickSetting(), 2.5);
    tagGUIPackParams feed{};
    guiGetSimSetting(11, &feed);
    EXPECT_DOUBLE_EQ(feed.dValue[0], 1234.5);

    CQxPrjSerializeManager saver(&api);
    const auto out = scratch.Path("again.prjx");
    ASSERT_EQ(saver.Save(out.wstring(), 2, 1, false, nullptr), 0);
    const std::string body = prjtest::Body(out);
    EXPECT_NE(body.find(".setting.thickness 2.500000\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find(".operation.optim_maxf 1234.500000\r\n"), std::string::npos) << body;
    EXPECT_NE(body.find(".path.safemon"), std::string::npos) << body;
    guiTermDll();
}

// The kernel refuses an output name longer than its slot and keeps what it holds: a project with such
// a name must not leave the previous project's file in force (its run would write over it), nor lose
// the line's other values.
TEST(PrjKernelEndToEnd, AnOutputNameTooLongForTheKernelLeavesNoEarlierName) {
    ASSERT_EQ(StartKernel(), 0);
    PrjKernelApi api;
    BindKernelExports(api);
    testfiles::ScratchDir scratch;
    const std::string root = platform::NativePath(W(scratch.Root()));
    const auto load = [&](const std::string& name, const std::string& optName, const std::string& sectionName) {
        const auto path = scratch.Path(name);
        testfiles::WriteBytes(path, prjtest::kHeader21 + ".property.sectionfile \"" + sectionName +
                                        "\"\r\n.property.sectionout 2\r\n.operation.cFileName_Opt \"" + optName +
                                        "\"\r\n");
        CQxPrjSerializeManager loader(&api);
        return loader.Load(path.wstring(), false);
    };
    const auto kernelNames = [] {
        tagGUIPackParams opt{};
        guiGetLoadOptSetting(&opt);
        tagGUIPackParams section{};
        guiGetSectionInfo(&section);
        return std::make_pair(PackPath(opt, 0), PackPath(section, 0));
    };
    ASSERT_EQ(load("short.prjx", root + "/first.opt", root + "/first.sec"), 0);
    ASSERT_EQ(kernelNames(), std::make_pair(W(scratch.Root()) + L"/first.opt", W(scratch.Root()) + L"/first.sec"));

    // 259 units fit the slot; one more does not, counted in UTF-16 units (a non-BMP letter is two).
    const std::string fill = root + "/" + std::string(250 - root.size(), 'a');
    const std::string fitting = fill + "12345678";
    ASSERT_EQ(platform::Utf16Length(W(fitting)), 259u);
    const std::string tooLong = fill + "1234567\xF0\x9D\x90\x80"; // U+1D400
    ASSERT_EQ(platform::Utf16Length(W(tooLong)), 260u);
    ASSERT_EQ(load("long.prjx", tooLong, tooLong), 0);
    EXPECT_EQ(kernelNames(), std::make_pair(std::wstring(), std::wstring()));
    tagGUIPackParams section{};
    guiGetSectionInfo(&section);
    EXPECT_EQ(PackIntSlot(section, 0), 2) << "the file's output kind, not the kernel's default 1";

    ASSERT_EQ(load("fitting.prjx", fitting, fitting), 0);
    EXPECT_EQ(kernelNames(), std::make_pair(W(fitting), W(fitting)));
    guiTermDll();
}

// A jig in a second set-up left at machine zero: the kernel takes items only into a set-up that
// exists, so the load must create that set-up before the jig reaches it.
TEST(PrjKernelEndToEnd, AJigInAMachineZeroSetupComesBackInThatSetup) {
    ASSERT_EQ(StartKernel(), 0);
    PrjKernelApi api;
    BindKernelExports(api);
    testfiles::ScratchDir scratch;
    ASSERT_EQ(guiCreateWUD(2), 0);
    tagWrkJigInterface jig{};
    jig.id = 1;
    api.guiGetDefaultParamWJ(2, &jig);
    jig.wud = 2;
    jig.param[0] = 12.5;
    ASSERT_EQ(api.guiSetJigParamsWJ(2, &jig), 0);
    const auto path = scratch.Path("setups.prjx");
    {
        CQxPrjSerializeManager saver(&api);
        ASSERT_EQ(saver.Save(path.wstring(), 2, 1, false, nullptr), 0);
    }
    guiTermDll();

    ASSERT_EQ(StartKernel(), 0);
    {
        CQxPrjSerializeManager loader(&api);
        ASSERT_EQ(loader.Load(path.wstring(), false), 0);
    }
    int32_t works = 0, jigs = 0, chucks = 0;
    api.guiGetAllItemCntWJ(&works, &jigs, &chucks);
    EXPECT_EQ(jigs, 1) << prjtest::Body(path);
    tagWrkJigInterface after{};
    if (jigs == 1) {
        ASSERT_EQ(api.guiGetJigParamsWJ(-1, 1, &after), 1);
        EXPECT_EQ(after.wud, 2);
        EXPECT_EQ(after.param[0], 12.5);
    }
    guiTermDll();
}

} // namespace

TEST(PrjKernelEndToEnd, OptimisationDefaultsComeFromTheKernel) {
    PrjKernelApi api;
    BindKernelExports(api);
    ASSERT_TRUE(api.guiGetOptimParams);
    tagGUIPackParams pack{};
    api.guiGetOptimParams(&pack);
    const float expected[6] = {5, 10, 220, 100, 50, 3000};
    for (int i = 0; i < 6; ++i) {
        float value = 0;
        std::memcpy(&value, &pack.lValue[43 + i], sizeof value);
        EXPECT_EQ(value, expected[i]) << i;
    }
    EXPECT_EQ(pack.dValue[22], 1000.0);
}
