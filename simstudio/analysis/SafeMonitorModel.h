// The safe-monitor record dialog without the toolkit: the kernel's list of recorded run states, the
// marks for deletion, the load of one record for its replay, and the size-information mode. The
// records belong to the kernel; the model only reads and flags them and asks the kernel to free and
// rebuild the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct safemoninfo;

class SafeMonitorCalls {
public:
    virtual ~SafeMonitorCalls() = default;
    virtual safemoninfo* guiSafeMon_GetInfo() { return nullptr; }
    virtual const std::int32_t* guiSafeMon_GetListCount() { return nullptr; }
    virtual void guiSafeMon_FreeInfo(long /*mode*/, const wchar_t* /*folder*/) {}
    virtual long guiSafeMon_LoadFiles(safemoninfo* /*record*/) { return 1; }
    virtual long guiSafeMon_GetSizeInfo(std::uint64_t* /*free*/, std::uint64_t* /*used*/) { return 0; }
};

// One cell of the record list as the dialog draws it.
struct SafeMonitorCell {
    enum Control { kNone, kCheckBox, kButton };
    std::wstring text;
    std::wstring tip;
    Control control = kNone;
    bool on = false; // checked, or pressed
    int buttonWidth = 0;
    // The band's background (COLORREF), or the system window colour when `bandColour` is false.
    bool bandColour = false;
    std::uint32_t background = 0;
};

struct SafeMonitorColumn {
    std::uint32_t titleId; // 0: the title " "
    int width;
};

class SafeMonitorModel {
public:
    static constexpr int kTemplateId = 325;
    static constexpr int kIdDelete = 1101, kIdMarkAll = 1100, kIdPlainList = 2258, kIdList = 1099;
    static constexpr std::uint32_t kBandBackground = 0xCCFFCC;
    static constexpr int kButtonWidth = 50;
    static constexpr int kColumnCount = 5;
    static const SafeMonitorColumn kColumns[kColumnCount];

    enum Mode { kRecordList = 0, kSizeInfo = 1 };
    enum class ClickResult { kNone, kRedraw, kLoadFailed, kLoaded };

    explicit SafeMonitorModel(SafeMonitorCalls& kernel) : m_kernel(kernel) {}

    void SetMode(int mode) { m_mode = mode; }
    int Mode() const { return m_mode; }
    // Initialisation of the mode: the record list from the kernel, or the size information.
    void Init();
    // The item count from the kernel; with `uncheck` the mark-all box is cleared.
    void Refresh(bool uncheck);

    long RowCount() const;
    // The cell of a row and column; false (an empty cell) when no listed record has the row.
    bool Cell(long row, int column, SafeMonitorCell& cell) const;
    // A click on a row's cell (onControl: on its check box or button). A click on a load button
    // marks the model busy and calls `repaint` before the kernel loads, so the pressed button shows.
    ClickResult Click(long row, int column, bool onControl, const std::function<void()>& repaint);
    // Deletion of the marked records, and marking every record with the mark-all box.
    void DeleteMarked();
    void MarkAll(bool on);
    // OK, Cancel and the record buttons are ignored while a record loads.
    bool Busy() const { return m_busy; }

    // What the window shows.
    bool listShown = false;
    bool plainShown = true;
    bool buttonsShown = true;
    bool buttonsEnabled = false;
    bool markAllChecked = false;
    std::vector<std::wstring> plainItems;
    // The size-information mode's plain list has its column only when the kernel had nothing.
    bool plainColumn = true;

private:
    safemoninfo* RecordOfRow(long row) const;

    SafeMonitorCalls& m_kernel;
    int m_mode = kRecordList;
    safemoninfo* m_records = nullptr;
    const std::int32_t* m_count = nullptr;
    bool m_busy = false;
};
