#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/uikit/wx/QxResourceMenu.h"

#include "simstudio/nceditor/NcBuffer.h"
#include "simstudio/nceditor/NcDoc.h"
#include "simstudio/nceditor/NcEditorFrame.h"
#include "simstudio/nceditor/NcStoreLock.h"
#include "simstudio/nceditor/wx/NcFrame.h"
#include "simstudio/nceditor/wx/NcPgnoWnd.h"
#include "simstudio/nceditor/wx/NcStatManager.h"
#include "simstudio/nceditor/wx/NcView.h"
#include "simstudio/nceditor/NcStatListLook.h"
#include "simstudio/nceditor/wx/NcStatListCtrl.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiStatus.h"

#include "nckernel/NcDataFindReplace.h"
#include "nckernel/NcDataManager.h"

#include "platform/Utf8.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudiores/StringTable.h"

#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/wupdlock.h>

#include <memory>

#include <algorithm>
#include <system_error>

namespace {

constexpr size_t kFindTextLimit = 128;
// Bits of the NC editor's find option setting.
constexpr unsigned kWrapNotice = 0x1, kNotFoundNotice = 0x2;
constexpr unsigned kNotFoundString = 40072, kWrapString = 20652;

// Files dropped on the pane or its tab control replace the pane's program.
class NcPaneFileDrop : public wxFileDropTarget {
public:
    explicit NcPaneFileDrop(CNcStatWndWx* pane) : m_pane(pane) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
        m_pane->OnDropFiles(files);
        return true;
    }

private:
    CNcStatWndWx* m_pane;
};

// The messages of a load are shown, except while the start-up word holds them back.
void ShowLoadMessages() {
    if (!(NcRunningJobWord() & 0x10000u)) NcShowMessageDialog();
}

} // namespace

CNcStatWndWx::CNcStatWndWx(CNcStatManager& manager) : m_manager(manager) {}

CNcStatWndWx::~CNcStatWndWx() {
    // The file's frame calls back into the pane while it is destroyed: it must go while the pane is
    // still whole, and before the document it shows.
    DestroyChildren();
    m_pTabCtrl = nullptr;
    m_pStatList = nullptr;
    // The kernel keeps one view for all panes: the pane that goes ends it.
    if (m_pStatView) guiStatNC_DestroyView(m_nChannel);
    m_pStatView = nullptr;
}

bool CNcStatWndWx::Create(const wxString& caption, wxWindow* parent, int id, int channel) {
    if (channel < 0 || channel >= CNcStatManager::kPaneCount) return false;
    m_nChannel = channel;
    m_caption = caption;
    m_files = std::make_unique<CNcStatWnd>(channel);
    m_nPaneId = id;
    // The toolkit takes no window ids from 32767 up: the pane's id is kept beside its window's.
    if (!CQxDockablePane::Create(caption, parent, wxSize(200, 200), wxID_ANY, wxTAB_TRAVERSAL | wxCLIP_CHILDREN,
                                 kTwoClients))
        return false;
    m_pTabCtrl = new CNcTabCtrl(this, this);
    // The list's own id (32778 + channel) lies beyond the toolkit's window ids; events name the list.
    m_pStatList = new CNcStatListCtrl(this, wxID_ANY);
    if (!m_pStatList->CreateColumns()) return false;
    m_pStatList->SetWidthRatio(0.5);
    m_pStatList->SetBackgroundColour(wxColour(58, 110, 165));
    m_pStatList->EnableColumnDrag(true);
    // The two columns share the list's width; it never scrolls sideways.
    m_pStatList->m_bNoHorzScroll = 1;
    m_pStatList->SetItemCount(0);
    m_pStatList->m_onItemClick = [this](long row) { OnListItemClick(row); };
    m_pStatList->m_onContextMenu = [this](long row, const wxPoint& point) { OnListContextMenu(row, point); };
    SetClients(m_pTabCtrl, m_pStatList);
    Bind(wxEVT_SET_FOCUS, &CNcStatWndWx::OnSetFocus, this);
    Bind(wxEVT_LISTEX_GETCELLINFO, &CNcStatWndWx::OnListItemInfo, this);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnUpdateStatistics(); }, kCmdUpdateStatistics);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnStatSettings(); }, kCmdStatSettings);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnRelativeCoord(); }, kCmdRelativeCoord);
    if (CreateFile() != 0 && !m_frame) return false;
    AdjustLayout();
    m_pStatView = guiStatNC_GetView(channel);
    if (m_pStatView == nullptr || guiStatNC_CreateView(channel) != 0) return false;
    m_pStatList->SetItemCount(m_pStatView->count);
    SetDropTarget(new NcPaneFileDrop(this));
    m_pTabCtrl->SetDropTarget(new NcPaneFileDrop(this));
    return true;
}

