// Typing, the editing commands, the clipboard, undo and the mark commands of the NC editor view.
#include "simstudio/nceditor/wx/NcView.h"

#include "simstudio/nceditor/NcDoc.h"
#include "simstudio/nceditor/NcEditorFrame.h"
#include "simstudio/nceditor/NcStoreLock.h"
#include "simstudio/nceditor/NcTextEdit.h"
#include "simstudio/nceditor/wx/NArrange.h"
#include "simstudiores/Accelerators.h"
#include "simstudiores/StringTable.h"

#include "nckernel/NcDataManager.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Windows virtual-key code of a toolkit key code, 0 for keys the editor's table does not bind. The
// keypad's keys with Num Lock off have the main block's codes there, as they have here.
uint16_t VirtualKeyOf(int code) {
    switch (code) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return 0x25;
    case WXK_UP:
    case WXK_NUMPAD_UP: return 0x26;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return 0x27;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return 0x28;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return 0x24;
    case WXK_END:
    case WXK_NUMPAD_END: return 0x23;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return 0x21;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return 0x22;
    case WXK_BACK: return 0x08;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return 0x2E;
    case WXK_TAB: return 0x09;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT: return 0x2D;
    default: break;
    }
    if (code >= WXK_F1 && code <= WXK_F12) return static_cast<uint16_t>(0x70 + (code - WXK_F1));
    if (code >= 'A' && code <= 'Z') return static_cast<uint16_t>(code);
    if (code >= 'a' && code <= 'z') return static_cast<uint16_t>(code - 'a' + 'A');
    return 0;
}

constexpr int kViewAccelerators = 607;
constexpr uint32_t kNoToolPathText = 40029;

} // namespace

bool CNcView::IsLineMaclib(int32_t line) const {
    return m_pBuffer->IsValidLine(line) && (m_pBuffer->GetLineData(line).nFlags & kNcLineMaclib);
}

bool CNcView::IsEditRefused() {
    if (!m_pBuffer || m_pBuffer->IsEditRefused()) return true;
    if (!HasSelection()) return IsLineMaclib(m_caret.line);
    return IsLineMaclib(m_selAnchor.line) || IsLineMaclib(m_selEnd.line);
}

void CNcView::OnKeyDown(wxKeyEvent& event) {
    const uint16_t key = VirtualKeyOf(event.GetKeyCode());
    if (key != 0) {
        uint8_t flags = simstudiores::kAccelVirtKey;
        if (event.ShiftDown()) flags |= simstudiores::kAccelShift;
        if (event.ControlDown()) flags |= simstudiores::kAccelControl;
        if (event.AltDown()) flags |= simstudiores::kAccelAlt;
        for (const simstudiores::AccelRecord& r : simstudiores::LoadAccelerators(kViewAccelerators)) {
            const uint8_t mods = r.fVirt & (simstudiores::kAccelShift | simstudiores::kAccelControl |
                                            simstudiores::kAccelAlt | simstudiores::kAccelVirtKey);
            if (r.key == key && mods == flags) {
                // A key runs its command only while the command's entry would be enabled: the
                // rules keep commands such as the break-point toggle off a running job's text.
                if (IsCommandEnabled(r.cmd)) OnCommand(r.cmd);
                return;
            }
        }
    }
    event.Skip();
}

void CNcView::OnChar(wxKeyEvent& event) {
    if (wxGetMouseState().LeftIsDown() || wxGetMouseState().RightIsDown()) return;
    const int code = event.GetUnicodeKey() != WXK_NONE ? event.GetUnicodeKey() : event.GetKeyCode();
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        Enter();
        return;
    }
    if (code < 32 || code == WXK_DELETE || event.ControlDown()) {
        event.Skip();
        return;
    }
    if (code > 0xFFFF) return; // the editor's text holds BMP characters only
    TypeChar(static_cast<wchar_t>(code));
}

