// The small dialogs that the tool definition dialogs open or embed, without their windows: the
// editor of one tool-definition parameter set, the usage report of a tool, the holder and attachment
// picker and the DXF layer picker.
#pragma once

#include "simstudio/tooldlg/ToolListCalls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kToolParamValues = 20;

// One parameter set's 20 values, edited in a list of two columns (row number, value).
class CToolParamsModel {
public:
    CToolParamsModel(ToolListCalls& kernel, int paramSet, const double* values, int decimals);

    int ParamSet() const { return m_paramSet; }
    const std::array<double, kToolParamValues>& Values() const { return m_values; }
    // "-- name --" and the hint below it, when `names` has the set; empty otherwise.
    std::wstring Heading(const std::vector<std::wstring>& names) const;
    std::wstring CellText(int row, int column) const;
    // An edit may begin only in the dialog's own list, while no job and no batch file runs.
    static bool EditMayBegin(bool ownList, std::uint32_t runningJobWord, std::uint32_t interactionModeWord,
                             bool batchRunning);
    // The edited text of a row (none: the edit was cancelled); the value is kept as it is shown.
    void EditEnded(int row, const std::wstring* text);
    // OK: the kernel takes the values.
    void Store();

private:
    ToolListCalls& m_kernel;
    int m_paramSet;
    int m_decimals;
    std::array<double, kToolParamValues> m_values{};
};

// The five labels and values of a tool's usage report.
struct ToolUsageTexts {
    std::array<std::wstring, 5> labels;
    std::array<std::wstring, 5> values;
};
// Labels by the time display's unit kind.
std::array<std::wstring, 5> ToolUsageLabels(int unitKind);
// The values of a pack holding the figures in int slots 32 to 34 (single precision) and double
// slots 14 and 15.
std::array<std::wstring, 5> ToolUsageValues(ToolListCalls& kernel, const tagGUIPackParams& pack, int decimals);
// The same with the time display's conversion of minutes under a number format.
using ToolTimeText = std::function<std::wstring(double minutes, const std::wstring& format)>;
std::array<std::wstring, 5> ToolUsageValues(const ToolTimeText& timeText, const tagGUIPackParams& pack,
                                            int decimals);
// A cleared pack holding only a tool's usage figures taken from its data (the group of data flag
// 0x20), as the tool dialogs hand them to their report page.
std::unique_ptr<tagGUIPackParams> ToolUsagePack(const tagGUIPackParams& toolData);

// The holder or attachment picker's rows.
namespace tool_pick {
inline constexpr int kHolders = 0x1;
inline constexpr int kPlainAttachments = 0x10000;
inline constexpr int kShapeAttachments = 0x20000;
} // namespace tool_pick

struct ToolPickColumn {
    std::uint32_t labelId;
    int width;
};
struct ToolPickRow {
    std::vector<std::wstring> cells;
    bool selected = false;
};

class CToolSelectHolderModel {
public:
    CToolSelectHolderModel(ToolListCalls& kernel, int list, long currentNumber, int mode);

    bool Holders() const { return (m_mode & tool_pick::kHolders) != 0; }
    std::uint32_t CaptionId() const { return Holders() ? 542 : 20634; }
    std::vector<ToolPickColumn> Columns() const;
    const std::vector<ToolPickRow>& Fill();
    const std::vector<ToolPickRow>& Rows() const { return m_rows; }
    // OK with the first selected row (-1 none): false when nothing is selected (the dialog stays).
    bool Choose(int row);
    long CurrentNumber() const { return m_currentNumber; }

private:
    ToolListCalls& m_kernel;
    int m_list;
    long m_currentNumber;
    int m_mode;
    std::vector<ToolPickRow> m_rows;
};

// The layers of the drawing the kernel has read: their names in slot order. `failed` is set when
// the kernel had no drawing (the names read so far stay).
std::vector<std::wstring> ReadDxfLayers(ToolListCalls& kernel, bool& failed);
