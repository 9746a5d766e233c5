// The tool-path DXF output over a recording kernel (coordinates, mode word, remembered settings) and
// the plot-output values as the kernel's pack carries them by byte offset.
#include "simstudio/analysis/ToolPathOutModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

namespace ToolPathOutModelTest_cases {
namespace {

class DxfKernel : public ToolPathOutCalls {
public:
    long guiToolpathDxfOut(const wchar_t* p, long m, long c) override {
        path = p;
        mode = m;
        coord = c;
        ++writes;
        return result;
    }
    long guiGetNextCoord(long channel, long index) override {
        EXPECT_EQ(channel, 0);
        auto it = coords.upper_bound(index);
        return it == coords.end() ? -1 : it->first;
    }
    std::wstring guiGetWorkCoordName(long index) override { return coords.at(index); }
    void guiGetPlotOutSetting(tagGUIPackParams* pack) override {
        std::memcpy(reinterpret_cast<unsigned char*>(pack) + 32, &plotCount, 4);
        std::memcpy(reinterpret_cast<unsigned char*>(pack) + 25504, &plotSwitch, 2);
    }
    void guiSetPlotOutSetting(tagGUIPackParams* pack) override {
        std::memcpy(&plotCount, reinterpret_cast<unsigned char*>(pack) + 32, 4);
        std::memcpy(&plotSwitch, reinterpret_cast<unsigned char*>(pack) + 25504, 2);
        ++plotSets;
    }
    std::map<long, std::wstring> coords;
    std::wstring path;
    long mode = -7, coord = -7, result = 0;
    int writes = 0, plotSets = 0;
    std::int32_t plotCount = 0;
    std::int16_t plotSwitch = 0;
};

TEST(ToolPathDxfModel, NoCoordinatesWritesWithoutOne) {
    DxfKernel k;
    ToolPathDxfSettings settings;
    ToolPathDxfModel m(k, settings);
    m.Init(L"G53");
    EXPECT_FALSE(m.CoordEnabled());
    EXPECT_EQ(m.InitialCoord(), -1);
    EXPECT_EQ(m.Write(L"out.dxf", false, 1, true, 0), ToolPathDxfModel::WriteResult::kWritten);
    EXPECT_EQ(k.coord, -1);
    EXPECT_EQ(k.mode, 1);
}

TEST(ToolPathDxfModel, PreselectsPastTheMachineCoordinate) {
    DxfKernel k;
    k.coords = {{1, L"G53"}, {2, L"G54"}, {5, L"G57"}};
    ToolPathDxfSettings settings;
    ToolPathDxfModel m(k, settings);
    m.Init(L"G53");
    ASSERT_EQ(m.Coords().size(), 3u);
    EXPECT_EQ(m.Coords()[2].index, 5);
    EXPECT_EQ(m.InitialCoord(), 1);
    k.coords = {{1, L"G54"}, {2, L"G55"}};
    m.Init(L"G53");
    EXPECT_EQ(m.InitialCoord(), 0);
    k.coords = {{1, L"G53"}};
    m.Init(L"G53");
    EXPECT_EQ(m.InitialCoord(), 0) << "a lone entry stays selected";
    // The kernel's table: 0 the machine system, 1 the external offset, 2 on G54 and up.
    k.coords = {{0, L"G53"}, {1, L"EXOFS"}, {2, L"G54"}};
    m.Init(L"G53");
    ASSERT_EQ(m.Coords().size(), 3u);
    EXPECT_EQ(m.Coords()[0].index, 0);
    EXPECT_EQ(m.InitialCoord(), 1);
    EXPECT_EQ(m.Write(L"a.dxf", false, 1, true, 0), ToolPathDxfModel::WriteResult::kWritten);
    EXPECT_EQ(k.coord, 0) << "the output may refer to the machine system";
}

TEST(ToolPathDxfModel, ModeWordAndRememberedSettings) {
    DxfKernel k;
    k.coords = {{1, L"G53"}, {2, L"G54"}};
    ToolPathDxfSettings settings;
    ToolPathDxfModel m(k, settings);
    m.Init(L"G53");
    EXPECT_FALSE(m.LeaveOutRapid());
    EXPECT_EQ(m.Write(L"a.dxf", true, 3, true, 1), ToolPathDxfModel::WriteResult::kWritten);
    EXPECT_EQ(k.mode, 0x10000003);
    EXPECT_EQ(k.coord, 2);
    EXPECT_EQ(settings.plane, 3);
    EXPECT_EQ(settings.rapid, 0);
    // The next opening preselects both.
    ToolPathDxfModel again(k, settings);
    again.Init(L"G53");
    EXPECT_EQ(again.InitialPlane(), 3);
    EXPECT_TRUE(again.LeaveOutRapid());

    // Unchecked coordinate box and no plane: -1 and a bare mode.
    m.Write(L"a.dxf", false, -1, false, 1);
    EXPECT_EQ(k.mode, 0);
    EXPECT_EQ(k.coord, -1);
    EXPECT_EQ(settings.plane, 0);
    EXPECT_EQ(settings.rapid, 1);
}

TEST(ToolPathDxfModel, EmptyPathAndFailures) {
    DxfKernel k;
    ToolPathDxfSettings settings{4, 1};
    ToolPathDxfModel m(k, settings);
    m.Init(L"G53");
    EXPECT_EQ(m.Write(L"", true, 2, false, -1), ToolPathDxfModel::WriteResult::kNoPath);
    EXPECT_EQ(k.writes, 0);
    EXPECT_EQ(settings.plane, 4);
    k.result = -3904;
    const std::wstring longest(259, L'p');
    EXPECT_EQ(m.Write(longest, true, 2, false, -1), ToolPathDxfModel::WriteResult::kFailed);
    EXPECT_EQ(k.path, longest);
    EXPECT_EQ(settings.plane, 2) << "a failing write still keeps the settings";
    EXPECT_EQ(settings.rapid, 0);
    // Cut to 259 characters the path would name another file, which the kernel would replace.
    k.result = 0;
    EXPECT_EQ(m.Write(longest + L".dxf", false, 3, false, -1), ToolPathDxfModel::WriteResult::kFailed);
    EXPECT_EQ(k.writes, 1);
    EXPECT_EQ(settings.plane, 3);
    EXPECT_EQ(settings.rapid, 1);
    ToolPathDxfSettings odd{42, 1};
    ToolPathDxfModel n(k, odd);
    EXPECT_EQ(n.InitialPlane(), 0);
}

TEST(ToolPathPlotModel, CountAndSwitchByPackOffsets) {
    DxfKernel k;
    k.plotCount = 0;
    k.plotSwitch = 1;
    ToolPathPlotModel m(k);
    m.Load();
    EXPECT_EQ(m.CountText(), L"1");
    EXPECT_TRUE(m.Switch());
    const struct {
        const wchar_t* text;
        std::int32_t stored;
    } cases[] = {{L"0", 1}, {L"-5", 1}, {L"", 1}, {L"abc", 1}, {L"3", 3}, {L"12x", 12}};
    for (const auto& c : cases) {
        m.Accept(c.text, false);
        m.Store();
        EXPECT_EQ(k.plotCount, c.stored) << static_cast<const void*>(c.text);
        EXPECT_EQ(k.plotSwitch, 0);
    }
    m.Accept(L"2", true);
    m.Store();
    EXPECT_EQ(k.plotSwitch, 1);
    k.plotCount = 7;
    m.Load();
    EXPECT_EQ(m.Count(), 7);
}

} // namespace
} // namespace ToolPathOutModelTest_cases
