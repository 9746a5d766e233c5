#include "simstudio/tooldlg/wx/ToolOffsetDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

wxDEFINE_EVENT(EVT_TOOL_OFFSET_STORED, wxCommandEvent);

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

constexpr int kPictureSize = 48;

} // namespace

wxBitmap ToolTipPicture(int tip) {
    wxBitmap bitmap(kPictureSize, kPictureSize);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The nose circle; tips 1 to 8 sit around it (1 lower right, counter-clockwise by 45 degrees as
    // the tip numbering goes), 0 and 9 at its centre.
    const wxPoint centre(kPictureSize / 2, kPictureSize / 2);
    const int radius = kPictureSize / 3;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawCircle(centre, radius);
    static constexpr double kAngles[8] = {315, 45, 135, 225, 270, 0, 90, 180};
    wxPoint at = centre;
    if (tip >= 1 && tip <= 8) {
        const double a = kAngles[tip - 1] * M_PI / 180.0;
        at = wxPoint(centre.x + static_cast<int>(std::lround(radius * std::cos(a))),
                     centre.y - static_cast<int>(std::lround(radius * std::sin(a))));
    }
    dc.SetBrush(*wxRED_BRUSH);
    dc.SetPen(*wxRED_PEN);
    dc.DrawCircle(at, 4);
    dc.SelectObject(wxNullBitmap);
    bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
    return bitmap;
}

CToolOffsetDlg::CToolOffsetDlg(ToolOffsetKind kind, long channel, int numberMode, wxWindow* parent,
                               ToolOffsetEnv env)
    : CQxDialog(OffsetConstants(kind).templateId, parent), m_kind(kind), m_pParent(parent),
      m_model(kind, channel, numberMode, std::move(env), *this) {}

CToolOffsetDlg::~CToolOffsetDlg() = default;

bool CToolOffsetDlg::CreateDialog() {
    if (m_bCreated) return true;
    if (!Create(m_model.Constants().templateId, m_pParent,
                Text(static_cast<std::uint32_t>(m_model.Constants().templateId))))
        return false;
    m_bCreated = true;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    const auto label = [this, grid](int id, std::uint32_t text) {
        grid->Add(new wxStaticText(this, id, Text(text)), 0, wxALIGN_CENTER_VERTICAL);
    };
    label(1601, 20120);
    m_pNumber = new wxTextCtrl(this, kNumberEdit, wxString(), wxDefaultPosition, wxSize(80, -1));
    grid->Add(m_pNumber, 0, wxEXPAND);
    label(1547, 20148);
    if (m_kind == ToolOffsetKind::kP) {
        m_pTip = new wxComboBox(this, kTipCombo, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_READONLY | wxCB_DROPDOWN);
        for (int k = 0; k < tool_offset::kTipCount; ++k)
            m_pTip->Append(wxString::Format("%d", k), reinterpret_cast<void*>(static_cast<std::intptr_t>(k)));
        auto* tipRow = new wxBoxSizer(wxHORIZONTAL);
        tipRow->Add(new wxStaticText(this, 1752, Text(20221)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        tipRow->Add(m_pTip, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        m_pPicture = new wxStaticBitmap(this, kTipPicture, ToolTipPicture(0));
        tipRow->Add(m_pPicture, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(tipRow, 0, wxEXPAND);
        // Two columns of four values under their headings.
        static constexpr std::uint32_t kHeadings[4] = {20222, 20223, 20224, 20224};
        static constexpr int kHeadingIds[4] = {1811, 1812, 1815, 1819};
        for (int row = 0; row < 4; ++row) {
            grid->Add(new wxStaticText(this, kHeadingIds[row], Text(kHeadings[row])), 0,
                      wxALIGN_CENTER_VERTICAL);
            auto* pair = new wxBoxSizer(wxHORIZONTAL);
            for (int column = 0; column < 2; ++column) {
                const int i = row * 2 + column;
                m_values[static_cast<std::size_t>(i)] = new CQxComboBox(this, kFirstPValue + i);
                pair->Add(m_values[static_cast<std::size_t>(i)], 1, wxRIGHT, 4);
            }
            grid->Add(pair, 0, wxEXPAND);
        }
        m_pTip->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
            const int at = m_pTip->GetSelection();
            if (at != wxNOT_FOUND)
                m_model.OnTipChosen(static_cast<int>(
                    reinterpret_cast<std::intptr_t>(m_pTip->GetClientData(static_cast<unsigned>(at)))));
        });
    } else {
        m_values[0] = new CQxComboBox(this, kValueCombo);
        grid->Add(m_values[0], 0, wxEXPAND);
    }
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    m_pContinuous = new wxCheckBox(this, kContinuousCheck, Text(2310));
    top->Add(m_pContinuous, 0, wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kApplyButton, Text(20208)), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, kCloseButton, Text(20209)));
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnApplyButton(); }, kApplyButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnCloseButton(); }, kCloseButton);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_model.OnCloseButton(); });
    m_pContinuous->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.OnContinuousClicked(); });
    Bind(wxEVT_CHAR_HOOK, &CToolOffsetDlg::OnCharHook, this);
    m_model.Init();
    return true;
}

int CToolOffsetDlg::DoModal() {
    if (!CreateDialog()) return 0;
    ShowModal();
    return 0;
}

