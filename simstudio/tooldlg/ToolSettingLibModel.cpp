/*
 * Runs a browser over one kernel tool library. Start creates the kernel's view and gives it to
 * m_list, which answers for rows, search and sorting; Close frees it again. Whatever changes the
 * rows shown is followed by a new item count to the window. Picking a row turns its entry into a
 * request for the item dialog.
 */
#include "simstudio/tooldlg/ToolSettingLibModel.h"

#include "nckernel/GuiToolView.h"
#include "platform/Utf16.h"

namespace {
// Counted in UTF-16 units: a path of 259 is loaded, one of 260 only brings up the message.
constexpr std::size_t kMaxPath = 259;
}

// The list is built from m_subKind, not the argument, so it gets the corrected value for holders.
// This relies on m_subKind being declared before m_list.
ToolSettingLibModel::ToolSettingLibModel(LibToolCalls& kernel, ToolSettingLibView& view, long channel,
                                         long library, int subKind, const CToolCatalog* catalog,
                                         ToolSettingLibHost host)
    : m_kernel(kernel), m_view(view), m_channel(channel), m_library(library),
      // Holders know no sub-kinds.
      m_subKind(library == kLibHolders ? 1 : subKind), m_catalog(catalog), m_host(std::move(host)),
      m_list(kernel, library, m_subKind) {}

bool ToolSettingLibModel::SizeFilterShown() const {
    return m_library == kLibHolders || (m_library == kLibTools && m_subKind == 1);
}

void ToolSettingLibModel::Start() {
    m_view.ShowSizeFilter(SizeFilterShown());
    m_list.SetView(m_kernel.guiToolLib_CreateView(m_library, ViewFlags()));
    m_list.FillNames(m_catalog);
    m_view.SetItemCount(m_list.ShownCount());
    ShowLibraryInfo();
}

void ToolSettingLibModel::ShowLibraryInfo() {
    m_view.ShowPath(m_kernel.guiGetPathName(LibToolTabModel::PathKind(m_library)));
    m_list.SetView(m_kernel.guiToolLib_GetView(m_library));
    m_view.SetItemCount(m_list.ShownCount());
}

// Dropping the list's pointer along with the kernel's view makes a later PickRow return at its
// null test.
void ToolSettingLibModel::Close() {
    m_kernel.guiToolLib_FreeView(m_library);
    m_list.SetView(nullptr);
}

void ToolSettingLibModel::PickRow(int row, bool fromDoubleClick) {
    if (m_list.View() == nullptr || row < 0) return;
    const tagToolViewItem* item = m_list.ItemAtRow(row);
    if (item == nullptr) return;
    ToolDialogRequest request;
    request.list = m_channel;
    request.fromLibrary = true;
    request.number = item->number;
    request.mode = 1;
    request.parent = m_view.Window();
    request.notify = m_notify != nullptr ? m_notify : m_view.Window();
    // An entry whose flags match no dialog kind opens nothing, and the focus stays where it was.
    if (!LibItemDialogKind(item->flags, request.kind)) return;
    OpenToolDialog(request);
    if (fromDoubleClick) m_view.FocusList();
}

void ToolSettingLibModel::Search(const LibSearchFields& fields) {
    m_list.Search(fields, SubKindFlag());
    m_view.SetItemCount(m_list.ShownCount());
    m_view.Repaint();
}

void ToolSettingLibModel::ResetSearch() {
    m_list.Search(LibSearchFields{}, SubKindFlag());
    m_view.SetItemCount(m_list.ShownCount());
    m_view.Repaint();
}

void ToolSettingLibModel::ColumnClick(int column) {
    if (m_list.Sort(column)) m_view.Repaint();
}

void ToolSettingLibModel::KindChanged(long code) {
    if (m_library == kLibTools) m_view.EnableSizeFilter(m_list.SizeFilterApplies(code));
}

void ToolSettingLibModel::OpenLibrary() {
    if (m_host.querySaveLibrary && !m_host.querySaveLibrary(m_library)) return;
    std::optional<std::wstring> path = m_view.ChooseFile(false, LibToolTabModel::PathKind(m_library));
    if (!path) return;
    // Cut to the kernel's units, a longer path would name another library file.
    if (platform::Utf16Length(*path) > kMaxPath) {
        m_view.ShowMessageDialog();
        return;
    }
    m_view.SetRedraw(false);
    m_list.ResetCursor();
    // A negative result is a failed load: the message appears and the modified flag stays.
    // ShowLibraryInfo runs either way, fetching path and view from the kernel again so the list
    // does not keep the earlier view pointer.
    if (m_kernel.guiLoadToolLib(m_library, path->c_str(), ViewFlags()) < 0)
        m_view.ShowMessageDialog();
    else if (m_host.clearLibraryModified)
        m_host.clearLibraryModified(m_library);
    ShowLibraryInfo();
    m_view.SetRedraw(true);
    m_view.Repaint();
}
