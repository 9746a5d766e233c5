// The tool path of a program run under G55, written as a DXF drawing: the recorded points stand in the
// machine frame (the work offset included), so a drawing whose origin is G55 shows the program's own
// coordinates, and one whose origin is G54 (no offset) shows the machine's.

#include "nckernel/dxf/ToolPathDxf.h"

#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/PointStacks.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/support/DxfTestText.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "../workactions/WorkTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Point = std::array<double, 3>;

// The G55 offset of the tests; every axis non-zero so that a lost axis shows.
constexpr Point kG55 = {100, 50, -20};
constexpr int kG54Entry = 2, kG55Entry = 3;

// A slot corner milled under G55: the feed moves' end points in program coordinates.
constexpr const char* kProgram = "O0001\nG90 G17 G40 G80\nT1 M06\nS3000 M03\nG55\nG00 X10. Y20. Z5.\n"
                                 "G01 Z-2. F500\nX30.\nY40.\nG00 Z5.\nM30\n";
const std::vector<Point> kFeedEnds = {{10, 20, -2}, {30, 20, -2}, {30, 40, -2}};

struct DxfLine {
    Point from, to;
    bool dashed;
};

// The LINE entities of the drawing's text, as written.
std::vector<DxfLine> Lines(const std::string& text) {
    const std::vector<std::string> lines = dxftext::CrlfLines(text);
    std::vector<DxfLine> out;
    bool inLine = false;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& code = lines[i];
        const std::string& value = lines[i + 1];
        if (code == "0") {
            inLine = value == "LINE";
            if (inLine) out.push_back(DxfLine{{}, {}, false});
            continue;
        }
        if (!inLine) continue;
        const int group = std::stoi(code);
        if (group == 6) out.back().dashed = value == "DASHED";
        if (group >= 10 && group <= 31 && group % 10 <= 1)
            (group % 10 == 0 ? out.back().from : out.back().to)[group / 10 - 1] = std::stod(value);
    }
    return out;
}

class ToolPathDxfWorkOriginTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        ASSERT_EQ(samplemill::SetUp(0x20), 0);
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        ResetWorkCoordinateTable();
        ASSERT_EQ(AllocPointStacks(PointStackCapacityFor(1)), 0);
        RestartChannelPathLists();
        m_view = CreateKernelView(false);
        ASSERT_GE(m_view, 0);
        GetKernelViewTable().active = m_view;
    }
    void TearDown() override {
        DestroyAllKernelViews();
        FreePointStacks();
        ResetWorkCoordinateTable();
        FreeWorkJigList(0);
        samplemill::TearDown();
        InstallKernelStockHooks(0);
        NcKernelTest::TearDown();
    }

    // The solid lines of the drawing of the path with its origin at the work coordinate entry.
    std::vector<DxfLine> FeedLines(int workCoord) {
        const std::wstring path = WriteFile("path.dxf", "");
        EXPECT_EQ(WriteToolPathDxf(path.c_str(), 0, workCoord), 0);
        std::vector<DxfLine> feed;
        for (const DxfLine& l : Lines(ReadBytes(path)))
            if (!l.dashed) feed.push_back(l);
        return feed;
    }

    static void ExpectEnds(const std::vector<DxfLine>& got, const Point& shift) {
        ASSERT_EQ(got.size(), kFeedEnds.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[i].to[k], kFeedEnds[i][k] + shift[k], 1e-6) << "line " << i << " axis " << k;
        // Each line starts where the one before ended.
        for (size_t i = 1; i < got.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[i].from[k], got[i - 1].to[k], 1e-6) << "line " << i << " axis " << k;
    }

    int m_view = -1;
};

TEST_F(ToolPathDxfWorkOriginTest, OriginAtTheRunsWorkCoordinateGivesTheProgramPoints) {
    for (int k = 0; k < 3; ++k)
        WorkCoordinateTable()[kG55Entry].offset[k] = kG55[k];
    LoadText(kProgram);
    RunLoadedProgramFromOrigin();
    {
        SCOPED_TRACE("origin at G55");
        ExpectEnds(FeedLines(kG55Entry), {0, 0, 0});
    }
    {
        SCOPED_TRACE("origin at G54, which has no offset");
        ExpectEnds(FeedLines(kG54Entry), kG55);
    }
    {
        SCOPED_TRACE("no origin");
        ExpectEnds(FeedLines(0), kG55);
    }
}

} // namespace
