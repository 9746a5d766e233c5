#pragma once

// An OSP-style turning centre (tests/data/nckernel/cycles/lap_lathe.mch, the MACTURN dialect) with
// the shape cycles and the slant commands bound, behind the whole kernel: programs run
// continuously, and every straight, arc and feed record is kept as it reaches the record consumer.

#include "LatheTestKernel.h"

#include <cmath>

namespace laptest {

// A move record: kind 3/5 straight (class feed/rapid) with its end point (X, Y, Z); 6 or 10 an arc
// with its end (Z, X) and centre (Z, X); 61 a feed (at[0]).
struct Move {
    int kind = 0;
    int pathClass = 0;
    std::array<double, 4> at{};
};

inline std::vector<Move>& Moves() {
    static std::vector<Move> moves;
    return moves;
}

inline void KeepLapRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    const double* v = b.values.data() + b.read;
    if (kind == 4 && count == 3) Moves().push_back(Move{motionKind, pathClass, {v[0], v[1], v[2], 0.0}});
    if ((kind == 6 || kind == 10) && count >= 4) Moves().push_back(Move{kind, pathClass, {v[0], v[1], v[2], v[3]}});
    if (kind == 61 && count >= 1) Moves().push_back(Move{61, 0, {v[0], 0.0, 0.0, 0.0}});
    ApplyMotionRecord(kind, motionKind, pathClass);
}

// kind and the four values of each expected move (0 for a straight move's fourth).
using Want = std::vector<std::array<double, 5>>;

inline void ExpectMoves(const std::vector<Move>& got, const Want& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, static_cast<int>(want[i][0])) << "move " << i;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[i].at[k], want[i][k + 1], 1e-9) << "move " << i << " value " << k;
    }
}

// The messages of the last run with the code.
inline long CountCode(long code) {
    long n = 0;
    for (long s = 1; const NcMessageNode* m = FindMessageBySerial(s); ++s)
        n += m->msg.code == code ? 1 : 0;
    return n;
}

} // namespace laptest

class LapKernelTest : public LatheKernelTest {
protected:
    const wchar_t* MachineFile() const override { return SIM_TEST_DATA_DIR L"/nckernel/cycles/lap_lathe.mch"; }
    void SetUp() override {
        LatheKernelTest::SetUp();
        SetMotionRecordConsumer(laptest::KeepLapRecords);
    }

    void Run(const std::string& program) {
        laptest::Moves().clear();
        LatheKernelTest::Run(program);
    }
};
