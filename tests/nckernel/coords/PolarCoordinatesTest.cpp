#include "nckernel/coords/CylindricalCoordinates.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/coords/PolarCoordinates.h"
#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/coords/ZxcConversion.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RotarySolution.h"

#include "nckernel/support/CoordKernelTest.h"

#include <cmath>

namespace {

constexpr double kPolarPi = 3.14159265358979323846;

class PolarTest : public CoordKernelTest {
protected:
    void SetUp() override {
        CoordKernelTest::SetUp();
        GetFeedRateState() = FeedRateState{};
    }
    static long LastMessageCode() {
        const NcMessageNode* m = GetLastPostedMessage();
        return m ? m->msg.code : 0;
    }
    // Starts the mode afresh at program (x, y, z) with the C axis at c degrees.
    void Start(double x, double y, double z, double c,
               std::initializer_list<const wchar_t*> options = {L"XC"}) {
        GetCoordinateState().conversionMode = 0;
        SetProgramPosition(x, y, z);
        GetCoordinateState().RotaryProgramPosition[2] = c;
        startC_ = c;
        NcCommandDef def = Def(0, options);
        ASSERT_EQ(OnCmd_POLARCOORD_ON(nullptr, &def), 0);
    }
    // The C angle after record i: the records carry C travel, added up from the start angle.
    double AngleAt(size_t i) const {
        double a = startC_;
        for (size_t k = 0; k <= i && k < Records().size(); ++k)
            a += Records()[k].values[5];
        return a;
    }
    double LastAngle() const { return AngleAt(Records().size() - 1); }

private:
    double startC_ = 0;
};

TEST_F(PolarTest, OnTakesTheStateAndOptionWords) {
    Start(10, 7, 2, 30, {L"XC", L"F120", L"AUTOFEED"});
    const PolarState& p = GetPolarState();
    const CoordinateState& s = GetCoordinateState();
    EXPECT_EQ(s.conversionMode, 1245);
    EXPECT_EQ(ActivePlane(), 10);
    EXPECT_EQ(p.PolarSavedPlane, 10);
    EXPECT_EQ(p.PolarLastX, 10);
    EXPECT_EQ(p.PolarLastY, 0);
    EXPECT_EQ(p.PolarLastZ, 2);
    EXPECT_EQ(p.PolarSavedY, 7);
    EXPECT_EQ(p.PolarAngleOffset, 30);
    EXPECT_EQ(s.RotaryProgramPosition[2], 0);
    EXPECT_EQ(p.PolarStartPending, 1);
    EXPECT_EQ(p.PolarMaxRotarySpeed, 120);
    EXPECT_EQ(p.PolarAutoFeed, 1);

    struct Case {
        const wchar_t* word;
        double limit;
    } limits[] = {{L"F50", 50},   {L"250", 250}, {L"+7.5", 7.5}, {L".5", 0.5},
                  {L"-5", 21600}, {L"", 21600},  {L"X9", 21600}};
    for (const Case& c : limits) {
        NcCommandDef def = Def(0, {L"ZC", c.word, L"autofeed"});
        OnCmd_POLARCOORD_ON(nullptr, &def);
        EXPECT_EQ(GetPolarState().PolarMaxRotarySpeed, c.limit);
        EXPECT_EQ(GetPolarState().PolarAutoFeed, 0); // the option word is case-sensitive
    }
}

// A second ON while the mode is on takes its option words only: the plane, Y and C angle saved at
// the start stay, and so do the last point and the kinematics' C (a reset there would count the next
// piece's C travel from 0). Saved again they would be the polar plane's, and the cancel would leave
// the plane XY and Y at the virtual axis, every angle after it offset by a length.
TEST_F(PolarTest, SecondOnKeepsWhatTheStartSaved) {
    ActivePlane() = 11;
    Start(10, 7, 2, 30);
    const double end[3] = {0, 10, 2};
    PutPolarMotionRecord(403, end, 3, 3);
    SetKinematicRoutine(0, FakeKinematics::Routine<0>);
    FakeKinematics::Requests().clear();
    NcCommandDef again = Def(0, {L"XC", L"F50"});
    EXPECT_EQ(OnCmd_POLARCOORD_ON(nullptr, &again), 0);
    EXPECT_TRUE(FakeKinematics::Requests().empty());
    SetKinematicRoutine(0, nullptr);
    const PolarState& p = GetPolarState();
    const CoordinateState& s = GetCoordinateState();
    EXPECT_EQ(s.conversionMode, 1245);
    EXPECT_EQ(ActivePlane(), 10);
    EXPECT_EQ(p.PolarSavedPlane, 11);
    EXPECT_EQ(p.PolarSavedY, 7);
    EXPECT_EQ(p.PolarAngleOffset, 30);
    EXPECT_NEAR(p.PolarLastX, 0, 1e-12);
    EXPECT_NEAR(p.PolarLastY, 10, 1e-12);
    EXPECT_EQ(p.PolarMaxRotarySpeed, 50);
    EXPECT_EQ(s.ModalChangeFlag, 1);

    OnCmd_POLARCOORD_CANCEL(nullptr, nullptr);
    EXPECT_EQ(ActivePlane(), 11);
    EXPECT_NEAR(ProgramPosition()[0], 10, 1e-9);
    EXPECT_NEAR(ProgramPosition()[1], 7, 1e-12);
    EXPECT_NEAR(s.RotaryProgramPosition[2], 120, 1e-9);
}

TEST_F(PolarTest, UnknownPlaneWordLeavesTheModeOff) {
    SetKinematicRoutine(0, FakeKinematics::Routine<0>);
    FakeKinematics::Requests().clear();
    for (const wchar_t* word : {L"xc", L"", L"XY"}) {
        NcCommandDef def = Def(0, {word, L"F10"});
        EXPECT_EQ(OnCmd_POLARCOORD_ON(nullptr, &def), 0);
        EXPECT_EQ(GetCoordinateState().conversionMode, 0);
        EXPECT_EQ(LastMessageCode(), -2070);
        EXPECT_EQ(GetPolarState().PolarMaxRotarySpeed, 10); // still read
    }
    EXPECT_EQ(FakeKinematics::Requests().size(), 3u); // the routine is still asked to reset
    SetKinematicRoutine(0, nullptr);
}

TEST_F(PolarTest, StraightMovesAreSplitByTheirAngleChange) {
    struct Case {
        double fromX, fromY, toX, toY;
        size_t pieces;
    } cases[] = {
        {10, 0, -10, 0, 13}, // through the centre: 180 degrees
        {10, 0, 0, 10, 7},   // 90 degrees
        // Past 180 degrees the line turns the other way: 190 is a 170-degree sweep, 200 one of 160,
        // 350 one of 10.
        {10, 0, std::cos(190 * kPolarPi / 180) * 10, std::sin(190 * kPolarPi / 180) * 10, 12},
        {10, 0, std::cos(200 * kPolarPi / 180) * 10, std::sin(200 * kPolarPi / 180) * 10, 11},
        {10, 0, std::cos(350 * kPolarPi / 180) * 10, std::sin(350 * kPolarPi / 180) * 10, 1},
        {10, 0, 20, 0, 1},
    };
    for (const Case& c : cases) {
        Start(c.fromX, 0, 0, 0);
        GetPolarState().PolarLastY = c.fromY;
        Records().clear();
        const double end[3] = {c.toX, c.toY, 0};
        PutMotionRecordTransformed(403, end, 3, 3);
        ASSERT_EQ(Records().size(), c.pieces) << c.toX << " " << c.toY;
        for (const CapturedRecord& r : Records()) {
            EXPECT_EQ(r.code, 1621);
            EXPECT_EQ(r.headType, 3);
            EXPECT_EQ(r.pathClass, 3);
        }
        const CapturedRecord& last = Records().back();
        EXPECT_NEAR(last.values[0], std::hypot(c.toX, c.toY), 1e-9);
        EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], c.toY, 1e-12);
    }
}

