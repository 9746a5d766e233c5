/*
 * Turns the kernel's chained library views into rows and cells, and runs the library editor's
 * commands without touching windows directly. LibToolTabModel takes a command, asks through
 * LibToolTabView, calls the kernel through LibToolCalls and then gives its LibToolList the current
 * view before row count and total are shown. The list only borrows the view pointer, so it must be
 * set again after a call that may replace the view. The modified flag links the commands: adding,
 * importing and deleting set it, a successful open or save clears it, and closing asks about it.
 * LibToolDialogModel creates the kernel's libraries before the tabs start and ends them after the
 * tabs close.
 */
#include "simstudio/tooldlg/LibToolModel.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiToolLib.h"
#include "nckernel/GuiToolView.h"
#include "platform/Utf16.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolMillControls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

namespace {

constexpr std::uint32_t kAllKinds = 20243;
constexpr std::uint32_t kIndexHead = 20255, kUniversalHead = 20235, kStdAttachment = 20072;
constexpr std::uint32_t kAskDelete = 40012, kAskDeleteAll = 40063, kImported = 40083;
// Counted in UTF-16 units and not in characters: 259 units pass, 260 do not, and a character
// outside the basic plane takes two.
constexpr std::size_t kMaxPath = 259;

// Cut to the kernel's units, a longer path would name another library file.
bool FitsKernelPath(const std::wstring& path) {
    return platform::Utf16Length(path) <= kMaxPath;
}

// One row serves both the kind filter and, for tools and holders, the add buttons. The filter text
// is the string of id `text` followed by `suffix`.
struct CodeText {
    long code;
    std::uint32_t text;
    const wchar_t* suffix;
};

// The row order fixes the control ids in AddButtons: the 13 rows get 1706 to 1718, so 90013 in
// sixth place belongs to button 1711. A row inserted in the middle shifts the buttons after it.
constexpr CodeText kMillFilters[] = {
    {90001, 20010, L""}, {90002, 20011, L""}, {90003, 20012, L""}, {90004, 20013, L""}, {90005, 20014, L""},
    {90013, 20015, L""}, {90014, 20016, L""}, {90006, 20017, L""}, {90007, 20018, L""}, {90008, 20019, L""},
    {90009, 20020, L""}, {90010, 20021, L""}, {90012, 20022, L""},
};
constexpr CodeText kBiteFilters[] = {
    {80000, 20023, L""}, {80001, 20024, L""}, {80002, 20025, L""}, {80003, 20026, L""},
    {80004, 20027, L""}, {80005, 20028, L""}, {80006, 20029, L""}, {80007, 20030, L""},
    {80008, 20031, L""}, {80009, 20032, L""}, {80011, 20033, L""}, {80111, 20034, L""},
};
constexpr CodeText kHolderFilters[] = {
    {100001, 20035, L""}, {100002, 20013, L""}, {100003, 20036, L""},
    {100004, 20037, L""}, {100005, 20022, L""},
};
// The 0x20000020 row must stay last, because LibraryKindFilters rewrites the last appended entry
// for the browser.
constexpr CodeText kIndexHeadFilters[] = {
    {1, kIndexHead, L"C"},
    {2, kIndexHead, L"BC"},
    {4, kIndexHead, L"FILE"},
    {0x20000008, kUniversalHead, L"BC"},
    {0x20000010, kUniversalHead, L"D-BC"},
    {0x20000020, kUniversalHead, L"BC-EX"},
};
constexpr CodeText kStdAttachmentFilters[] = {
    {0x10000001, kStdAttachment, L"FILE"},
    {0x10000002, kStdAttachment, L"BOX"},
    {0x10000004, kStdAttachment, L"CYL"},
};

template <std::size_t N> void Append(std::vector<LibKindFilter>& out, const CodeText (&table)[N]) {
    for (const CodeText& c : table)
        out.push_back({ToolString(c.text) + c.suffix, c.code});
}

// Text of nothing but blanks, tabs and line ends comes back empty, which lets Search treat such a
// field as not filled in.
std::wstring Trimmed(const std::wstring& text) {
    const auto first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos) return {};
    const auto last = text.find_last_not_of(L" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::wstring Format(const wchar_t* format, double a, double b) {
    wchar_t buffer[128];
    std::swprintf(buffer, std::size(buffer), format, a, b);
    return buffer;
}

// Returns a reference, so an index out of range needs an object that outlives the call: the static
// empty string. A missing catalogue therefore leaves cells blank and does not fail.
const std::wstring& NameAt(const std::vector<std::wstring>& names, long index) {
    static const std::wstring empty;
    return index >= 0 && index < static_cast<long>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                 : empty;
}

bool IsShown(const tagToolViewItem* item) {
    return (item->flags & kToolViewShown) != 0;
}

std::unique_ptr<tagGUIPackParams> ClearedPack() {
    return std::make_unique<tagGUIPackParams>();
}

// The pointer lives in a function so that it is initialised before its first use, whichever code
// asks first. It is not owned: whoever installs a kernel object keeps it alive.
LibToolCalls*& InstalledKernel() {
    static LibToolCalls* kernel = nullptr;
    return kernel;
}

} // namespace

