// The revolved display profile of the active tool: the stations of each mill type as the tool record
// describes it, the rewrite of degenerate types, holders, the arc stations and the ring table itself.

#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ToolProfileRings.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/ToolDisplayProfile.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include "MotionTestMachine.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <utility>

using namespace motiontest;

namespace {

constexpr double kProfileTestPi = 3.14159265358979323846;

class ToolDisplayProfileTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        GetNcRunState().RunMode = 1202;
    }
    void TearDown() override {
        GetNcRunState().RunMode = 0;
        DestroyToolMagazines(0);
        MotionProgramTest::TearDown();
    }
    // Carries a mill tool record (tool 5 of type, dimensions d1..d7, holder) out as the replay does.
    static void Mount(int type, std::initializer_list<double> dims, int magazine = -1, double holder = 0) {
        double record[15] = {static_cast<double>(type) * 100000000.0 + 5};
        int i = 1;
        for (double d : dims)
            record[i++] = d;
        record[9] = holder;
        record[12] = magazine;
        ApplyMotionRecordValues(50, record, 15, 2, 0);
    }
    static std::vector<std::pair<double, double>> Stations() {
        const ToolDisplayProfile& p = GetToolDisplayProfile();
        std::vector<std::pair<double, double>> out;
        for (int i = 0; i < p.stationCount; ++i)
            out.emplace_back(p.rows[i].r, p.rows[i].z);
        return out;
    }
    static void ExpectStations(const std::vector<std::pair<double, double>>& want) {
        const auto got = Stations();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << "station " << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << "station " << i;
        }
    }
    static double TypeWord() { return GetMotionReplayState().toolType; }
    // Every ring term of the table is a number.
    static bool AllFinite() {
        const ToolDisplayProfile& p = GetToolDisplayProfile();
        for (int i = 0; i < p.stationCount; ++i) {
            const ProfileRing& g = p.rows[i];
            for (int k = 0; k < kProfileFanSteps; ++k)
                for (int c = 0; c < 2; ++c)
                    if (!std::isfinite(g.point[k][c]) || !std::isfinite(g.lowerNormal[k][c]) ||
                        !std::isfinite(g.upperNormal[k][c]))
                        return false;
            if (!std::isfinite(g.z) || !std::isfinite(g.lowerSine) || !std::isfinite(g.upperSine)) return false;
        }
        return true;
    }
};

TEST_F(ToolDisplayProfileTest, FlatToolWithItsBody) {
    Mount(kToolFlat, {10, 50, 20});
    ExpectStations({{0, 0}, {5, 0}, {5, 20}, {5, 50}});
    const ToolDisplayProfile& p = GetToolDisplayProfile();
    EXPECT_EQ(p.lastCuttingStation, 2);
    EXPECT_EQ(p.lastBodyStation, 3);
    EXPECT_EQ(p.firstHolderStation, 0);
    EXPECT_EQ(p.ToolProfileLength, 50.0);
    // The tip centre and the bottom face look down; the side looks out; the top closes upwards.
    EXPECT_EQ(p.rows[0].lowerSine, -1.0);
    EXPECT_EQ(p.rows[0].upperSine, -1.0);
    EXPECT_EQ(p.rows[1].lowerSine, -1.0);
    EXPECT_EQ(p.rows[1].upperSine, 0.0);
    EXPECT_EQ(p.rows[3].upperSine, 1.0);
    // Ring point 6 lies at 90 degrees: its x is exactly 0, not cos(pi/2) times the radius.
    EXPECT_EQ(p.rows[1].point[6][0], 0.0);
    EXPECT_EQ(p.rows[1].point[6][1], 5.0);
    EXPECT_NEAR(p.rows[1].hexPoint[0][0], 10.0 / std::sqrt(3.0), 1e-12);
}

