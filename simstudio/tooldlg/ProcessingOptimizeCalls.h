// What the processing optimisation asks of the kernel: the procedure's flags and status, the run
// settings it replaces for its passes, channel 0's tool list and the two result writers. The defaults
// answer as a kernel without a loaded machine; the program wires the exports, tests record.
#pragma once

#include <cstdint>
#include <string>

struct tagGUIPackParams;

class ProcessingOptimizeCalls {
public:
    virtual ~ProcessingOptimizeCalls() = default;

    // The procedure's state: 1 optimisation pass, 2 verification pass, 3 finished.
    virtual std::int32_t GetOptVerifyStatus() { return 0; }
    virtual void SetOptVerifyStatus(std::int32_t /*status*/) {}
    // Set by the kernel when a pass reached the end of the program.
    virtual std::int16_t GetOptStartFlag() { return 0; }
    virtual void SetOptStartFlag(std::int16_t /*value*/) {}
    // Set when the user interrupted a pass.
    virtual std::int16_t GetOptSuspendFlag() { return 0; }
    virtual void SetOptSuspendFlag(std::int16_t /*value*/) {}
    // The optimised length of a tool of the current channel: false when it has none.
    virtual bool GetOptLengthOffset(long /*toolNumber*/, double* /*value*/) { return false; }

    // Run settings the passes replace.
    virtual std::int16_t guiGetOpStop() { return 0; }
    virtual void guiSetOpStop(std::int16_t /*on*/) {}
    virtual std::int16_t guiGetM00NoStop() { return 0; }
    virtual void guiSetM00NoStop(std::int16_t /*on*/) {}
    virtual std::int16_t guiGetStdBreakPoint() { return 0; }
    virtual void guiSetStdBreakPoint(std::int16_t /*bits*/) {}
    // The program's stop marks taken out (and remembered), put back, and its dummy stops cleared.
    virtual void ResetStop() {}
    virtual void RestoreBreakPoint() {}
    virtual void ResetDumstop() {}
    virtual std::int16_t guiSetOptT(std::int16_t /*on*/) { return 0; }
    virtual void guiTermReport(long /*kind*/) {}
    virtual void guiClearReport() {}

    // Channel 0's tool list, as the tool dialogs walk and edit it.
    virtual long guiSetNextToolItem(long /*channel*/, long /*mode*/) { return -1; }
    virtual long guiGetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiGetMaxOffset() { return 10000; }
    virtual long guiExistToollist(long /*channel*/, long /*kind*/, long /*number*/) { return 0; }
    virtual long guiAddToollist(long /*channel*/, long /*kind*/, long /*number*/) { return -1; }

    // The project's file of a kind (0 with the path set), and the two result writers (0 when written).
    virtual long guiGetPrjLoadFile(long /*kind*/, long /*index*/, std::wstring& path,
                                   const std::wstring& /*project*/) {
        path.clear();
        return -1;
    }
    virtual long guiSaveOptimTolFile(long /*channel*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiOutputCSVReport(const wchar_t* /*path*/) { return -1; }
};
