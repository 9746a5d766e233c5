/*
 * Keeps the set-up's entries while the dialog is open and carries edits between the kernel, the
 * item pages and the preview. Load must run first: it creates the entries and sends the kernel's
 * records through LoadRecords and AddItemPage. An entry's pages stand in the order works, jigs,
 * chucks, and the item tabs repeat that order, so a tab index doubles as a page index. Edits made
 * here mostly copy a page into a record, change it, load it back and move the preview object. OnOK
 * converts the positions back and writes the modified pages to the kernel.
 */
#include "simstudio/workui/SetWrkJigModel.h"

#include "simstudio/workui/WorkPageModel.h"

#include "nckernel/GuiPackParams.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kStrWork = 1274;
constexpr std::uint32_t kStrJig = 20325;
constexpr std::uint32_t kStrChuck = 20612;
constexpr std::uint32_t kStrEntry = 20610;
constexpr std::uint32_t kStrEntryDiameter = 20611;
constexpr std::uint32_t kStrListTab = 20616;
constexpr std::uint32_t kStrCoordTab = 333;
constexpr std::uint32_t kStrTooManyWorks = 20615;
constexpr std::uint32_t kStrTooManyJigs = 20613;
constexpr std::uint32_t kStrTooManyChucks = 20614;
constexpr std::uint32_t kStrLastWork = 20617;
constexpr std::uint32_t kStrDeleteQuestion = 40012;
constexpr std::uint32_t kStrSaveCutStock = 20630;
constexpr std::uint32_t kStrEntryOrigin = 609;
constexpr std::uint32_t kAddInSaveRequest = 0x200;
constexpr std::uint32_t kStrFacesNotParallel = 20639;
constexpr std::uint32_t kPickModeBit = 0x10000;
// Bits 16 to 25, the lowest of which is kPickModeBit, so switching the pick mode off covers the
// bit that switching it on passed.
constexpr std::uint32_t kPickModeBits = 0x03FF0000;

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

// Shortens to at most n characters; a text that already fits comes back unchanged.
std::wstring Cut(std::wstring s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

std::wstring PackText0(const tagGUIPackParams& pack) {
    return platform::GetUtf16(pack.szText[0]);
}

// Upper limit for one kind over the whole set-up. It sizes the record buffer in LoadRecords and
// bounds the ids that NextFreeId hands out. A kind that is neither jig nor work counts as a chuck.
long RoomOf(int kind) {
    return kind == wj_kind::kJig ? kWjMaxJigs : kind == wj_kind::kWork ? kWjMaxWorks : kWjMaxChucks;
}

} // namespace

SetWrkJigModel::SetWrkJigModel(SetWrkJigCalls& kernel, SetWrkJigView& view, std::uint32_t productMode)
    : m_kernel(kernel), m_view(view), m_mode(productMode) {}

// The solid mode is tested first, so it wins when both mode bits are set. In the kTirso mode the
// page depends on the machine model flag, which Load fills in.
bool SetWrkJigModel::HasAddPage() const {
    if (m_mode & work_mode::kSolid) return false;
    if (m_mode & work_mode::kTirso) return m_bMachineModel != 0;
    return true;
}

// The first matching test decides: with both kTurn and kTool set the result is {false, false,
// true, true}, and the kTool line is not reached.
std::array<bool, 4> SetWrkJigModel::AddButtonsShown(std::uint32_t productMode) {
    if (productMode & (work_mode::kSolid | work_mode::kTirso | work_mode::kTurn))
        return {false, false, true, true};
    if (productMode & work_mode::kTool) return {true, false, true, true};
    return {true, true, true, true};
}

// Counts over all entries together, unlike the m_nWorks, m_nJigs and m_nChucks of a single entry.
// AddItemPage and DeleteItem change both sets of counters side by side.
long SetWrkJigModel::Totals(int kind) const {
    return kind == wj_kind::kWork ? m_nTotalWorks : kind == wj_kind::kJig ? m_nTotalJigs : m_nTotalChucks;
}

