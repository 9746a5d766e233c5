/*
 * Lays out two labelled edits, one for a decimal number and one for an integer, and checks the
 * integer buffer size when its edit commits. A commit reaches the panel as an event, and
 * OnBufferCommitted replaces a refused value and returns the focus to the edit. Enter is turned
 * into an explicit commit, so it leads to the same check without reaching the dialog.
 */
#include "simstudio/workui/wx/StockPrecDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/workui/StockPrecModel.h"
#include "simstudiores/StringTable.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}
} // namespace

CSetPrecBufsizeDlg::CSetPrecBufsizeDlg(wxWindow* page, int decimals) : wxPanel(page, 519) {
    m_precisionLabel = new wxStaticText(this, 1439, Res(1439));
    m_bufferLabel = new wxStaticText(this, 1440, Res(1440));
    m_precision = new CQxEdit(this, 1022);
    m_buffer = new CQxEdit(this, 1023);
    m_precision->m_mode = CQxEdit::kModeNumber;
    m_precision->m_decimalCount = decimals;
    m_buffer->m_mode = CQxEdit::kModeInteger;
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    grid->AddGrowableCol(1);
    grid->Add(m_precisionLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_precision, 1, wxEXPAND);
    grid->Add(m_bufferLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_buffer, 1, wxEXPAND);
    SetSizerAndFit(grid);
    // Both edits' commits arrive here, and the id picks out the buffer edit. Skip passes the event
    // on to the host even when the value was refused and replaced.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) {
        if (e.GetId() == 1023) OnBufferCommitted();
        e.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, &CSetPrecBufsizeDlg::OnCharHook, this);
}

void CSetPrecBufsizeDlg::OnBufferCommitted() {
    // An empty result means the value was accepted. The limits are read at each commit, so a host
    // may change m_dBufferMin and m_dBufferMax after construction.
    const auto refusal = StockPrecCheckBuffer(m_buffer->GetValue().ToStdWstring(), m_dBufferMin, m_dBufferMax);
    if (!refusal) return;
    wxMessageBox(refusal->message, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_ERROR, this);
    m_buffer->ChangeValue(refusal->replacement);
    // The replacement is left focused and fully selected, so that the next key typed overwrites
    // it.
    m_buffer->SetFocus();
    m_buffer->SelectAll();
    m_buffer->ShowPosition(m_buffer->GetLastPosition());
}

void CSetPrecBufsizeDlg::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // The panel never ends the dialog: Enter only commits the edit that has the focus.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        // The focus may be on another kind of control or in another panel. The cast and the parent
        // test limit the commit to this panel's two edits.
        if (auto* edit = dynamic_cast<CQxEdit*>(wxWindow::FindFocus()); edit && edit->GetParent() == this)
            edit->CommitValue();
        return;
    }
    if (key == WXK_ESCAPE) return;
    event.Skip();
}
