// How the nc_run fuzz target runs a part program, shared with the test that replays its findings.
// First byte of an input: bits 0-3 and 7 the controller on the sample machine's MACRO line (bit 7
// the second bank), bit 4 the dialect evaluators in place of the controller objects, bit 5 the lathe
// in place of the mill, bit 6 the fast reader (step style 11). Needs SIM_SAMPLES_DIR.
//
// The program may begin with machine lines, each written "@" and the line (SplitInput): an ADDRESS or
// MACRO line takes the place of the sample's own, any other goes after the sample's lines. They reach
// what the two samples leave out: the other families' cycle and pattern codes, more address letters,
// the reference return, controller options.
#pragma once

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/coords/LatheContourRecorder.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/views/ProcessBreaks.h"
#include "nckernel/coords/ChannelState.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace ncrun {

inline constexpr std::array<const char*, 32> kControllers = {
    "FANUC_CNC", "FANUC_16M",  "FANUC_7M",      "FANUC_0M",  "FANUC_CNCEX", "FANUC30i",
    "FANUC15",   "FANUC_T",    "ASAHI8450_CNC", "MELDAS_M",  "MELDAS500L",  "HEIDENHAIN",
    "SIEMENS",   "OSP_M",      "OSPU100M",      "TOSNUC_M",  "MACTURN",     "MELDAS_M2A",
    "YASNAC",    "NEDAC",      "NEDAC_M",       "SEICOS_T",  "TOSNUC520",   "TOSNUC600",
    "MULTUS",    "MULTUS_L",   "FANUC_18M",     "OSP_L",     "OSP7000",     "OSP5000L",
    "OSPU100L",  "OSPP200L"};

// The index into kControllers the options choose.
inline constexpr size_t ControllerIndex(uint8_t options) {
    return static_cast<size_t>((options & 15) | ((options & 128) >> 3));
}

// One number per machine file the options can choose (controller and machine), below 64.
inline constexpr size_t MachineIndex(uint8_t options) {
    return ControllerIndex(options) | ((options & 32) ? 32u : 0u);
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An input's program split from the machine lines before it ("@" taken off, "\n" after each).
struct RunInput {
    std::string machineLines;
    std::string program;
};

inline RunInput SplitInput(std::string_view rest) {
    RunInput in;
    while (!rest.empty() && rest.front() == '@') {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        in.machineLines.append(line).push_back('\n');
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    in.program = rest;
    return in;
}

// The first word of a machine line.
inline std::string_view Keyword(std::string_view line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    line.remove_prefix(start);
    return line.substr(0, line.find_first_of(" \t\r"));
}

inline std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// The sample machine file with the controller the options choose on its MACRO line, and the machine
// lines of the input (SplitInput) in it.
inline std::string MachineText(uint8_t options, std::string_view machineLines = {}) {
    const std::string base = ReadBytes(std::string(SIM_SAMPLES_DIR) + "/machines/" +
                                       ((options & 32) ? "lathe_2axis.mch" : "vertical_mill_3axis.mch"));
    const std::string text = std::regex_replace(
        base, std::regex("MACRO +[A-Za-z0-9_]+"), std::string("MACRO     ") + kControllers[ControllerIndex(options)]);
    if (machineLines.empty()) return text;
    // A second ADDRESS line would drop every code defined before it, so it and MACRO replace.
    const std::vector<std::string_view> extra = Lines(machineLines);
    std::vector<bool> used(extra.size(), false);
    std::string out;
    for (std::string_view line : Lines(text)) {
        const std::string_view key = Keyword(line);
        for (size_t i = 0; i < extra.size() && (key == "ADDRESS" || key == "MACRO"); ++i)
            if (!used[i] && Keyword(extra[i]) == key) {
                line = extra[i];
                used[i] = true;
                break;
            }
        out.append(line).push_back('\n');
    }
    for (size_t i = 0; i < extra.size(); ++i)
        if (!used[i]) out.append(extra[i]).push_back('\n');
    return out;
}

inline bool& RecordsFinite() {
    static bool finite = true;
    return finite;
}

// Notes a record with a value that is not finite, then carries it out as the kernel does.
inline void CheckedConsumer(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    for (int64_t i = b.read; i < b.write - 1; ++i)
        if (!std::isfinite(b.values[static_cast<size_t>(i)])) RecordsFinite() = false;
    ApplyMotionRecord(kind, motionKind, pathClass);
}

// Fresh run state and the machine file at machinePath (written from MachineText), without solid
// cutting; the result of loading the machine file.
inline long Prepare(uint8_t options, const std::wstring& machinePath) {
    GetNcKernelSettings().motionFilePath.clear();
    GetNcKernelSettings().productMode = 0x20;
    SetTempEnvFlag(1, (options >> 4) & 1);
    CloseMotionFile();
    GetNcProgramNaming().pnumAddress = L"O";
    GetNcChannelTable() = NcChannelTable{};
    ResetCoordinateState();
    ResetWorkCoordinateTable();
    ResetMotionState();
    // The kernel keeps the processes of earlier runs for the reports; an input's run starts without
    // them, else the list grows with every input.
    FreeMachiningProcessList();
    const long loaded = LoadMachineFile(machinePath.c_str());
    SetMotionRecordConsumer(CheckedConsumer);
    SetToolLookup(LookupChannelTool);
    GetGuiSimSettings().solidCut = 0;
    // The kernel's own guard against endless macro loops, tightened so that a looping input ends
    // well within the fuzzer's timeout.
    GetMacroLoopLimits() = MacroLoopLimits{200, 2000};
    GetRunControlState() = RunControlState{};
    GetRunControlState().machineReady = 1;
    GetRunControlState().stepStyle = (options & 64) ? 11 : 10;
    RecordsFinite() = true;
    return loaded;
}

inline void Finish() {
    // The kernel is never ended between inputs: a cycle left open by the last one would be held past
    // the exit's leak check (the next input's reset frees it otherwise).
    DiscardLatheCycles();
    SetMotionRecordConsumer(nullptr);
    SetToolLookup(nullptr);
    CloseMotionFile();
}

} // namespace ncrun