void SetLibToolKernel(LibToolCalls* kernel) {
    InstalledKernel() = kernel;
}

LibToolCalls* LibToolKernel() {
    return InstalledKernel();
}

// The two sub-kind tests exclude and do not select, so -1 passes both. For tools, -1 gives 1 + 13
// + 12 = 26 entries, 1 gives 14 with milling only, and 0 gives 13 with turning only. Holders
// ignore the sub-kind.
std::vector<LibKindFilter> LibraryKindFilters(long library, int subKind, bool browser) {
    std::vector<LibKindFilter> out{{ToolString(kAllKinds), -1}};
    if (library == kLibTools) {
        if (subKind != 0) Append(out, kMillFilters);
        if (subKind != 1) Append(out, kBiteFilters);
    } else if (library == kLibHolders) {
        Append(out, kHolderFilters);
    } else {
        if (subKind != 0) {
            // Index heads go in before the standard attachments, so out.back() is still the last
            // universal head when the browser's text replaces it.
            Append(out, kIndexHeadFilters);
            // The browser names the extended universal head otherwise than the tab and the button.
            if (browser) out.back().text = ToolString(kUniversalHead) + L"D-EX";
        }
        if (subKind != 1) Append(out, kStdAttachmentFilters);
    }
    return out;
}

// --- the list ---

LibToolList::LibToolList(LibToolCalls& kernel, long library, int subKind)
    : m_kernel(kernel), m_library(library), m_subKind(subKind) {}

// Without a catalogue the names already set stay as they are. Hands and letters are read for the
// tool library alone; the other libraries get empty lists for them.
void LibToolList::FillNames(const CToolCatalog* catalog) {
    if (catalog == nullptr) return;
    std::vector<std::wstring> kinds, hands, letters;
    catalog->GetKindNames(kinds);
    if (m_library == kLibTools) {
        catalog->GetHandNames(hands);
        catalog->GetEdgeNames(letters);
    }
    SetNames(std::move(kinds), std::move(hands), std::move(letters));
}

void LibToolList::SetNames(std::vector<std::wstring> kinds, std::vector<std::wstring> hands,
                           std::vector<std::wstring> letters) {
    m_kindNames = std::move(kinds);
    m_handNames = std::move(hands);
    m_letterNames = std::move(letters);
}

void LibToolList::SetView(tagToolView* view) {
    m_view = view;
    // The cursor points at an item of the previous view and must not survive the change.
    ResetCursor();
}

int LibToolList::ShownCount() const {
    return m_view ? std::max(0, static_cast<int>(m_view->shown)) : 0;
}

long LibToolList::TotalCount() const {
    return m_view ? m_view->total : 0;
}

void LibToolList::ResetCursor() {
    m_cursorRow = -1;
    m_cursorItem = nullptr;
}

