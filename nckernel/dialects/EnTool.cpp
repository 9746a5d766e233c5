#include "nckernel/dialects/EnTool.h"

#include "nckernel/dialects/FanucDialect.h"

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "cutsolid/slutil.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr long kTool = 99;
constexpr int kTapered = 90004;
constexpr double kPi = 3.14159265358979323846;

template <typename... Args> std::wstring Format(const wchar_t* format, Args... args) {
    const long length = FormatWidePortableLength(format, args...);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    if (FormatWidePortable(buffer.data(), buffer.size(), format, args...) <= 0) return {};
    return std::wstring(buffer.data());
}

} // namespace

std::wstring FormatBullnoseToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3,
                                    double p4, double p8) {
    return Format(L"T%02ld %s %lf %lf %lf %lf %lf", tool, kind, p1, p2, p3, p4, p8);
}

std::wstring FormatTaperedToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3, double p6,
                                   double p4, double p5, double p8) {
    return Format(L"T%02ld %s %lf %lf %lf %lf %lf %lf %lf", tool, kind, p1, p2, p3, p6, p4, p5, p8);
}

std::wstring FormatStepTaperToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3,
                                     double p4, double p5, double p6, double p7, double p8) {
    return Format(L"T%02ld %s %lf %lf %lf %lf %lf %lf %lf %lf", tool, kind, p1, p2, p3, p4, p5, p6, p7, p8);
}

std::wstring FormatBasicToolLine(long tool, const wchar_t* kind, double p1, double p2, double p3, double p8) {
    return Format(L"T%02ld %s %lf %lf %lf %lf", tool, kind, p1, p2, p3, p8);
}

std::wstring FormatToolLine(long tool, const std::wstring& kind, const double p[16]) {
    const wchar_t* k = kind.c_str();
    if (kind == L"BULLNOSE") return FormatBullnoseToolLine(tool, k, p[1], p[2], p[3], p[4], p[8]);
    if (kind == L"TAPERED") return FormatTaperedToolLine(tool, k, p[1], p[2], p[3], p[6], p[4], p[5], p[8]);
    if (kind == L"STEPTAPER")
        return FormatStepTaperToolLine(tool, k, p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
    return FormatBasicToolLine(tool, k, p[1], p[2], p[3], p[8]);
}

int LookupToolDefLangWord(const wchar_t* word) {
    if (word != nullptr)
        for (const tagToolDefLang* row = qxl_tooldeflang; row->word != nullptr; ++row)
            if (std::wcscmp(row->word, word) == 0) return row->code;
    return 90001;
}

std::wstring EntoolToolFilePath() {
    std::wstring folder = GetNcKernelSettings().workFolder;
    if (folder.empty()) platform::GetTempFolder(folder);
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
    // Two kernels in one folder must not share the file.
    return folder + L"__TMP_FOR_ENTOOL_" + std::to_wstring(static_cast<long>(::getpid())) + L".tol";
}

FanucDialect::~FanucDialect() {
    if (ToolMagazine != nullptr) qxlDestroyToolMagazine(ToolMagazine);
}

void FanucDialect::RunEnTool(const wchar_t* arguments, int count) {
    const int32_t mode = GetNcRunState().RunMode;
    if (mode == 1204 || mode == 1205) return;
    const auto fail = [this](long code, long index) {
        SetMessageWord(GetNcTextBuffer().blockStart);
        PostNcMessage(code, 0, MessageSite | (index << 24), 0);
    };
    const vardats& modeCell = GetMacroVariableStorage().dialect300[299]; // #9299
    const double entoolMode = modeCell.state != 0 ? modeCell.value : 0.0;
    const bool keepsFile = Data.member == FanucMember::Cnc || Data.member == FanucMember::Fanuc30i;
    double p[16] = {};
    std::wstring kind;
    if (entoolMode >= 0) {
        std::wstring line(arguments, static_cast<size_t>(count));
        std::vector<tagSLNcitem> items(SL_ITEM_COUNT);
        const long n = slNcGetItem(line.data(), items.data(), 0);
        if (n < 8) {
            fail(-200, 0);
            return;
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
                return;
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
            return;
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
        tagToolMagazine* magazine = qxlCreateToolMagazine();
        if (magazine == nullptr) return;
        if (qxlBuildToolMagazine(magazine, path.c_str(), 40.0, 100.0, false) != 0) {
            qxlDestroyToolMagazine(magazine);
            fail(-200, 0);
            return;
        }
        if (ToolMagazine != nullptr) qxlDestroyToolMagazine(ToolMagazine);
        ToolMagazine = magazine;
    }
    selection.SelectedToolNumber = kTool;
    selection.ToolNumber = kTool;
    GetActiveToolState().ActiveToolNumber = kTool;
    Cells[11] = static_cast<double>(kTool); // #4400
    if (Data.member != FanucMember::FanucT) {
        UnloadCurrentTool();
        ExecuteToolChange(1);
    }
    if (!keepsFile) {
        double record[21] = {};
        std::copy(p, p + 15, record);
        PutMotionRecord(5015, record, 0, 0);
    }
}
