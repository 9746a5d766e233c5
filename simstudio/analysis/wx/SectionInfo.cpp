/*
 * Builds the modal section information dialog in code and ties it to a SectionInfoModel. User
 * actions go to the model through one button handler and one choice handler. The model answers
 * through the view overrides, which fill and read the kind list and run the output file dialog.
 * Every control has to exist before m_model.Init(), so that call closes the constructor, and
 * Destroyed() tells the model when the window goes away.
 */
#include "simstudio/analysis/wx/SectionInfo.h"

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace section_info;

namespace {
constexpr int kTemplate = 610;
constexpr int kOkId = 1, kCloseId = 2;
} // namespace

CSectionInfo::CSectionInfo(wxWindow* parent, const ModelCompEnv& env, SectionInfoCalls& kernel)
    : CQxDialog(kTemplate, parent), ModelCompWxView<SectionInfoView>(this, env), m_model(kernel, *this, env.decimals) {
    // The model already holds *this as its view at this point, but m_kind is still null. View
    // calls that touch the list work only after the controls below are made.
    Create(kTemplate, parent, ModelCompRes(610));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* kindRow = new wxBoxSizer(wxHORIZONTAL);
    kindRow->Add(new wxStaticText(this, 2112, ModelCompRes(2112)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_kind = new wxChoice(this, kKind);
    kindRow->Add(m_kind, 1);
    top->Add(kindRow, 0, wxEXPAND | wxALL, 4);
    // Four columns, and each pass of the loop below adds four items (label, two edits, pick
    // button), so one pass fills one row. The two edit columns share any spare width.
    auto* grid = new wxFlexGridSizer(4, 4, 4);
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(2);
    const int pointIds[2][2] = {{kStartX, kStartY}, {kEndX, kEndY}};
    const std::uint32_t pointLabels[2] = {20574, 2120};
    for (int i = 0; i < 2; ++i) {
        // Control id and string id are separate here: row 0 is control 2119 with string 20574, row
        // 1 is control 2120 with string 2120.
        grid->Add(new wxStaticText(this, 2119 + i, ModelCompRes(pointLabels[i])), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(this, pointIds[i][0]), 1, wxEXPAND);
        grid->Add(new wxTextCtrl(this, pointIds[i][1]), 1, wxEXPAND);
        m_points[i] = new CQxPointMenuButton(this, i == 0 ? kStartPick : kEndPick, ModelCompRes(i == 0 ? 20343 : 20344));
        grid->Add(m_points[i]);
    }
    top->Add(grid, 0, wxEXPAND | wxALL, 4);
    auto* fields = new wxFlexGridSizer(2, 4, 4);
    fields->AddGrowableCol(1);
    fields->Add(new wxStaticText(this, 2121, ModelCompRes(2121)), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(new wxTextCtrl(this, kCount), 1, wxEXPAND);
    fields->Add(new wxStaticText(this, 2122, ModelCompRes(2122)), 0, wxALIGN_CENTER_VERTICAL);
    auto* texts = new wxBoxSizer(wxHORIZONTAL);
    // The first three texts share a single cell of the two-column grid, which keeps label and
    // value paired in each row. The fourth gets a row of its own and cannot be typed into.
    for (int i = 0; i < 3; ++i)
        texts->Add(new wxTextCtrl(this, kTexts[i]), 1, wxRIGHT, 2);
    fields->Add(texts, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, 2123, ModelCompRes(2123)), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(new wxTextCtrl(this, kTexts[3], wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY), 1,
                wxEXPAND);
    fields->Add(new wxStaticText(this, 2124, ModelCompRes(1190)), 0, wxALIGN_CENTER_VERTICAL);
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(new CQxFilePathEdit(this, kPath, wxDefaultPosition, wxSize(260, -1)), 1, wxEXPAND);
    file->Add(new wxButton(this, kBrowse, L"...", wxDefaultPosition, wxSize(28, -1)), 0, wxLEFT, 2);
    fields->Add(file, 1, wxEXPAND);
    top->Add(fields, 0, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kOkId, ModelCompRes(20387)));
    buttons->Add(new wxButton(this, kCloseId, ModelCompRes(20209)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);
    // Button events travel up from the child controls, so one handler on the dialog serves them
    // all by id. kOkId runs the computation without ending the modal loop here; kCloseId ends it.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kOkId: m_model.Compute(); break;
        case kCloseId: EndModal(wxID_CANCEL); break;
        case kBrowse: m_model.Browse(); break;
        case kStartPick:
        case kEndPick: {
            CQxPointMenuButton* button = m_points[e.GetId() == kEndPick ? 1 : 0];
            qxpos point{0, 0, 0};
            // A point that cannot be resolved is passed on as nullopt, so the model never mistakes
            // the initial 0,0,0 for a picked point. For kEndPick the flag is true and the button
            // is m_points[1].
            m_model.PointPicked(e.GetId() == kEndPick, button->ResolvePoint(&point, nullptr)
                                                           ? std::optional<ModelCompPoint>(ModelCompPoint{point.x, point.y, point.z})
                                                           : std::nullopt);
            break;
        }
        default: e.Skip(); break;
        }
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_model.ApplyEnableRules(); });
    m_model.Init();
}

CSectionInfo::~CSectionInfo() {
    // Runs in the destructor body, while the model and the window base are both still alive.
    m_model.Destroyed();
}

void CSectionInfo::FillKinds(const std::vector<std::pair<std::wstring, long>>& entries) {
    // Clearing first makes a repeated call replace the entries instead of adding to them; it also
    // drops the selection.
    m_kind->Clear();
    // The kind number itself is stored in the pointer-sized client data. It points at nothing, so
    // there is nothing to free, and SelectedKind() casts it back.
    for (const auto& [text, kind] : entries)
        m_kind->Append(text, reinterpret_cast<void*>(static_cast<std::intptr_t>(kind)));
}

void CSectionInfo::SelectKindIndex(int index) {
    m_kind->SetSelection(index);
}

long CSectionInfo::SelectedKind() const {
    const int n = m_kind->GetSelection();
    // With no selection there is no client data to read; 0 stands for no kind.
    if (n == wxNOT_FOUND) return 0;
    return static_cast<long>(reinterpret_cast<std::intptr_t>(m_kind->GetClientData(static_cast<unsigned>(n))));
}

std::optional<std::wstring> CSectionInfo::ChooseOutputFile(long fileKind, long pathIndex, const std::wstring& start) {
    CQxFileDialog dialog(false, this, static_cast<int>(fileKind), static_cast<int>(pathIndex), false, -1, true);
    dialog.m_strStartPath = start;
    // Cancelling and an empty path list both give nullopt. Otherwise only the first path is used.
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    return dialog.m_aPaths.front();
}
