#include "simstudio/nceditor/wx/NcPrintSetup.h"

#include "simstudio/nceditor/NcPrintSetupModel.h"
#include "simstudio/nceditor/wx/NcPrintWx.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>

#include <memory>

namespace QXNCPRINT {

namespace {

wxString Text(uint32_t id, const wxString& fallback = wxString()) {
    const std::string_view text = simstudiores::LoadString(id);
    return text.empty() ? fallback : wxString::FromUTF8(text.data(), text.size());
}

// The text after the string's first line break up to the next one; empty without a line break.
wxString SecondLine(uint32_t id) {
    const wxString text = Text(id);
    const int at = text.Find('\n');
    if (at == wxNOT_FOUND) return wxString();
    return text.Mid(static_cast<size_t>(at) + 1).BeforeFirst('\n');
}

constexpr const char* kSpacings[] = {"0", "1/4", "1/2", "3/4", "1"};
constexpr int kMinSize = 6, kMaxSize = 24;
// Labels: the id of each and the string it shows.
constexpr int kHeaderLabel = 2448, kFooterLabel = 2451;
// String 2170 holds a settings page's text in this program's table; the size label has its own.
constexpr int kSizeLabel = 2170, kSizeLabelString = 20499;

} // namespace

CNcPrintSetup::CNcPrintSetup(wxWindow* parent, const NcPrintSetupValues& values)
    : CQxDialog(kTemplateId, parent), m_values(values) {
    Create(kTemplateId, parent, SecondLine(kTitleString));

    m_pFace = new wxChoice(this, kFontFace);
    CNcPrintHostWx host(this);
    for (const std::wstring& face : host.FixedPitchFaces())
        m_pFace->Append(wxString(face));
    m_pFace->SetStringSelection(wxString(m_values.faceName));
    m_pSize = new wxChoice(this, kFontSize);
    for (int size = kMinSize; size <= kMaxSize; ++size)
        m_pSize->Append(wxString::Format("%ld", static_cast<long>(size)));
    m_pSize->SetStringSelection(wxString::Format("%ld", static_cast<long>(m_values.fontSize)));
    m_pSpacing = new wxChoice(this, kLineSpacing);
    for (const char* spacing : kSpacings)
        m_pSpacing->Append(spacing);
    m_pSpacing->SetSelection(m_values.lineSpacing);
    m_pColumns = new wxChoice(this, kColumns);
    for (int columns = 1; columns <= 4; ++columns)
        m_pColumns->Append(wxString::Format("%ld", static_cast<long>(columns)));
    m_pColumns->SetStringSelection(wxString::Format("%ld", static_cast<long>(m_values.columns)));
    m_pGap = new wxTextCtrl(this, kColumnGap, wxString::Format("%ld", static_cast<long>(m_values.columnGap)));
    m_pGap->SetMaxLength(2);
    m_pSpin = new wxSpinButton(this, kGapSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    m_pSpin->SetRange(0, 50);
    m_pSpin->SetValue(m_values.columnGap);
    m_pSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        m_pGap->ChangeValue(wxString::Format("%ld", static_cast<long>(event.GetPosition())));
    });
    // The spin steps from the number in the box, typed or not, as a buddy control does.
    m_pGap->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        m_pSpin->SetValue(NcPrintSetupReadGap(m_pGap->GetValue().ToStdWstring()));
    });
    for (int i = 0; i < 6; ++i) {
        m_texts[i] = new CQxPopupEdit(this, kNcPrintFirstTextBox + i, wxString(m_values.texts[i]));
        m_texts[i]->m_menuId = kFieldMenu;
        m_texts[i]->Bind(wxEVT_CONTEXT_MENU, &CNcPrintSetup::OnTextBoxMenu, this);
    }

    auto label = [this](int id, int stringId = 0) {
        return new wxStaticText(this, id, Text(static_cast<uint32_t>(stringId ? stringId : id)));
    };
    auto* font = new wxStaticBoxSizer(wxVERTICAL, this, Text(2169));
    font->GetStaticBox()->SetId(2456);
    auto* fontGrid = new wxFlexGridSizer(2, 6, 8);
    fontGrid->AddGrowableCol(1);
    fontGrid->Add(label(2169), 0, wxALIGN_CENTER_VERTICAL);
    fontGrid->Add(m_pFace, 1, wxEXPAND);
    fontGrid->Add(label(kSizeLabel, kSizeLabelString), 0, wxALIGN_CENTER_VERTICAL);
    fontGrid->Add(m_pSize, 0);
    font->Add(fontGrid, 0, wxALL | wxEXPAND, 6);

    auto* layout = new wxFlexGridSizer(2, 6, 8);
    layout->Add(label(2446), 0, wxALIGN_CENTER_VERTICAL);
    layout->Add(m_pSpacing, 0);
    layout->Add(label(2449), 0, wxALIGN_CENTER_VERTICAL);
    layout->Add(m_pColumns, 0);
    layout->Add(label(2454), 0, wxALIGN_CENTER_VERTICAL);
    auto* gapRow = new wxBoxSizer(wxHORIZONTAL);
    gapRow->Add(m_pGap, 0, wxALIGN_CENTER_VERTICAL);
    gapRow->Add(m_pSpin, 0, wxALIGN_CENTER_VERTICAL);
    gapRow->Add(label(2455), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    layout->Add(gapRow, 0);

    auto* texts = new wxFlexGridSizer(4, 6, 8);
    for (int col = 1; col < 4; ++col)
        texts->AddGrowableCol(static_cast<size_t>(col));
    texts->AddSpacer(0);
    texts->Add(label(2452), 0);
    texts->AddSpacer(0);
    texts->AddSpacer(0);
    texts->Add(label(kHeaderLabel), 0, wxALIGN_CENTER_VERTICAL);
    for (int i = 0; i < 3; ++i)
        texts->Add(m_texts[i], 1, wxEXPAND);
    texts->Add(label(kFooterLabel), 0, wxALIGN_CENTER_VERTICAL);
    for (int i = 3; i < 6; ++i)
        texts->Add(m_texts[i], 1, wxEXPAND);

    auto* buttons = new wxStdDialogButtonSizer;
    // String 1896 holds another window's text in this program's table: the stock OK label serves.
    buttons->AddButton(new wxButton(this, wxID_OK, wxGetStockLabel(wxID_OK)));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Text(2, wxGetStockLabel(wxID_CANCEL))));
    buttons->Realize();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(font, 0, wxALL | wxEXPAND, 10);
    top->Add(layout, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    top->Add(texts, 1, wxALL | wxEXPAND, 10);
    top->Add(buttons, 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);

    Bind(EVT_QXEDIT_CONTEXTMENU,
         [this](wxCommandEvent& event) { OnMenuNotice(static_cast<unsigned long>(event.GetId())); });
    Bind(wxEVT_MENU, &CNcPrintSetup::OnFieldCommand, this, NcPrintWxId(kNcPrintCmdFieldPage),
         NcPrintWxId(kNcPrintCmdFieldFile));
    Bind(wxEVT_BUTTON, &CNcPrintSetup::OnOK, this, wxID_OK);
}