void CNcView::InsertTyped(const std::wstring& text, int32_t kind) {
    int64_t endLine = 0;
    int32_t endColumn = 0;
    const NcPos at = m_caret;
    // The record starts at a character boundary, so that undo removes exactly the inserted text.
    const NcPos start{m_pBuffer->SnapColumn(at.line, at.column), at.line};
    if (!m_pBuffer->InsertText(at.line, at.column, text, endLine, endColumn)) return;
    const NcPos end{endColumn, static_cast<int32_t>(endLine)};
    m_pBuffer->AddUndoRecord(true, start, end, text, kind);
    Collapse(end);
}

void CNcView::Enter() {
    if (m_bOverwrite && m_caret.line < LastLine()) {
        Collapse({0, m_caret.line + 1});
        return;
    }
    m_pBuffer->OpenUndoGroup();
    if (IsEditRefused()) {
        m_pBuffer->EndUndoGroup(true);
        return;
    }
    DeleteSelection();
    InsertTyped(L"\n");
    m_pBuffer->EndUndoGroup(true);
}

void CNcView::TypeChar(wchar_t c) {
    if (IsEditRefused()) return;
    m_pBuffer->SetGroupOpen(true);
    m_pBuffer->SetGroupStartPending(m_pBuffer->GetUndoPosition() == 0 || c == L' ');
    if (!HasSelection()) {
        if (m_bOverwrite && m_caret.column < LineEnd(m_caret.line).column) {
            const NcPos next = NextBoundary(m_caret);
            m_pBuffer->DeleteWithUndo(m_caret.line, m_caret.column, next.line, next.column, kNcEditTyping);
        }
    } else {
        DeleteSelection();
    }
    InsertTyped(std::wstring(1, c));
    m_pBuffer->EndUndoGroup(true);
}

bool CNcView::DeleteSelection() {
    if (!HasSelection()) return false;
    NormalizeSelection();
    const NcPos start = m_selStart;
    const NcPos stop = m_selStop;
    Collapse(start);
    m_pBuffer->DeleteWithUndo(start.line, start.column, stop.line, stop.column, kNcEditReplaceSelection);
    return true;
}

void CNcView::BlockLines(int32_t& first, int32_t& last) {
    NormalizeSelection();
    first = m_selStart.line;
    last = m_selStop.column == 0 ? m_selStop.line - 1 : m_selStop.line;
    const NcPos end = m_selStop.column == 0 ? m_selStop : LineAfter(last);
    m_selAnchor = {0, first};
    m_caret = m_cmdAnchor = end;
    m_nDesiredColumn = end.column;
    SetSelection(m_selAnchor, end);
    UpdateCaret();
    EnsureVisible(end);
}

void CNcView::KeepBlockEnd(int32_t last) {
    // A block that runs to the end of the program's last line ends there again: the edits moved that
    // end by their own width, while tabs behind the indentation may have realigned by another.
    if (m_selEnd.line != last) return;
    const NcPos end = LineEnd(last);
    m_caret = m_cmdAnchor = end;
    m_nDesiredColumn = end.column;
    SetSelection(m_selAnchor, end);
    UpdateCaret();
}

void CNcView::Tab() {
    if (IsEditRefused()) return;
    NormalizeSelection();
    if (HasSelection() && m_selStart.line != m_selStop.line) {
        m_pBuffer->OpenUndoGroup();
        int32_t first = 0, last = 0;
        BlockLines(first, last);
        m_bDeferHScroll = true;
        for (int32_t line = first; line <= last; ++line) {
            int64_t endLine = 0;
            int32_t endColumn = 0;
            m_pBuffer->InsertWithUndo(line, 0, L"\t", endLine, endColumn, kNcEditIndent, false);
        }
        KeepBlockEnd(last);
        m_bDeferHScroll = false;
        UpdateHScrollBar();
        m_pBuffer->EndUndoGroup(true);
        return;
    }
    if (m_bOverwrite && !HasSelection() && m_caret.column < LineEnd(m_caret.line).column) {
        const std::wstring text = m_pBuffer->GetLineText(m_caret.line);
        int32_t index = m_pBuffer->ColumnToIndex(m_caret.line, m_caret.column);
        int32_t column = m_caret.column;
        while (index < static_cast<int32_t>(text.size())) {
            const wchar_t c = text[index++];
            column = m_pBuffer->IndexToColumn(m_caret.line, index);
            if (c == L'\t' || column % 4 == 0) break;
        }
        Collapse({column, m_caret.line});
        return;
    }
    m_pBuffer->OpenUndoGroup();
    DeleteSelection();
    InsertTyped(L"\t");
    m_pBuffer->EndUndoGroup(true);
}