// Returns false when a requested conversion fails to start; with openMode 0 even a set-up without
// entries loads successfully. The flags, limits and allowed work count are read before the records
// because AddItemPage checks them or hands them to the new pages.
bool SetWrkJigModel::Load() {
    m_nAllowedWorks = m_kernel.guiGetEnableWorkCnt();
    const SetWrkJigParams params = m_kernel.guiGetParamsWJ();
    m_bMachineModel = params.machineModel ? 1 : 0;
    m_bDiameterMode = params.diameterMode ? 1 : 0;
    m_bufferLimits = {params.bufferMin, params.bufferMax};

    // A negative count from the kernel is treated as no entries.
    const long count = std::max(0L, m_kernel.guiGetWUDCnt());
    m_entries.clear();
    for (long i = 0; i < count; ++i)
        m_entries.push_back(std::make_unique<CWudData>());
    m_entryLabels.clear();
    // Labels count from 1 while entries are indexed from 0: entry 0 gets the number 1. A station
    // text, if there is one, is appended in brackets below.
    for (long i = 1; i <= count; ++i)
        m_entryLabels.push_back(Text(m_bDiameterMode ? kStrEntryDiameter : kStrEntry) + std::to_wstring(i));

    for (long j = 0; j < count; ++j) {
        CWudData& entry = *m_entries[static_cast<std::size_t>(j)];
        auto pack = std::make_unique<tagGUIPackParams>();
        m_kernel.guiGetWUDParamsWJ(j, pack.get());
        // Integer slots 0, 1 and 2 of the pack hold the numbers of works, jigs and chucks; slot 3
        // holds the origin kind.
        long kind = PackIntSlot(*pack, 3);
        // Falls back to kind 0 in solid mode, for kind 2 without a machine model, and for values
        // outside 0 to 2, so later code sees a kind that ConvertPosition knows.
        if ((m_mode & work_mode::kSolid) || (kind == 2 && !m_bMachineModel) || kind < 0 || kind > 2) kind = 0;
        entry.m_nOriginKind = kind;
        // Station, origin and origin kind must be set before the LoadRecords calls below, which
        // convert the positions with them.
        entry.m_station = {pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]};
        entry.m_origin = {pack->dValueEx[3], pack->dValueEx[4], pack->dValueEx[5]};
        const std::wstring station = PackText0(*pack);
        if (!station.empty()) m_entryLabels[static_cast<std::size_t>(j)] += L"(" + station + L")";
        LoadRecords(static_cast<int>(j), wj_kind::kWork, PackIntSlot(*pack, 0), kStrWork);
        LoadRecords(static_cast<int>(j), wj_kind::kJig, PackIntSlot(*pack, 1), kStrJig);
        LoadRecords(static_cast<int>(j), wj_kind::kChuck, PackIntSlot(*pack, 2), kStrChuck);
    }
    m_nCurrent = 0;
    m_view.SetEntryLabels(m_entryLabels, 0);
    if (m_entries.empty()) return m_conversion.openMode == 0 || StartConversion() == 0;
    RebuildTabs();
    m_view.SetOriginRadio(Current().m_nOriginKind);
    // Moves nothing here: the entry already has this kind, so the call returns before its
    // conversion loop. LoadRecords has converted the positions.
    OnOriginKind(Current().m_nOriginKind);
    // Preview objects are built for the current entry alone; OnSelectEntry builds those of another
    // entry when it is chosen.
    for (auto& page : Current().m_pages)
        m_view.BuildPreviewObject(Current(), *page);
    if (m_bMachineModel) m_view.RefreshOriginMarker();
    m_view.FitPreview();
    // With a conversion requested, Load ends here without showing a page or enabling the controls.
    if (m_conversion.openMode != 0) return StartConversion() == 0;
    m_view.SelectTab(0);
    ShowPage(0);
    EnableControls(true);
    if (m_kernel.guiGetErrorCount() > 0) m_view.ShowMessageDialog();
    return true;
}

// Reads one kind of record for entry j and makes a page of each. The buffer has room for the
// kind's maximum, and the count is clamped to that room, so a larger count from the kernel cannot
// run past it.
void SetWrkJigModel::LoadRecords(int j, int kind, long count, std::uint32_t nameId) {
    const long room = RoomOf(kind);
    count = std::clamp(count, 0L, room);
    if (count == 0) return;
    std::vector<tagWrkJigInterface> records(static_cast<std::size_t>(room));
    if (kind == wj_kind::kWork) m_kernel.guiGetWorkParamsWJ(j, count, records.data());
    else if (kind == wj_kind::kJig) m_kernel.guiGetJigParamsWJ(j, count, records.data());
    else m_kernel.guiGetChuckParamsWJ(j, count, records.data());
    CWudData& entry = *m_entries[static_cast<std::size_t>(j)];
    for (long i = 0; i < count; ++i) {
        tagWrkJigInterface& r = records[static_cast<std::size_t>(i)];
        WjPoint pos{r.pos[0], r.pos[1], r.pos[2]};
        // The kernel's positions refer to origin kind 0, the pages' to the entry's own kind. With
        // kind 1 and an origin x of 10, a kernel x of 25 becomes 15 on the page. OnOK converts
        // back.
        ConvertPosition(&pos, 0, entry.m_nOriginKind, entry);
        std::copy(pos.begin(), pos.end(), r.pos);
        // An unnamed record gets the kind's text and its id plus one, so id 0 is shown as number
        // 1.
        if (r.name[0] == L'\0')
            WjSetRecordText(r.name, kWorkNameLen, Text(nameId) + std::to_wstring(r.id + 1L), kWjNameChars);
        // Precision and fineness of the first entry's first work become the defaults for works
        // added later. This has to precede AddItemPage, which raises m_nWorks and would make the
        // test fail.
        if (kind == wj_kind::kWork && j == 0 && entry.m_nWorks == 0) {
            m_dDefaultPrecision = r.prec;
            m_nDefaultFineness = r.fineness;
        }
        AddItemPage(j, kind, r, false);
    }
}

// Finds the lowest id that no page of this kind uses in any entry, so gaps left by deletions are
// filled: with 0, 1 and 3 taken it returns 2. Returns -1 when the kind's whole range is taken.
long SetWrkJigModel::NextFreeId(int kind) const {
    const long room = RoomOf(kind);
    for (long id = 0; id < room; ++id) {
        bool taken = false;
        for (const auto& entry : m_entries)
            for (const auto& page : entry->m_pages)
                if (page->Kind() == kind && page->m_nId == id) taken = true;
        if (!taken) return id;
    }
    return -1;
}

// Re-expresses a point given relative to one origin relative to another, by translation alone; the
// place it denotes stays the same. From kind 1 with origin x 10 to kind 2 with station x 4, an x
// of 15 becomes 15 + 10 - 4 = 21. Kinds other than 1 and 2 count as the zero origin. A null point
// gives -1.
long SetWrkJigModel::ConvertPosition(WjPoint* point, long from, long to, const CWudData& entry) const {
    if (point == nullptr) return -1;
    auto originOf = [&entry](long kind) -> WjPoint {
        if (kind == 1) return entry.m_origin;
        if (kind == 2) return entry.m_station;
        return {0, 0, 0};
    };
    const WjPoint a = originOf(from);
    const WjPoint b = originOf(to);
    for (std::size_t i = 0; i < 3; ++i)
        (*point)[i] += a[i] - b[i];
    return 0;
}

