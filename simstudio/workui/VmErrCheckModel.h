// The machine-model error list without the toolkit: the model's summary with its doubtful values
// marked, the check's messages and counts as the kernel holds them, and the text file of all of it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class VmModelCalls;

// One cell of the summary list.
struct VmErrSummaryCell {
    std::wstring text;
    bool bold = false;
    std::uint32_t colour = 0; // a COLORREF; meaningful only when bold
};

// One row of the message list; icon -1 when the kernel no longer has the message.
struct VmErrMessageCell {
    std::wstring text;
    int icon = -1;
};

// The texts the list takes from the string table.
struct VmErrCheckTexts {
    std::wstring rowLabels[4]; // machine name, axes, components, components in the collision check
    std::wstring alarmLabel;   // the alarm count's label
    std::wstring warningLabel;
    std::wstring summaryTitle;
    std::wstring messageTitle;
};

class VmErrCheckModel {
public:
    static constexpr int kShowKernelList = 1; // the main frame's mode
    static constexpr int kCheckFirst = 0;
    static constexpr int kSummaryRows = 4;

    VmErrCheckModel(VmModelCalls& kernel, VmErrCheckTexts texts, std::uint32_t alarmColour,
                    std::uint32_t warningColour);

    // Reads the summary and the message list (mode 0 clears the list and checks the model first).
    void Open(int mode);
    int SummaryRowCount() const { return m_summaryRows; }
    long MessageRowCount() const { return m_messageRows; }
    VmErrSummaryCell SummaryCell(int row, int column) const;
    VmErrMessageCell MessageCell(long row) const;
    // The selected message with its detail, empty when the kernel has no such message.
    std::wstring SelectedText(long row) const;
    // What the count edits show: "%ld", or "-" after a failed check.
    std::wstring AlarmText() const;
    std::wstring WarningText() const;
    long AlarmCount() const { return m_alarms; }
    long WarningCount() const { return m_warnings; }
    // The close box: the kernel's list is cleared.
    void OnCloseBox();
    // The whole content as a text file (code page 932, CR LF), stamped with `now`; false when the file
    // cannot be opened.
    bool WriteText(const std::wstring& path, const std::tm& now) const;

private:
    VmModelCalls& m_kernel;
    VmErrCheckTexts m_texts;
    std::uint32_t m_alarmColour;
    std::uint32_t m_warningColour;
    std::wstring m_machineName;
    long m_axes = 0, m_components = 0, m_checked = 0;
    int m_summaryRows = 0;
    long m_messageRows = 0;
    bool m_checkFailed = false;
    long m_alarms = 0, m_warnings = 0;
};
