#pragma once

// A Fanuc-style mill for the motion tests: the command rows of the kernel's table bound to G, M, D,
// H, F, N and S words; programs run block by block through the interpreter and every motion record
// is kept as it reaches the record consumer.

#include "nckernel/cnc/CNC.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include "MotionMachineDef.h"
#include "../interp/MotionFileImage.h"
#include "../support/NcKernelTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace motiontest {

struct Record {
    int code = 0;
    std::vector<double> values;
    int kind = 0;
    int pathClass = 0;
    // A line's end, or an XY arc's, through the frames in force when the record is carried out:
    // where the stock meets the tool.
    double machine[3] = {};
};

inline std::vector<Record>& Records() {
    static std::vector<Record> records;
    return records;
}

// Keeps the record, then carries it out as the kernel does.
inline void Consumer(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    Record r;
    r.code = kind * 100 + count;
    r.values.assign(b.values.begin() + b.read, b.values.begin() + b.read + count);
    r.kind = motionKind;
    r.pathClass = pathClass;
    if (r.code == 403 || ((kind == 5 || kind == 9) && count == 12))
        ProgramToMachinePosition(r.values[0], r.values[1], r.values[kind == 4 ? 2 : 4], r.machine, nullptr,
                                 nullptr);
    Records().push_back(r);
    ApplyMotionRecord(kind, motionKind, pathClass);
}

// Messages of a code, in the order posted.
inline int CountMessages(long code) {
    int n = 0;
    const long total = GetMessageTotalCount();
    for (long serial = 1; serial <= total + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m && m->msg.code == code) ++n;
    return n;
}

class MotionProgramTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        // A turning machine read by an earlier test leaves its axis table (a reset marks X as a
        // diameter from it) and its incremental letters in the kept settings.
        GetNcMachineAxes() = NcMachineAxes{};
        for (wchar_t& letter : GetNcMachineKeptSettings().incrementalLetter)
            letter = 0;
        DeclareMachine();
        NcChannelTable& channels = GetNcChannelTable();
        channels = NcChannelTable{};
        for (int i = 0; i < kNcChannelCount; ++i)
            channels.records[i].originIndex = i;
        ResetCoordinateState();
        ResetWorkCoordinateTable();
        ResetNcMachineSettings();
        ResetMotionState();
        SetMotionRecordConsumer(Consumer);
        Records().clear();
        GetRunControlState() = RunControlState{};
        GetRunControlState().machineReady = 1;
        // The controller object answers the D word's value: geometry plus wear of the number.
        int32_t created = 0;
        CreateCnc(created, 1, {});
        ASSERT_EQ(created, 1);
    }
    void TearDown() override {
        CloseMotionFile();
        SetMotionRecordConsumer(nullptr);
        SetCuttingDispatch(nullptr);
        FreeCommandDefinitions();
        DestroyActiveCnc();
        NcKernelTest::TearDown();
    }

    // Loads the program, resets the run and runs it to its end (or to a stop).
    void Run(const std::string& program) {
        ASSERT_EQ(LoadNcProgram(WriteFile("prog.nc", program)), 0);
        SetSampleKernelPaths();
        treset_sw(0);
        ResetTextCursor();
        Records().clear();
        contexec();
    }

    // End points (first three values) of the records with the code and kind.
    static std::vector<std::vector<double>> Points(int code, int kind) {
        std::vector<std::vector<double>> out;
        for (const Record& r : Records())
            if (r.code == code && r.kind == kind) out.push_back({r.values[0], r.values[1], r.values[2]});
        return out;
    }
    // Records that cut (kind 3) or move rapidly (kind 5), in order: the tool's own path.
    static std::vector<Record> ToolPath() {
        std::vector<Record> out;
        for (const Record& r : Records())
            if ((r.code == 403 || r.code % 100 == 12) && (r.kind == 3 || r.kind == 5)) out.push_back(r);
        return out;
    }
};

} // namespace motiontest