// Creates a page for the record, inserts it among its kind and returns its index, or -1 if it was
// refused or not confirmed. The limits are checked before anything is changed, so a refusal leaves
// counters and pages alone. Works are limited by the count the kernel allowed, jigs and chucks by
// fixed maximums.
long SetWrkJigModel::AddItemPage(int entryIndex, int kind, const tagWrkJigInterface& record, bool interactive) {
    if (kind == wj_kind::kWork && m_nTotalWorks >= m_nAllowedWorks) {
        m_view.Error(kStrTooManyWorks);
        return -1;
    }
    if (kind == wj_kind::kJig && m_nTotalJigs >= kWjMaxJigs) {
        m_view.Error(kStrTooManyJigs);
        return -1;
    }
    if (kind == wj_kind::kChuck && m_nTotalChucks >= kWjMaxChucks) {
        m_view.Error(kStrTooManyChucks);
        return -1;
    }
    CWudData& entry = *m_entries[static_cast<std::size_t>(entryIndex)];
    // The new page goes behind the last one of its kind, which keeps works, jigs and chucks in
    // that order. With two works, one jig and one chuck, a new jig gets index 2 + 1 = 3 and the
    // chuck moves from 3 to 4.
    long index = 0;
    if (kind == wj_kind::kWork) {
        index = entry.m_nWorks++;
        ++m_nTotalWorks;
    } else if (kind == wj_kind::kJig) {
        index = entry.m_nWorks + entry.m_nJigs++;
        ++m_nTotalJigs;
    } else {
        index = entry.m_nWorks + entry.m_nJigs + entry.m_nChucks++;
        ++m_nTotalChucks;
    }
    std::unique_ptr<CWrkJigChuckDlg> owned = m_view.CreatePage(kind);
    CWrkJigChuckDlg& page = *owned;
    page.m_bChuck = kind == wj_kind::kChuck ? 1 : 0;
    page.m_bDiameterMode = m_bDiameterMode;
    page.m_bMachineModel = m_bMachineModel;
    if (kind == wj_kind::kWork) page.m_bufferLimits = m_bufferLimits;
    page.LoadItem(record, false);
    // Applied after LoadItem so that the pending value is the one that stays. A negative
    // m_dPendingBuffer means that none was given.
    if (kind == wj_kind::kWork && m_dPendingBuffer >= 0) page.m_dBufferSize = m_dPendingBuffer;
    // Ownership passes to the entry here. The reference page stays valid, because the vector moves
    // the pointers and not the page objects.
    entry.m_pages.insert(entry.m_pages.begin() + index, std::move(owned));
    RebuildTabs();
    m_view.CreatePageWindow(page);
    if (!interactive) return index;

    m_view.SelectTab(static_cast<int>(index));
    auto* work = kind == wj_kind::kWork ? dynamic_cast<WorkPageModel*>(&page) : nullptr;
    // A work that comes from a file asks for the file, other items open their shape for editing. A
    // result of 1 counts as confirmed; anything else takes the new item out again.
    const long result = work != nullptr && page.m_bFromFile ? work->BrowseStockFile() : page.EditShape();
    if (result == 1) {
        ShowPage(static_cast<int>(index));
        m_bModified = 1;
        return index;
    }
    // An item that never was confirmed leaves the set-up as it was.
    const std::uint32_t modified = m_bModified;
    // DeleteItem takes back the counters, the tab and the window, but it also sets m_bModified.
    // The value saved before is therefore restored; otherwise OnOK would rewrite and renumber the
    // whole set-up.
    DeleteItem(index);
    m_bModified = modified;
    return -1;
}

// Fills in the starting shape, colour and, for a work, the stock settings. Fields not named here
// keep what the caller put in, so the record should come in zeroed, as OnAddItem passes it.
void SetWrkJigModel::ItemDefaults(int kind, tagWrkJigInterface& r, long fromFile) const {
    if (kind == wj_kind::kChuck) {
        r.form = static_cast<int32_t>(wj_shape::kBar);
        r.param[1] = 100.0;
        r.param[5] = 100.0;
        r.col = 0x008000;
        r.jawform = static_cast<int32_t>(wj_shape::kJawStandard);
        r.jawparam[0] = 10.0;
        r.jawparam[1] = 15.0;
        r.jawparam[2] = 35.0;
        r.jawparam[5] = 25.0;
        r.jawparam[7] = 100.0;
        r.jawparam[8] = 3.0;
        return;
    }
    r.form = static_cast<int32_t>(wj_shape::kBox);
    r.param[0] = 100.0;
    r.param[1] = 100.0;
    r.param[4] = 100.0;
    r.col = 0x008080;
    if (kind != wj_kind::kWork) return;
    r.hasWrkfile = static_cast<uint16_t>(fromFile ? 1 : 0);
    r.chucktype = 0;
    r.prec = m_dDefaultPrecision;
    r.fineness = m_nDefaultFineness;
}

// Adds a new item to the current entry and lets the user confirm it. A call without entries or
// with an unknown kind does nothing.
void SetWrkJigModel::OnAddItem(int kind, long fromFile) {
    if (m_entries.empty() || kind < wj_kind::kWork || kind > wj_kind::kChuck) return;
    tagWrkJigInterface record{};
    record.id = static_cast<int32_t>(NextFreeId(kind));
    const std::uint32_t nameId = kind == wj_kind::kWork ? kStrWork : kind == wj_kind::kJig ? kStrJig : kStrChuck;
    WjSetRecordText(record.name, kWorkNameLen, Text(nameId) + std::to_wstring(record.id + 1L), kWjNameChars);
    ItemDefaults(kind, record, fromFile);
    // The buffer size travels to AddItemPage through this member, since the record is not used for
    // it. It is set back to -1 afterwards so that the next page added does not inherit it.
    m_dPendingBuffer = kind == wj_kind::kWork ? m_dDefaultBuffer : -1;
    AddItemPage(m_nCurrent, kind, record, true);
    m_dPendingBuffer = -1;
}

