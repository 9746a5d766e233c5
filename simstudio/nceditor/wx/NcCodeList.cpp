/*
 * Shows a code-list file as a table in a window of its own. The constructor creates the window,
 * routes its closing events into one method and then runs OnInitDialog, which reads the file and
 * lays out the columns. The list is virtual and holds a row count but no texts: as it draws, it
 * asks for cells through OnCell, which maps the list column to a sub-item and fetches the text
 * from the file object. That object must therefore live as long as the list.
 */
#include "simstudio/nceditor/wx/NcCodeList.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

} // namespace

CNcCodeList::CNcCodeList(wxWindow* owner, const std::wstring& machinePath, const std::wstring& faceName,
                         std::function<void()> closed)
    : CQxDialog(kTemplateId, owner), m_file(machinePath), m_faceName(faceName), m_closed(std::move(closed)) {
    Create(kTemplateId, owner, Res(kTemplateId));
    SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseModeless(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseModeless(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseModeless(); });
    OnInitDialog();
}

CNcCodeList::~CNcCodeList() = default;

bool CNcCodeList::OnInitDialog() {
    SetTitle(Res(kTemplateId));
    // When the read fails, the row count stays 0 and the window still opens, with no rows.
    if (m_file.Read()) {
        m_columns.TakeFrom(m_file);
        m_nRows = static_cast<long>(m_file.Codes().size());
    }
    m_pList = new CQxListCtrlEx(this, kListId, wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    Bind(wxEVT_LISTEX_GETCELLINFO, &CNcCodeList::OnCell, this);
    m_pList->SetItemCount(m_nRows);
    m_pFont.reset();
    // A size of 0 or less in the file leaves the list in its default font.
    if (m_file.FontSize() > 0) {
        m_pFont = std::make_unique<wxFont>(wxFontInfo(static_cast<double>(m_file.FontSize())).FaceName(m_faceName));
        m_pList->SetFont(*m_pFont);
    }
    // Shown columns in the order of their positions; each keeps its position as its sub-item.
    std::vector<NcCodeListColumns::Column> shown;
    for (const NcCodeListColumns::Column& column : m_columns.Columns())
        if (column.shown) shown.push_back(column);
    // The stable sort keeps columns with equal positions in the order in which Columns() gives
    // them.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.position < b.position; });
    m_subItems.clear();
    for (const NcCodeListColumns::Column& column : shown) {
        const long index = m_pList->GetColumnCount();
        m_pList->InsertColumn(index, wxString(m_file.Heading(column.field)), wxLIST_FORMAT_LEFT,
                              FromDIP(static_cast<int>(m_file.Width(column.field))));
        // Index i here belongs to list column i. Shown positions 4, 0 and 2 are sorted to 0, 2, 4,
        // so list column 1 asks for sub-item 2.
        m_subItems.push_back(column.position);
    }
    m_pList->SetBackgroundColour(*wxWHITE);
    // The columns' edges are dragged inside the rows too, as in the kit's other lists.
    m_pList->m_bColumnResize = 1;

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_pList, 1, wxEXPAND | wxALL, 6);
    top->Add(new wxButton(this, wxID_OK, Res(kOkTextId)), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(top);
    SetSize(FromDIP(wxSize(460, 360)));
    return true;
}

long CNcCodeList::SubItemOfColumn(long column) const {
    return column >= 0 && static_cast<size_t>(column) < m_subItems.size() ? m_subItems[static_cast<size_t>(column)] : -1;
}

void CNcCodeList::OnCell(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_pList) return;
    info->strText = NcCodeListColumns::CellText(m_file, m_columns, info->nRow, SubItemOfColumn(info->nColumn));
    info->nAlign = 0;
}

// The flag is set before the callback runs, so a callback that leads back here neither reports nor
// destroys a second time.
void CNcCodeList::CloseModeless() {
    if (m_bClosing) return;
    m_bClosing = true;
    if (m_closed) m_closed();
    Destroy();
}