void CNcPrintSetup::OnMenuNotice(unsigned long controlId) {
    m_nMenuTarget = NcPrintSetupMenuTarget(controlId);
}

void CNcPrintSetup::OnTextBoxMenu(wxContextMenuEvent& event) {
    // The field menu of the resources, opened over the dialog so that its commands come here.
    auto* box = dynamic_cast<wxWindow*>(event.GetEventObject());
    const auto entries = simstudiores::LoadMenu(kFieldMenu);
    if (!box || entries.empty()) {
        event.Skip();
        return;
    }
    OnMenuNotice(static_cast<unsigned long>(box->GetId()));
    wxMenu menu;
    for (const simstudiores::MenuEntry& entry : entries) {
        if (entry.IsSeparator())
            menu.AppendSeparator();
        else if (!entry.IsPopup())
            menu.Append(NcPrintWxId(entry.command),
                        wxString::FromUTF8(simstudiores::CommandTip(entry.command)));
    }
    const wxPoint at = event.GetPosition();
    PopupMenu(&menu, at == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(at));
}

void CNcPrintSetup::OnFieldCommand(wxCommandEvent& event) {
    InsertField(event.GetId() + kNcPrintWxIdShift);
}

void CNcPrintSetup::InsertField(int command) {
    const std::wstring field = NcPrintFieldText(command);
    if (m_nMenuTarget != 0 && !field.empty()) {
        if (auto* box = dynamic_cast<wxTextCtrl*>(FindWindow(m_nMenuTarget))) {
            long start = 0, end = 0;
            box->GetSelection(&start, &end);
            const NcFieldInsertion result = NcInsertField(box->GetValue().ToStdWstring(), start, end, field);
            box->ChangeValue(wxString(result.text));
            box->SetInsertionPoint(result.caret);
            box->ShowPosition(result.caret);
        }
    }
    m_nMenuTarget = 0;
}

void CNcPrintSetup::ReadValues() {
    if (m_pFace->GetSelection() != wxNOT_FOUND)
        m_values.faceName = m_pFace->GetStringSelection().ToStdWstring();
    long number = 0;
    if (m_pSize->GetSelection() != wxNOT_FOUND && m_pSize->GetStringSelection().ToLong(&number))
        m_values.fontSize = static_cast<int>(number);
    if (m_pSpacing->GetSelection() != wxNOT_FOUND) m_values.lineSpacing = m_pSpacing->GetSelection();
    if (m_pColumns->GetSelection() != wxNOT_FOUND && m_pColumns->GetStringSelection().ToLong(&number))
        m_values.columns = static_cast<int>(number);
    m_values.columnGap = NcPrintSetupReadGap(m_pGap->GetValue().ToStdWstring());
    for (int i = 0; i < 6; ++i)
        m_values.texts[i] = m_texts[i]->GetValue().ToStdWstring();
}

void CNcPrintSetup::OnOK(wxCommandEvent&) {
    ReadValues();
    EndModal(wxID_OK);
}

} // namespace QXNCPRINT
