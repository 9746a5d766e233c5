/*
 * Keeps the editor views of a pane's files in frames, and the frames in a tab control that shows
 * one of them at a time. A file index doubles as a tab position, which is how a bookmark found in
 * the store leads to the right tab and view. Ownership follows the window tree: destroying the tab
 * control destroys its frames, and each frame destroys its view and then has its pane remove the
 * file. The tab records hold plain window pointers, so a record must go when its window does.
 */
#include "simstudio/nceditor/wx/NcFrame.h"

#include "simstudio/nceditor/NcDoc.h"
#include "simstudio/nceditor/NcEditorFrame.h"
#include "simstudio/nceditor/NcStoreLock.h"
#include "simstudio/nceditor/wx/NcStatManager.h"
#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/nceditor/wx/NcView.h"

#include "nckernel/NcDataManager.h"

#include <wx/sizer.h>

#include <algorithm>

CNcFrame::~CNcFrame() {
    // The view goes first: it still reads the file's buffer while it is destroyed.
    DestroyChildren();
    m_pView = nullptr;
    if (m_pPane) m_pPane->RemoveFrameFile(this);
}

// The fields are set before the window is made, so the destructor reports to the pane even when
// creation failed.
bool CNcFrame::Create(int channel, int file, CNcStatWndWx* pane, wxWindow* parent, CNcDoc& doc) {
    m_nChannel = channel;
    m_nHelpId = CNcStatManager::kFirstPaneId + channel;
    m_nFile = file;
    m_pPane = pane;
    if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxCLIP_CHILDREN))
        return false;
    // The view draws with the NC editor settings the panes were given.
    m_pView = new CNcView(this, doc, channel, file, pane ? &pane->GetManager().GetSettings() : nullptr);
    m_pView->SetPane(pane);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pView, 1, wxEXPAND);
    SetSizer(sizer);
    return true;
}

bool CNcFrame::JumpToBookmark(bool previous) {
    if (!m_pPane) return false;
    long file = 0;
    long long line = 0;
    int found = 0;
    {
        // The lock covers the store query alone; the tab and the caret are moved after it is
        // released.
        const CNcStoreLock lock;
        CNcDataManager& store = CNcDataManager::GetInstance();
        found = previous ? store.GetPrevBookmark(m_nChannel, file, line) : store.GetNextBookmark(m_nChannel, file, line);
    }
    if (!found) return false;
    CNcView* view = m_pPane->GetFileView(static_cast<int>(file));
    if (!view) return false;
    // The tab is selected first, so the view is visible and has the focus when its caret moves.
    m_pPane->GetTabCtrl()->SelectTab(static_cast<int>(file), true);
    view->GoToLine(static_cast<int32_t>(line), false);
    return true;
}

CNcTabCtrl::CNcTabCtrl(CNcStatWndWx* owner, wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxCLIP_CHILDREN), m_pOwner(owner) {
    Bind(wxEVT_SIZE, &CNcTabCtrl::OnSize, this);
}

// Left to the wxWindow destructor, the frames would be destroyed only after m_tabs was already
// gone.
CNcTabCtrl::~CNcTabCtrl() {
    // The frames give their files back while the control is still whole.
    DestroyChildren();
    m_tabs.clear();
    m_nCurrent = -1;
    m_nProgramTabs = 0;
}

// The position is clamped to 0 .. the tab count. The first window stays visible and becomes
// current; later ones are hidden. An insertion at or before the current tab moves its index along:
// with tab 1 current, inserting at 1 makes it 2 and the same window stays shown. RemoveTab tells
// program tabs by position alone, so callers must keep them in front of the maclib tabs.
void CNcTabCtrl::InsertTab(wxWindow* window, int position, bool maclib) {
    position = std::clamp(position, 0, GetTabCount());
    window->SetSize(GetClientSize());
    if (!m_tabs.empty()) window->Hide();
    m_tabs.insert(m_tabs.begin() + position, NcTabInfo{window, wxString()});
    if (!maclib) ++m_nProgramTabs;
    if (m_nCurrent < 0)
        m_nCurrent = position;
    else if (m_nCurrent >= position)
        ++m_nCurrent;
}

// Drops the record only and leaves the window alone. With four tabs and tab 3 current, removing 1
// makes the current index 2; removing 3 itself selects min(3, 2) = 2.
bool CNcTabCtrl::RemoveTab(int position) {
    if (position < 0 || position >= GetTabCount()) return false;
    m_tabs.erase(m_tabs.begin() + position);
    if (position < m_nProgramTabs) --m_nProgramTabs;
    if (position < m_nCurrent) {
        --m_nCurrent;
    } else if (position == m_nCurrent) {
        if (m_tabs.empty())
            m_nCurrent = -1;
        else
            SelectTab(std::min(position, GetTabCount() - 1), true);
    }
    return true;
}

bool CNcTabCtrl::SelectTab(int position, bool focus) {
    if (position < 0 || position >= GetTabCount()) return false;
    m_nCurrent = position;
    for (int i = 0; i < GetTabCount(); ++i)
        if (i != position) m_tabs[static_cast<size_t>(i)].window->Hide();
    wxWindow* shown = m_tabs[static_cast<size_t>(position)].window;
    shown->Show();
    if (focus) {
        // A tab may hold any window; for a frame with a view the focus goes straight to the view.
        auto* frame = dynamic_cast<CNcFrame*>(shown);
        if (frame && frame->GetView())
            frame->GetView()->SetFocus();
        else
            shown->SetFocus();
    }
    return true;
}

void CNcTabCtrl::ForgetWindow(wxWindow* window) {
    const auto it = std::find_if(m_tabs.begin(), m_tabs.end(), [&](const NcTabInfo& t) { return t.window == window; });
    if (it != m_tabs.end()) RemoveTab(static_cast<int>(it - m_tabs.begin()));
}

wxWindow* CNcTabCtrl::GetTabWindow(int position) const {
    return position >= 0 && position < GetTabCount() ? m_tabs[static_cast<size_t>(position)].window : nullptr;
}

wxString CNcTabCtrl::GetLabel(int position) const {
    return position >= 0 && position < GetTabCount() ? m_tabs[static_cast<size_t>(position)].label : wxString();
}

void CNcTabCtrl::SetLabel(int position, const wxString& label) {
    if (position >= 0 && position < GetTabCount()) m_tabs[static_cast<size_t>(position)].label = label;
}

void CNcTabCtrl::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    // Hidden windows are resized too, so SelectTab can show one without laying it out.
    for (const NcTabInfo& tab : m_tabs)
        tab.window->SetSize(0, 0, size.x, size.y);
    event.Skip();
}
