#pragma once

// A three-axis mill whose machine file names the HEIDENHAIN controller, running conversational
// programs through the kernel's own move, compensation and tool handlers: every motion record is
// captured with its code and values.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/dialects/HeidenhainDialect.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/ParameterFormula.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/cnc/vardats.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <string>
#include <vector>

namespace heidenhainkernel {

struct Record {
    int code;
    std::vector<double> values;
    int motionKind;
};

inline std::vector<Record> g_records;

inline void Capture(int code, const double* values, int motionKind, int) {
    g_records.push_back({code, std::vector<double>(values, values + code % 100), motionKind});
}

// The capture that also builds the rotation, scaling and mirror frames from their records, as the
// run's record consumer does: the plain capture leaves those frames unbuilt, so the points after
// such a command reach the machine as if it had not run.
inline void CaptureBuildingFrames(int code, const double* values, int motionKind, int pathClass) {
    Capture(code, values, motionKind, pathClass);
    const int kind = code / 100;
    if (kind == 42 || kind == 43 || kind == 44 || kind == 45)
        ApplyMotionRecordValues(kind, values, code % 100, motionKind, pathClass);
}

inline const char* const kMachine = "MACHINE   heidenhain_mill\n"
                                    "MACRO     HEIDENHAIN\n"
                                    "ADDRESS   G3.1M3.0X5.4Y5.4Z5.4A5.4B5.4C5.4I5.4J5.4K5.4R5.4F5.3S5.0T4.0"
                                    "N5.0O4.0P5.3L4.0H3.0D3.0Q5.4%/\n"
                                    "MODAL_GROUP 1  G00 G01 G02 G03\n"
                                    "MODAL_GROUP 2  G17 G18 G19\n"
                                    "MODAL_GROUP 3  G90 G91\n"
                                    "MODAL_GROUP 7  G40 G41 G42\n"
                                    "MODAL_GROUP 8  G49 G43 G44\n"
                                    "MODAL_GROUP_INTERPOLATION 1\n"
                                    "X_AXIS    X 1 +GX\n"
                                    "Y_AXIS    Y 2 +GY\n"
                                    "Z_AXIS    Z 3 +GZ\n"
                                    "DIMENSION 0.001 1.0\n"
                                    "RAPIDRATE 30000 30000\n"
                                    "RAPID_MOVE      G00\n"
                                    "CUTTING_MOVE    G01\n"
                                    "CLW_MOVE        G02\n"
                                    "CCW_MOVE        G03\n"
                                    "SELECT_XYPLANE  G17\n"
                                    "SELECT_ZXPLANE  G18\n"
                                    "SELECT_YZPLANE  G19\n"
                                    "SELECT_ABS      G90\n"
                                    "SELECT_INCR     G91\n"
                                    "RADIUS_COMP_CANCEL  G40\n"
                                    "RADIUS_COMP_LEFT    G41\n"
                                    "RADIUS_COMP_RIGHT   G42\n"
                                    "LENGTH_COMP_ON      G43\n"
                                    "LENGTH_COMP_CANCEL  G49\n"
                                    "SPINDLE_CLW     M03\n"
                                    "SPINDLE_OFF     M05\n"
                                    "REWIND_STOP     M30\n"
                                    "FEEDRATE        F\n"
                                    "SPINDLE_SPEED   S\n"
                                    "TOOL_NUMBER     T\n"
                                    "SET_CUTTER_LENGTH_OFFSET    H\n"
                                    "SET_CUTTER_DIAMETER_OFFSET  D\n";

} // namespace heidenhainkernel

class HeidenhainKernel : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        SetTempEnvFlag(1, 0);
        ResetCoordinateState();
        ResetWorkCoordinateTable();
        ResetMotionState();
        ASSERT_EQ(LoadMachineFile(WriteFile("heidenhain.mch", MachineText()).c_str()), 0);
        GetRunControlState().machineReady = 1;
        heidenhainkernel::g_records.clear();
        SetMotionRecordInterceptor(heidenhainkernel::Capture);
        SetCompensationPassThrough(true);
    }
    void TearDown() override {
        SetCompensationPassThrough(false);
        SetMotionRecordInterceptor(nullptr);
        LoadMachineFile(nullptr);
        NcKernelTest::TearDown();
    }
    // Frame commands take effect in the run from here on (see CaptureBuildingFrames).
    void BuildFrames() { SetMotionRecordInterceptor(heidenhainkernel::CaptureBuildingFrames); }
    // Another controller's mill with the same capture.
    virtual const char* MachineText() const { return heidenhainkernel::kMachine; }
    // The program from the given start point to its end. On the HEIDENHAIN mill the run starts after
    // the dialect reset run control sends before every run (the plane, the call stack and open cycles
    // go); other controllers' mills keep their streams to the program's own records (a SIEMENS reset
    // writes a frame cancel).
    void Run(const std::string& program, double x = 0, double y = 0, double z = 0) {
        LoadText(program);
        ResetInterpreterRun();
        if (MachineText() == heidenhainkernel::kMachine) CncResetDialect();
        ClearMessageList(0);
        heidenhainkernel::g_records.clear();
        SetProgramPosition(x, y, z);
        MachinePosition()[0] = x, MachinePosition()[1] = y, MachinePosition()[2] = z;
        contexec();
    }
    static std::vector<heidenhainkernel::Record> Of(int code) {
        std::vector<heidenhainkernel::Record> out;
        for (const auto& r : heidenhainkernel::g_records)
            if (r.code == code) out.push_back(r);
        return out;
    }
    static const std::vector<heidenhainkernel::Record>& Records() { return heidenhainkernel::g_records; }
    // The alarms posted (negative codes; the informational texts are left out).
    static std::vector<long> Codes() {
        std::vector<long> codes;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code < 0) codes.push_back(n->msg.code);
        return codes;
    }
    // The one alarm of a block written wrong: -2007, its text naming the block.
    static void ExpectWrittenWrong(const std::string& block) {
        EXPECT_EQ(Codes(), (std::vector<long>{-2007}));
        const NcMessageNode* m = FindMessageBySerial(1);
        ASSERT_NE(m, nullptr);
        EXPECT_NE(std::wstring(m->msg.word).find(std::wstring(block.begin(), block.end())), std::wstring::npos)
            << "the message names the block";
    }
    static double Q(long n) {
        vardats v;
        CncReadVariable(&v, n);
        return v.value;
    }
};
