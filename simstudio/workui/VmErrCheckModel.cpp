/*
 * Collects a machine model's summary and check messages from the kernel and formats them for
 * lists, count fields and a text file. Open caches the summary values and the counts, while
 * message texts stay in the kernel and are fetched by row whenever a cell, a selection or the file
 * needs them. Clearing the kernel's list therefore empties the messages but leaves the cached
 * counts as they were.
 */
#include "simstudio/workui/VmErrCheckModel.h"

#include "common/QxFile.h"
#include "nckernel/GuiPackParams.h"
#include "simstudio/workui/VmModelCalls.h"
#include "platform/Utf16.h"

#include <memory>

namespace {

std::wstring Number(long value) {
    return std::to_wstring(value);
}

} // namespace

VmErrCheckModel::VmErrCheckModel(VmModelCalls& kernel, VmErrCheckTexts texts, std::uint32_t alarmColour,
                                 std::uint32_t warningColour)
    : m_kernel(kernel), m_texts(std::move(texts)), m_alarmColour(alarmColour),
      m_warningColour(warningColour) {}

void VmErrCheckModel::Open(int mode) {
    auto pack = std::make_unique<tagGUIPackParams>(tagGUIPackParams{});
    m_summaryRows = 0;
    // If the summary can't be read, m_summaryRows stays 0 and SummaryCell returns blank cells; the
    // message part below still runs.
    if (m_kernel.guiInitVmErrCheck(pack.get()) == 0) {
        m_machineName += platform::GetUtf16(pack->szText[0]);
        m_axes = PackIntSlot(*pack, 0);
        m_components = PackIntSlot(*pack, 1);
        m_checked = PackIntSlot(*pack, 2);
        m_summaryRows = kSummaryRows;
    }
    long n = 0;
    if (mode == kShowKernelList) {
        n = m_kernel.guiGetVmErrListCount(0);
    } else {
        m_kernel.guiClearVmErrList();
        // The check's return value doubles as the number of messages, and a negative one means
        // that the check failed.
        n = m_kernel.guiVmErrCheck();
    }
    m_messageRows = n < 0 ? 0 : n;
    m_checkFailed = n < 0;
    // Kind 2 counts alarms and kind 1 warnings, while kind 0 above counts the whole list. After a
    // failure neither is asked for, and AlarmText and WarningText show "-".
    m_alarms = m_checkFailed ? 0 : m_kernel.guiGetVmErrListCount(2);
    m_warnings = m_checkFailed ? 0 : m_kernel.guiGetVmErrListCount(1);
}

VmErrSummaryCell VmErrCheckModel::SummaryCell(int row, int column) const {
    VmErrSummaryCell cell;
    if (row < 0 || row >= m_summaryRows) return cell;
    // Slot 0 is a filler that keeps the values aligned with their rows, since row 0 shows the
    // machine name instead. The marking further down ignores the column, so label and value are
    // marked together: 2 components give a bold row in the alarm colour, 3 a plain one.
    const long values[4] = {0, m_axes, m_components, m_checked};
    if (column == 0)
        cell.text = m_texts.rowLabels[row];
    else
        cell.text = row == 0 ? m_machineName : Number(values[row]);
    // Doubtful values: no axis, fewer than three components, none in the collision check.
    if ((row == 1 && m_axes < 1) || (row == 2 && m_components < 3)) {
        cell.bold = true;
        cell.colour = m_alarmColour;
    } else if (row == 3 && m_checked < 1) {
        cell.bold = true;
        cell.colour = m_warningColour;
    }
    return cell;
}

VmErrMessageCell VmErrCheckModel::MessageCell(long row) const {
    VmErrMessageCell cell;
    const tagGUIVmErrCheckMess* message = m_kernel.guiGetVmErrList(row);
    // A message that is gone leaves the default icon -1, whereas a level outside 0 to 2 falls back
    // to icon 0.
    if (message == nullptr) return cell;
    cell.text = message->text;
    // The image list holds one icon per class 0 to 2 (and a spare).
    cell.icon = message->level >= 0 && message->level <= 2 ? message->level : 0;
    return cell;
}

std::wstring VmErrCheckModel::SelectedText(long row) const {
    if (row < 0) return {};
    const tagGUIVmErrCheckMess* message = m_kernel.guiGetVmErrList(row);
    if (message == nullptr) return {};
    return std::wstring(message->text) + L"\r\n" + message->detail;
}

std::wstring VmErrCheckModel::AlarmText() const {
    return m_checkFailed ? L"-" : Number(m_alarms);
}

std::wstring VmErrCheckModel::WarningText() const {
    return m_checkFailed ? L"-" : Number(m_warnings);
}

void VmErrCheckModel::OnCloseBox() {
    m_kernel.guiClearVmErrList();
}

bool VmErrCheckModel::WriteText(const std::wstring& path, const std::tm& now) const {
    CQxFile file(932);
    if (!file.Open(path.c_str(), CQxFile::ModeWrite | CQxFile::ModeTruncate)) return false;
    char stamp[128];
    const std::size_t length =
        std::strftime(stamp, sizeof stamp, "Output Time : %Y/%m/%d %H:%M:%S\n\n", &now);
    // Widening char by char works because the format yields plain ASCII digits and punctuation.
    std::wstring text(stamp, stamp + length);
    text += m_texts.alarmLabel + L" : " + Number(m_alarms) + L"\n";
    text += m_texts.warningLabel + L" : " + Number(m_warnings) + L"\n\n";
    text += L"<" + m_texts.summaryTitle + L">\n";
    text += m_texts.rowLabels[0] + L" : " + m_machineName + L"\n";
    text += m_texts.rowLabels[1] + L" : " + Number(m_axes) + L"\n";
    text += m_texts.rowLabels[2] + L" : " + Number(m_components) + L"\n";
    text += m_texts.rowLabels[3] + L" : " + Number(m_checked) + L"\n";
    text += L"\n<" + m_texts.messageTitle + L">\n";
    for (long row = 0; row < m_messageRows; ++row) {
        const tagGUIVmErrCheckMess* message = m_kernel.guiGetVmErrList(row);
        // Rows are counted from Open, so a message that the kernel has dropped since then is
        // skipped.
        if (message == nullptr) continue;
        text += std::wstring(message->text) + message->detail + L"\n";
    }
    file.WriteString(text.c_str());
    return file.Close();
}
