// Coordinate commands run through the block step of the interpreter on the small test mill: work
// selection, local offset and origin setting between moves, block by block.

#include "nckernel/coords/OriginSetting.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"

#include "nckernel/support/CoordKernelTest.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "../interp/TestMachine.h"

#include <string>

namespace {

struct P3 {
    double x, y, z;
};

// Feeds program text to the interpreter one block at a time and compares program and machine
// positions after it, with the emitted motion records captured on the side.
class CoordProgramTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        testmachine::SetUp();
        ResetInterpreterRun();
        GetNcRunState().RunMode = 1202;
        ResetNcInterpState();
        GetNcInterpreterState() = NcInterpreterState{};
        NcChannelTable& channels = GetNcChannelTable();
        channels = NcChannelTable{};
        for (int i = 0; i < kNcChannelCount; ++i)
            channels.records[i].originIndex = i;
        ResetCoordinateState();
        ResetWorkCoordinateTable();
        testmachine::Define(L"SELECT_WORK52", L"G52", OnCmd_SELECT_WORK52);
        testmachine::Define(L"SELECT_WORK54", L"G54", OnCmd_SELECT_WORK54);
        testmachine::Define(L"SELECT_WORK55", L"G55", OnCmd_SELECT_WORK55);
        testmachine::Define(L"SET_ORIGIN", L"G92", OnCmd_SET_ORIGIN);
        WorkCoordEntry* table = WorkCoordinateTable();
        // Row e fills table entry e; row 0 is skipped. Entry 1 is added under both work systems,
        // entry 2 serves G54 and entry 3 serves G55.
        const double entries[4][3] = {{0, 0, 0}, {1, 2, 3}, {100, 50, -200}, {-100, 0, -150}};
        for (int e = 1; e < 4; ++e)
            for (int i = 0; i < 3; ++i)
                table[e].offset[i] = entries[e][i];
        s_records.clear();
        SetMotionRecordInterceptor(Capture);
    }
    void TearDown() override {
        // Capture is unhooked first, so the rest of the teardown adds no records.
        SetMotionRecordInterceptor(nullptr);
        GetNcRunState().RunMode = 0;
        FreeCommandDefinitions();
        NcKernelTest::TearDown();
    }

    static void Run(const std::wstring& block) {
        // The block step takes a writable buffer, hence the local copy with its line end.
        std::wstring text = block + L"\n";
        UpdateAfterBlockExec(text.data());
    }
    static void ExpectPositions(P3 program, P3 machine) {
        const double* p = ProgramPosition();
        const double* m = MachinePosition();
        EXPECT_NEAR(p[0], program.x, 1e-9);
        EXPECT_NEAR(p[1], program.y, 1e-9);
        EXPECT_NEAR(p[2], program.z, 1e-9);
        EXPECT_NEAR(m[0], machine.x, 1e-9);
        EXPECT_NEAR(m[1], machine.y, 1e-9);
        EXPECT_NEAR(m[2], machine.z, 1e-9);
    }

    // Static because the interceptor is a plain function without a fixture object; it outlives
    // each test, so SetUp clears it.
    static inline std::vector<CapturedRecord> s_records;

private:
    static void Capture(int code, const double* values, int headType, int pathClass) {
        CapturedRecord r;
        r.code = code;
        // The last two digits of a record code are its value count: 4703 carries 3 values, 4601
        // carries 1.
        r.values.assign(values, values + code % 100);
        r.headType = headType;
        r.pathClass = pathClass;
        s_records.push_back(r);
    }
};

TEST_F(CoordProgramTest, WorkOffsetsLocalOffsetAndOriginSettingBlockByBlock) {
    Run(L"G90 G54 G00 X0 Y0 Z50");
    // Machine = program + entry 2 + entry 1: X 0 + 100 + 1 = 101, Z 50 - 200 + 3 = -147.
    ExpectPositions({0, 0, 50}, {101, 52, -147});

    s_records.clear();
    Run(L"G55");
    // Selecting a system moves nothing, so the program position is recomputed: X 101 - (-100 + 1)
    // = 200.
    ExpectPositions({200, 50, 0}, {101, 52, -147});
    ASSERT_EQ(s_records.size(), 2u);
    EXPECT_EQ(s_records[0].code, 4601);
    EXPECT_EQ(s_records[0].values[0], 3);
    EXPECT_EQ(s_records[1].code, 4703);
    EXPECT_EQ(s_records[1].values, (std::vector<double>{200, 50, 0}));

    Run(L"G52 X5 Y-5");
    // The local offset is subtracted from the program position: 200 - 5 = 195 and 50 + 5 = 55.
    ExpectPositions({195, 55, 0}, {101, 52, -147});
    Run(L"G01 X0 Y0 F200");
    // Now the machine moves: X 0 + 5 - 99 = -94; Z has no word and stays.
    ExpectPositions({0, 0, 0}, {-94, -3, -147});
    Run(L"G92 X10 Y10");
    ExpectPositions({10, 10, 0}, {-94, -3, -147});
    const double* shift = GetCoordinateState().OriginShift;
    // The shift takes in the local offset as well: X 5 - 10 = -5, Y -5 - 10 = -15.
    EXPECT_EQ(shift[0], -5);
    EXPECT_EQ(shift[1], -15);
    EXPECT_EQ(shift[2], 0);
    Run(L"G00 X0 Y0");
    // Only the shift and the work offsets count here: X -99 - 5 = -104, Y 2 - 15 = -13.
    ExpectPositions({0, 0, 0}, {-104, -13, -147});
}

} // namespace