// Adds a copy behind the last item of the same kind, with a free id but the source's other record
// fields, its name included. No shape dialog opens, as the page is added non-interactively.
void SetWrkJigModel::OnCopyItem(long index) {
    if (m_entries.empty() || index < 0 || index >= Current().ItemCount()) return;
    CWrkJigChuckDlg& source = *Current().m_pages[static_cast<std::size_t>(index)];
    const int kind = source.Kind();
    tagWrkJigInterface record{};
    source.StoreItem(record);
    record.id = static_cast<int32_t>(NextFreeId(kind));
    m_dPendingBuffer = kind == wj_kind::kWork ? source.m_dBufferSize : -1;
    const long added = AddItemPage(m_nCurrent, kind, record, false);
    m_dPendingBuffer = -1;
    if (added < 0) return;
    CWrkJigChuckDlg& page = *Current().m_pages[static_cast<std::size_t>(added)];
    // The reference source still holds after the insertion, because the pages are owned through
    // pointers and do not move in memory.
    page.SetReferenceBox(&source.m_boxMin, &source.m_boxMax);
    m_view.BuildPreviewObject(Current(), page);
    m_view.SelectTab(static_cast<int>(added));
    ShowPage(static_cast<int>(added));
    // Flagging the set-up as well as the page makes OnOK rewrite all entries, as it must when the
    // number of items has changed.
    page.m_bModified = 1;
    m_bModified = 1;
}

// Asks before deleting. The last work is refused by the total over all entries, so an entry may
// lose its own last work while another entry still has one.
void SetWrkJigModel::OnDeleteItem(long index) {
    if (m_entries.empty() || index < 0 || index >= Current().ItemCount()) return;
    CWrkJigChuckDlg& page = *Current().m_pages[static_cast<std::size_t>(index)];
    if (page.Kind() == wj_kind::kWork && m_nTotalWorks <= 1) {
        m_view.Error(kStrLastWork);
        return;
    }
    std::wstring name = page.m_strName;
    if (SetWrkJigListModel* list = m_view.ListPage()) {
        // The list's name is shown if the list has that row. GetItem leaves the row untouched for
        // an index outside its rows, and then the page's name set here remains.
        WRKJIGITEM row;
        row.name = name;
        list->GetItem(index, row);
        name = row.name;
    }
    if (m_view.AskYesNo(name + L"\n" + Text(kStrDeleteQuestion))) DeleteItem(index);
}

void SetWrkJigModel::DropFirstFace() {
    if (!m_bFirstPick) return;
    // A waiting alignment would otherwise move whatever item takes the picked one's place.
    m_bFirstPick = 0;
    if (m_view.PreviewView() >= 0) m_kernel.guiDestroyPreviewArrow(m_view.PreviewView(), 0);
}

// Deletes without asking; OnDeleteItem puts the question first, and AddItemPage uses this directly
// to take back an unconfirmed item.
void SetWrkJigModel::DeleteItem(long index) {
    CWudData& entry = Current();
    if (index < 0 || index >= entry.ItemCount()) return;
    // A waiting first pick remembers its item by index, and the removal below shifts the indices.
    DropFirstFace();
    // Must be read before the tabs are rebuilt, because the list tab moves with the number of
    // items: behind three items it is tab 3, after the deletion tab 2.
    const int tab = m_view.SelectedTab();
    const bool listWasCurrent = tab >= 0 && tab == TabOf(WjTab::kList);
    CWrkJigChuckDlg& page = *entry.m_pages[static_cast<std::size_t>(index)];
    m_view.RemovePreviewObject(entry, page);
    const int kind = page.Kind();
    if (kind == wj_kind::kWork) {
        --entry.m_nWorks;
        --m_nTotalWorks;
    } else if (kind == wj_kind::kJig) {
        --entry.m_nJigs;
        --m_nTotalJigs;
    } else {
        --entry.m_nChucks;
        --m_nTotalChucks;
    }
    m_view.DestroyPageWindow(page);
    // Destroys the page object, so its preview object and window have to be gone by now and page
    // must not be used below.
    entry.m_pages.erase(entry.m_pages.begin() + index);
    RebuildTabs();
    // Stays on the list if the deletion was made there, otherwise goes to the item before the
    // deleted one: deleting index 2 shows 1, deleting index 0 shows 0.
    const int next = listWasCurrent ? TabOf(WjTab::kList) : static_cast<int>(std::max(0L, index - 1));
    m_view.SelectTab(next);
    ShowPage(next);
    m_bModified = 1;
}

// Takes one edited row of the list over into the page with the same index. Without a matching page
// the selection marks are refreshed and nothing else happens.
void SetWrkJigModel::OnListItemChanged(long index, long nameChanged) {
    SetWrkJigListModel* list = m_view.ListPage();
    if (m_entries.empty() || list == nullptr || index < 0 || index >= Current().ItemCount()) {
        m_view.RefreshSelectionMarks();
        return;
    }
    WRKJIGITEM item;
    list->GetItem(index, item);
    CWrkJigChuckDlg& page = *Current().m_pages[static_cast<std::size_t>(index)];
    tagWrkJigInterface record{};
    // The record is filled from the page first, so that what a row does not carry, such as the
    // shape, survives the LoadItem below.
    page.StoreItem(record);
    std::copy(item.pos.begin(), item.pos.end(), record.pos);
    std::copy(item.rot.begin(), item.rot.end(), record.rot);
    record.col = item.color;
    record.donotcut = static_cast<uint16_t>(item.noCut);
    record.donot_collisioncheck = static_cast<uint16_t>(item.noCollisionCheck);
    WjSetRecordText(record.name, kWorkNameLen, Cut(item.name, kWjNameChars), kWjNameChars);
    page.LoadItem(record, false);
    page.m_bModified = 1;
    m_view.MovePreviewObject(page);
    m_view.FitPreview();
    m_view.RefreshSelectionMarks();
    // A new name also changes the tab labels, so the tabs are rebuilt; other edits stop here.
    if (nameChanged != 1) return;
    RebuildTabs();
    m_view.SelectTab(static_cast<int>(index));
    // The detour over the item's tab sets m_nPrevTab to it. ShowPage then refreshes the list with
    // that index as the row to select, so the edited row is selected again.
    ShowPage(static_cast<int>(index));
    const int listTab = TabOf(WjTab::kList);
    m_view.SelectTab(listTab);
    ShowPage(listTab);
}