// The pieces carry the C travel from the piece before; a piece across the negative X axis turns the
// short way (atan2 jumps from +180 to -180 there), never nearly a whole revolution back.
TEST_F(PolarTest, PiecesCarryTheTravelTheShortWayAcrossTheSeam) {
    Start(10, 0, 0, 20);
    const double toTop[3] = {-10, 1, 0}, across[3] = {-10, -1, 0};
    PutMotionRecordTransformed(403, toTop, 3, 3);
    const size_t first = Records().size();
    const double top = std::atan2(1.0, -10.0) * 180 / kPolarPi;
    EXPECT_NEAR(LastAngle(), 20 + top, 1e-9);
    PutMotionRecordTransformed(403, across, 3, 3);
    ASSERT_EQ(Records().size(), first + 1);
    EXPECT_NEAR(Records().back().values[5], 2 * (180 - top), 1e-9);
    EXPECT_NEAR(LastAngle(), 20 + 360 - top, 1e-9);
    for (const CapturedRecord& r : Records())
        EXPECT_LT(std::fabs(r.values[5]), 180.0);
}

TEST_F(PolarTest, PiecesCarryRadiusAngleAndOffsets) {
    GetCoordinateState().WorkOffset[0] = 1, GetCoordinateState().OriginShift[1] = 2;
    GetCoordinateState().LocalOffset[2] = 3;
    Start(10, 4, 0, 90); // C at 90 degrees when the mode starts: added to every angle
    const double end[3] = {0, 10, -1};
    PutMotionRecordTransformed(403, end, 0, 2);
    ASSERT_EQ(Records().size(), 7u);
    // Piece 3 of 7 ends at (10 - 30/7, 30/7).
    const CapturedRecord& r = Records()[2];
    const double x = 10 - 30.0 / 7, y = 30.0 / 7;
    EXPECT_NEAR(r.values[0], std::hypot(x, y), 1e-12);
    EXPECT_EQ(r.values[1], 4);
    EXPECT_NEAR(r.values[2], -3.0 / 7, 1e-12);
    EXPECT_NEAR(AngleAt(2), std::atan2(y, x) * 180 / kPolarPi + 90, 1e-9);
    EXPECT_EQ(r.values[6], 360);
    EXPECT_EQ(r.values[16], 1);
    EXPECT_EQ(r.values[17], 2);
    EXPECT_EQ(r.values[18], 3);
    EXPECT_NEAR(LastAngle(), 180, 1e-9);
    EXPECT_NEAR(GetCoordinateState().RotaryAxisAngle[2], 180, 1e-9);
    EXPECT_EQ(GetPolarState().PolarStartPending, 0);
}