void CToolOffsetDlg::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        // Consumed in every case: Enter never reaches the default button.
        PressEnter();
        return;
    }
    if (event.GetKeyCode() == WXK_ESCAPE) {
        m_model.OnCloseButton();
        return;
    }
    event.Skip();
}

void CToolOffsetDlg::PressEnter() {
    m_model.OnEnterKey();
}

wxComboBox* CToolOffsetDlg::ValueCombo(int i) const {
    return i >= 0 && i < tool_offset::kPValues ? m_values[static_cast<std::size_t>(i)] : nullptr;
}

void CToolOffsetDlg::SetCaption(const std::wstring& text) {
    SetTitle(wxString(text));
}

std::wstring CToolOffsetDlg::NumberText() const {
    return m_pNumber ? m_pNumber->GetValue().ToStdWstring() : std::wstring();
}

void CToolOffsetDlg::SetNumberText(const std::wstring& text) {
    if (m_pNumber) m_pNumber->ChangeValue(wxString(text));
}

void CToolOffsetDlg::SetNumberLimit(int chars) {
    if (m_pNumber) m_pNumber->SetMaxLength(static_cast<unsigned long>(chars));
}

void CToolOffsetDlg::SetNumberReadOnly(bool readOnly) {
    if (m_pNumber) m_pNumber->SetEditable(!readOnly);
}

std::wstring CToolOffsetDlg::ValueText(int i) const {
    const wxComboBox* combo = ValueCombo(i);
    return combo ? combo->GetValue().ToStdWstring() : std::wstring();
}

void CToolOffsetDlg::SetValueText(int i, const std::wstring& text) {
    if (wxComboBox* combo = ValueCombo(i)) combo->ChangeValue(wxString(text));
}

void CToolOffsetDlg::SelectTip(int tip) {
    if (m_pTip && tip >= 0 && tip < static_cast<int>(m_pTip->GetCount())) m_pTip->SetSelection(tip);
}

void CToolOffsetDlg::ShowTipPicture(int tip) {
    if (m_pPicture) m_pPicture->SetBitmap(ToolTipPicture(tip));
}

bool CToolOffsetDlg::ContinuousChecked() const {
    return m_pContinuous && m_pContinuous->GetValue();
}

void CToolOffsetDlg::SetContinuousCheck(bool checked) {
    if (m_pContinuous) m_pContinuous->SetValue(checked);
}

void CToolOffsetDlg::HideContinuousCheck() {
    if (!m_pContinuous) return;
    m_pContinuous->Disable();
    m_pContinuous->Hide();
}

void CToolOffsetDlg::SetFocusTo(Focus focus) {
    switch (focus) {
    case Focus::kNumber:
        if (m_pNumber) m_pNumber->SetFocus();
        break;
    case Focus::kFirstValue:
        if (m_pTip)
            m_pTip->SetFocus();
        else if (m_values[0])
            m_values[0]->SetFocus();
        break;
    case Focus::kFirstTabStop:
        if (m_pNumber) m_pNumber->SetFocus();
        break;
    }
}

bool CToolOffsetDlg::Box(const std::wstring& text, bool question) {
    if (m_boxHandler) return m_boxHandler(text, question);
    // Placed over the apply button, as the controls' messages are.
    wxMessageDialog box(this, wxString(text), GetTitle(),
                        question ? wxYES_NO | wxICON_QUESTION : wxOK | wxICON_ERROR);
    return box.ShowModal() == wxID_YES;
}

void CToolOffsetDlg::ShowError(const std::wstring& text) {
    Box(text, false);
}

bool CToolOffsetDlg::AskYesNo(const std::wstring& text) {
    return Box(text, true);
}

bool CToolOffsetDlg::NotifyParent(long number, std::uint32_t kindBit) {
    if (m_notify) {
        m_notify(number, kindBit);
        return true;
    }
    if (m_pParent == nullptr) return false;
    wxCommandEvent event(EVT_TOOL_OFFSET_STORED, static_cast<int>(tool_offset::kMsgOffsetStored));
    event.SetInt(static_cast<int>(number));
    event.SetExtraLong(static_cast<long>(kindBit));
    event.SetEventObject(this);
    m_pParent->GetEventHandler()->ProcessEvent(event);
    return true;
}

void CToolOffsetDlg::EndDialog(int result) {
    m_bEnded = true;
    if (IsModal())
        EndModal(result);
    else
        Hide();
}

int OpenToolOffsetRequest(ToolOffsetKind kind, long channel, int numberMode, long number, wxWindow* parent,
                          std::function<void(long, std::uint32_t)> notify, ToolOffsetEnv env) {
    CToolOffsetDlg dialog(kind, channel, numberMode, parent, std::move(env));
    dialog.SetNotifyHandler(std::move(notify));
    if (number > 0 && !dialog.Model().OpenExisting(number)) return 2;
    return dialog.DoModal();
}

int OpenToolOffsetDialog(ToolOffsetKind kind, long channel, int numberMode, wxWindow* parent, bool existing,
                         long number, ToolOffsetEnv env) {
    CToolOffsetDlg dialog(kind, channel, numberMode, parent, std::move(env));
    if (existing && !dialog.Model().OpenExisting(number)) return 2;
    return dialog.DoModal();
}