// Finds the n-th shown item by walking the chain from the cursor, or from the head when the row
// lies before the cursor. In a chain A, B (hidden), C, row 0 is A and row 1 steps over B to C.
// Painting rows in rising order thus costs one step each. The cursor holds only while chain order
// and shown flags stay the same, so whatever changes them must reset it.
tagToolViewItem* LibToolList::ItemAtRow(int row) {
    if (m_view == nullptr || m_view->first == nullptr || row < 0) return nullptr;
    // Clearing the item is enough to force a walk from the head; m_cursorRow is set again when
    // that walk finds its row.
    if (row < m_cursorRow) m_cursorItem = nullptr;
    if (m_cursorItem != nullptr) {
        tagToolViewItem* item = m_cursorItem;
        for (int r = m_cursorRow; r < row && item != nullptr; ++r) {
            item = item->next;
            while (item != nullptr && !IsShown(item))
                item = item->next;
        }
        // The chain ended before the row was reached. The cursor is dropped, so the next lookup
        // starts from the head.
        if (item == nullptr) {
            ResetCursor();
            return nullptr;
        }
        m_cursorItem = item;
        m_cursorRow = row;
        return item;
    }
    int r = 0;
    for (tagToolViewItem* item = m_view->first; item != nullptr; item = item->next) {
        if (!IsShown(item)) continue;
        if (r == row) {
            m_cursorItem = item;
            m_cursorRow = row;
            return item;
        }
        ++r;
    }
    return nullptr;
}

std::wstring LibToolList::CellText(int row, int column) {
    const tagToolViewItem* item = ItemAtRow(row);
    if (item == nullptr) return {};
    switch (column) {
    case 0:
        return NameAt(m_kindNames, item->icon);
    case 1: {
        std::size_t n = 0;
        // The comment may fill its array without a terminating zero, so the length is bounded by
        // the array size too.
        while (n < std::size(item->comment) && item->comment[n] != 0)
            ++n;
        return std::wstring(item->comment, n);
    }
    case 2:
        if (m_library == kLibAttachments) return {};
        // The holder flag is tested before the milling flag, so an item carrying it shows two
        // sizes even in the tool library. Sizes 10 and 50 give "D:10.0000  L:50.0000".
        if (m_library == kLibHolders || (item->flags & kToolViewHolder) != 0)
            return Format(L"D:%.4lf  L:%.4lf", item->size1, item->size2);
        if ((item->flags & kToolViewMill) != 0) {
            wchar_t buffer[160];
            std::swprintf(buffer, std::size(buffer), L"D:%.4lf  L:%.4lf  E:%.4lf", item->size1, item->size2,
                          item->edgeLength);
            return buffer;
        }
        if ((item->flags & kToolViewTurning) != 0) {
            const std::wstring& letter = NameAt(m_letterNames, item->letter);
            // A negative side means the item has no hand to show. With a letter named W the cell
            // reads "C:W"; with a side named R it reads "LR:R  C:W".
            if (item->side < 0) return L"C:" + letter;
            return L"LR:" + NameAt(m_handNames, item->side) + L"  C:" + letter;
        }
        return {};
    default:
        return {};
    }
}

// Fractions are cut off, and the last column takes what remains, so the widths add up to w
// exactly. For tools, width 500 and scroll bar 17 give w = 479 and columns of 95, 143 and 241.
std::vector<int> LibToolList::ColumnWidths(int width, int scrollBar, bool browser) const {
    const int w = width - 4 - scrollBar;
    if (m_library == kLibAttachments) {
        const int first = static_cast<int>(w * (browser ? 0.4 : 0.3));
        return {first, w - first};
    }
    const int first = static_cast<int>(w * 0.2), second = static_cast<int>(w * 0.3);
    return {first, second, w - first - second};
}

