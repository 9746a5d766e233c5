// The processing optimisation's calls wired to the kernel's exports.
#include "simstudio/shell/NcKernelShell.h"
#include "simstudio/tooldlg/ProcessingOptimizeCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiReports.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiToolList.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/interp/OptimisationMarks.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunMarks.h"

namespace {

// Forwards each call to the kernel export of the same name and keeps no state of its own, so one
// instance can serve every caller. Where the export takes more arguments than the interface
// offers, the method fixes them; where it answers through a buffer, the method turns that into a
// return value or a string.
class NcProcessingOptimizeCalls final : public ProcessingOptimizeCalls {
public:
    // The leading :: is needed: the member hides the global function of the same name, so an
    // unqualified call here would call itself without end.
    std::int32_t GetOptVerifyStatus() override { return ::GetOptVerifyStatus(); }
    void SetOptVerifyStatus(std::int32_t status) override { ::SetOptVerifyStatus(status); }
    std::int16_t GetOptStartFlag() override { return ::GetOptStartFlag(); }
    void SetOptStartFlag(std::int16_t value) override { ::SetOptStartFlag(value); }
    std::int16_t GetOptSuspendFlag() override { return ::GetOptSuspendFlag(); }
    void SetOptSuspendFlag(std::int16_t value) override { ::SetOptSuspendFlag(value); }
    bool GetOptLengthOffset(long toolNumber, double* value) override {
        return ::GetOptLengthOffset(toolNumber, value);
    }
    std::int16_t guiGetOpStop() override { return ::guiGetOpStop(); }
    void guiSetOpStop(std::int16_t on) override { ::guiSetOpStop(on); }
    std::int16_t guiGetM00NoStop() override { return ::guiGetM00NoStop(); }
    void guiSetM00NoStop(std::int16_t on) override { ::guiSetM00NoStop(on); }
    std::int16_t guiGetStdBreakPoint() override {
        // The export answers through a pointer; starting from 0 gives a defined result, no bits
        // set, if it leaves the variable untouched.
        std::int16_t bits = 0;
        ::guiGetStdBreakPoint(&bits);
        return bits;
    }
    void guiSetStdBreakPoint(std::int16_t bits) override { ::guiSetStdBreakPoint(bits); }
    void ResetStop() override { ::ResetStop(); }
    void RestoreBreakPoint() override { ::RestoreBreakPoint(); }
    void ResetDumstop() override { ::ResetDumstop(); }
    std::int16_t guiSetOptT(std::int16_t on) override { return ::guiSetOptT(on); }
    void guiTermReport(long kind) override { ::guiTermReport(kind); }
    void guiClearReport() override { ::guiClearReport(); }
    long guiSetNextToolItem(long channel, long mode) override {
        // The interface leaves out the export's last two arguments, which are fixed here at 0 and
        // null.
        return ::guiSetNextToolItem(channel, mode, 0, nullptr);
    }
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        // The three trailing pointers stay null here and in the setter below, so flags and pack
        // carry the whole exchange.
        return ::guiGetCurToollistData(flags, pack, nullptr, nullptr, nullptr);
    }
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        return ::guiSetCurToollistData(flags, pack, nullptr, nullptr, nullptr);
    }
    long guiGetMaxOffset() override { return ::guiGetMaxOffset(); }
    long guiExistToollist(long channel, long kind, long number) override {
        return ::guiExistToollist(channel, kind, number, nullptr);
    }
    long guiAddToollist(long channel, long kind, long number) override {
        return ::guiAddToollist(channel, kind, number, nullptr);
    }
    long guiGetPrjLoadFile(long kind, long index, std::wstring& path, const std::wstring& project) override {
        wchar_t buffer[1024] = {};
        const long result = ::guiGetPrjLoadFile(kind, index, buffer, project.c_str());
        // A status other than 0 yields an empty path, so a caller never keeps the path of an
        // earlier call. The assignment follows the kernel call, so path and project may be the
        // same string.
        path = result == 0 ? std::wstring(buffer) : std::wstring();
        return result;
    }
    long guiSaveOptimTolFile(long channel, const wchar_t* path) override {
        return ::guiSaveOptimTolFile(channel, path);
    }
    long guiOutputCSVReport(const wchar_t* path) override { return ::guiOutputCSVReport(path); }
};

} // namespace

ProcessingOptimizeCalls* NcKernelShell::ProcessingOptimizeKernel() {
    // Built on the first call and kept until the program ends; callers share it and must not
    // delete it.
    static NcProcessingOptimizeCalls calls;
    return &calls;
}
