// The tool definition statement ENTOOL: tool 99 is defined from the statement's items (or from the
// definition kept while #9299 is 0) and mounted.

#include "nckernel/cnc/CNCFanucBase.h"

#include "common/QxFile.h"
#include "nckernel/dialects/EnTool.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/HoleReport.h"
#include "platform/FileSystem.h"
#include "cutsolid/slutil.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <vector>

namespace {

constexpr long kTool = 99;
constexpr int kTapered = 90004;
constexpr double kPi = 3.14159265358979323846;

} // namespace

bool CNCFanucBase::RunEnTool(const wchar_t* arguments, int count) {
    const int32_t mode = GetNcRunState().RunMode;
    if (mode == 1204 || mode == 1205) return false;
    const auto fail = [this](long code, long index) {
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(code, 0, MessageSite | (index << 24), 0);
    };
    vardats modeCell; // #9299
    GetVariable(&modeCell, 9299);
    const double entoolMode = modeCell.state != 0 ? modeCell.value : 0.0;
    const bool keepsFile = ToolDefinition.keepsFile;
    double p[16] = {};
    std::wstring kind;
    if (entoolMode >= 0) {
        std::wstring line(arguments, static_cast<size_t>(count));
        std::vector<tagSLNcitem> items(SL_ITEM_COUNT);
        const long n = slNcGetItem(line.data(), items.data(), 0);
        if (n < 8) {
            fail(-200, 0);
            return false;
        }
        const int used = static_cast<int>(std::min<long>(n, 16));
        for (int i = 1; i < used; ++i) {
            MacroExprResult r;
            EvaluateExpressionText(r, items[i], static_cast<int>(std::wcslen(items[i])), 1.0, 0);
            p[i] = r.value;
        }
        const int code = LookupToolDefLangWord(items[0]);
        if (code == kTapered && p[6] > 0) {
            const double a = p[4];
            const double length = p[6] / std::tan((a + 90.0) * 0.5 * kPi / 180.0);
            // A width that is no number cannot fit any taper.
            if (!std::isfinite(length) || (a != 0 && std::cos(a * kPi / 180.0) * length > p[6])) {
                fail(-1101, 1);
                return false;
            }
            if (2 * length > p[1]) p[1] = 2 * length;
        }
        p[0] = code * 100000000.0 + kTool;
        kind = items[0];
        if (entoolMode == 0) {
            std::copy(p, p + 16, KeptTool.parameters);
            KeptTool.kind = kind;
            KeptTool.kept = true;
        }
    } else {
        if (!KeptTool.kept) {
            fail(-200, 0);
            return false;
        }
        std::copy(KeptTool.parameters, KeptTool.parameters + 16, p);
        kind = KeptTool.kind;
    }
    ToolSelectionState& selection = GetToolSelectionState();
    if (keepsFile) {
        // Build the new magazine first: a failure keeps the one in use.
        const std::wstring path = EntoolToolFilePath();
        std::error_code ignored;
        std::filesystem::remove(platform::NativePath(path), ignored);
        CQxFile file(932);
        if (file.OpenForWrite(path.c_str())) {
            file.WriteString(FormatToolLine(kTool, kind, p).c_str());
            file.Close();
        }
        // A file no magazine can be built from keeps the current tool channel's magazine as it is.
        tagToolMagazine* trial = qxlCreateToolMagazine();
        if (trial == nullptr) return false;
        const long built = qxlBuildToolMagazine(trial, path.c_str(), 40.0, 100.0, false);
        qxlDestroyToolMagazine(trial);
        if (built != 0) {
            fail(-200, 0);
            return false;
        }
        // The tool change takes tool 99 from the channel's magazine: the new one replaces it.
        const int channel = CurrentToolChannel();
        // Replacing the magazine frees the hole list, whose steps point at its tools; a run that was
        // recording holes records the rest of them in a fresh list instead of none.
        const bool recording = GetKernelHoleList() != nullptr;
        const long created = CreateToolMagazine(channel);
        if (recording) ResetKernelHoleList();
        if (created != 0) return false;
        if (qxlBuildToolMagazine(ToolChannelMagazine(channel), path.c_str(), 40.0, 100.0, false) != 0) {
            fail(-200, 0);
            return false;
        }
    }
    selection.SelectedToolNumber = kTool;
    selection.ToolNumber = kTool;
    // The loaded tool (#4400) is the defined one, changed in or not.
    selection.LoadedToolNumber = kTool;
    GetActiveToolState().ActiveToolNumber = kTool;
    if (ToolDefinition.changesTool) {
        UnloadCurrentTool();
        ExecuteToolChange(1);
    }
    if (!keepsFile) {
        double record[21] = {};
        std::copy(p, p + 15, record);
        PutMotionRecord(5015, record, 0, 0);
    }
    return true;
}