long CNcStatWndWx::CreateFile() {
    CNcDataManager& store = CNcDataManager::GetInstance();
    // The channel's one file; the store may hold it already when the program was loaded without a
    // window (start-up, project, batch), and a second file would hide it from the pane.
    bool adopted = false;
    {
        const CNcStoreLock lock;
        adopted = store.GetFileCount(m_nChannel, 1) > 0;
        if (!adopted) {
            const long status = store.InsertData(m_nChannel, 0);
            if (status != 0) return status;
        }
    }
    wxWindowUpdateLocker freeze(this);
    m_doc = std::make_unique<CNcDoc>();
    auto* frame = new CNcFrame;
    if (!frame->Create(m_nChannel, 0, this, m_pTabCtrl, *m_doc)) {
        delete frame;
        m_doc.reset();
        return -1;
    }
    m_frame = frame;
    m_pTabCtrl->InsertTab(frame, 0, false);
    RenumberFiles();
    // A program that is there already stays: emptying it would lose what was loaded.
    const long status = adopted ? 0 : LoadFile(0, std::wstring());
    if (status == 0) m_pTabCtrl->SelectTab(0, true);
    return status;
}

long CNcStatWndWx::LoadFile(int file, const std::wstring& path) {
    if (file < 0) file = m_pTabCtrl ? std::max(0, m_pTabCtrl->GetCurrent()) : 0;
    if (file != 0 || !m_doc) return -1;
    long status = 0;
    {
        const CNcStoreLock lock;
        m_doc->SetReadyToDraw(false);
        status = m_files->LoadFile(path);
        m_doc->Reload();
    }
    // The load's messages are shown without the lock: a modal box must not hold up a run.
    AfterLoad();
    return status;
}

void CNcStatWndWx::AfterLoad() {
    if (CNcPgnoTreeCtrl* tree = m_manager.GetPgnoTree()) tree->Fill(m_nChannel);
    m_manager.UpdateAllLabels();
    ShowLoadMessages();
}

long CNcStatWndWx::SaveFileAs(int file) {
    if (NcRunningJobWord() & 0x1u) return 0;
    constexpr int kNcProgramKind = 5;
    CQxFileDialog dialog(false, this, kNcProgramKind, m_nChannel, false, -1, false);
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return 0;
    return SaveFileTo(file, dialog.m_aPaths.front());
}

long CNcStatWndWx::SaveFileTo(int file, const std::wstring& path) {
    if (file < 0) file = m_pTabCtrl ? std::max(0, m_pTabCtrl->GetCurrent()) : 0;
    if (path.empty() || file >= GetFileCount()) return -1;
    const CNcStoreLock lock;
    // The store writes through a temporary copy that replaces the file only once it is whole (and
    // keeps a link and the file's permissions): a failed save leaves the old file as it was.
    const long status = CNcDataManager::GetInstance().Save(m_nChannel, file, path.c_str());
    UpdateLabels();
    return status;
}

long CNcStatWndWx::OpenFiles(int mode, const std::vector<std::wstring>& paths) {
    if (!m_doc) return -1;
    // A file added again is not appended a second time: its tab comes to the front instead.
    if (mode == CNcStatWnd::kAdd && m_pTabCtrl) {
        CNcDataManager& store = CNcDataManager::GetInstance();
        bool appends = false;
        for (const std::wstring& path : paths) {
            long existing = -1;
            {
                const CNcStoreLock lock;
                existing = store.CheckExistNcFile(m_nChannel, path);
            }
            if (existing >= 0)
                m_pTabCtrl->SelectTab(static_cast<int>(existing), true);
            else
                appends = true;
        }
        // Nothing to append: the program is not re-read, so its edits keep their undo steps.
        if (!appends && !paths.empty()) return -1;
    }
    long status = 0;
    {
        const CNcStoreLock lock;
        m_doc->SetReadyToDraw(false);
        status = m_files->OpenFiles(mode, paths);
        m_doc->Reload();
    }
    AfterLoad();
    return status;
}

long CNcStatWndWx::SuspendAllDocs() {
    if (m_doc) m_doc->SetReadyToDraw(false);
    return GetFileCount();
}

