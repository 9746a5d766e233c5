/*
 * Lays out the distribution dialog from its model and carries the edited thresholds back to it.
 * RunDistributionCommand drives the whole sequence: switch the line colouring, fill the model, run
 * the dialog, and on OK apply the thresholds and repaint. The controls are built from the model's
 * state at opening, so the model must be filled before OnInitDialog runs.
 */
#include "simstudio/analysis/wx/DistributionDlg.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(std::string(simstudiores::LoadString(id))));
}

// Red sits in the lowest byte and blue in the third: 0x00FF8040 gives red 0x40, green 0x80 and
// blue 0xFF. The top byte is ignored.
wxColour FromColorRef(std::uint32_t c) {
    return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>((c >> 16) & 0xFF));
}

} // namespace

CDistributionDlg::CDistributionDlg(wxWindow* parent, DistributionKind kind, DistributionCalls& kernel, int decimals)
    : CQxDialog(kind == DistributionKind::Feed ? DistributionModel::kFeedTemplate : DistributionModel::kLTemplate,
                parent),
      m_model(kind, kernel, decimals) {
    Create(m_model.TemplateId(), parent, Text(static_cast<std::uint32_t>(m_model.TemplateId())));
}

// Each call creates a full set of controls, so an object is meant for one run.
bool CDistributionDlg::OnInitDialog() {
    m_model.Open();
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* labels = new wxFlexGridSizer(2, 4, 8);
    const std::vector<int> labelIds = m_model.LabelIds();
    const auto range = m_model.RangeTexts();
    // The range labels come first, each with its value.
    std::size_t next = 0;
    // Labels and values are paired by position, so the model must list at least as many label ids
    // as range texts, in the same order.
    for (const auto& [id, text] : range) {
        labels->Add(new wxStaticText(this, labelIds[next], Text(static_cast<std::uint32_t>(labelIds[next]))));
        labels->Add(new wxStaticText(this, id, wxString(text)));
        ++next;
    }
    for (; next < labelIds.size(); ++next) {
        labels->Add(new wxStaticText(this, labelIds[next], Text(static_cast<std::uint32_t>(labelIds[next]))));
        // The empty cell keeps the two-column grid aligned for labels that have no value.
        labels->AddSpacer(0);
    }
    top->Add(labels, 0, wxALL, 8);

    auto* bands = new wxFlexGridSizer(3, 4, 8);
    const std::size_t swatches = m_model.Colours().size();
    const std::array<int, 4> editIds = m_model.EditIds();
    const std::vector<int> bandLabels = m_model.BandLabelIds();
    // The swatches without a threshold (no value, excluded, below threshold 1) stand on their own rows.
    const std::size_t plain = swatches - 4;
    for (std::size_t k = 0; k < swatches; ++k) {
        const int id = m_model.FirstSwatchId() + static_cast<int>(k);
        auto* swatch = new wxStaticText(this, id, wxString(), wxDefaultPosition, wxSize(40, 18));
        std::uint32_t colour = 0;
        m_model.SwatchColour(id, colour);
        swatch->SetBackgroundColour(FromColorRef(colour));
        bands->Add(swatch, 0, wxALIGN_CENTER_VERTICAL);
        if (k < plain) {
            bands->AddSpacer(0);
            bands->AddSpacer(0);
            continue;
        }
        const std::size_t t = k - plain;
        bands->Add(new wxStaticText(this, bandLabels[t], Text(20058)), 0, wxALIGN_CENTER_VERTICAL);
        m_edits[t] = new wxTextCtrl(this, editIds[t], wxString(m_model.ThresholdText(static_cast<int>(t))));
        bands->Add(m_edits[t]);
    }
    top->Add(bands, 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    return true;
}

int CDistributionDlg::DoModal() {
    OnInitDialog();
    return ShowModal();
}

void CDistributionDlg::OnOK() {
    std::array<std::wstring, 4> texts;
    for (std::size_t k = 0; k < 4; ++k)
        if (m_edits[k]) texts[k] = m_edits[k]->GetValue().ToStdWstring();
    m_model.TakeThresholds(texts);
    if (IsModal()) EndModal(wxID_OK);
}

void RunDistributionCommand(wxWindow* parent, DistributionKind kind, DistributionCalls& kernel, long& lineColorMode,
                            int decimals, const std::function<void()>& repaint,
                            const std::function<int(CDistributionDlg&)>& runDialog) {
    DistributionCommand command(kind, kernel);
    // The colouring changes before the dialog opens, so the views already show it behind the
    // dialog, and cancelling does not switch it back.
    if (command.SwitchMode(lineColorMode) && repaint) repaint();
    CDistributionDlg dialog(parent, kind, kernel, decimals);
    command.Fill(dialog.Model());
    const int result = runDialog ? runDialog(dialog) : dialog.DoModal();
    // On any result but OK the thresholds typed in the dialog are dropped with it.
    if (result != wxID_OK) return;
    command.Apply(dialog.Model());
    if (repaint) repaint();
}
