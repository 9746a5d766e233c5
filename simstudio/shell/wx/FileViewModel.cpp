/*
 * Builds the sorted entry list from kernel paths and turns clicks and commands on it into calls to
 * the host. RebuildAll takes the channel, tool and stock counts and sends the kinds and indices
 * through AddFileItem, which inserts, renews or removes one entry. The flags set there steer what
 * follows: clicks toggle the check bit and set the two button states, a double click picks its
 * target by them, and the archive command collects the checked entries. AddFileItem leaves the
 * totals alone, so UpdateItemCount has to follow a batch of additions.
 */
#include "simstudio/shell/wx/FileViewModel.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiInactive.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "platform/Utf8.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/PaneRules.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr std::uint32_t kStandardStockText = 20256;
constexpr std::uint32_t kThickenedStockText = 20132;

// The row's position in the table is the entry kind, so the rows must keep the order of the
// FileEntryKind constants. Kind 2, for example, gives TUD%ld and 0x10080000, which is kCheckable
// plus kToolFile.
struct EntryShape {
    long fileKind;
    const wchar_t* label; // with %ld: the index + 1
    std::int32_t flags;
};
// By entry kind.
const EntryShape kShapes[] = {
    {1, L"PRJ", 0x10000000},     {5, L"CH%ld", 0x10040000},  {3, L"TUD%ld", 0x10080000},
    {6, L"IDX", 0x10100000},     {2, L"MCH", 0x10010000},    {7, L"MSF", 0x10200000},
    {4, L"WRK%ld", 0x10000000},  {101, L"LOG", 0x10002},     {18, L"TXT", 0x10002},
};

// Keeps at most N - 1 characters and terminates behind them: a folder of 300 characters keeps its
// first 259 in the 260-character field.
template <std::size_t N> void CopyField(wchar_t (&field)[N], const std::wstring& text) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::wmemcpy(field, text.data(), n);
    field[n] = L'\0';
}

bool IsSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

// Removes the first occurrence of `part`; false when there is none.
bool RemoveText(std::wstring& text, const std::wstring& part) {
    const std::size_t at = text.find(part);
    if (at == std::wstring::npos) return false;
    text.erase(at, part.size());
    return true;
}

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Strict order by kind, then by index: (1, 2) comes before (2, 0), and (2, 0) before (2, 1).
bool SortsBefore(const QXFILEVIEWDATA& a, long entryKind, long index) {
    return a.nEntryKind < entryKind || (a.nEntryKind == entryKind && a.nIndex < index);
}

} // namespace

bool CKernelFileList::GetPathName(long fileKind, long index, std::wstring& path) {
    tagGUIPackParams pack{};
    pack.lValue[8] = static_cast<std::int32_t>(fileKind);
    pack.lValue[9] = static_cast<std::int32_t>(index);
    // A non-zero result and an empty path both count as no path; AddFileItem then drops the entry.
    if (guiGetPathName(&pack) != 0) return false;
    path = platform::GetUtf16(pack.szPath[0]);
    return !path.empty();
}

long CKernelFileList::ChannelCount() {
    return guiGetChCount();
}

long CKernelFileList::ToolDataCount() {
    return guiGetTUDCnt();
}

long CKernelFileList::StockCount() {
    long works = 1;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    return works;
}

void CFileViewModel::RemoveEntry(long entryKind, long index) {
    m_arrData.erase(std::remove_if(m_arrData.begin(), m_arrData.end(),
                                   [&](const QXFILEVIEWDATA& d) { return d.nEntryKind == entryKind && d.nIndex == index; }),
                    m_arrData.end());
}