bool LibToolList::Sort(int column) {
    if (column != 0 && column != 1) return false;
    // Flipped before the call: the flags start false, so the first click sorts ascending. Each
    // column remembers its own direction, whatever was clicked in between.
    m_ascending[column] = !m_ascending[column];
    ResetCursor();
    // The kernel's sort keys are 2 for the kind column and 4 for the name column. The view it
    // returns replaces the old one, even when it is null.
    m_view = m_kernel.guiToolLib_SortView(m_library, column == 0 ? 2 : 4, m_ascending[column] ? 1 : 0);
    return true;
}

// Of the tool codes, -1 and those from 90000 up (milling) use the sizes: 90004 does, 80003 does
// not. Holders always do, attachments never.
bool LibToolList::SizeFilterApplies(long kindCode) const {
    if (m_library == kLibHolders) return true;
    return m_library == kLibTools && (kindCode == -1 || kindCode >= 90000);
}

// Builds a zeroed search in which each filled field also sets a flag bit. Kind 90001, name "mill"
// and minimum D "10" give flags 1 + 2 + 4 = 7 on top of extraFlags. The view the kernel returns
// becomes the list's view.
void LibToolList::Search(const LibSearchFields& fields, std::uint32_t extraFlags) {
    tagToolViewSearch search{};
    search.flags = static_cast<std::int32_t>(extraFlags);
    if (fields.kindCode != -1) {
        search.kind = static_cast<std::int32_t>(fields.kindCode);
        search.flags |= 1;
    }
    const std::wstring name = Trimmed(fields.name);
    if (!name.empty()) {
        // A longer name is cut to its first 63 characters; the zeroed struct needs no terminator
        // written after them.
        const std::size_t n = std::min<std::size_t>(name.size(), 63);
        std::copy_n(name.begin(), n, search.name);
        search.flags |= 2;
    }
    if (SizeFilterApplies(fields.kindCode)) {
        struct Range {
            const std::wstring* text;
            double* value;
            std::int32_t flag;
        } ranges[] = {{&fields.minD, &search.size1Min, 4},
                      {&fields.maxD, &search.size1Max, 8},
                      {&fields.minL, &search.size2Min, 0x10},
                      {&fields.maxL, &search.size2Max, 0x20}};
        for (const Range& r : ranges) {
            const std::wstring text = Trimmed(*r.text);
            // A blank field leaves its flag unset, which is what separates "no limit" from a typed
            // 0.
            if (text.empty()) continue;
            *r.value = std::wcstod(text.c_str(), nullptr);
            search.flags |= r.flag;
        }
    }
    ResetCursor();
    m_view = m_kernel.guiToolLib_SearchView(m_library, &search);
}

// --- a tab ---

void FillLibraryAttachmentPack(long code, long number, tagGUIPackParams& pack) {
    // Starting from zero matters, because the cases below set only their non-zero values and a
    // code without a case keeps all doubles at 0. Number 12 with code 0x10000002 gives int slots
    // 12 and 0x10000002 and doubles 100, 80 and 60.
    std::memset(&pack, 0, sizeof pack);
    PackIntSlot(pack, 0) = static_cast<std::int32_t>(number);
    PackIntSlot(pack, 1) = static_cast<std::int32_t>(code);
    double* d = pack.dValue;
    switch (code) {
    case 1: // IX, IZ, D1, D2, H1, H2, C; slot 1 stays free for this kind
        d[0] = 70, d[2] = 100, d[3] = 50, d[4] = 70, d[5] = 80, d[6] = 60;
        break;
    case 2: // D, H1, H2, B, C; D also in slot 1
        d[0] = 70, d[1] = 70, d[2] = 50, d[3] = 45, d[4] = 60;
        break;
    case 4:
        d[5] = 1;
        break; // K
    case 0x10000002:
        d[0] = 100, d[1] = 80, d[2] = 60;
        break;
    case 0x10000004:
        d[0] = 100, d[1] = 150;
        break;
    default:
        break;
    }
}

// The list gets sub-kind -1, as a tab shows every kind of its library. Kernel and view are held by
// reference and must outlive the model.
LibToolTabModel::LibToolTabModel(LibToolCalls& kernel, LibToolTabView& view, long library,
                                 const CToolCatalog* catalog)
    : m_kernel(kernel), m_view(view), m_library(library), m_catalog(catalog), m_list(kernel, library, -1) {}