// Degenerate bull-nose and tapered tools draw as the type they are, and the record says so from then on.
TEST_F(ToolDisplayProfileTest, DegenerateTypesAreRewritten) {
    struct Case {
        int type;
        std::initializer_list<double> dims;
        int drawnAs;
    };
    const Case cases[] = {
        {kToolBullnose, {10, 50, 20, 0, 0, 0}, kToolMill},       // no corner
        {kToolBullnose, {10, 50, 20, 0, 0, 7}, kToolBall},       // corner wider than the tool
        {kToolTapered, {10, 50, 20, 0, 0, 0}, kToolFlat},        // no taper, no corner
        {kToolTapered, {10, 50, 20, 0, 0, -1}, kToolMill},       // no taper, negative corner
        {kToolTapered, {10, 50, 20, 5, 10, 0}, kToolTapered},    // a real taper
        {kToolBullnose, {10, 50, 20, 0, 0, 2}, kToolBullnose},   // a real corner
    };
    for (const Case& c : cases) {
        Mount(c.type, c.dims);
        EXPECT_EQ(TypeWord(), c.drawnAs * 100000000.0 + 5) << c.type;
        EXPECT_EQ(GetActiveToolState().ActiveToolType, c.drawnAs) << c.type;
        EXPECT_TRUE(AllFinite()) << c.type;
    }
    Mount(kToolBullnose, {10, 50, 20, 0, 0, 0});
    ExpectStations({{0, 0}, {5, 0}, {5, 20}, {4, 20 + 1e-5}, {4, 50}});
}

TEST_F(ToolDisplayProfileTest, ShortBallIsLengthened) {
    Mount(kToolBall, {12, 5, 5});
    const auto s = Stations();
    ASSERT_EQ(s.size(), 12u);
    for (int i = 1; i <= 8; ++i) {
        const double t = 10.0 * i * kProfileTestPi / 180.0;
        EXPECT_NEAR(s[i].first, 6 * std::sin(t), 1e-12);
        EXPECT_NEAR(s[i].second, 6 * (1 - std::cos(t)), 1e-12);
    }
    EXPECT_EQ(s[9], std::make_pair(6.0, 6.0));
    EXPECT_NEAR(s[10].second, 1.025 * 6, 1e-12);
    EXPECT_NEAR(s[11].second, 1.05 * 6, 1e-12);
    const ToolDisplayProfile& p = GetToolDisplayProfile();
    EXPECT_NEAR(p.ToolProfileLength, 6.3, 1e-12);
    const double h0 = 12 / std::sqrt(3.0);
    EXPECT_NEAR(p.rows[0].hexZ, -(h0 - 6), 1e-12);
    // The ball's normals follow the sphere: station 3 at 30 degrees looks 60 degrees down.
    EXPECT_NEAR(p.rows[3].lowerSine, std::sin(-60 * kProfileTestPi / 180), 1e-12);
}

TEST_F(ToolDisplayProfileTest, TypesWithoutProfileAndTinyTapers) {
    for (int type : {kToolBallTaper, kToolFlatTaper, 90099})
        EXPECT_EQ((Mount(type, {10, 50, 20}), BuildToolDisplayProfile(-1)), -1) << type;
    Mount(kToolFaceMill, {10, 50, 20});
    EXPECT_EQ(BuildToolDisplayProfile(-1), 0);
    EXPECT_EQ(GetToolDisplayProfile().stationCount, 1);
    Mount(kToolTapered, {0.0005, 30, 10, 10, 10});
    EXPECT_NEAR(Stations()[1].first, 0.001, 1e-15);
    EXPECT_NEAR(GetToolDisplayProfile().rows[0].hexRadius, 0.0011547005383792516, 1e-15);
}

