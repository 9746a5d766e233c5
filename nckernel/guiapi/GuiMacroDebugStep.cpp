// The macro debugger's step requests, trace level and part-trace file.
#include "nckernel/GuiMacroDebug.h"

#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunMarks.h"
#include "nckernel/nctext/NcMessageLog.h"

namespace {
constexpr int kPartTraceKind = 18, kPartTraceIndex = 1;
} // namespace

long guiMdbgSetStepOver() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    SetMacroDebugStepOver();
    return 1;
}

long guiMdbgSetStepOut() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    return SetMacroDebugStepOut();
}

void guiMdbgSetTrace(long level) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    NcKernelSettings& settings = GetNcKernelSettings();
    settings.mdbgTraceLevel = level;
    settings.mdbgTrace = level > 0;
    GetNcInterpreterState().traceMode = static_cast<int32_t>(level);
}

long guiMdbgOpenPartTrace() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    return OpenPartTrace(GetKernelPath(kPartTraceKind, kPartTraceIndex)) ? 0 : -1;
}

void guiMdbgClosePartTrace() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    ClosePartTrace();
}

void guiMdbgResetPartTrace() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    // A closed file is a finished trace the user may open in the editor: it is not emptied.
    if (GetNcKernelSettings().mdbgTrace && PartTraceOpen())
        OpenPartTrace(GetKernelPath(kPartTraceKind, kPartTraceIndex));
}