void CNcStatWndWx::RefreshAllDocs() {
    const CNcStoreLock lock;
    CNcDataManager::GetInstance().ResetExecLine(m_nChannel);
    if (m_doc) m_doc->Reload();
    ShowExecLine();
    Refresh();
    Update();
}

void CNcStatWndWx::ShowExecLine() {
    const CNcStoreLock lock;
    CNcDataManager& store = CNcDataManager::GetInstance();
    long file = 0;
    long long line = 0;
    store.GetExecLine(m_nChannel, file, line);
    if (m_pTabCtrl && file >= 0 && file < m_pTabCtrl->GetTabCount()) m_pTabCtrl->SelectTab(static_cast<int>(file), false);
    if (file != 0 || !m_doc) return;
    m_doc->GetBuffer().SetExecLine(line);
}

void CNcStatWndWx::GoToLine(int file, int64_t line, bool selectLine, bool toolPath) {
    CNcView* view = GetFileView(file);
    if (!view) return;
    m_pTabCtrl->SelectTab(file, true);
    view->GoToLine(static_cast<int32_t>(line), selectLine);
    if (!toolPath) return;
    long found = 0;
    {
        const CNcStoreLock lock;
        found = CNcDataManager::GetInstance().SearchToolPath(m_nChannel, file, line);
    }
    if (found == 1) NcRedrawViews();
}

void CNcStatWndWx::UpdateLabels() {
    if (!m_pTabCtrl || !m_frame) return;
    const CNcStoreLock lock;
    std::wstring label;
    CNcDataManager::GetInstance().GetLabel(m_nChannel, 0, label);
    m_pTabCtrl->SetLabel(0, label);
}

void CNcStatWndWx::SetViewsSyncFlag(bool flag) {
    if (CNcView* view = GetFileView(0)) view->SetSelectionAlwaysShown(flag);
}

CNcView* CNcStatWndWx::GetFileView(int file) const {
    return file == 0 && m_frame ? m_frame->GetView() : nullptr;
}

CNcBuffer* CNcStatWndWx::GetActiveBuffer() const {
    return m_doc && m_pTabCtrl && m_pTabCtrl->GetCurrent() == 0 ? &m_doc->GetBuffer() : nullptr;
}

void CNcStatWndWx::RenumberFiles() {
    if (!m_frame || !m_doc) return;
    m_frame->SetFileIndex(0);
    m_doc->SetReadyToDraw(false);
    m_doc->GetBuffer().Attach(m_nChannel, 0);
    m_doc->Reload();
}

void CNcStatWndWx::OnDropFiles(const wxArrayString& files) {
    // The dropped files replace the program: like an open, it first offers the edits for saving.
    if (INcEditorFrame* frame = GetNcEditorFrame(); frame && !frame->QuerySaveNcProgram(m_nChannel)) return;
    std::vector<std::wstring> paths;
    paths.reserve(files.size());
    for (const wxString& file : files)
        paths.push_back(file.ToStdWstring());
    OpenFiles(CNcStatWnd::kReplace, paths);
}

void CNcStatWndWx::RemoveFrameFile(CNcFrame* frame) {
    if (frame != m_frame) return;
    if (m_pTabCtrl) m_pTabCtrl->ForgetWindow(frame);
    m_frame = nullptr;
    const CNcStoreLock lock;
    CNcDataManager& store = CNcDataManager::GetInstance();
    if (store.GetFileCount(m_nChannel, 1) > 0) store.RemoveData(m_nChannel, 0);
}

bool CNcStatWndWx::OpenFindDialog(const std::wstring& text) { return m_manager.ShowFindDialog(text); }

void CNcStatWndWx::FindFrom(int32_t file, int64_t line, int32_t index, bool forward) {
    FindNext(file, line, index, !forward);
}