std::uint32_t LibToolTabModel::CaptionId(long library) {
    return library == kLibTools ? 20117 : library == kLibHolders ? 20118 : 2314;
}

std::uint32_t LibToolTabModel::ModifiedPromptId(long library) {
    return library == kLibTools ? 40102 : library == kLibHolders ? 40103 : 40104;
}

// Tool and holder ids are counted up from the first button in table order: the twelve turning
// buttons run from 1727 to 1738, the five holder buttons from 1722 to 1726. The attachment ids
// have gaps and are therefore listed pair by pair.
std::vector<LibToolTabModel::AddButton> LibToolTabModel::AddButtons(long library) {
    std::vector<AddButton> out;
    if (library == kLibTools) {
        int id = 1706;
        for (const CodeText& c : kMillFilters)
            out.push_back({id++, c.code});
        id = 1727;
        for (const CodeText& c : kBiteFilters)
            out.push_back({id++, c.code});
    } else if (library == kLibHolders) {
        int id = 1722;
        for (const CodeText& c : kHolderFilters)
            out.push_back({id++, c.code});
    } else {
        out = {{2315, 0x10000001}, {2316, 0x10000002}, {2317, 0x10000004}, {2318, 1},         {2319, 2},
               {2404, 4},          {2405, 0x20000008}, {2406, 0x20000010}, {2494, 0x20000020}};
    }
    return out;
}

// The view must exist before counts are read, and the names are filled before the row count is
// set, since from then on cells can be asked for.
void LibToolTabModel::Start() {
    m_list.SetView(m_kernel.guiToolLib_CreateView(m_library, 3));
    m_list.FillNames(m_catalog);
    m_view.SetItemCount(m_list.ShownCount());
    ShowLibraryInfo();
    m_view.ShowTotal(m_list.TotalCount());
}

// Reads counts from the list's present view without fetching a new one, so callers set or refresh
// the view first.
void LibToolTabModel::ShowLibraryInfo() {
    m_view.ShowPath(m_kernel.guiGetPathName(PathKind(m_library)));
    m_view.SetItemCount(m_list.ShownCount());
    m_view.ShowTotal(m_list.TotalCount());
}

void LibToolTabModel::RefreshView() {
    m_list.SetView(m_kernel.guiToolLib_GetView(m_library));
    m_view.SetItemCount(m_list.ShownCount());
}

bool LibToolTabModel::QuerySaveLibrary() {
    if (!m_modified) return true;
    switch (m_view.Ask(ModifiedPromptId(m_library), true)) {
    case LibAnswer::kCancel:
        return false;
    case LibAnswer::kYes:
        // Unsaved (the save failed or its file was not chosen), the changes must not be replaced.
        SaveLibraryAs();
        // SaveLibraryAs returns nothing; that it cleared the flag is the sign that the file was
        // written. After No the flag stays set, though the caller may go on.
        return !m_modified;
    default:
        return true;
    }
}

void LibToolTabModel::OpenLibrary() {
    // Only the tool tab asks here; the holder and attachment tabs put their question in Close.
    if (m_library == kLibTools && !QuerySaveLibrary()) return;
    std::optional<std::wstring> path = m_view.ChooseFile(false, PathKind(m_library));
    if (!path) return;
    if (!FitsKernelPath(*path)) {
        m_view.ShowMessageDialog();
        return;
    }
    // Redrawing stays off until the list has its new view and row count, so no row is painted from
    // a view the load has replaced.
    m_view.SetRedraw(false);
    if (m_kernel.guiLoadToolLib(m_library, path->c_str(), 3) < 0)
        m_view.ShowMessageDialog();
    else
        m_modified = false;
    // Done after a failed load as well, as the list must follow whatever view the kernel now has.
    RefreshView();
    ShowLibraryInfo();
    m_view.SetRedraw(true);
    m_view.Repaint();
}