TEST_F(ToolDisplayProfileTest, StationsAtOneHeightAreSeparated) {
    // T-slot: the neck starts at the height where the upper corner ends.
    Mount(kToolTslot, {20, 60, 6, 0, 0, 8, 2});
    const ToolDisplayProfile& p = GetToolDisplayProfile();
    for (int i = 2; i < p.stationCount; ++i)
        EXPECT_GT(p.rows[i].z, p.rows[i - 1].z) << "station " << i;
    const auto s = Stations();
    EXPECT_NEAR(s[s.size() - 2].first, 4, 1e-12);
    EXPECT_NEAR(s[s.size() - 2].second, 6 + 1e-5, 1e-12);
    EXPECT_TRUE(AllFinite());
}

TEST_F(ToolDisplayProfileTest, HolderStationsAndTheTableLimit) {
    ASSERT_EQ(LoadToolFile(0,
                           WriteFile("holders.tol", "T5 FLAT 10 50 20 1\r\n"
                                                    "/1 STD_HOLDER 40 100\r\n"
                                                    "/2 USER_HOLDER 10 0 10 20 20 30 R10\r\n")
                               .c_str(),
                           false),
              0);
    Mount(kToolFlat, {10, 50, 20}, 0, 1);
    const ToolDisplayProfile& p = GetToolDisplayProfile();
    EXPECT_EQ(p.firstHolderStation, 4);
    ExpectStations({{0, 0}, {5, 0}, {5, 20}, {5, 50}, {20, 50 + 1e-5}, {20, 150}});
    EXPECT_EQ(p.ToolProfileLength, 150.0);
    // The wider holder above the tool turns the tool's top face down.
    EXPECT_NEAR(p.rows[3].upperSine, -1.0, 1e-9);

    // A corner radius inserts arc stations that end on the holder point.
    Mount(kToolFlat, {10, 50, 20}, 0, 2);
    const auto s = Stations();
    EXPECT_NEAR(s.back().first, 20, 1e-9);
    EXPECT_NEAR(s.back().second, 80, 1e-9);
    EXPECT_GT(p.stationCount, 9);
    EXPECT_EQ(p.rows[p.stationCount - 2].kind, kProfileCurved);
    EXPECT_TRUE(AllFinite());
}

// Arcs of the profile run from their start to their end whatever the side of their centre, and an
// arc whose radius cannot span its chord never reaches the table as NaN.
TEST_F(ToolDisplayProfileTest, ArcStationsRunForwardAndStayFinite) {
    for (double radius : {5.0, -5.0}) {
        ClearToolDisplayProfile();
        GetToolDisplayProfile().stationCount = 1;
        const int last = AddArcProfileStations(0, 0, 0, 5, 5, radius, nullptr, nullptr, kNoAngle, false, 0, nullptr);
        const ToolDisplayProfile& p = GetToolDisplayProfile();
        ASSERT_EQ(last, p.stationCount - 1) << radius;
        ASSERT_GE(p.stationCount, 6) << radius;
        for (int i = 2; i < p.stationCount; ++i)
            EXPECT_GT(p.rows[i].z, p.rows[i - 1].z) << radius << " station " << i;
        EXPECT_NEAR(p.rows[last].r, 5, 1e-9) << radius;
        EXPECT_NEAR(p.rows[last].z, 5, 1e-9) << radius;
        // Convex (about (0, 5)) the normal looks away from the centre, concave (about (5, 0)) towards it.
        const ProfileRing& mid = p.rows[3];
        const double cx = radius > 0 ? 0 : 5, cz = radius > 0 ? 5 : 0;
        const double outward = std::atan2(mid.z - cz, mid.r - cx) + (radius > 0 ? 0 : kProfileTestPi);
        EXPECT_NEAR(std::cos(mid.lowerAngle - outward), 1.0, 1e-9) << radius;
        double start = 0;
        AddArcProfileStations(0, 0, 0, 5, 5, radius, &start, nullptr, kNoAngle, false, 0, nullptr);
        EXPECT_NEAR(std::cos(start - (radius > 0 ? -kProfileTestPi / 2 : 0.0)), 1.0, 1e-9) << radius;
    }
    ClearToolDisplayProfile();
    GetToolDisplayProfile().stationCount = 1;
    const int last = AddArcProfileStations(0, 0, 0, 10, 10, 2.0, nullptr, nullptr, kNoAngle, false, 0, nullptr);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(GetToolDisplayProfile().rows[1].r, 10.0);
    EXPECT_EQ(GetToolDisplayProfile().rows[1].z, 10.0);
    std::vector<double> points;
    double extent[2] = {0, 0};
    AddArcProfileStations(0, 0, 0, 10, 10, -2.0, nullptr, &points, kNoAngle, true, 0, extent);
    EXPECT_EQ(points, (std::vector<double>{10, 0, 10}));
    EXPECT_EQ(extent[0], 10.0);
    WriteProfileRings();
    EXPECT_TRUE(AllFinite());
}