void CFileViewModel::AddFileItem(long entryKind, long fileKind, long index) {
    // Guards the lookup in kShapes, which has nine rows for the kinds 0 to 8.
    if (entryKind < 0 || entryKind > FileEntryKind::kText) return;
    std::wstring path;
    if (fileKind == 1)
        path = m_host.ProjectPath();
    else if (!m_kernel.GetPathName(fileKind, index, path))
        path.clear();
    // A kind or index the kernel does not know leaves no empty entry behind.
    if (path.empty()) {
        RemoveEntry(entryKind, index);
        return;
    }
    const EntryShape& shape = kShapes[entryKind];
    QXFILEVIEWDATA data;
    data.nEntryKind = static_cast<std::int32_t>(entryKind);
    data.nFileKind = static_cast<std::int32_t>(fileKind);
    data.nIndex = static_cast<std::int32_t>(index);
    data.nFlags = shape.flags;

    // Ends just behind the last separator. For C:\nc\main.nc that is 6, so the name is main.nc and
    // the folder C:\nc once its trailing separator is trimmed. A path without separators leaves
    // the folder empty.
    std::size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1]))
        --cut;
    std::wstring name = path.substr(cut);
    std::wstring folder = path.substr(0, cut);
    while (folder.size() > 1 && IsSeparator(folder.back()))
        folder.pop_back();

    // Stock names may carry a marker made of the run number and the index: run 12 and index 0 look
    // for _qx$stdstock__120. If nothing else is left of the name, a text from the string table
    // stands in and the folder is emptied, which also keeps the open-folder command off. Otherwise
    // the rest of the name is shown.
    if (fileKind == 4) {
        const std::wstring run = std::to_wstring(m_host.RunNumber()) + std::to_wstring(index);
        const bool standard = RemoveText(name, L"_qx$stdstock__" + run);
        if (standard && name.empty()) {
            name = Text(kStandardStockText);
            folder.clear();
        } else if (RemoveText(name, L"_qx$thickenstock" + run + L"__") && name.empty()) {
            name = Text(kThickenedStockText);
            folder.clear();
        }
    }
    CopyField(data.szName, name);
    CopyField(data.szFolder, folder);
    // Indices count from 0 and labels from 1, so channel index 0 shows as CH1. Labels without %ld
    // ignore the argument.
    wchar_t label[8];
    std::swprintf(label, 8, shape.label, index + 1);
    CopyField(data.szLabel, label);

    // A pair of kind and index occurs at most once. A match is overwritten where it stands, so the
    // order holds without sorting again.
    for (QXFILEVIEWDATA& existing : m_arrData) {
        if (existing.nEntryKind != entryKind || existing.nIndex != index) continue;
        // Renewed: the new flags carry no check mark.
        CopyField(existing.szName, name);
        CopyField(existing.szFolder, folder);
        existing.nFlags = data.nFlags;
        return;
    }
    // Inserting before the first entry that does not sort lower keeps the list sorted: (1, 1) goes
    // between (1, 0) and (2, 0).
    auto at = std::find_if(m_arrData.begin(), m_arrData.end(),
                           [&](const QXFILEVIEWDATA& d) { return !SortsBefore(d, entryKind, index); });
    m_arrData.insert(at, data);
}

void CFileViewModel::UpdateItemCount() {
    m_nCount = static_cast<std::int64_t>(m_arrData.size());
    m_nChecked = std::count_if(m_arrData.begin(), m_arrData.end(),
                               [](const QXFILEVIEWDATA& d) { return (d.nFlags & FileViewFlag::kChecked) != 0; });
}

// Clearing first also removes entries beyond the present counts, which the loops would not visit.
// Check marks are lost with them.
void CFileViewModel::RebuildAll() {
    m_arrData.clear();
    AddFileItem(FileEntryKind::kProject, 1, 0);
    const long channels = m_kernel.ChannelCount();
    for (long c = 0; c < channels; ++c)
        AddFileItem(FileEntryKind::kNcProgram, 5, c);
    const long tools = m_kernel.ToolDataCount();
    for (long t = 0; t < tools; ++t)
        AddFileItem(FileEntryKind::kToolFile, 3, t);
    AddFileItem(FileEntryKind::kIndexHead, 6, 0);
    AddFileItem(FileEntryKind::kMachine, 2, 0);
    AddFileItem(FileEntryKind::kMachineModel, 7, 0);
    const long stocks = m_kernel.StockCount();
    for (long s = 0; s < stocks; ++s)
        AddFileItem(FileEntryKind::kStock, 4, s);
    AddFileItem(FileEntryKind::kLog, 101, 0);
    AddFileItem(FileEntryKind::kText, 18, 0);
    UpdateItemCount();
}

// The pointer holds until the list next changes; a row of -1 gives null.
const QXFILEVIEWDATA* CFileViewModel::Entry(long row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_arrData.size()) return nullptr;
    return &m_arrData[static_cast<std::size_t>(row)];
}

