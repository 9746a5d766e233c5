#include "nckernel/interp/KernelStartup.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/views/PickDetail.h"

#include <gtest/gtest.h>

#include <vector>

TEST(KernelStartup, WorkerPoolSize) {
    EXPECT_EQ(KernelWorkerCount(0, false), 1);
    EXPECT_EQ(KernelWorkerCount(1, false), 1);
    EXPECT_EQ(KernelWorkerCount(8, false), 7);
    EXPECT_EQ(KernelWorkerCount(64, false), 16);
    EXPECT_EQ(KernelWorkerCount(64, true), 1);
}

TEST(KernelStartup, TranslationPairsAndFolders) {
    KernelStartParams& p = GetKernelStartParams();
    p.translation = L"abc";
    p.workFolder = L"/tmp/work";
    p.singleThread = true;
    InitKernelState();
    const CharConversionTable& conv = GetCharConversionTable();
    EXPECT_EQ(conv.from[0], L'a');
    EXPECT_EQ(conv.to[0], L'b');
    EXPECT_EQ(conv.from[1], L'c');
    EXPECT_EQ(conv.to[1], L' ');
    EXPECT_EQ(conv.from[2], 0);
    EXPECT_EQ(GetNcKernelSettings().workFolder, L"/tmp/work/");
    EXPECT_EQ(GetKernelTolerance(), 1e-6);
    ShutdownKernelFiles();
    ReleaseKernelObjects();
    p = KernelStartParams{};
    ResetNcKernelState();
}

TEST(KernelStartup, PicksAreMarkedInYellowAndMagenta) {
    PickOverlayColours& colours = GetPickOverlayColours();
    const PickOverlayColours saved = colours;
    colours = PickOverlayColours{{1, 2, 3}, 0x00123456u};
    GetKernelStartParams().singleThread = true;
    InitKernelState();
    EXPECT_EQ(std::vector<int>(colours.line, colours.line + 3), (std::vector<int>{255, 255, 0}));
    EXPECT_EQ(colours.marker, 0x00FF00FFu);
    colours = saved;
    ShutdownKernelFiles();
    ReleaseKernelObjects();
    GetKernelStartParams() = KernelStartParams{};
    ResetNcKernelState();
}