// A mill-turn routine: every rotary word given to request 30 goes through the interpreter's rotary
// solution of its axis, which takes the word as that axis's new target.
double* RotaryWordsThroughTheSolution(double* result, int request, double* a, double* b, double* c, double*) {
    result[0] = result[1] = result[2] = 0.0;
    if (request != 30) return result;
    double* words[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        if (words[i]) result[i] = SelectRotarySolution(33 + i, words[i]);
    return result;
}

// The points of the polar and the cylindrical forms turn C only: a tilted head (A 30, B 90) stays
// where it stands, and the rotary solutions go on from there.
TEST_F(PolarTest, ConvertedPointsTurnOnlyTheCAxis) {
    const struct {
        const char* what;
        void (*move)();
        double cTravel, cAngle;
    } cases[] = {
        {"polar points",
         [] {
             const double end[3] = {0, 10, 0};
             PutMotionRecordTransformed(403, end, 3, 3);
         },
         15, 90},
        {"cylinder point",
         [] {
             GetCylinderState().CylinderRadius = 20;
             const double pair[2] = {};
             const double carried[6] = {};
             CylindricalPoint(7, 20 * kPolarPi / 4, 0, 0, pair, carried, 3, 3);
         },
         15, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetKinematicRoutine(CurrentRoutineIndex(), RotaryWordsThroughTheSolution);
        Start(10, 0, 0, 0);
        CoordinateState& s = GetCoordinateState();
        const double standing[3] = {30, 90, c.cAngle - c.cTravel};
        for (int i = 0; i < 3; ++i)
            s.RotaryProgramPosition[i] = s.RotaryAxisAngle[i] = standing[i];
        GetPolarState().PolarLastAngle = standing[2];
        Records().clear();
        c.move();
        const double after[3] = {s.RotaryAxisAngle[0], s.RotaryAxisAngle[1], s.RotaryAxisAngle[2]};
        SetKinematicRoutine(CurrentRoutineIndex(), nullptr);
        OnCmd_POLARCOORD_CANCEL(nullptr, nullptr);
        ASSERT_FALSE(Records().empty());
        double travel = 0;
        for (const CapturedRecord& r : Records())
            travel += r.values[5];
        EXPECT_NEAR(travel, c.cTravel, 1e-9);
        EXPECT_NEAR(after[0], 30, 1e-12);
        EXPECT_NEAR(after[1], 90, 1e-12);
        EXPECT_NEAR(after[2], c.cAngle, 1e-9);
    }
}

TEST_F(PolarTest, ArcsSweepByTheirDirection) {
    struct Case {
        int code;
        double endX, endY;
        size_t pieces;
        double lastAngle; // degrees of the last piece's end about the centre
    } cases[] = {
        {512, 10, 0, 25, 0}, // full circle: trunc(24 + 1e-10) + 1
        {912, 10, 0, 25, 0},
        {912, 0, 10, 7, 90},  // a quarter: 6 + 1
        {512, 0, 10, 19, 90}, // clockwise to the same end goes three quarters round
    };
    for (const Case& c : cases) {
        Start(10, 0, 0, 0);
        Records().clear();
        double arc[12] = {c.endX, c.endY, 0, 0, 0};
        PutMotionRecordTransformed(c.code, arc, 3, 3);
        ASSERT_EQ(Records().size(), c.pieces) << c.code << " " << c.endY;
        EXPECT_NEAR(Records().back().values[0], 10, 1e-9);
        double a = LastAngle();
        a = std::fmod(a + 360.0, 360.0);
        EXPECT_NEAR(std::fmod(a + 1e-9, 360.0), c.lastAngle, 1e-6);
        // The first piece of a clockwise arc turns the negative way.
        const double first = Records()[0].values[5];
        EXPECT_EQ(first < 0, c.code == 512) << first;
    }
}

TEST_F(PolarTest, FeedNearTheCentreIsReportedOncePerMove) {
    GetFeedRateState().currentFeed = 1000;
    Start(10, 0, 0, 0, {L"XC", L"F100"});
    // 100 deg/s at 1 mm from the centre reaches 1.75 per time unit: far below the feed.
    const double end[3] = {-10, 1, 0};
    PutMotionRecordTransformed(403, end, 3, 3);
    EXPECT_EQ(LastMessageCode(), -2082);
    EXPECT_NE(std::wstring(GetLastPostedMessage()->msg.word).find(L" : Distance="), std::wstring::npos);
    const long count = GetMessageTotalCount();
    EXPECT_EQ(count, 1);

    struct Case {
        const wchar_t* option3;
        int headType;
        double feed;
        long messages;
    } cases[] = {
        {L"AUTOFEED", 3, 1000, 0},
        {L"", 0, 1000, 0},
        {L"", 3, 0.5, 0},
        {L"", 5, 1000, 1},
    };
    for (const Case& c : cases) {
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        GetFeedRateState().currentFeed = c.feed;
        Start(10, 0, 0, 0, {L"XC", L"F100", c.option3});
        PutMotionRecordTransformed(403, end, static_cast<short>(c.headType), 3);
        EXPECT_EQ(GetMessageTotalCount(), c.messages) << c.headType << " " << c.feed;
        EXPECT_EQ(Records().back().code, 1621); // the move is still produced
    }
}

TEST_F(PolarTest, CancelLeavesTheLastRadiusAndRestoresY) {
    ActivePlane() = 11;
    GetCoordinateState().RotaryOriginShift[2] = 5, GetCoordinateState().RotaryWorkOffset[2] = 10;
    Start(10, 7, 3, 0);
    const double end[3] = {0, 20, 3};
    PutMotionRecordTransformed(403, end, 3, 3);
    EXPECT_EQ(OnCmd_POLARCOORD_CANCEL(nullptr, nullptr), 0);
    const CoordinateState& s = GetCoordinateState();
    EXPECT_EQ(s.conversionMode, 0);
    EXPECT_EQ(ActivePlane(), 11);
    EXPECT_NEAR(ProgramPosition()[0], 20, 1e-9);
    EXPECT_EQ(ProgramPosition()[1], 7);
    EXPECT_EQ(ProgramPosition()[2], 3);
    EXPECT_NEAR(s.RotaryMachinePosition[2], 90, 1e-9);
    EXPECT_NEAR(s.RotaryAxisAngle[2], 90, 1e-9);
    EXPECT_NEAR(s.RotaryProgramPosition[2], 75, 1e-9);
}

TEST_F(PolarTest, RecordsWithoutAPolarFormPass) {
    Start(10, 0, 0, 0);
    const double feed[1] = {200};
    PutMotionRecordTransformed(6101, feed, 0, 0); // not a move: unchanged
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].code, 6101);
    Records().clear();
    const double bad[3] = {NAN, 1, 0};
    GetCoordinateState().IncrementalMode = 1;
    PutMotionRecordTransformed(403, bad, 3, 3);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(GetPolarState().PolarLastX, 10);          // the converter's point is kept
    EXPECT_EQ(GetCoordinateState().IncrementalMode, 1); // restored
}