void LibToolTabModel::SaveLibraryAs() {
    std::optional<std::wstring> path = m_view.ChooseFile(true, PathKind(m_library));
    if (!path) return;
    if (!FitsKernelPath(*path)) {
        m_view.ShowMessageDialog();
        return;
    }
    m_view.SetRedraw(false);
    if (m_kernel.guiSaveToolLib(m_library, path->c_str()) != 0) {
        m_view.ShowMessageDialog();
    } else {
        // Loading the file just written makes it the library's file. The flag is cleared even if
        // this load fails, because the changes are already saved.
        if (m_kernel.guiLoadToolLib(m_library, path->c_str(), 3) < 0) m_view.ShowMessageDialog();
        m_modified = false;
    }
    RefreshView();
    ShowLibraryInfo();
    m_view.SetRedraw(true);
    m_view.Repaint();
}

void LibToolTabModel::Import() {
    std::optional<std::wstring> path = m_view.ChooseFile(false, ImportFileKind(m_library));
    if (!path) return;
    m_view.SetRedraw(false);
    if (m_kernel.guiLibImport(m_library, path->c_str()) < 0) {
        m_view.ShowMessageDialog();
    } else {
        m_view.ShowInformation(kImported);
        // The imported library differs from its own file, so closing has to ask about saving.
        m_modified = true;
    }
    RefreshView();
    ShowLibraryInfo();
    m_view.SetRedraw(true);
    m_view.Repaint();
}

// Chooses the item dialog from the library and, for tools, from the code: 90000 and up is milling,
// lower is turning. Turning tools and attachments need a free library number first, and without
// one the messages appear and no dialog opens. Milling tools and holders leave the request's
// number at its default.
void LibToolTabModel::AddItem(long code) {
    ToolDialogRequest request;
    // Set to 1 on every tab, so this is not the library's number; `kind` tells the dialogs apart.
    request.library = 1;
    request.create = true;
    request.type = code;
    request.mode = 1;
    request.parent = m_view.Window();
    request.notify = m_view.Window();
    // Owned here because the request carries only a raw pointer to it. It is freed when AddItem
    // returns.
    auto pack = ClearedPack();
    if (m_library == kLibTools && code >= 90000) {
        request.kind = ToolDialogKind::kMill;
    } else if (m_library == kLibTools) {
        request.kind = ToolDialogKind::kTurn;
        request.number = m_kernel.guiGetToolLibListEmptyID(kLibTools);
        if (request.number < 0) {
            m_view.ShowMessageDialog();
            return;
        }
    } else if (m_library == kLibHolders) {
        request.kind = ToolDialogKind::kHolder;
    } else {
        request.kind = ToolDialogKind::kAttachment;
        request.number = m_kernel.guiGetToolLibListEmptyID(kLibAttachments);
        if (request.number < 0) {
            m_view.ShowMessageDialog();
            return;
        }
        FillLibraryAttachmentPack(code, request.number, *pack);
        request.pack = pack.get();
    }
    OpenToolDialog(request);
}

// The tests run in order and the first match wins, so an item flagged both milling and holder
// opens the milling dialog. On false, `kind` is left unchanged.
bool LibItemDialogKind(std::uint32_t flags, ToolDialogKind& kind) {
    if (flags & kToolViewMill)
        kind = ToolDialogKind::kMill;
    else if (flags & kToolViewTurning)
        kind = ToolDialogKind::kTurn;
    else if (flags & kToolViewHolder)
        kind = ToolDialogKind::kHolder;
    else if (flags & (kToolViewIndexAttachment | kToolViewStdAttachment))
        kind = ToolDialogKind::kAttachment;
    else
        return false;
    return true;
}

void LibToolTabModel::EditRow(int row, bool fromDoubleClick) {
    if (m_list.View() == nullptr || row < 0) return;
    const tagToolViewItem* item = m_list.ItemAtRow(row);
    if (item == nullptr) return;
    ToolDialogRequest request;
    request.library = 1;
    // Number and flags are read before the dialog opens, and the item is not touched afterwards:
    // storing an entry makes ItemStored fetch the view again.
    request.number = item->number;
    request.mode = 1;
    request.parent = m_view.Window();
    request.notify = m_view.Window();
    if (!LibItemDialogKind(item->flags, request.kind)) return;
    OpenToolDialog(request);
    if (fromDoubleClick) m_view.FocusList();
}