// Both button states are cleared before the row is tested, so a click beside the rows turns the
// two buttons off.
bool CFileViewModel::OnClick(long row, bool onCheck, long column) {
    m_bEditorPossible = 0;
    m_bFolderPresent = 0;
    if (row < 0 || static_cast<std::size_t>(row) >= m_arrData.size()) return false;
    QXFILEVIEWDATA& entry = m_arrData[static_cast<std::size_t>(row)];
    bool redraw = false;
    if (onCheck) {
        if (column == 0) {
            // Rows without kCheckable, such as the log, have the mark cleared instead of toggled.
            if (entry.nFlags & FileViewFlag::kCheckable)
                entry.nFlags ^= FileViewFlag::kChecked;
            else
                entry.nFlags &= ~FileViewFlag::kChecked;
        }
        UpdateItemCount();
        redraw = true;
    }
    if (entry.nFlags & FileViewFlag::kEditor) m_bEditorPossible = 1;
    if (entry.szFolder[0] != 0) m_bFolderPresent = 1;
    return redraw;
}

bool CFileViewModel::Idle() const {
    return PaneIdle(m_host.RunningJobWord(), m_host.InteractionModeWord(), m_host.BatchWord());
}

void CFileViewModel::OnDoubleClick(long row) {
    // Returns before the button states are touched, so a refused double click leaves them as they
    // were.
    if (!PaneQuiet(m_host.RunningJobWord(), m_host.InteractionModeWord(), m_host.BatchWord())) return;
    m_bEditorPossible = 0;
    m_bFolderPresent = 0;
    const QXFILEVIEWDATA* entry = Entry(row);
    if (!entry) return;
    // The first matching flag decides, with the editor ahead of the rest. A channel row of index 1
    // sends 32773 + 1 = 32774; a row with none of these flags, such as the project, does nothing.
    const std::int32_t flags = entry->nFlags;
    if (flags & FileViewFlag::kEditor)
        m_host.StartEditorJob((flags & FileViewFlag::kReadOnly) != 0, entry->nFileKind, entry->nIndex);
    else if (flags & FileViewFlag::kNcProgram)
        m_host.SendCommand(FileViewCmd::kNcPaneFirst + entry->nIndex);
    else if (flags & (FileViewFlag::kToolFile | FileViewFlag::kIndexHead))
        m_host.SendCommand(FileViewCmd::kToolSetting);
    else if (flags & FileViewFlag::kMachineModel)
        m_host.SendCommand(FileViewCmd::kMachineModelPane);
}

bool CFileViewModel::IsEnabled(int command) const {
    switch (command) {
    case FileViewCmd::kSupportArchive: return Idle() && m_nChecked > 0;
    case FileViewCmd::kOpenEditor: return Idle() && m_bEditorPossible;
    case FileViewCmd::kOpenFolder: return Idle() && m_bFolderPresent;
    case FileViewCmd::kRefresh: return Idle();
    default: return false;
    }
}

// During single stepping the pane's commands are reported as handled but have no effect.
bool CFileViewModel::OnCommand(int command, long selectedRow) {
    const bool stepping = (m_host.RunningJobWord() & RunBit::kSingleStep) != 0;
    switch (command) {
    case FileViewCmd::kSupportArchive: {
        if (stepping) return true;
        // File kinds outside 1 to 7, such as 101 and 18, are left out. Two checked channels put
        // kind 5 in the list twice.
        std::vector<long> kinds;
        for (const QXFILEVIEWDATA& d : m_arrData)
            if ((d.nFlags & FileViewFlag::kChecked) && d.nFileKind >= 1 && d.nFileKind <= 7) kinds.push_back(d.nFileKind);
        if (kinds.empty()) return true;
        // The marks go when the archive was made; after another result they stay for a new try.
        if (m_host.StartSupportArchive(kinds) == 1) {
            for (QXFILEVIEWDATA& d : m_arrData)
                d.nFlags &= ~FileViewFlag::kChecked;
            UpdateItemCount();
        }
        return true;
    }
    case FileViewCmd::kOpenEditor: {
        if (stepping) return true;
        const QXFILEVIEWDATA* entry = Entry(selectedRow);
        if (entry && (entry->nFlags & FileViewFlag::kEditor))
            m_host.StartEditorJob((entry->nFlags & FileViewFlag::kReadOnly) != 0, entry->nFileKind, entry->nIndex);
        // The button stays off until the next click on a row sets the state again.
        m_bEditorPossible = 0;
        return true;
    }
    case FileViewCmd::kOpenFolder: {
        if (stepping) return true;
        const QXFILEVIEWDATA* entry = Entry(selectedRow);
        if (entry && entry->szFolder[0] != 0) m_host.OpenFolder(entry->szFolder);
        m_bFolderPresent = 0;
        return true;
    }
    case FileViewCmd::kRefresh:
        if (!stepping) RebuildAll();
        return true;
    default: return false;
    }
}