TEST_F(ToolDisplayProfileTest, ArcStationsStopAtTheLastRow) {
    ClearToolDisplayProfile();
    GetToolDisplayProfile().stationCount = 85;
    const int last = AddArcProfileStations(84, 0, 0, 5, 5, 5, nullptr, nullptr, kNoAngle, false, 0, nullptr);
    EXPECT_EQ(last, 88);
    EXPECT_EQ(GetToolDisplayProfile().stationCount, kProfileRows);
}

TEST_F(ToolDisplayProfileTest, NextProfilePointSkipsLoneLetters) {
    const udefps items[] = {{0, 5}, {82, 1}, {0, 6}, {0, 7}, {82, 2}, {0, 8}};
    double x = -1, z = -1, r = -1;
    EXPECT_EQ(NextProfilePoint(items, 0, 6, 9, &x, &z, &r), 5);
    EXPECT_EQ(x, 6.0);
    EXPECT_EQ(z, 7.0);
    EXPECT_EQ(r, 2.0);
    EXPECT_EQ(NextProfilePoint(items, 5, 6, 9, &x, &z, &r), 6);
    EXPECT_EQ(x, 9.0);
    EXPECT_EQ(z, 0.0);
    EXPECT_EQ(r, 0.0);
}

TEST_F(ToolDisplayProfileTest, UserProfileRowsSplitAtTheHeight) {
    const udefps flat[] = {{0, 5}, {0, 0}, {0, 5}, {0, 30}};
    double diameter = 0, height = 0;
    EXPECT_EQ(BuildToolOutlinePoints(flat, 4, 20, &diameter, &height, nullptr, 0), 3);
    const ToolDisplayProfile& p = GetToolDisplayProfile();
    ExpectStations({{0, 0}, {5, 0}, {5, 20}, {5, 30}});
    EXPECT_EQ(p.rows[1].kind, kProfileFlatStep);
    EXPECT_EQ(p.splitStation, 2);
    EXPECT_EQ(diameter, 10.0);
    EXPECT_EQ(height, 30.0);

    // A rounded corner: arc rows of kind 20 end on the corner's end point.
    const udefps round[] = {{0, 3}, {0, 0}, {0, 5}, {0, 2}, {82, 2}, {0, 5}, {0, 30}};
    const int last = BuildToolOutlinePoints(round, 7, 20, &diameter, &height, nullptr, 0);
    EXPECT_EQ(p.rows[2].kind, kProfileCurved);
    EXPECT_NEAR(p.rows[last - 1].r, 5, 1e-6);
    EXPECT_NEAR(p.rows[last].z, 30, 1e-9);
    EXPECT_TRUE(AllFinite());
}

TEST_F(ToolDisplayProfileTest, ToolLengthRow) {
    Mount(kToolFlat, {10, 50, 20});
    AppendToolLengthRow(40);
    EXPECT_EQ(CountMessages(-7908), 1);
    EXPECT_EQ(GetToolDisplayProfile().stationCount, 4);
    AppendToolLengthRow(70);
    EXPECT_EQ(GetToolDisplayProfile().stationCount, 5);
    EXPECT_EQ(GetToolDisplayProfile().rows[4].z, 70.0);
    EXPECT_EQ(GetToolDisplayProfile().rows[4].point[0][0], 5.0);
    EXPECT_EQ(GetToolDisplayProfile().ToolProfileLength, 70.0);
}