void CNcView::Untab() {
    if (IsEditRefused()) return;
    NormalizeSelection();
    if (HasSelection() && m_selStart.line != m_selStop.line) {
        m_pBuffer->OpenUndoGroup();
        int32_t first = 0, last = 0;
        BlockLines(first, last);
        m_bDeferHScroll = true;
        for (int32_t line = first; line <= last; ++line) {
            const std::wstring text = m_pBuffer->GetLineText(line);
            int32_t n = 0;
            int32_t spaces = 0;
            // Four spaces are a whole tab stop: the run ends there, before a tab of the next level.
            for (wchar_t c : text) {
                if (spaces == 4) break;
                if (c == L'\t') {
                    ++n;
                    break;
                }
                if (c != L' ') break;
                ++spaces;
                ++n;
            }
            if (n > 0)
                m_pBuffer->DeleteWithUndo(line, 0, line, m_pBuffer->IndexToColumn(line, n), kNcEditIndent);
        }
        KeepBlockEnd(last);
        m_bDeferHScroll = false;
        UpdateHScrollBar();
        m_pBuffer->EndUndoGroup(true);
        return;
    }
    if (m_caret.column == 0) return;
    const int32_t column = m_caret.column % 4 == 0 ? m_caret.column - 4 : m_caret.column - m_caret.column % 4;
    Collapse(NearestBoundary(m_caret.line, std::max(0, column)));
}

void CNcView::Backspace() {
    if (HasSelection()) {
        Delete();
        return;
    }
    if (IsEditRefused()) return;
    const NcPos old = m_caret;
    NcPos to;
    if (old.column > 0)
        to = PrevBoundary(old);
    else if (old.line > 0)
        to = LineEnd(old.line - 1);
    else
        return;
    Collapse(to);
    // The join at column 0 deletes from the line before, whose refusal the caret's line does not
    // tell: a refused deletion leaves the caret where it was.
    if (!m_pBuffer->DeleteWithUndo(to.line, to.column, old.line, old.column, kNcEditBackspace)) Collapse(old);
}

void CNcView::Delete() {
    if (IsEditRefused()) return;
    if (HasSelection()) {
        NormalizeSelection();
        const NcPos start = m_selStart;
        const NcPos stop = m_selStop;
        Collapse(start);
        m_pBuffer->DeleteWithUndo(start.line, start.column, stop.line, stop.column, kNcEditDelete);
        return;
    }
    NcPos to;
    if (m_caret.column >= LineEnd(m_caret.line).column) {
        if (m_caret.line >= LastLine()) return;
        to = {0, m_caret.line + 1};
    } else {
        to = NextBoundary(m_caret);
    }
    Collapse(m_caret);
    m_pBuffer->DeleteWithUndo(m_caret.line, m_caret.column, to.line, to.column, kNcEditDelete);
}

bool CNcView::CopyToClipboard(const std::wstring& text) {
    if (text.empty()) return false;
    wxBusyCursor wait;
    wxClipboardLocker locker;
    if (!locker) return false;
    return wxTheClipboard->SetData(new wxTextDataObject(wxString(text)));
}

void CNcView::Paste() {
    if ((NcRunningJobWord() & 0x1u) || IsEditRefused()) return;
    m_pBuffer->OpenUndoGroup();
    DeleteSelection();
    std::wstring text;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = ToEditorLineEnds(data.GetText().ToStdWstring());
        }
        wxTheClipboard->Close();
    }
    if (!text.empty()) InsertTyped(text, kNcEditPaste);
    m_pBuffer->EndUndoGroup(true);
}