void CNcStatWndWx::FindNext(int32_t file, int64_t line, int32_t column, bool reverse) {
    const std::wstring text = m_manager.GetFindText().substr(0, kFindTextLimit);
    if (text.empty()) return;
    CNcDataFindReplace finder = MakeFinder(text, reverse);
    long foundFile = file;
    long long foundLine = line;
    long foundColumn = column;
    const unsigned notices = static_cast<unsigned>(m_manager.GetSettings().NcEditorFindOption);
    bool found = false;
    {
        const CNcStoreLock lock;
        found = finder.FindNext(foundFile, foundLine, foundColumn);
    }
    if (!found || foundColumn < 0) {
        if (notices & kNotFoundNotice) ShowInfo(kNotFoundString);
        return;
    }
    if (notices & kWrapNotice) {
        const bool samePlace = m_nWrapFile == file && m_nWrapLine == line && m_nWrapColumn == column;
        if (finder.IsOtherFile() && !samePlace) {
            m_nWrapFile = file;
            m_nWrapLine = line;
            m_nWrapColumn = column;
            CNcView* view = GetFileView(file);
            if (view) view->SetSelectionAlwaysShown(true);
            ShowInfo(kWrapString);
            if (view) {
                view->SetSelectionAlwaysShown(false);
                view->SetFocus();
            }
            return;
        }
        m_nWrapFile = -1;
    }
    CNcView* target = GetFileView(static_cast<int>(foundFile));
    if (!target) return;
    m_pTabCtrl->SelectTab(static_cast<int>(foundFile), false);
    target->SelectRange(static_cast<int32_t>(foundLine), foundColumn, foundColumn + static_cast<int32_t>(text.size()));
}

long CNcStatWndWx::MarkAll() {
    const std::wstring text = m_manager.GetFindText().substr(0, kFindTextLimit);
    if (text.empty() || !m_doc) return 0;
    CNcDataFindReplace finder = MakeFinder(text, false);
    CNcBuffer& buffer = m_doc->GetBuffer();
    long file = 0;
    long long line = 0;
    long column = 0;
    long firstFile = -1;
    long long firstLine = -1;
    long count = 0;
    const CNcStoreLock lock;
    while (finder.FindNext(file, line, column) && column >= 0) {
        if (firstFile < 0) {
            firstFile = file;
            firstLine = line;
        } else if (file == firstFile && line == firstLine) {
            break;
        }
        // Only the pane's file has a buffer; setting its flag also sets the store's break point and
        // redraws the line. A line the buffer has not taken in yet (its text replaced in the store
        // and not reloaded) is marked in the store alone; the next reload shows it.
        if (file == 0 && buffer.IsValidLine(line)) {
            if (!(buffer.GetLineData(line).nFlags & kNcLineBreakPoint))
                buffer.SetLineFlags(line, kNcLineBreakPoint, true);
        } else if (file == 0) {
            CNcDataManager::GetInstance().SetBreakPoint(m_nChannel, file, line, 1);
        }
        ++count;
        ++line;
        column = 0;
    }
    return count;
}

CNcDataFindReplace CNcStatWndWx::MakeFinder(const std::wstring& text, bool reverse) const {
    CNcDataFindReplace finder(CNcDataManager::GetInstance(), m_nChannel, text);
    finder.SetCase(m_nFindOptions & CNcStatManager::kFindMatchCase ? 1 : 0);
    finder.SetWord(m_nFindOptions & CNcStatManager::kFindWholeWord ? 1 : 0);
    finder.SetReverse(reverse ? 1 : 0);
    return finder;
}

void CNcStatWndWx::ShowInfo(unsigned stringId) {
    INcEditorFrame* frame = GetNcEditorFrame();
    if (frame && frame->ShowInfoMessage(stringId)) return;
    wxMessageBox(wxString(platform::WideFromUtf8(simstudiores::LoadString(stringId))), wxTheApp->GetAppDisplayName(),
                 wxOK | wxICON_INFORMATION, this);
}

void CNcStatWndWx::ClearBreakPoints() {
    if (!m_doc) return;
    CNcBuffer& buffer = m_doc->GetBuffer();
    for (int64_t i = 0; i < buffer.GetLineCount(); ++i)
        if (buffer.GetLineData(i).nFlags & kNcLineBreakPoint) buffer.SetLineFlags(i, kNcLineBreakPoint, false);
}

void CNcStatWndWx::ClearBookmarks() {
    if (!m_doc) return;
    CNcBuffer& buffer = m_doc->GetBuffer();
    for (int64_t i = 0; i < buffer.GetLineCount(); ++i)
        if (buffer.GetLineData(i).nFlags & kNcLineBookmark) buffer.SetLineFlags(i, kNcLineBookmark, false);
}

void CNcStatWndWx::Activate(int32_t channel, int32_t file) {
    m_manager.SetActivePane(channel);
    if (INcEditorFrame* frame = GetNcEditorFrame()) frame->SetCurrentChannel(channel, file);
}

void CNcStatWndWx::OnSetFocus(wxFocusEvent& event) {
    Activate(m_nChannel, m_pTabCtrl ? std::max(0, m_pTabCtrl->GetCurrent()) : 0);
    if (CNcView* view = GetFileView(0)) view->SetFocus();
    event.Skip();
}

