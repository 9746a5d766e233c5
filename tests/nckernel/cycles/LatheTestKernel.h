#pragma once

// A turning centre with the lathe cycles bound (tests/data/nckernel/cycles/lathe_cycles.mch) behind
// the whole kernel: programs run continuously; every straight record and feed record is kept as it
// reaches the kernel's record consumer.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/LatheContourRecorder.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "../workactions/WorkTestSupport.h"
#include "CycleTestWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace lathetest {

// A straight record (move type, class, end point) or a feed record (kind 61, feed in at[0]).
struct Record {
    int kind = 0;
    int pathClass = 0;
    std::array<double, 3> at{};
    // Thread state while the record was carried out.
    int threading = 0;
    double startAngle = 0.0;
};

inline std::vector<Record>& Records() {
    static std::vector<Record> records;
    return records;
}

inline void KeepLatheRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    const double* v = b.values.data() + b.read;
    const NcInterpreterState& interp = GetNcInterpreterState();
    if (kind == 4 && count == 3)
        Records().push_back(Record{motionKind, pathClass, {v[0], v[1], v[2]}, interp.threadCuttingActive,
                                   interp.threadShiftAngle});
    if (kind == 61 && count >= 1) Records().push_back(Record{61, 0, {v[0], 0.0, 0.0}});
    ApplyMotionRecord(kind, motionKind, pathClass);
}

// The run's records are those of `expected`, kind and end point alike.
inline void ExpectRecordsAsIn(const std::vector<Record>& expected) {
    const std::vector<Record>& got = Records();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].kind, expected[i].kind) << i;
        EXPECT_EQ(got[i].at, expected[i].at) << i;
    }
}

// The feed in force on each cut of the run, in order (-1 before any feed record).
inline std::vector<double> CutFeeds() {
    std::vector<double> feeds;
    double feed = -1.0;
    for (const Record& r : Records()) {
        if (r.kind == 61) feed = r.at[0];
        if (r.kind == 3) feeds.push_back(feed);
    }
    return feeds;
}

// kind, x, y, z of each expected record.
using Want = std::vector<std::array<double, 4>>;

inline void ExpectRecords(const std::vector<Record>& got, const Want& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, static_cast<int>(want[i][0])) << "record " << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[i].at[k], want[i][k + 1], 1e-9) << "record " << i << " axis " << k;
    }
}

// The radius at z of the pocket profile the roughing tests cut (diameter 10 to Z-10, 30 to Z-15,
// the pocket floor 20 to Z-25, 40 to Z-30, then 50); on a wall (both steps at its Z) the lower one.
inline double PocketProfileRadius(double z) {
    const struct {
        double from, to, radius;
    } steps[] = {{2, -10, 5}, {-10, -15, 15}, {-15, -25, 10}, {-25, -30, 20}, {-30, -1e9, 25}};
    double r = 1e9;
    for (const auto& s : steps)
        if (z <= s.from + 1e-9 && z >= s.to - 1e-9) r = std::min(r, s.radius);
    return r;
}

} // namespace lathetest

class LatheKernelTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        WorkWithoutStock(0);
        ASSERT_EQ(samplemill::SetUp(Edition(), MachineFile()), 0);
        SetMotionRecordConsumer(lathetest::KeepLatheRecords);
    }
    // The edition without rotary axes, unless a machine needs its C axis.
    virtual uint32_t Edition() const { return 0x20; }
    virtual const wchar_t* MachineFile() const { return SIM_TEST_DATA_DIR L"/nckernel/cycles/lathe_cycles.mch"; }
    void TearDown() override {
        // A cycle the last run left open goes with the test, as the next run's reset would take it.
        DiscardLatheCycles();
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }

    // The same turning centre programmed in radius: X, U (and the cycles' X amounts) are radii.
    void UseRadiusProgrammedMachine() {
        std::string machine = ReadBytes(MachineFile());
        const std::pair<std::string, std::string> lines[] = {{"LATHE     DIA", "LATHE     RADIUS"},
                                                             {"DIA_X_AXIS      X", "X_AXIS          X"},
                                                             {"INCR_DIA_X_AXIS U", "INCR_X_AXIS     U"}};
        for (const auto& [from, to] : lines) {
            const size_t at = machine.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            machine.replace(at, from.size(), to);
        }
        samplemill::TearDown();
        ASSERT_EQ(samplemill::SetUp(Edition(), WriteFile("lathe_radius.mch", machine)), 0);
        SetMotionRecordConsumer(lathetest::KeepLatheRecords);
    }

    // The same machine with the nose-radius commands and the lathe offset command (H word), and a
    // tool of nose radius 0.8 (tip 3) in lathe offset row 1; the records go to consumer.
    void UseNoseRadiusMachine(const char* fileName, MotionRecordConsumer consumer) {
        std::string machine = ReadBytes(MachineFile());
        const size_t at = machine.find("T4.0");
        ASSERT_NE(at, std::string::npos);
        machine.replace(at, 4, "T4.0H3.0");
        machine += "\nCTRL_POINT MACHINE_ZEROPT\nLATHE_OFFSET G44\nMODAL_GROUP 7  G40 G41 G42\n"
                   "NOSE_R_COMP_CANCEL G40\nNOSE_R_COMP_LEFT G41\nNOSE_R_COMP_RIGHT G42\n";
        samplemill::TearDown();
        ASSERT_EQ(samplemill::SetUp(Edition(), WriteFile(fileName, machine)), 0);
        SetMotionRecordConsumer(consumer);
        *LatheOffsetCell(1, LatheColumn::NoseRadius) = 0.8;
        *LatheOffsetCell(1, LatheColumn::Tip) = 3.0;
    }
    static void ClearNoseRadiusTool() {
        *LatheOffsetCell(1, LatheColumn::NoseRadius) = 0.0;
        *LatheOffsetCell(1, LatheColumn::Tip) = 0.0;
    }

    void Run(const std::string& program) {
        lathetest::Records().clear();
        LoadText(program);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }

    // The records the cycles wrote: cycle moves and cycle markers.
    static std::vector<lathetest::Record> CycleRecords() {
        std::vector<lathetest::Record> out;
        const PathClassSettings& classes = GetPathClassSettings();
        for (const lathetest::Record& r : lathetest::Records())
            if (r.kind != 61 && (r.pathClass == classes.cycle || r.pathClass == classes.reset)) out.push_back(r);
        return out;
    }
    static std::vector<double> Feeds() {
        std::vector<double> out;
        for (const lathetest::Record& r : lathetest::Records())
            if (r.kind == 61) out.push_back(r.at[0]);
        return out;
    }
};