bool CNcView::OnCommand(int id) {
    if (MoveCaret(id)) return true;
    const bool stepping = (NcRunningJobWord() & 0x1u) != 0;
    CNcDataManager& store = CNcDataManager::GetInstance();
    switch (id) {
    case kNcCmdScrollDown:
        ScrollStepped(std::min(m_nTopLine + 1, LastLine()));
        return true;
    case kNcCmdScrollUp:
        ScrollStepped(std::max(m_nTopLine - 1, 0));
        return true;
    case kNcCmdOverwrite:
        m_bOverwrite = !m_bOverwrite;
        return true;
    case kNcCmdTab:
        Tab();
        return true;
    case kNcCmdUntab:
        Untab();
        return true;
    case kNcCmdBackspace:
        Backspace();
        return true;
    case kNcCmdDelete:
        Delete();
        return true;
    case kNcCmdCopy:
        if (stepping || !HasSelection()) return true;
        NormalizeSelection();
        {
            std::wstring text;
            m_pBuffer->GetText(m_selStart.line, m_selStart.column, m_selStop.line, m_selStop.column, text);
            CopyToClipboard(text);
        }
        return true;
    case kNcCmdCut:
        if (stepping || IsEditRefused() || !HasSelection()) return true;
        NormalizeSelection();
        {
            const NcPos start = m_selStart;
            const NcPos stop = m_selStop;
            std::wstring text;
            m_pBuffer->GetText(start.line, start.column, stop.line, stop.column, text);
            CopyToClipboard(text);
            Collapse(start);
            m_pBuffer->DeleteWithUndo(start.line, start.column, stop.line, stop.column, kNcEditCut);
        }
        return true;
    case kNcCmdPaste:
        Paste();
        return true;
    case kNcCmdUndo:
    case kNcCmdRedo:
        if (stepping || !m_pBuffer) return true;
        if (const std::optional<NcPos> at = id == kNcCmdUndo ? m_pBuffer->Undo() : m_pBuffer->Redo()) Collapse(*at);
        return true;
    case kNcCmdSelectAll:
        SelectAll();
        return true;
    case kNcCmdToggleBreakPoint:
    case kNcCmdToggleBookmark: {
        if (stepping) return true;
        const int32_t bit = id == kNcCmdToggleBreakPoint ? kNcLineBreakPoint : kNcLineBookmark;
        const bool on = (m_pBuffer->GetLineData(m_caret.line).nFlags & bit) == 0;
        m_pBuffer->SetLineFlags(m_caret.line, bit, on);
        EnsureVisible(m_caret);
        return true;
    }
    case kNcCmdPrevBookmark:
    case kNcCmdNextBookmark: {
        if (stepping) return true;
        long file = 0;
        long long line = 0;
        const int channel = m_pBuffer->GetChannel();
        int found = 0;
        {
            const CNcStoreLock lock;
            found = id == kNcCmdNextBookmark ? store.GetNextBookmark(channel, file, line)
                                             : store.GetPrevBookmark(channel, file, line);
        }
        if (found && file == m_pBuffer->GetFile()) GoToLine(static_cast<int32_t>(line), false);
        return true;
    }
    case kNcCmdSetExecLine: {
        if (stepping || !m_pBuffer) return true;
        const CNcStoreLock lock;
        if (!store.SetExecLine(m_pBuffer->GetChannel(), m_pBuffer->GetFile(), m_caret.line)) return true;
        if (m_pPane)
            m_pPane->ShowExecLine();
        else
            m_pBuffer->SetExecLine(m_caret.line);
        return true;
    }
    case kNcCmdClearBreakPoints:
    case kNcCmdClearBookmarks:
        if (stepping || !m_pPane) return true;
        if (id == kNcCmdClearBreakPoints)
            m_pPane->ClearBreakPoints();
        else
            m_pPane->ClearBookmarks();
        return true;
    case kNcCmdFind: {
        if (stepping || !m_pPane) return true;
        NormalizeSelection();
        std::wstring text;
        if (HasSelection() && m_selStart.line == m_selStop.line) {
            m_pBuffer->GetText(m_selStart.line, m_selStart.column, m_selStop.line, m_selStop.column, text);
            text.resize(std::min<size_t>(text.size(), 127));
        }
        // Found text stays visible while the dialog has the focus.
        if (m_pPane->OpenFindDialog(text)) m_bSelAlwaysShown = true;
        return true;
    }
    case kNcCmdFindNext:
    case kNcCmdFindPrev: {
        if (!m_pPane) return true;
        const NcPos from = id == kNcCmdFindPrev && HasSelection() ? m_selAnchor : m_caret;
        m_pPane->FindFrom(m_pBuffer->GetFile(), from.line, m_pBuffer->ColumnToIndex(from.line, from.column),
                          id == kNcCmdFindNext);
        return true;
    }
    case kNcCmdSearchToolPath: {
        if (stepping) return true;
        long found = 0;
        {
            const CNcStoreLock lock;
            found = store.SearchToolPath(m_pBuffer->GetChannel(), m_pBuffer->GetFile(), m_caret.line);
        }
        if (found == 1)
            NcRedrawViews();
        else
            wxMessageBox(wxString::FromUTF8(simstudiores::LoadString(kNoToolPathText).data(),
                                          simstudiores::LoadString(kNoToolPathText).size()),
                         wxTheApp->GetAppDisplayName(),
                         wxOK | wxICON_INFORMATION, this);
        return true;
    }
    case kNcCmdRenumber: {
        if (stepping || !m_pBuffer) return true;
        CNArrange dialog(this);
        if (dialog.ShowModal() != wxID_OK) return true;
        long result = 0;
        {
            const CNcStoreLock lock;
            result = store.DoNArrange(m_pBuffer->GetChannel(), m_pBuffer->GetFile());
            m_doc.Reload();
        }
        if (result < 0) NcShowMessageDialog();
        return true;
    }
    case kNcCmdSettings:
        if (!stepping) NcPostToMainWindow(11049, 631, 0);
        return true;
    case kNcCmdCodeList:
        if (!stepping) NcPostToMainWindow(11050, 0, 0);
        return true;
    default:
        // What the view does not handle goes on to its document (the print commands).
        return m_doc.OnCommand(static_cast<unsigned>(id));
    }
}

