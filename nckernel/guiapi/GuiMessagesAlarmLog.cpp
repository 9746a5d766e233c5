// The alarm log of the customer batch cut: every alarm posted during the cut becomes a numbered line
// of a text file next to the NC program.

#include "nckernel/GuiMessages.h"

#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/nctext/NcMessageLog.h"

#include "cutsolid/slutil.h"
#include "platform/FileSystem.h"

#include <vector>

namespace {

constexpr uint64_t kCommFileEvent = 7024;

struct AlarmLogSettings {
    std::wstring logExtension;  // at most 15 characters
    std::wstring noAlarmText;   // at most 127
    std::wstring commExtension; // at most 15
    std::wstring commPath;      // at most 519
    bool open = false;
};
AlarmLogSettings g_alarm;

std::wstring WithExtension(const std::wstring& path, const std::wstring& extension) {
    if (path.empty()) return {};
    wchar_t result[520] = {};
    if (slChangeFileExtent(path.c_str(), result, extension.c_str()) < 0) return {};
    return result;
}

} // namespace

void guiBatchSetVarnelDEBCom(const wchar_t* logExtension, const wchar_t* noAlarmText,
                             const wchar_t* commExtension) {
    g_alarm.logExtension = WideOrEmpty(logExtension).substr(0, 15);
    g_alarm.noAlarmText = WideOrEmpty(noAlarmText).substr(0, 127);
    g_alarm.commExtension = WideOrEmpty(commExtension).substr(0, 15);
    g_alarm.commPath.clear();
    GetNcKernelSettings().batchCommLog = true;
}

void guiBatchCutVarnelDEBCom(long start) {
    SwitchVarnelDebCom(start);
}

void SwitchVarnelDebCom(long start) {
    if (start) {
        // A log still open from an earlier start is finished first.
        SetCommLogFileName(L"");
        const std::wstring program = GetKernelPath(5, 0);
        const std::wstring log = WithExtension(program, g_alarm.logExtension);
        g_alarm.open = !log.empty();
        if (g_alarm.open) {
            // The log starts empty; its lines count from 1.
            platform::RemoveFile(log);
            SetCommLogFileName(log);
        }
        g_alarm.commPath = WithExtension(program, g_alarm.commExtension).substr(0, 519);
        // The dialect writes its common variables into the communication file when it handles the
        // event; it gets a copy it may write into.
        const DialectEvaluator evaluator = GetControllerSelection().installedEvaluator;
        if (!g_alarm.commPath.empty() && evaluator != nullptr) {
            std::vector<wchar_t> copy(g_alarm.commPath.begin(), g_alarm.commPath.end());
            copy.resize(520, L'\0');
            evaluator(kCommFileEvent, copy.data(), nullptr, 0, nullptr, nullptr, nullptr);
        }
        return;
    }
    if (!g_alarm.open) return;
    if (GetCommLogLineCount() == 0) WriteCommLogText(g_alarm.noAlarmText);
    SetCommLogFileName(L"");
    g_alarm.open = false;
    g_alarm.commPath.clear();
}
