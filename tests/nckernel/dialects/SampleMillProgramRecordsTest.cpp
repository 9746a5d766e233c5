// A milling program with arcs, a repeated subprogram call and a macro loop, run on the sample mill's
// own machine file and controller: every move's end point and arc centre as the record consumer sees
// it, and the motion file holding the same records with the same values.

#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"

#include "../motion/MotionTestMachine.h"
#include "nckernel/support/SampleMillKernel.h"
#include "nckernel/support/SampleMillProgram.h"
#include "../workactions/WorkTestSupport.h"

#include <string>
#include <vector>

namespace {

class SampleMillProgramRecordsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        // The machine load builds the set-up's default work: on the coarsest grid, as only the
        // records are checked here.
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        ASSERT_EQ(samplemill::SetUp(0x20), 0);
        SetMotionRecordConsumer(motiontest::Consumer);
    }
    void TearDown() override {
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    void Run(const std::string& program) {
        LoadText(program);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        motiontest::Records().clear();
        contexec();
    }
};

// The records a move or the program end makes: straight moves (403), arcs (912 counter-clockwise,
// 512 clockwise) and M30 (6301).
bool IsMoveOrEnd(int code) {
    return code == 403 || code == 912 || code == 512 || code == 6301;
}

TEST_F(SampleMillProgramRecordsTest, MovesArcsCallsAndLoopsEndWhereTheProgramSays) {
    Run(samplemill::kEndToEndProgram);

    struct Want {
        int code;
        double x, y, z; // end point (arcs: z is their plane's height)
        double cx, cy;  // arc centre
    };
    const std::vector<Want> want = {
        {403, 0, 0, 10, 0, 0},     {403, 0, 0, -1, 0, 0},     {403, 20, 0, -1, 0, 0},
        {912, 30, 10, -1, 20, 10}, {512, 40, 20, -1, 40, 10}, {403, 40, 30, -1, 0, 0},
        {403, 40, 25, -1, 0, 0},   {403, 40, 20, -1, 0, 0},   {403, 35, 20, -1, 0, 0},
        {403, 30, 20, -1, 0, 0},   {403, 25, 20, -1, 0, 0},   {403, 25, 20, 10, 0, 0},
    };
    std::vector<motiontest::Record> got;
    for (const motiontest::Record& r : motiontest::Records())
        if (IsMoveOrEnd(r.code)) got.push_back(r);
    ASSERT_EQ(got.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const motiontest::Record& r = got[i];
        const Want& w = want[i];
        ASSERT_EQ(r.code, w.code);
        EXPECT_NEAR(r.values[0], w.x, 1e-9);
        EXPECT_NEAR(r.values[1], w.y, 1e-9);
        if (r.code == 403) {
            EXPECT_NEAR(r.values[2], w.z, 1e-9);
        } else {
            EXPECT_NEAR(r.values[2], w.cx, 1e-9);
            EXPECT_NEAR(r.values[3], w.cy, 1e-9);
            EXPECT_NEAR(r.values[4], w.z, 1e-9);
        }
    }
    EXPECT_EQ(got.back().code, 6301);
    EXPECT_EQ(got.back().values[0], 30.0);
    // No interpreter alarm (the cutting checks warn of the spindle and coolant the program never starts).
    const long total = GetMessageTotalCount();
    for (long serial = 1; serial <= total + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial);
            m && m->msg.code <= -2000 && m->msg.code > -3000)
            ADD_FAILURE() << "alarm " << m->msg.code;

    // The motion file holds the same move and end records, value for value, in the same order.
    ASSERT_EQ(mofin_begin(L"", nullptr), 6268);
    mof_records head;
    double values[99];
    std::vector<motiontest::Record> filed;
    while (mofin_get(&head, values) == 1) {
        motiontest::Record r;
        r.code = head.kind * 100 + head.ValueCount();
        r.values.assign(values, values + head.ValueCount());
        if (IsMoveOrEnd(r.code)) filed.push_back(r);
    }
    ASSERT_EQ(filed.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filed[i].code, got[i].code);
        EXPECT_EQ(filed[i].values, got[i].values);
    }
}

} // namespace