TEST_F(PolarTest, BlocksReadAheadChangeNothing) {
    GetNcRunState().RunMode = 1204;
    NcCommandDef def = Def(0, {L"XC"});
    EXPECT_EQ(OnCmd_POLARCOORD_ON(nullptr, &def), 0);
    EXPECT_EQ(GetCoordinateState().conversionMode, 0);
    GetNcRunState().RunMode = 0;
    Start(10, 0, 0, 0);
    GetNcRunState().RunMode = 1204;
    EXPECT_EQ(OnCmd_POLARCOORD_CANCEL(nullptr, nullptr), 0);
    EXPECT_EQ(GetCoordinateState().conversionMode, 1245);
}

TEST_F(PolarTest, CancelWhileOffChangesNothing) {
    ActivePlane() = 11;
    SetProgramPosition(40, 5, 6);
    GetCoordinateState().RotaryProgramPosition[2] = 33;
    EXPECT_EQ(OnCmd_POLARCOORD_CANCEL(nullptr, nullptr), 0);
    EXPECT_EQ(ActivePlane(), 11);
    EXPECT_EQ(ProgramPosition()[0], 40);
    EXPECT_EQ(ProgramPosition()[1], 5);
    EXPECT_EQ(GetCoordinateState().RotaryProgramPosition[2], 33);
}