// Follows a change made on the item page now selected. A rebuild of 1 builds its preview object
// anew, other values just move it; with another tab selected the call does nothing.
void SetWrkJigModel::OnItemChanged(long rebuild, long fit) {
    if (m_entries.empty()) return;
    const int tab = m_view.SelectedTab();
    if (!IsItemTab(tab)) return;
    CWrkJigChuckDlg& page = *Current().m_pages[static_cast<std::size_t>(tab)];
    if (rebuild == 1) {
        m_view.BuildPreviewObject(Current(), page);
    } else {
        m_view.MovePreviewObject(page);
    }
    if (fit == 1) m_view.FitPreview();
    m_view.RefreshSelectionMarks();
}

// An edit still in progress on the page being left is committed before the new page is shown. The
// page left is known from m_nPrevTab, since the tab given is already the new one.
void SetWrkJigModel::OnTabSelChange(int tab) {
    if (m_entries.empty()) return;
    if (IsItemTab(m_nPrevTab)) {
        CWrkJigChuckDlg& page = *Current().m_pages[static_cast<std::size_t>(m_nPrevTab)];
        if (page.CommitFocusedEdit()) m_view.MovePreviewObject(page);
    }
    ShowPage(tab);
}

// Item tabs come first and in page order; the other code indexes m_pages with a tab number and
// relies on this. The list, coordinate and add tabs follow if their pages exist, so their
// positions must be looked up with TabOf.
std::vector<WjTabEntry> SetWrkJigModel::BuildTabs() const {
    std::vector<WjTabEntry> tabs;
    if (m_entries.empty()) return tabs;
    for (const auto& page : Current_const().m_pages)
        tabs.push_back({WjTab::kItem, page->m_strName});
    if (HasListPage() && m_view.ListPage() != nullptr) tabs.push_back({WjTab::kList, Text(kStrListTab)});
    if (m_view.HasCoordPage()) tabs.push_back({WjTab::kCoord, Text(kStrCoordTab)});
    if (HasAddPage() && m_view.HasAddPage()) tabs.push_back({WjTab::kAdd, L"   +"});
    return tabs;
}

void SetWrkJigModel::RebuildTabs() {
    // The label is what the page stores: a name longer than the record takes is cut.
    m_tabs = BuildTabs();
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].kind == WjTab::kItem) m_tabs[i].label = Cut(m_tabs[i].label, kWjNameChars);
    m_view.SetTabs(m_tabs);
}

// Gives the page index of the item in focus, whether its own tab or its row in the list is
// selected, and -1 for other tabs or no valid row.
long SetWrkJigModel::SelectedItem() const {
    if (m_entries.empty()) return -1;
    const int tab = m_view.SelectedTab();
    if (IsItemTab(tab)) return tab;
    // The check for a tab of at least 0 matters: without a list tab TabOf returns -1, which would
    // equal the -1 of no selection.
    if (tab >= 0 && tab == TabOf(WjTab::kList)) {
        const long row = m_view.ListSelectedRow();
        if (row >= 0 && row < Current_const().ItemCount()) return row;
    }
    return -1;
}

// Searches the tabs as RebuildTabs last stored them and returns the first of that kind, or -1 if
// there is none.
int SetWrkJigModel::TabOf(WjTab kind) const {
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].kind == kind) return static_cast<int>(i);
    return -1;
}

// Brings the page of a tab up to date and shows it; it does not select the tab, so callers do that
// with SelectTab. A tab outside the range shows no page.
void SetWrkJigModel::ShowPage(int tab) {
    if (m_entries.empty()) return;
    CWudData& entry = Current();
    if (IsItemTab(tab)) {
        CWrkJigChuckDlg& page = *entry.m_pages[static_cast<std::size_t>(tab)];
        // Works may have been moved or reshaped since the chuck was last shown, so its clamp
        // diameter is worked out afresh.
        if (page.Kind() == wj_kind::kChuck) UpdateClampDiameter(page);
        m_view.ShowTabPage(&page, WjTab::kItem);
    } else if (tab >= 0 && tab < static_cast<int>(m_tabs.size())) {
        const WjTab kind = m_tabs[static_cast<std::size_t>(tab)].kind;
        if (kind == WjTab::kList) RefreshListPage();
        m_view.ShowTabPage(nullptr, kind);
    } else {
        m_view.ShowTabPage(nullptr, WjTab::kItem);
    }
    m_view.RefreshSelectionMarks();
    m_view.UpdateWorkCoordMarker();
    // Set last, because RefreshListPage still needs the tab that was shown before in order to
    // select its row.
    m_nPrevTab = tab;
}

// Hands the list a fresh copy of the current entry's items, one row per page in the same order, so
// a row index is also a page index.
void SetWrkJigModel::RefreshListPage() {
    SetWrkJigListModel* list = m_view.ListPage();
    if (list == nullptr || m_entries.empty()) return;
    std::vector<WRKJIGITEM> rows;
    for (const auto& page : Current().m_pages) {
        WRKJIGITEM row;
        row.kind = page->Kind();
        row.pos = page->m_pos;
        row.rot = page->m_rot;
        row.boxMin = page->m_boxMin;
        row.boxMax = page->m_boxMax;
        row.color = page->m_color;
        row.name = page->m_strName;
        row.noCut = page->m_bNoCut;
        row.noCollisionCheck = page->m_bNoCollisionCheck;
        rows.push_back(std::move(row));
    }
    // Taken before the rows are moved into the list, after which the vector can no longer be
    // relied on for its size.
    const long count = static_cast<long>(rows.size());
    list->SetItems(std::move(rows));
    m_view.RefreshListControl(count, IsItemTab(m_nPrevTab) ? m_nPrevTab : -1);
    list->EnableButtons();
}