// The setting point of a mill tool hangs below the holder; a turning tool's comes from its insert.
TEST_F(ToolDisplayProfileTest, ToolNosePosition) {
    ASSERT_EQ(LoadToolFile(0,
                           WriteFile("nose.tol", "T1 FLAT 10 50 20 1\r\n"
                                                 "T22 0 4 RIGHTBITE OUTERCUT 4 80 30 25 100 12 30 S 12.7 0.8\r\n"
                                                 "/1 STD_HOLDER 40 100\r\n")
                               .c_str(),
                           false),
              0);
    tagToolMagazine* m = ToolChannelMagazine(0);
    double point[3] = {};
    double radius = 0;
    int32_t nose = -1;
    tagToolList* mill = qxlGetToolList(m, 1, L'T');
    ASSERT_NE(mill, nullptr);
    ASSERT_EQ(ComputeToolNosePosition(mill, 0, point, &radius, &nose), 0);
    EXPECT_EQ(point[2], -150.0);
    EXPECT_EQ(radius, 5.0);
    EXPECT_EQ(nose, -1) << "a mill tool has no nose direction";
    tagToolList* bite = qxlGetToolList(m, 22, L'T');
    ASSERT_NE(bite, nullptr);
    ASSERT_EQ(ComputeToolNosePosition(bite, 0, point, &radius, &nose), 0);
    ASSERT_NE(bite->biteshape, nullptr);
    EXPECT_EQ(point[0], -bite->biteshape->mountX);
    EXPECT_EQ(point[2], -bite->biteshape->mountZ);
    EXPECT_EQ(radius, 0.8);
    EXPECT_EQ(nose, 3) << "direction 4 seen in the tool-setting frame";
    EXPECT_EQ(ComputeToolNosePosition(nullptr, 0, point, &radius, &nose), -1);
}

// CUTCOMP_T "auto" measures the row from the mounted tool: a mill tool's length below the gauge
// point turned about the B axis; with "angle" the tool's own setting offsets take its place.
TEST_F(ToolDisplayProfileTest, CutcompTAutoTakesTheRowFromTheTool) {
    ASSERT_EQ(LoadToolFile(0,
                           WriteFile("auto.tol", "T1 FLAT 10 50 20 1\r\n"
                                                 "/1 STD_HOLDER 40 100\r\n")
                               .c_str(),
                           false),
              0);
    tagToolList* mill = qxlGetToolList(ToolChannelMagazine(0), 1, L'T');
    ASSERT_NE(mill, nullptr);
    GetToolChannel(0)->current.tool = mill;
    GetNcMachineSettings().controlPoint = 1; // MACHINE_ZEROPT
    GetToolOffsetState().ToolCompEnabled = 1;
    const auto word = [](wchar_t letter, double value) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        w.setMark = 1;
        w.value = value;
    };
    NcCommandDef def;
    std::wcscpy(def.options[0], L"auto");
    struct Case {
        double b;
        double x, z; // the offset vector the row gives
    };
    for (const Case& c : {Case{0, 150, 0}, Case{-90, 0, 150}}) {
        word(L'H', 3);
        word(L'B', c.b);
        ASSERT_EQ(OnCmd_CUTCOMP_T(nullptr, &def), 0) << c.b;
        const double* v = GetLatheOffsetState().LatheToolOffsetVector;
        EXPECT_NEAR(v[0], c.x, 1e-9) << c.b;
        EXPECT_NEAR(v[2], c.z, 1e-9) << c.b;
        EXPECT_EQ(*LatheOffsetCell(3, LatheColumn::ZGeometry), 0.0) << "the measured columns are not kept";
    }
    // The tool's own setting offsets replace the measured point.
    mill->usecutterxyz = 1;
    mill->cutterxyz[2] = -80;
    std::wcscpy(def.options[1], L"angle");
    word(L'H', 3);
    word(L'B', 0);
    ASSERT_EQ(OnCmd_CUTCOMP_T(nullptr, &def), 0);
    EXPECT_NEAR(GetLatheOffsetState().LatheToolOffsetVector[0], 80, 1e-9);
    GetToolChannel(0)->current.tool = nullptr;
    for (wchar_t letter : {L'H', L'B'})
        GetNcWordTable().slots[NcWordSlotIndex(letter)].setMark = 0;
}

