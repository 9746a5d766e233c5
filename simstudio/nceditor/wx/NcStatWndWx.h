// One NC pane: a dockable pane over the program of one channel of the kernel's program store. It
// holds that program's document and, in its tab control, the frame with the editor view; it never
// copies the text. Files are opened, added and emptied through the channel's CNcStatWnd. Include
// only from files built with the toolkit.
#pragma once

#include "simstudio/nceditor/NcViewPane.h"
#include "simstudio/shell/NcStatWnd.h"
#include "simstudio/uikit/wx/QxDockablePane.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNcBuffer;
class CNcStatListCtrl;
class CQxListCellEvent;
struct tagStatNCView;
class CNcDataFindReplace;
class CNcDoc;
class CNcFrame;
class CNcStatManager;
class CNcTabCtrl;
class CNcView;
class wxArrayString;

class CNcStatWndWx : public CQxDockablePane, public INcViewPane {
public:
    explicit CNcStatWndWx(CNcStatManager& manager);
    ~CNcStatWndWx() override;

    // Creates the pane window (id kFirstPaneId + channel) on `parent` with its tab control and the
    // channel's file, which starts as an empty program. False when a window could not be made.
    bool Create(const wxString& caption, wxWindow* parent, int id, int channel);

    // Mode 0 replaces the program (several files: the first, then the others appended), 1 appends
    // the files that are not the program already, 2 empties it. 0 on success, the first failing
    // status, -1 when nothing was loaded.
    long OpenFiles(int mode, const std::vector<std::wstring>& paths = {});
    // Asks for a path and saves file `file` (-1: the current tab) there; the store's status, 0 when
    // the user cancels or while a single-block step runs.
    long SaveFileAs(int file);
    // Saves file `file` (-1: the current tab) to `path` through the store. A file already at `path`
    // is moved aside, not truncated, and put back when the save fails; the store's status.
    long SaveFileTo(int file, const std::wstring& path);
    // Makes `path` (empty: nothing) the program of file `file` (-1: the current tab); the store's
    // status, -1 without such a file.
    long LoadFile(int file, const std::wstring& path);
    long ResetProgram() { return LoadFile(0, std::wstring()); }
    // The view paints nothing until the document is re-read; the file count.
    long SuspendAllDocs();
    void RefreshAllDocs();
    void GoToLine(int file, int64_t line, bool selectLine, bool toolPath);
    void UpdateLabels();
    void SetViewsSyncFlag(bool flag);
    CNcView* GetFileView(int file) const;
    CNcBuffer* GetActiveBuffer() const;
    void RenumberFiles();
    // Collects the dropped paths in order and replaces the program with them.
    void OnDropFiles(const wxArrayString& files);
    // Called by the file's frame while its window is destroyed: the file leaves the pane and the store.
    void RemoveFrameFile(CNcFrame* frame);

    // What the views ask of their pane.
    bool OpenFindDialog(const std::wstring& text) override;
    void FindFrom(int32_t file, int64_t line, int32_t index, bool forward) override;
    // Finds the manager's find text with the pane's options from (file, line, column) and selects
    // it. A search that runs round the end tells the user once when the settings ask for it; the
    // same search repeated from the same place goes on.
    void FindNext(int32_t file, int64_t line, int32_t column, bool reverse);
    // Sets a break point on every line that holds the find text; the number of such lines, those
    // that had one already included.
    long MarkAll();
    void ClearBreakPoints() override;
    void ClearBookmarks() override;
    void Activate(int32_t channel, int32_t file) override;
    void ShowExecLine() override;

    // The tab control over the statistics list, each half of the height; the list's columns keep
    // their width ratio.
    void AdjustLayout() override;
    CNcStatListCtrl* GetStatList() const { return m_pStatList; }
    tagStatNCView* GetStatView() const { return m_pStatView; }
    // The list's rows: none when cleared, else the kernel view's rows.
    void RefreshStatList(bool clear);

    // The statistics commands of the list's context menu; nothing while a single-block step runs.
    void OnUpdateStatistics();
    void OnStatSettings();
    void OnRelativeCoord();
    void OnListItemInfo(CQxListCellEvent& event);
    void OnListItemClick(long row);
    void OnListContextMenu(long row, const wxPoint& point);
    // A command of the list's context menu, run only while its entry is enabled: the statistics
    // update needs an idle frame, the relative coordinates a free one.
    bool IsListCommandEnabled(int command) const;
    void RunListCommand(int command);

    static constexpr int kCmdUpdateStatistics = 33135;
    static constexpr int kCmdStatSettings = 33172;
    static constexpr int kCmdRelativeCoord = 33019;

    int GetChannel() const { return m_nChannel; }
    // The pane's command and help id, kFirstPaneId + channel.
    int GetPaneId() const { return m_nPaneId; }
    long GetFileCount() const { return m_frame ? 1 : 0; }
    const wxString& GetCaption() const { return m_caption; }
    CNcStatManager& GetManager() const { return m_manager; }
    CNcTabCtrl* GetTabCtrl() const { return m_pTabCtrl; }
    CNcDoc* GetDoc() const { return m_doc.get(); }
    int GetFindOptions() const { return m_nFindOptions; }
    void SetFindOptions(int options) { m_nFindOptions = options; }

private:
    long CreateFile();
    void AfterLoad();
    void OnSetFocus(wxFocusEvent& event);
    CNcDataFindReplace MakeFinder(const std::wstring& text, bool reverse) const;
    void ShowInfo(unsigned stringId);

    CNcStatManager& m_manager;
    int m_nChannel = -1;
    int m_nPaneId = 0;
    wxString m_caption;
    CNcTabCtrl* m_pTabCtrl = nullptr;
    CNcStatListCtrl* m_pStatList = nullptr;
    tagStatNCView* m_pStatView = nullptr;
    std::unique_ptr<CNcDoc> m_doc;
    CNcFrame* m_frame = nullptr;
    std::unique_ptr<CNcStatWnd> m_files;
    int m_nFindOptions = 1;
    // Where the last search that ran round the end started; file -1 for none.
    int32_t m_nWrapFile = -1;
    int64_t m_nWrapLine = 0;
    int32_t m_nWrapColumn = 0;
};