void SetWrkJigModel::OnSelectEntry(int index) {
    if (index == m_nCurrent || index < 0 || index >= static_cast<int>(m_entries.size())) return;
    // The picked item's index refers to the entry being left and would point to a different item
    // in the new one.
    DropFirstFace();
    // The old entry's preview objects must go while m_nCurrent still points to it, since Current()
    // follows that index.
    for (auto& page : Current().m_pages)
        m_view.RemovePreviewObject(Current(), *page);
    m_nCurrent = index;
    for (auto& page : Current().m_pages)
        m_view.BuildPreviewObject(Current(), *page);
    m_view.FitPreview();
    // The previous tab belonged to the old entry and must not be applied to the new entry's pages.
    m_nPrevTab = 0;
    RebuildTabs();
    m_view.SelectTab(0);
    ShowPage(0);
    m_view.SetOriginRadio(Current().m_nOriginKind);
    EnableControls(true);
    if (m_bMachineModel) m_view.RefreshOriginMarker();
}

// The common end of both origin changes. The list is refreshed too because its rows are copies and
// would otherwise keep the old positions.
void SetWrkJigModel::RefreshAfterPlacement() {
    if (m_bMachineModel) m_view.RefreshOriginMarker();
    m_view.FitPreview();
    m_view.RefreshSelectionMarks();
    if (m_view.ListPage() != nullptr) RefreshListPage();
    m_view.UpdateWorkCoordMarker();
}

// Switches the origin that the current entry's positions refer to. The items stay where they are
// and their numbers change. Kind 2 needs a machine model and otherwise becomes 0.
void SetWrkJigModel::OnOriginKind(long kind) {
    if (m_entries.empty()) return;
    if (kind == 2 && !m_bMachineModel) kind = 0;
    CWudData& entry = Current();
    const long old = entry.m_nOriginKind;
    entry.m_nOriginKind = kind;
    if (old == kind) return;
    for (auto& page : entry.m_pages) {
        tagWrkJigInterface record{};
        page->StoreItem(record);
        WjPoint pos{record.pos[0], record.pos[1], record.pos[2]};
        ConvertPosition(&pos, old, kind, entry);
        std::copy(pos.begin(), pos.end(), record.pos);
        page->LoadItem(record, false);
        page->m_bModified = 1;
        m_view.MovePreviewObject(*page);
    }
    RefreshAfterPlacement();
    // The button for the entry origin is available with kind 1 alone, so the controls are set
    // again after the change.
    EnableControls(true);
}

// Moves the entry origin and corrects the item positions the other way. With the origin x going
// from 10 to 12, a position of 15 becomes 13 and the absolute x stays 25. This assumes origin kind
// 1, the kind for which EnableControls offers the button. Without a point entered nothing changes.
void SetWrkJigModel::OnSetEntryOrigin() {
    if (m_entries.empty()) return;
    CWudData& entry = Current();
    const auto point = m_view.EnterPoint(kStrEntryOrigin, entry.m_origin);
    if (!point) return;
    const WjPoint old = entry.m_origin;
    entry.m_origin = *point;
    // Positions relative to the entry origin move against it, so that absolute positions stay.
    for (auto& page : entry.m_pages) {
        tagWrkJigInterface record{};
        page->StoreItem(record);
        for (std::size_t i = 0; i < 3; ++i)
            record.pos[i] += old[i] - (*point)[i];
        page->LoadItem(record, false);
        page->m_bModified = 1;
        m_view.MovePreviewObject(*page);
    }
    RefreshAfterPlacement();
}

// Looks among the current entry's works for a round one in line with the chuck and passes on its
// diameter and variant. -1 stands for no usable work. If several works fit, the last in page order
// counts, since the loop runs on after a match.
void SetWrkJigModel::UpdateClampDiameter(CWrkJigChuckDlg& chuck) {
    chuck.m_dWorkDiameter = -1.0;
    chuck.m_nWorkVariant = 0;
    for (const auto& page : Current().m_pages) {
        if (page.get() == &chuck || !page->IsWorkPage()) continue;
        const CWrkJigChuckDlg& work = *page;
        if (work.m_bFromFile != 0) continue;
        // In line means that the first or the second coordinate agrees to within 1e-10; the third
        // is not compared.
        const bool lined = std::fabs(work.m_pos[0] - chuck.m_pos[0]) < 1e-10 ||
                           std::fabs(work.m_pos[1] - chuck.m_pos[1]) < 1e-10;
        // A plain cylinder qualifies with chucking 0, an extended cylinder with any chucking
        // value.
        const bool cylinder = (work.m_nShapeKind == wj_shape::kCylinder && work.m_nChucking == 0) ||
                              work.m_nShapeKind == wj_shape::kExtendedCylinder;
        if (!lined || !cylinder) continue;
        // Chucking 1 on an extended cylinder takes shape parameter 2; the other accepted cases
        // take parameter 1.
        const bool inner = work.m_nShapeKind == wj_shape::kExtendedCylinder && work.m_nChucking == 1;
        chuck.m_dWorkDiameter = work.m_dShapeParam[inner ? 2 : 1];
        chuck.m_nWorkVariant = work.m_nChucking;
    }
    // Only these three jaw kinds use the work's diameter, so for other kinds a value found above
    // is discarded.
    if (chuck.m_nJawKind != wj_shape::kJawStandard && chuck.m_nJawKind != wj_shape::kJawB &&
        chuck.m_nJawKind != wj_shape::kJawC)
        chuck.m_dWorkDiameter = -1.0;
    m_view.ClampDiameterChanged(chuck);
}