bool CNcView::IsCommandEnabled(int id) {
    const bool free = NcIsCommandWordFree();
    switch (id) {
    case kNcCmdCopy:
    case kNcCmdCut:
        return free && HasSelection();
    case kNcCmdPaste: {
        if (!free) return false;
        wxClipboardLocker locker;
        return !!locker && wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
    }
    case kNcCmdUndo:
        return free && m_pBuffer && m_pBuffer->GetUndoPosition() > 0;
    case kNcCmdRedo:
        return free && m_pBuffer && m_pBuffer->GetUndoPosition() < m_pBuffer->GetUndoCount();
    case kNcCmdPrevBookmark:
    case kNcCmdNextBookmark:
    case kNcCmdClearBookmarks: {
        if (!free) return false;
        const CNcStoreLock lock;
        return CNcDataManager::GetInstance().HasBookmark(m_pBuffer->GetChannel());
    }
    case kNcCmdRenumber:
        return NcCommonEnable() && m_pBuffer && !m_pBuffer->IsMaclib() && !NcIsEditLocked();
    case kNcCmdFind:
    case kNcCmdToggleBreakPoint:
    case kNcCmdClearBreakPoints:
    case kNcCmdSetExecLine:
    case kNcCmdSearchToolPath:
    case kNcCmdSettings:
    case kNcCmdCodeList:
        return NcCommonEnable();
    case kNcCmdFilePrint:
    case kNcCmdFilePrintPreview:
        return m_doc.IsCommandEnabled(static_cast<unsigned>(id));
    default:
        return true;
    }
}