TEST_F(PolarTest, WordRewriteCarriesCAsY) {
    auto slot = [](wchar_t c) -> NcWordSlot& { return GetNcWordTable().slots[NcWordSlotIndex(c)]; };
    CoordinateState& s = GetCoordinateState();
    s.RotaryProgramPosition[2] = 12;
    struct Case {
        int mode, incremental;
        bool withC;
        double x, y, z, i, j;
    } cases[] = {
        {1245, 0, true, 1, 9, 3, 4, 5},   // Y from the C word
        {1245, 1, false, 1, 0, 3, 4, 5},  // incremental without C: no motion round
        {1245, 0, false, 1, 12, 3, 4, 5}, // absolute without C: the current C
        {1247, 1, false, 3, 12, 1, 6, 4}, // X<-Z, Z<-X, I<-K, J<-I; Y the current C even incremental
        {1247, 0, true, 3, 9, 1, 6, 4},
    };
    for (const Case& c : cases) {
        Block({{L'X', 1}, {L'Y', 2}, {L'Z', 3}, {L'I', 4}, {L'J', 5}, {L'K', 6}});
        if (c.withC) AddWord(L'C', 9);
        s.IncrementalMode = c.incremental;
        s.conversionMode = c.mode;
        EXPECT_EQ(ApplyPlaneConversionToWords(0), 0);
        const double expected[] = {c.x, c.y, c.z, c.i, c.j};
        for (int n = 0; n < 5; ++n)
            EXPECT_EQ(slot(L"XYZIJ"[n]).value, expected[n])
                << c.mode << " " << static_cast<char>(L"XYZIJ"[n]);
        EXPECT_EQ(slot(L'C').setMark, 0);
        EXPECT_EQ(slot(L'1').value, 2); // the incoming Y kept
        EXPECT_EQ(slot(L'0').setMark != 0, c.withC);
    }
    // 1246 only drops the C word; a block without axis words keeps nothing.
    Block({{L'X', 1}, {L'C', 9}});
    s.conversionMode = 1246;
    ApplyPlaneConversionToWords(0);
    EXPECT_EQ(slot(L'X').value, 1);
    EXPECT_EQ(slot(L'C').setMark, 0);
    Block({{L'F', 100}});
    s.conversionMode = 1245;
    ApplyPlaneConversionToWords(0);
    EXPECT_EQ(slot(L'Y').setMark, 0);
}