// The marker follows each change, but the table is passed on just when it has changed. It goes to
// the pages of all entries that have a window, and to the list for its own copy.
void SetWrkJigModel::OnWorkCoordChanged(bool tableChanged, const WjCoordTable& table) {
    if (!m_view.HasCoordPage()) return;
    m_view.UpdateWorkCoordMarker();
    if (!tableChanged) return;
    for (auto& entry : m_entries)
        for (auto& page : entry->m_pages)
            if (page->HasWindow()) page->SetCoordTable(table);
    if (SetWrkJigListModel* list = m_view.ListPage()) list->SetCoordTable(table);
}

// Collects position, top centre and bottom centre of the works in all entries, relative to origin
// kind 0, so that works of entries with different origin kinds can be compared.
std::vector<SetWrkJigModel::WorkPoint> SetWrkJigModel::WorkPoints() {
    std::vector<WorkPoint> points;
    for (const auto& entry : m_entries)
        for (const auto& page : entry->m_pages) {
            if (!page->IsWorkPage()) continue;
            WorkPoint p;
            p.position = page->m_pos;
            ConvertPosition(&p.position, entry->m_nOriginKind, 0, *entry);
            // The centres are computed from box and rotation without the position, which is added
            // below: a top centre z of 50 at position z 20 gives 70. The last argument is 1 for
            // the top and 0 for the bottom.
            const WjPoint top = m_kernel.guiCalcCenterPosWJ(page->m_boxMin, page->m_boxMax, page->m_rot, 1);
            const WjPoint bottom = m_kernel.guiCalcCenterPosWJ(page->m_boxMin, page->m_boxMax, page->m_rot, 0);
            for (std::size_t i = 0; i < 3; ++i) {
                p.top[i] = top[i] + p.position[i];
                p.bottom[i] = bottom[i] + p.position[i];
            }
            p.name = page->m_strName;
            points.push_back(std::move(p));
        }
    return points;
}

// Applies one state to the whole dialog: off disables the controls, cancel included, and shows the
// busy sign. Even when on, the station origin needs a machine model and the entry origin button
// needs origin kind 1.
void SetWrkJigModel::EnableControls(bool on) {
    SetWrkJigControls c;
    c.ok = on;
    c.entries = on;
    c.tabs = on;
    c.originGroup = on;
    c.originNone = on;
    c.originEntry = on;
    c.originStation = on && m_bMachineModel;
    c.previewRedraw = on;
    c.busyShown = !on;
    c.cancel = on;
    c.entryOriginButton = on && !m_entries.empty() && Current().m_nOriginKind == 1;
    m_view.ApplyControls(c);
}

// Offers to save the stocks of entry n that the kernel reports as modified. Returns false just for
// a cancel answer; a no, or no file chosen, goes on to the next work. The works are read from the
// kernel, not from the pages, which may already differ.
bool SetWrkJigModel::SaveCutStocks(long n) {
    auto pack = std::make_unique<tagGUIPackParams>();
    m_kernel.guiGetWUDParamsWJ(n, pack.get());
    const long count = std::clamp<long>(PackIntSlot(*pack, 0), 0, kWjMaxWorks);
    if (count == 0) return true;
    std::vector<tagWrkJigInterface> works(kWjMaxWorks);
    m_kernel.guiGetWorkParamsWJ(n, count, works.data());
    for (long i = 0; i < count; ++i) {
        const tagWrkJigInterface& w = works[static_cast<std::size_t>(i)];
        if (m_kernel.guiIsModifiedStock(w.id) == 0) continue;
        const std::wstring question = Text(kStrSaveCutStock) + L"(" + WjRecordText(w.name, kWorkNameLen) + L")";
        const WorkEditAnswer answer = m_view.AskYesNoCancel(question);
        if (answer == WorkEditAnswer::kCancel) return false;
        if (answer == WorkEditAnswer::kNo) continue;
        auto path = m_view.ChooseWorkFile(w.id);
        if (!path || path->empty()) continue;
        if (m_view.TakeAddInRequest() & kAddInSaveRequest) {
            // The add-in may replace the chosen path; if it returns nothing or an empty path, the
            // user's choice is kept.
            if (auto chosen = m_view.SaveFileByAddIn(w.id, *path); chosen && !chosen->empty()) path = chosen;
        }
        const long result = m_view.BatchMode() ? m_kernel.guiFileSaveWrkForBatch(w.id, 0, path->c_str())
                                               : m_kernel.guiFileSaveWrk(w.id, -1, path->c_str());
        // A failed save is reported, but the remaining works are still offered and the function
        // still returns true.
        if (result != 0) m_view.ShowMessageDialog();
    }
    return true;
}