void CNcStatWndWx::AdjustLayout() {
    CQxDockablePane::AdjustLayout();
    if (!m_pStatList) return;
    const NcStatColumnWidths w =
        SplitNcStatColumns(m_pStatList->GetSize().GetWidth(), m_pStatList->GetItemCount(),
                           m_pStatList->GetCountPerPage(), wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this),
                           m_pStatList->GetWidthRatio());
    m_pStatList->SetColumnWidth(0, w.first);
    m_pStatList->SetColumnWidth(1, w.second);
}

void CNcStatWndWx::RefreshStatList(bool clear) {
    if (!m_pStatList) return;
    {
        wxWindowUpdateLocker freeze(m_pStatList);
        m_pStatList->SetItemCount(clear || !m_pStatView ? 0 : m_pStatView->count);
        m_pStatList->Refresh();
    }
    AdjustLayout();
}

void CNcStatWndWx::OnListItemInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (!info || event.GetList() != m_pStatList) return;
    // The rows point into the kernel's items, which a running job updates.
    const CNcStoreLock lock;
    NcStatCellLook look;
    if (!DescribeNcStatCell(m_pStatView, info->nRow, info->nColumn, look)) return;
    info->strText = look.text;
    info->bBold = look.bold ? 1 : 0;
    info->nAlign = look.align;
    info->bNoHighlight = look.noHighlight ? 1 : 0;
    info->clrBack = look.back;
    info->clrText = look.textColor;
    info->clrSelBack = look.selBack;
    info->clrSelText = look.selText;
    info->clrCurBack = look.curBack;
    info->clrCurText = look.curText;
}

void CNcStatWndWx::OnListItemClick(long row) {
    INcEditorFrame* frame = GetNcEditorFrame();
    const uint32_t job = frame ? frame->RunningJobWord() : 0;
    const uint32_t mode = frame ? frame->InteractionModeWord() : 0;
    const bool batch = frame ? frame->IsBatchOrAutoRun() : false;
    if (!NcStatClickUpdates(row, job, mode, batch)) return;
    wxCommandEvent command(wxEVT_MENU, kCmdUpdateStatistics);
    command.SetEventObject(this);
    wxPostEvent(this, command);
}

void CNcStatWndWx::OnListContextMenu(long row, const wxPoint& point) {
    if (row < 0) return;
    // Submenu 1 of the editor's context menus: statistics settings, relative coordinates, update.
    const QxResourceMenu popup = QxLoadResourceSubMenu(581, 1);
    if (!popup.menu) return;
    popup.menu->Bind(wxEVT_UPDATE_UI, [this, &popup](wxUpdateUIEvent& e) {
        const int command = popup.CommandOf(e.GetId());
        if (command >= 0) e.Enable(IsListCommandEnabled(command));
    });
    popup.menu->Bind(wxEVT_MENU, [this, &popup](wxCommandEvent& e) { RunListCommand(popup.CommandOf(e.GetId())); });
    PopupMenu(popup.menu.get(), point);
}

bool CNcStatWndWx::IsListCommandEnabled(int command) const {
    // The frame's rules for these commands: the update needs it idle, the relative coordinates
    // free (no job above the low word, no outside program).
    if (command == kCmdUpdateStatistics) return NcCommonEnable();
    if (command == kCmdRelativeCoord) {
        const INcEditorFrame* frame = GetNcEditorFrame();
        const uint32_t mode = frame ? frame->InteractionModeWord() : 0;
        return NcRunningJobWord() < 0x10000u && (mode & 0x80000000u) == 0;
    }
    return true;
}

void CNcStatWndWx::RunListCommand(int command) {
    if (!IsListCommandEnabled(command)) return;
    if (command == kCmdStatSettings) OnStatSettings();
    else if (command == kCmdRelativeCoord) OnRelativeCoord();
    else if (command == kCmdUpdateStatistics) OnUpdateStatistics();
}

void CNcStatWndWx::OnUpdateStatistics() {
    if (NcRunningJobWord() & 0x1u) return;
    guiUpdateStat(m_nChannel);
}

void CNcStatWndWx::OnStatSettings() {
    if (NcRunningJobWord() & 0x1u) return;
    NcPostToMainWindow(11049, 338, 0);
}

void CNcStatWndWx::OnRelativeCoord() {
    if (NcRunningJobWord() & 0x1u) return;
    NcPostToMainWindow(0x0111, kCmdRelativeCoord, reinterpret_cast<intptr_t>(this));
}
