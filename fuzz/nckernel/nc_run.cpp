// A part program run through the interpreter on the sample machines, without a view and without solid
// cutting. First byte: bits 0-3 the controller on the machine file's MACRO line, bit 4 the dialect
// evaluators in place of the controller objects, bit 5 the lathe in place of the mill, bit 6 the fast
// reader (step style 11). The rest, at most 2 KB, is the program file.
//
// Whatever the program, the run ends (libFuzzer's -timeout catches one that does not), every value of
// every motion record and the position and feed left behind are finite, and a run stopped by a stop
// request was stopped by an alarm: the message list holds one.
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/cnc/CNCFanucBase.h"
#include "fuzz/FuzzSupport.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

constexpr std::array<const char*, 16> kControllers = {
    "FANUC_CNC",     "FANUC_16M", "FANUC_7M",   "FANUC_0M",   "FANUC_CNCEX", "FANUC30i",
    "FANUC15",       "FANUC_T",   "ASAHI8450_CNC", "MELDAS_M", "MELDAS500L",  "HEIDENHAIN",
    "SIEMENS",       "OSP_M",     "OSPU100M",   "TOSNUC_M"};

std::string ReadSample(const char* name) {
    std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The machine file of each machine and controller, written once into the private folder.
std::wstring MachinePath(bool lathe, size_t controller) {
    static std::array<std::array<std::wstring, kControllers.size()>, 2> paths;
    std::wstring& path = paths[lathe][controller];
    if (path.empty()) {
        const std::string base = ReadSample(lathe ? "lathe_2axis.mch" : "vertical_mill_3axis.mch");
        FUZZ_CHECK(!base.empty());
        const std::string text = std::regex_replace(base, std::regex("MACRO +[A-Za-z0-9_]+"),
                                                    std::string("MACRO     ") + kControllers[controller]);
        const std::string name = std::string(lathe ? "lathe_" : "mill_") + kControllers[controller] + ".mch";
        fuzz::WriteInput(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        path = fuzz::PathOf(name);
    }
    return path;
}

bool g_recordsFinite = true;

// Checks every value of the record, then carries it out as the kernel does.
void CheckedConsumer(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    for (int64_t i = b.read; i < b.write - 1; ++i)
        if (!std::isfinite(b.values[static_cast<size_t>(i)])) g_recordsFinite = false;
    ApplyMotionRecord(kind, motionKind, pathClass);
}

// An alarm among the messages posted after the serial.
bool HasAlarmAfter(long serial) {
    for (long s = serial + 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
        if (n->msg.kind == 2) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 2049) return 0;
    static const bool ready = [] {
        SetNcTextBufferLines(20000);
        std::atexit([] { FreeMessageList(); });
        return InitMessageList() == 0 && AllocNcTextBuffer() == 0;
    }();
    FUZZ_CHECK(ready);
    const uint8_t options = data[0];
    const size_t controller = options & 15;
    const bool lathe = (options & 32) != 0;

    ResetNcKernelState();
    ClearMacroLibraries();
    ClearMessageList(0);
    GetNcKernelSettings().workFolder = fuzz::Folder().wstring();
    GetNcKernelSettings().motionFilePath.clear();
    GetNcKernelSettings().productMode = 0x20;
    SetTempEnvFlag(1, (options >> 4) & 1);
    CloseMotionFile();
    GetNcProgramNaming().pnumAddress = L"O";
    GetNcChannelTable() = NcChannelTable{};
    ResetCoordinateState();
    ResetWorkCoordinateTable();
    ResetMotionState();
    FUZZ_CHECK(LoadMachineFile(MachinePath(lathe, controller).c_str()) == 0);
    SetMotionRecordConsumer(CheckedConsumer);
    SetToolLookup(LookupChannelTool);
    GetGuiSimSettings().solidCut = 0;
    // The kernel's own guard against endless macro loops, tightened so that a looping input ends
    // well within the fuzzer's timeout.
    GetMacroLoopLimits() = MacroLoopLimits{500, 5000};
    GetRunControlState() = RunControlState{};
    GetRunControlState().machineReady = 1;
    GetRunControlState().stepStyle = (options & 64) ? 11 : 10;
    g_recordsFinite = true;

    const std::wstring path = fuzz::WriteInput("program.nc", data + 1, size - 1);
    const long loaded = LoadNcProgram(path);
    if (loaded == 0) {
        treset_sw(0);
        ResetTextCursor();
        const NcMessageNode* before = GetLastPostedMessage();
        const long mark = before ? before->serial : 0;
        contexec();
        FUZZ_CHECK(g_recordsFinite);
        const double* p = ProgramPosition();
        FUZZ_CHECK(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
        const double* m = MachinePosition();
        FUZZ_CHECK(std::isfinite(m[0]) && std::isfinite(m[1]) && std::isfinite(m[2]));
        FUZZ_CHECK(std::isfinite(GetFeedRateState().currentFeed));
        const MotionReplayState& replay = GetMotionReplayState();
        FUZZ_CHECK(std::isfinite(replay.feed) && std::isfinite(replay.current[0]) &&
                   std::isfinite(replay.current[1]) && std::isfinite(replay.current[2]));
        if (GetRunControlState().stopRequest != 0) FUZZ_CHECK(HasAlarmAfter(mark));
    } else {
        FUZZ_CHECK(loaded < 0);
    }
    SetMotionRecordConsumer(nullptr);
    SetToolLookup(nullptr);
    CloseMotionFile();
    return 0;
}