// Parameter arrays travel in records 5125-5425 ahead of the tool record; a user-defined tool's
// profile is drawn from them.
bool ArrayTools(int, int number, ToolDefinitionView& out) {
    out = ToolDefinitionView{};
    if (number == 12) {
        out.typeWord = kToolUserDef;
        const double d[7] = {10, 40, 20};
        std::copy(d, d + 7, out.dimensions);
        const udefps items[] = {{0, 5}, {0, 0}, {0, 5}, {0, 30}};
        out.parameterCounts[0] = 4;
        std::memcpy(out.parameters[0], items, sizeof items);
        return true;
    }
    if (number == 21) {
        out.typeWord = 80000; // a turning tool with long arrays
        out.parameterCounts[0] = 30;
        out.parameterCounts[1] = 26;
        for (int i = 0; i < 48; ++i) {
            out.parameters[0][i] = 100 + i;
            out.parameters[1][i] = 200 + i;
        }
        return true;
    }
    return false;
}

TEST_F(ToolDisplayProfileTest, ParameterArrayRecordsAndTheUserProfile) {
    SetToolLookup(ArrayTools);
    GetNcRunState().RunMode = 0;
    Run("T21 M06\nT12 M06\nM30\n");
    std::vector<Record> arrays;
    for (const Record& r : Records())
        if (r.code / 100 >= 51 && r.code / 100 <= 54) arrays.push_back(r);
    ASSERT_EQ(arrays.size(), 6u);
    EXPECT_EQ(arrays[0].code, 5125);
    EXPECT_EQ(arrays[0].values[0], 30.0);
    EXPECT_EQ(arrays[0].values[24], 123.0);
    EXPECT_EQ(arrays[1].code, 5325);
    EXPECT_EQ(arrays[1].values[0], 124.0);
    EXPECT_EQ(arrays[1].values[5], 129.0);
    EXPECT_EQ(arrays[1].values[6], 0.0) << "nothing past the array's end";
    EXPECT_EQ(arrays[1].values[24], 0.0);
    EXPECT_EQ(arrays[2].code, 5225);
    EXPECT_EQ(arrays[2].values[0], 26.0);
    EXPECT_EQ(arrays[2].values[24], 223.0);
    EXPECT_EQ(arrays[3].code, 5425);
    EXPECT_EQ(arrays[3].values[23], 247.0);
    EXPECT_EQ(arrays[3].values[24], 0.0);
    // The user-defined tool: its four items and no second array.
    EXPECT_EQ(arrays[4].code, 5125);
    EXPECT_EQ(arrays[4].values[0], 4.0);
    EXPECT_EQ(arrays[4].values[5], 0.0);
    EXPECT_EQ(arrays[5].code, 5225);
    EXPECT_EQ(arrays[5].values[0], 0.0);

    // The replay carried the arrays before the tool record: the profile splits at the cutting length.
    EXPECT_EQ(GetActiveToolState().ActiveToolType, kToolUserDef);
    ExpectStations({{0, 0}, {5, 0}, {5, 20}, {5, 30}});
    EXPECT_EQ(GetToolDisplayProfile().lastCuttingStation, 2);
    SetToolLookup(nullptr);
}

} // namespace
