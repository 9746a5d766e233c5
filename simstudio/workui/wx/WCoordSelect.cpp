/*
 * Shows a modal dialog with one coordinate list per channel on notebook tabs and copies the chosen
 * row into m_result when OK is pressed. The constructor creates just the window; the controls
 * appear in OnInitDialog, which DoModal runs on first use, so SetCoordTable has to come before it.
 * Tab changes keep m_selected current, and OnOK reads the page of that channel.
 * InstallWCoordSelect wraps the whole sequence in a callback for the point menu button.
 */
#include "simstudio/workui/wx/WCoordSelect.h"

#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/settings/wx/ProcessCoord.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kTabs = 1120;
// Serves both as the control's id and as the id of its label string.
constexpr int kShiftCheck = 2311;
constexpr int kCancelText = 2;

} // namespace

CWCoordSelect::CWCoordSelect(wxWindow* parent, ProcessCalls& kernel, int decimals)
    : CQxDialog(kTemplateId, parent), m_kernel(kernel), m_decimals(decimals),
      m_channelCount(static_cast<int>(kernel.guiGetChCount())) {
    Create(kTemplateId, parent, SettingsString(kTemplateId));
}

int CWCoordSelect::DoModal() {
    if (!m_initialised) OnInitDialog();
    return ShowModal();
}

bool CWCoordSelect::OnInitDialog() {
    m_initialised = true;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_tabs = new wxNotebook(this, kTabs, wxDefaultPosition, wxSize(420, 260));
    // m_pages has kMaxChannels slots. With 7 channels reported, tabs CH1 to CH5 are built while
    // ChannelCount() still returns 7; unused slots stay null.
    for (int i = 0; i < m_channelCount && i < kMaxChannels; ++i) {
        m_pages[i] = new CProcessCoord(m_tabs, m_kernel, i, true, m_decimals);
        m_tabs->AddPage(m_pages[i], wxString::Format("CH%d", i + 1));
    }
    // A table handed over by the owner overrides the rows of the first channel alone, matched by
    // list position. The redraw comes after all rows are set.
    if (m_coordTable && m_pages[0]) {
        ProcessCoordModel& rows = m_pages[0]->Model();
        for (std::size_t row = 0; row < m_coordTable->size(); ++row)
            rows.SetRowFromAxisMap(static_cast<int>(row), (*m_coordTable)[row]);
        m_pages[0]->Redraw();
    }
    top->Add(m_tabs, 1, wxEXPAND | wxALL, 5);
    m_check = new wxCheckBox(this, kShiftCheck, SettingsString(kShiftCheck));
    top->Add(m_check, 0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, SettingsString(kCancelText)), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    SelectChannel(m_selected);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        if (e.GetEventObject() == m_tabs && e.GetSelection() >= 0) m_selected = e.GetSelection();
        e.Skip();
    });
    // The handler does not skip the event, so the toolkit's own OK handling does not run and OnOK
    // alone ends the dialog. Cancel has no handler here and takes the toolkit's default.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    return true;
}

CProcessCoord* CWCoordSelect::Page(int channel) const {
    return channel >= 0 && channel < kMaxChannels ? m_pages[channel] : nullptr;
}

// Before OnInitDialog there are no tabs, so a call then is ignored and m_selected keeps its value.
// ChangeSelection sends no page event, hence the explicit update of m_selected.
void CWCoordSelect::SelectChannel(int channel) {
    if (m_tabs == nullptr || channel < 0 || channel >= static_cast<int>(m_tabs->GetPageCount())) return;
    m_tabs->ChangeSelection(static_cast<size_t>(channel));
    m_selected = channel;
}

void CWCoordSelect::OnOK() {
    // No page or no selected row leaves the results as they were; the dialog still ends with OK.
    if (CProcessCoord* page = Page(m_selected)) {
        if (!page->SelectedRows().empty()) {
            auto pack = std::make_unique<tagGUIPackParams>();
            // Cleared first, so that a field GetSelection does not write reads as zero.
            std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
            page->GetSelection(pack.get());
            m_result = WCoordSelectResult(*pack, page->Model().Axes(), m_check->GetValue());
        }
    }
    if (IsModal()) EndModal(wxID_OK);
}

// The callback keeps the bare kernel pointer, so the kernel must outlive the installation; a call
// with null takes the callback out again.
void InstallWCoordSelect(ProcessCalls* kernel, int decimals) {
    if (kernel == nullptr) {
        SetQxCoordSelect(nullptr);
        return;
    }
    SetQxCoordSelect([kernel, decimals](wxWindow* owner, qxpos& first, qxpos* second) {
        CWCoordSelect dialog(owner, *kernel, decimals);
        // Any ending other than OK returns before the caller's points are written.
        if (dialog.DoModal() != wxID_OK) return false;
        const auto& r = dialog.m_result;
        first = qxpos{r.position[0], r.position[1], r.position[2]};
        if (second) *second = qxpos{r.second[0], r.second[1], r.second[2]};
        return true;
    });
}