bool SetWrkJigModel::OnOK() {
    // A running conversion writes the work file the pages are to take.
    if (m_bBusy) return false;
    // These run on across the entries, because ids are unique per kind within the whole set-up and
    // not within one entry.
    long works = 0, jigs = 0, chucks = 0;
    for (std::size_t n = 0; n < m_entries.size(); ++n) {
        CWudData& entry = *m_entries[n];
        // A change to the set-up as a whole, such as an added or deleted item, forces all pages to
        // be written. Otherwise just the modified pages go out, and an entry without one is
        // skipped.
        const bool rewriteAll = m_bModified != 0;
        std::vector<CWrkJigChuckDlg*> toWrite;
        for (auto& page : entry.m_pages)
            if (rewriteAll || page->IsModified()) toWrite.push_back(page.get());
        if (!rewriteAll && toWrite.empty()) continue;
        const long slot = static_cast<long>(n);
        // Asked before the entry's new parameters are set, so a cancel here leaves this entry's
        // data in the kernel as it was and keeps the dialog open.
        if (!SaveCutStocks(slot)) return false;
        m_kernel.guiSetWUDParamsWJ(slot, entry.m_nOriginKind, entry.m_origin, rewriteAll ? 1 : 0);
        for (CWrkJigChuckDlg* page : toWrite) {
            tagWrkJigInterface record{};
            page->StoreItem(record);
            record.wud = static_cast<int32_t>(slot);
            WjPoint pos{record.pos[0], record.pos[1], record.pos[2]};
            // The reverse of the conversion in LoadRecords: a page x of 15 with an origin x of 10
            // goes out as 25. It works on the record, so the page keeps its own position.
            ConvertPosition(&pos, entry.m_nOriginKind, 0, entry);
            std::copy(pos.begin(), pos.end(), record.pos);
            const int kind = page->Kind();
            // A full rewrite numbers the items anew without gaps, in entry and page order: works
            // with ids 0 and 2 in the first entry and 1 in the second go out as 0, 1 and 2. A
            // partial write must keep the ids, since the unwritten items keep theirs.
            if (rewriteAll) record.id = static_cast<int32_t>(kind == wj_kind::kWork ? works++
                                                             : kind == wj_kind::kJig ? jigs++
                                                                                     : chucks++);
            if (kind == wj_kind::kWork) m_kernel.guiSetWorkParamsWJ(slot, &record);
            else if (kind == wj_kind::kJig) m_kernel.guiSetJigParamsWJ(slot, &record);
            else m_kernel.guiSetChuckParamsWJ(slot, &record);
        }
        m_bWritten = 1;
    }
    if (m_view.HasCoordPage()) m_view.ApplyCoordPage();
    // The redraw is stopped before the preview it draws is ended.
    m_view.StopPreviewRedraw();
    if (m_view.PreviewView() >= 0) m_kernel.guiTermPreview(m_view.PreviewView(), kWjPreviewKind);
    return true;
}

// Closes without writing any item; it ends the preview just as OnOK does. Refused while a
// conversion is running.
bool SetWrkJigModel::OnCancel() {
    if (m_bBusy) return false;
    m_view.StopPreviewRedraw();
    if (m_view.PreviewView() >= 0) m_kernel.guiTermPreview(m_view.PreviewView(), kWjPreviewKind);
    return true;
}

// Both directions forget a waiting first pick. Switching off also removes its arrow and repaints
// the preview.
void SetWrkJigModel::OnFaceAlignToggle(bool on) {
    m_bFirstPick = 0;
    if (on) {
        m_view.ChangePreviewFlags(kPickModeBit, 0);
        return;
    }
    m_view.ChangePreviewFlags(0, kPickModeBits);
    const long preview = m_view.PreviewView();
    if (preview >= 0) m_kernel.guiDestroyPreviewArrow(preview, 0);
    m_view.RepaintPreview();
}

// Aligns two faces in two picks: the first chooses the item to be moved and its face, the second
// the face it is to meet. m_bFirstPick tells which pick is due. Failed picks and picks of a kind
// other than 1 are ignored and leave that state alone.
void SetWrkJigModel::OnPreviewPick() {
    const long preview = m_view.PreviewView();
    if (preview < 0 || m_entries.empty()) return;
    long kind = 0, object = -1;
    WjPoint point{}, normal{};
    if (m_kernel.guiGetPreviewPickInfo(preview, kind, object, point, normal) != 0 || kind != 1) return;
    CWudData& entry = Current();
    if (!m_bFirstPick) {
        for (long i = 0; i < entry.ItemCount(); ++i) {
            const CWrkJigChuckDlg& page = *entry.m_pages[static_cast<std::size_t>(i)];
            // A negative object number matches no page, even if a page's own preview number is
            // negative. The shape and the jaw of a chuck both lead to the same item.
            if (object < 0 || (page.m_nShapePreview != object && page.m_nJawPreview != object)) continue;
            m_firstPoint = point;
            m_firstNormal = normal;
            m_bFirstPick = 1;
            m_nPickedItem = i;
            double length = 0;
            for (std::size_t k = 0; k < 3; ++k)
                length += page.m_boxMax[k] - page.m_boxMin[k];
            // The arrow length is half the mean edge of the item's box: edges of 60, 90 and 150
            // add up to 300 and give 50.
            m_kernel.guiSetPreviewArrow(preview, 0, point, normal, length / 6);
            m_kernel.guiSetPreviewArrowColor(preview, 0, 0, 255, 0);
            m_view.SelectTab(static_cast<int>(i));
            ShowPage(static_cast<int>(i));
            return;
        }
        return;
    }
    m_kernel.guiDestroyPreviewArrow(preview, 0);
    // Cleared before the result is known, so whether or not the alignment succeeds, the next pick
    // starts a new pair.
    m_bFirstPick = 0;
    WjPoint offset{};
    // A return of 0 means that no distance exists because the faces are not parallel; the item
    // then stays where it is.
    if (m_kernel.guiGetFaceToFaceDist(m_firstPoint, m_firstNormal, point, normal, offset) == 0) {
        m_view.Error(kStrFacesNotParallel);
        m_view.RepaintPreview();
        return;
    }
    if (m_nPickedItem < 0 || m_nPickedItem >= entry.ItemCount()) return;
    CWrkJigChuckDlg& page = *entry.m_pages[static_cast<std::size_t>(m_nPickedItem)];
    tagWrkJigInterface record{};
    page.StoreItem(record);
    // The offset is a difference between two points, so it can be added whatever origin the
    // entry's positions refer to.
    for (std::size_t k = 0; k < 3; ++k)
        record.pos[k] += offset[k];
    // The move becomes an undo step of the page.
    page.LoadItem(record, true);
    page.m_bModified = 1;
    m_view.MovePreviewObject(page);
    m_view.SelectTab(static_cast<int>(m_nPickedItem));
    ShowPage(static_cast<int>(m_nPickedItem));
}
