// The parameter pack: its byte layout, and every Get export writing only its own slots of a cleared
// pack.

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"

#include "nckernel/guiapi/FrameTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Range {
    size_t begin, end; // bytes [begin, end)
};

Range L(int first, int last) {
    return {4u * first, 4u * (last + 1)};
}
Range D(int first, int last) {
    return {288u + 8u * first, 288u + 8u * (last + 1)};
}
Range T(int first, int last) {
    return {800u + 512u * first, 800u + 512u * (last + 1)};
}
Range P(int first, int last) {
    return {17184u + 520u * first, 17184u + 520u * (last + 1)};
}
Range F(int first, int last) {
    return {25504u + 2u * first, 25504u + 2u * (last + 1)};
}
Range X(int first, int last) {
    return {25696u + 8u * first, 25696u + 8u * (last + 1)};
}

// The first byte outside the ranges that is not zero, or -1.
long StrayByte(const tagGUIPackParams& pack, const std::vector<Range>& own) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&pack);
    for (size_t i = 0; i < sizeof pack; ++i) {
        bool inside = false;
        for (const Range& r : own)
            inside = inside || (i >= r.begin && i < r.end);
        if (!inside && bytes[i] != 0) return static_cast<long>(i);
    }
    return -1;
}

bool AnyWritten(const tagGUIPackParams& pack, const std::vector<Range>& own) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&pack);
    for (const Range& r : own)
        for (size_t i = r.begin; i < r.end; ++i)
            if (bytes[i] != 0) return true;
    return false;
}

class FramePackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNcKernelState();
        ResetGuiSettings();
        // Values that differ from zero everywhere a Get reads, so its own slots show.
        GuiSimSettings& s = GetGuiSimSettings();
        GetRunControlState().stepStyle = 10;
        s.jigMargin = 1.5;
        s.rapidRate = 2.0;
        for (int16_t& w : s.backWords)
            w = 3;
        s.toolColorType = 4;
        s.toolColorEdge = s.toolColorShank = s.toolColorHolder = 1;
        s.userPointCount = 2;
        s.userPointShow = 1;
        s.userPointOn[0] = s.userPointOn[1] = 1;
        s.userPoints[1][2] = 9.0;
        wcscpy(s.userPointNames[0], L"P1");
        wcscpy(s.userPointNames[1], L"P2");
        wcscpy(s.masterModels[0], L"/models/a.stl");
        wcscpy(s.msfPath, L"/models/machine.msf");
        s.bindReport = 1;
        GetNcKernelSettings().simFlags17 = 0x7E;
        GetNcKernelSettings().messFlags24 = 0x1F;
        GuiOptimSettings& o = GetGuiOptimSettings();
        o.t = 1;
        o.fs = 1;
        o.formatNumber = 3;
        o.edgeMargin = 0.5;
        o.maxFeed = 100;
        o.feedRestriction = 1;
        o.a = 1;
        for (double& v : o.zFeed)
            v = 80;
        for (double& v : o.zOverride)
            v = 70;
        o.c = o.cRate = 1;
        for (double& v : o.cornerRangeFeed)
            v = 5;
        o.airCut = 1;
        o.airSpeed = 2;
        o.approach = 1;
        o.approachDistance = 3;
        o.m = 1;
        o.stockOverride = 4;
        SetKernelPath(3, 2, L"/tools/t2.tol", kPathStore | kPathDeriveFolder);
    }
    void TearDown() override {
        ResetGuiSettings();
        ResetNcKernelState();
    }
};