// The X-C form's first point: a word it lacks keeps the tool's radius or angle. From X20 with C at
// 30 degrees, X10. alone stays at 30 degrees (on the polar plane's X axis), C120. alone turns the
// radius 20 by 90 degrees from where the form began, both words together place the point as given.
TEST_F(PolarTest, FormFirstPointKeepsTheAngleOrRadiusItLacks) {
    const struct {
        std::initializer_list<std::pair<wchar_t, double>> words;
        double x, c, radius, angle;
    } cases[] = {
        {{{L'X', 10}}, 10, 0, 10, 30},
        {{{L'C', 120}}, 0, 20, 20, 120},
        {{{L'X', 10}, {L'C', 60}}, 10 * std::cos(kPolarPi / 6), 5, 10, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.angle);
        ResetZxcConversionState();
        ResetPolarState();
        GetCoordinateState().conversionMode = 0;
        SetProgramPosition(20, 0, 0);
        GetCoordinateState().RotaryProgramPosition[2] = 30;
        Block(c.words);
        ZxcFormBegin(nullptr);
        ASSERT_EQ(GetZxcConversionState().ZxcFormActive, 1);
        EXPECT_EQ(ZxcFormInit(), 1);
        const NcWordTable& t = GetNcWordTable();
        EXPECT_NEAR(t.slots[NcWordSlotIndex(L'X')].value, c.x, 1e-9);
        EXPECT_NEAR(t.slots[NcWordSlotIndex(L'C')].value, c.c, 1e-9);
        EXPECT_NEAR(GetZxcConversionState().ZxcFormKeptPoint[0], c.radius, 1e-9);
        EXPECT_NEAR(GetZxcConversionState().ZxcFormKeptPoint[1], c.angle, 1e-9);
    }
    ResetZxcConversionState();
}

} // namespace