void LibToolTabModel::DeleteRows(const std::vector<int>& rows) {
    if (m_list.View() == nullptr || rows.empty()) return;
    if (m_view.Ask(kAskDelete, false) != LibAnswer::kYes) return;
    // Rows are turned into items before any is marked, because ItemAtRow counts rows by the item
    // flags that marking writes to. Rows without an item are left out, and if none remains nothing
    // is deleted.
    std::vector<tagToolViewItem*> items;
    for (int row : rows)
        if (tagToolViewItem* item = m_list.ItemAtRow(row)) items.push_back(item);
    for (tagToolViewItem* item : items)
        m_kernel.guiTool_SetFlags(item, kToolViewMarked);
    if (!items.empty()) DeleteMarkedItems();
}

void LibToolTabModel::DeleteAll() {
    tagToolView* view = m_list.View();
    if (view == nullptr) return;
    if (m_view.Ask(kAskDeleteAll, false) != LibAnswer::kYes) return;
    // Follows the whole chain without testing the shown flag, so items of the view hidden by a
    // search are marked too.
    for (tagToolViewItem* item = view->first; item != nullptr; item = item->next)
        m_kernel.guiTool_SetFlags(item, kToolViewMarked);
    DeleteMarkedItems();
}

// The kernel deletes whatever carries the mark, so callers mark first. A new view is then created
// and set before the counts are read, with redrawing off while the list still holds the old one.
void LibToolTabModel::DeleteMarkedItems() {
    m_view.SetRedraw(false);
    m_modified = true;
    m_kernel.guiToolLib_Delete(m_library);
    m_list.SetView(m_kernel.guiToolLib_CreateView(m_library, 3));
    m_view.SetItemCount(m_list.ShownCount());
    m_view.SetRedraw(true);
    m_view.ShowTotal(m_list.TotalCount());
}

void LibToolTabModel::Search(const LibSearchFields& fields) {
    LibSearchFields used = fields;
    if (m_library == kLibAttachments) used.minD = used.maxD = used.minL = used.maxL = {};
    m_list.Search(used, 0);
    m_view.SetItemCount(m_list.ShownCount());
    m_view.Repaint();
}

// Sorting keeps the same rows in another order, so a repaint is enough and the row count stays.
void LibToolTabModel::ColumnClick(int column) {
    if (!m_list.Sort(column)) return;
    m_view.Repaint();
}

void LibToolTabModel::KindChanged(long code) {
    // Only here does the answer depend on the kind; for the other two libraries it is fixed.
    if (m_library == kLibTools) m_view.EnableSizeFilter(m_list.SizeFilterApplies(code));
}

void LibToolTabModel::ItemStored() {
    m_view.SetRedraw(false);
    m_modified = true;
    m_list.SetView(m_kernel.guiToolLib_GetView(m_library));
    m_view.SetItemCount(m_list.ShownCount());
    m_view.SetRedraw(true);
    m_view.Repaint();
    m_view.ShowTotal(m_list.TotalCount());
}

// The question comes before the view is freed, because saving refreshes the list from the kernel's
// view. The list then gets a null view, so later row lookups find nothing and do not follow a
// freed pointer.
void LibToolTabModel::Close() {
    if (m_modified) {
        if (m_library == kLibTools)
            QuerySaveLibrary();
        else if (m_view.Ask(ModifiedPromptId(m_library), true) == LibAnswer::kYes)
            SaveLibraryAs();
    }
    m_kernel.guiToolLib_FreeView(m_library);
    m_list.SetView(nullptr);
}

// --- the editor ---