TEST(FramePack, TextSlotsBeyondThirtyOneLieInThePathArea) {
    tagGUIPackParams pack{};
    const auto offset = [&](int k) {
        return reinterpret_cast<const unsigned char*>(PackTextSlot(pack, k)) -
               reinterpret_cast<const unsigned char*>(&pack);
    };
    EXPECT_EQ(offset(0), 800);
    EXPECT_EQ(offset(31), reinterpret_cast<const unsigned char*>(pack.szText[31]) -
                              reinterpret_cast<const unsigned char*>(&pack));
    EXPECT_EQ(offset(32), 17184); // szPath[0]
    EXPECT_EQ(offset(40), 21280);
    EXPECT_EQ(offset(47), 800 + 512 * 47);
    EXPECT_EQ(PackTextSlot(pack, 48), nullptr);
    EXPECT_EQ(PackTextSlot(pack, -1), nullptr);
    EXPECT_LE(offset(47) + 512, static_cast<long>(offsetof(tagGUIPackParams, bFlag)));
    // A text longer than its slot is cut and stays terminated.
    SetPackText(PackTextSlot(pack, 40), kPackTextChars, std::wstring(300, L'x'));
    EXPECT_EQ(PackText(PackTextSlot(pack, 40), kPackTextChars), std::wstring(255, L'x'));
    // A pair that does not fit before the terminator is left out whole.
    char16_t slot[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
    SetPackText(slot, 5, L"abc\U00020BB7");
    EXPECT_EQ(std::u16string(slot), u"abc");
    EXPECT_EQ(slot[5], u'#');
    SetPackText(slot, 6, L"abc\U00020BB7");
    EXPECT_EQ(PackText(slot, 6), L"abc\U00020BB7");
}

TEST_F(FramePackTest, EveryGetWritesOnlyItsOwnSlots) {
    struct Case {
        const char* name;
        std::function<long(tagGUIPackParams&)> call;
        std::vector<Range> own;
        long result;
    };
    auto sim = [](long group) {
        return [group](tagGUIPackParams& p) { return guiGetSimSetting(group, &p); };
    };
    const Case cases[] = {
        {"group 1", sim(1), {L(8, 8), D(0, 2)}, 0},
        {"group 5", sim(5), {L(8, 8)}, 0},
        {"group 6", sim(6), {D(0, 5), L(8, 8), F(0, 0)}, 0},
        {"group 7", sim(7), {F(0, 12), L(8, 8)}, 0},
        {"group 9", sim(9), {L(0, 0), L(8, 8), F(0, 1), X(0, 5), T(0, 1)}, 0},
        {"group 10", sim(10), {L(8, 9), D(0, 2)}, 0},
        {"group 11", sim(11), {F(0, 1), D(0, 4)}, 0},
        {"group 12", sim(12), {F(0, 1), D(0, 11)}, 0},
        {"group 13", sim(13), {F(0, 2), D(0, 19)}, 0},
        {"group 14", sim(14), {F(0, 1), D(0, 2)}, 0},
        {"group 15", sim(15), {F(0, 1), D(0, 2)}, 0},
        {"group 16", sim(16), {F(0, 1), D(0, 17), L(8, 8), T(0, 15)}, 0},
        {"group 17", sim(17), {L(4, 4), L(8, 8), P(0, 8)}, 0},
        {"group 18", sim(18), {}, 0},
        {"group 21", sim(21), {L(8, 9)}, 0},
        {"group 22", sim(22), {L(8, 8)}, 0},
        {"group 24", sim(24), {L(8, 8)}, -1}, // filled, reported as -1
        {"debug",
         [](tagGUIPackParams& p) {
             guiGetDebugSetting(p);
             return 0L;
         },
         {F(0, 1)},
         0},
        {"temporary",
         [](tagGUIPackParams& p) {
             guiGetTempEnvSetting(p);
             return 0L;
         },
         {F(0, 1), D(0, 2)},
         0},
        {"path name",
         [](tagGUIPackParams& p) {
             p.lValue[8] = 3;
             p.lValue[9] = 2;
             return guiGetPathName(&p);
         },
         {L(8, 9), P(0, 0)},
         0},
        {"folder name",
         [](tagGUIPackParams& p) {
             p.lValue[8] = 3;
             p.lValue[9] = 7;
             return guiGetDirName(&p);
         },
         {L(8, 9), P(0, 0)},
         0},
    };
    guiSetTempEnvSetting(*[] {
        static tagGUIPackParams p{};
        p.bFlag[0] = p.bFlag[1] = 1;
        p.dValue[2] = 0.5;
        return &p;
    }());
    tagGUIPackParams debugOn{};
    debugOn.bFlag[0] = debugOn.bFlag[1] = 1;
    guiSetDebugSetting(debugOn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagGUIPackParams pack{};
        EXPECT_EQ(c.call(pack), c.result);
        EXPECT_EQ(StrayByte(pack, c.own), -1);
        if (!c.own.empty()) {
            EXPECT_TRUE(AnyWritten(pack, c.own));
        }
    }
    for (int i = 0; i < 8; ++i)
        SetTempEnvFlag(i, 0);
    guiSetDebugSetting(*std::make_unique<tagGUIPackParams>());
}

TEST_F(FramePackTest, UnknownGroupsAndNullPacksAreRefused) {
    for (long group : {0L, 2L, 3L, 4L, 8L, 19L, 20L, 23L, 25L, -1L, 1000L}) {
        tagGUIPackParams pack{};
        EXPECT_EQ(guiGetSimSetting(group, &pack), -1) << group;
        EXPECT_EQ(guiSetSimSetting(group, &pack, 0), -1) << group;
        EXPECT_EQ(StrayByte(pack, {}), -1) << group;
    }
    EXPECT_EQ(guiGetSimSetting(1, nullptr), -1);
    EXPECT_EQ(guiSetSimSetting(1, nullptr, 0), -1);
    EXPECT_EQ(guiGetPathName(nullptr), -1);
    EXPECT_EQ(guiGetDirName(nullptr), -1);
}

TEST_F(FramePackTest, PathTableThroughThePack) {
    struct Case {
        int kind, index;
        long result;
        const wchar_t* path;
    };
    SetKernelPath(5, 0, L"/nc/main.nc", kPathStore | kPathDeriveFolder);
    const Case cases[] = {
        {3, 2, 0, L"/tools/t2.tol"},
        {3, 12, -1, L""},
        {5, 3, 0, L"/nc/main.nc"},
        {5, 5, -1, L""},
        {99, 0, -1, L""},
        {27, 0, -1, L""},
    };
    for (const Case& c : cases) {
        tagGUIPackParams pack{};
        pack.szPath[0][0] = u'z'; // an invalid kind also empties the slot
        pack.lValue[8] = c.kind;
        pack.lValue[9] = c.index;
        EXPECT_EQ(guiGetPathName(&pack), c.result) << c.kind << "/" << c.index;
        EXPECT_EQ(PackPathAt(pack, 0), c.path);
    }
    // Kind 5 index 4 is the one program path; the folder of kind 18 index 1 is the program's.
    tagGUIPackParams set{};
    set.lValue[8] = 5;
    set.lValue[9] = 4;
    SetPackPathAt(set, 0, L"/other/next.nc");
    const tagGUIPackParams before = set;
    guiSetPathName(set);
    EXPECT_EQ(std::memcmp(&set, &before, sizeof set), 0);
    EXPECT_EQ(GetKernelPath(5, 0), L"/other/next.nc");
    tagGUIPackParams dir{};
    dir.lValue[8] = 18;
    dir.lValue[9] = 1;
    EXPECT_EQ(guiGetDirName(&dir), 0);
    EXPECT_EQ(PackPathAt(dir, 0), L"/other/");
    dir.lValue[9] = 0;
    EXPECT_EQ(guiGetDirName(&dir), -1);
    EXPECT_EQ(PackPathAt(dir, 0), L"");
    // A path that would be cut to fit names another file: it is not stored.
    tagGUIPackParams longPath{};
    longPath.lValue[8] = 5;
    for (int i = 0; i < 260; ++i)
        longPath.szPath[0][i] = u'a';
    guiSetPathName(longPath);
    EXPECT_EQ(GetKernelPath(5, 0), L"/other/next.nc");
    // Characters beyond U+FFFF cross the slot as surrogate pairs, both ways.
    const char16_t units[] = u"/nc/\U00020BB7\U0001F527.nc";
    tagGUIPackParams wide{};
    wide.lValue[8] = 5;
    wide.lValue[9] = 4;
    std::copy(std::begin(units), std::end(units), wide.szPath[0]);
    guiSetPathName(wide);
    EXPECT_EQ(GetKernelPath(5, 0), L"/nc/\U00020BB7\U0001F527.nc");
    tagGUIPackParams back{};
    back.lValue[8] = 5;
    back.lValue[9] = 3;
    EXPECT_EQ(guiGetPathName(&back), 0);
    EXPECT_EQ(std::u16string(back.szPath[0]), units);
    SetKernelPath(5, 0, L"/other/next.nc", kPathStore | kPathDeriveFolder);
    // The slot's bound counts UTF-16 units: 131 characters that take 260 units do not fit, neither
    // way, and a pair in the last two units leaves no room for the terminator.
    std::wstring wideLong = L"/";
    for (int i = 0; i < 129; ++i)
        wideLong += L"\U00020BB7";
    wideLong += L"a";
    SetKernelPath(5, 0, wideLong, kPathStore | kPathDeriveFolder);
    ASSERT_EQ(GetKernelPath(5, 0), wideLong);
    back.szPath[0][0] = u'z';
    EXPECT_EQ(guiGetPathName(&back), -1);
    EXPECT_EQ(PackPathAt(back, 0), L"");
    SetKernelPath(5, 0, L"/other/next.nc", kPathStore | kPathDeriveFolder);
    tagGUIPackParams full{};
    full.lValue[8] = 5;
    full.lValue[9] = 4;
    std::fill(full.szPath[0], full.szPath[0] + 258, u'a');
    full.szPath[0][258] = 0xD842;
    full.szPath[0][259] = 0xDFB7;
    guiSetPathName(full);
    EXPECT_EQ(GetKernelPath(5, 0), L"/other/next.nc");
    // Work paths survive guiInitPathName; the others go.
    SetKernelPath(4, 1, L"/work/w1.wrk", kPathStore | kPathDeriveFolder);
    guiInitPathName();
    EXPECT_EQ(GetKernelPath(4, 1), L"/work/w1.wrk");
    EXPECT_EQ(GetKernelPath(5, 0), L"");
    EXPECT_EQ(GetKernelPath(3, 2), L"");
}

} // namespace