LibToolDialogModel::LibToolDialogModel(LibToolCalls& kernel, std::uint32_t editionFlags,
                                       std::wstring baseFolder)
    : m_kernel(kernel), m_editionFlags(editionFlags), m_baseFolder(std::move(baseFolder)) {}

std::uint32_t LibToolDialogModel::TabTextId(long library) {
    return LibToolTabModel::CaptionId(library);
}

// Creates the libraries first, then loads each one that has a remembered file; a library without
// one is skipped silently. The file kinds are 19, 20 and 21 for libraries 1, 2 and 3, the same
// numbers PathKind gives.
void LibToolDialogModel::Open(const std::function<void()>& showMessages) {
    m_kernel.guiInitToolLib();
    for (long library : {kLibTools, kLibHolders, kLibAttachments}) {
        std::wstring path;
        if (m_kernel.guiGetPrjLoadFile(18 + library, 0, path, m_baseFolder) != 0 || path.empty()) continue;
        // A path without a leading slash is joined to the base folder: "/prog" and "lib/a" become
        // "/prog/lib/a". The slash between them is added only when the base lacks it.
        if (path.front() != L'/' && !m_baseFolder.empty()) {
            std::wstring base = m_baseFolder;
            if (base.back() != L'/') base += L'/';
            path = base + path;
        }
        if (m_kernel.guiLoadToolLib(library, path.c_str(), 0) != 0 && showMessages) showMessages();
    }
}

// Bit 0x20 is masked out before the test: flags 0x20 or 0 give two tabs, 0x21 gives three.
std::vector<long> LibToolDialogModel::Tabs() const {
    std::vector<long> tabs{kLibTools, kLibHolders};
    // The attachment library needs an edition other than Vorn alone.
    if ((m_editionFlags & ~0x20u) != 0) tabs.push_back(kLibAttachments);
    return tabs;
}

void LibToolDialogModel::CheckDefaultHolder() {
    m_kernel.guiCheckDefaultHolder(0);
}

void LibToolDialogModel::Close() {
    m_kernel.guiTermToolLib();
}

// --- the tool-list setting dialog's library flags ---

void LibraryModifiedFlags::Set(long library) {
    // Libraries 1 to 3 map to indexes 0 to 2. Other numbers are ignored, which keeps the access
    // inside the array.
    if (library >= 1 && library <= 3) m_flags[library - 1] = true;
}

void LibraryModifiedFlags::Clear(long library) {
    if (library >= 1 && library <= 3) m_flags[library - 1] = false;
}

bool LibraryModifiedFlags::IsSet(long library) const {
    return library >= 1 && library <= 3 && m_flags[library - 1];
}

bool LibraryModifiedFlags::QuerySave(
    long library, LibToolCalls& kernel, const std::function<LibAnswer(std::uint32_t)>& ask,
    const std::function<std::optional<std::wstring>(int fileKind)>& chooseSaveFile,
    const std::function<void()>& showMessages) {
    if (!IsSet(library)) return true;
    // Without an `ask` callback the answer counts as No: the caller may go on, nothing is saved
    // and the flag stays set.
    const LibAnswer answer = ask ? ask(LibToolTabModel::ModifiedPromptId(library)) : LibAnswer::kNo;
    if (answer == LibAnswer::kCancel) return false;
    if (answer != LibAnswer::kYes || !chooseSaveFile) return true;
    // The user asked to keep the changes: unsaved, going on would free or replace them.
    std::optional<std::wstring> path = chooseSaveFile(LibToolTabModel::PathKind(library));
    if (!path) return false;
    // The length test comes first, so a path that does not fit never reaches the kernel. Both
    // failures leave the flag set, and the question returns next time.
    if (!FitsKernelPath(*path) || kernel.guiSaveToolLib(library, path->c_str()) != 0) {
        if (showMessages) showMessages();
        return false;
    } else {
        // The saved file becomes the library's file.
        if (kernel.guiLoadToolLib(library, path->c_str(), 0) < 0 && showMessages) showMessages();
        // Cleared even if the reload failed, since the entries are in the saved file by then.
        Clear(library);
    }
    return true;
}
