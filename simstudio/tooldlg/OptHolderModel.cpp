/*
 * Drives the holder optimisation dialog and its report selection through two interfaces, a view
 * for controls and previews and OptHolderCalls for the kernel. Init fills the tool rows, candidate
 * combos and texts before it creates the previews; the handlers then rerun parts of that sequence
 * for the current entry, m_entry. Candidates are read through a position the kernel holds, so each
 * read depends on the positioning call before it. Index k stands for the same column in combos,
 * texts and previews. The second model gathers the report choices and sends them to the kernel on
 * OK.
 */
#include "simstudio/tooldlg/OptHolderModel.h"

#include "simstudio/tooldlg/OptHolderCalls.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "platform/Utf16.h"

#include <cwctype>
#include <utility>

namespace oh = optholder_id;

namespace {

constexpr std::uint32_t kOhCaption = 564, kOhSelectCaption = 319;
constexpr std::uint32_t kOhAppliedText = 40068;
constexpr long kOhToolItem = 3;
// Compared with platform::Utf16Length rather than the string's own size, which can differ where
// wchar_t is 32 bits wide. A length of 260 still passes; 261 is refused before the kernel sees the
// path.
constexpr std::size_t kOhMaxPathChars = 260;
// These index the pack's integer slots, except kOhLengthSlot, which indexes dValue.
constexpr int kOhToolNumberSlot = 1, kOhKindSlot = 2, kOhColourSlot = 3, kOhHolderSlot = 7, kOhLengthSlot = 39;
const wchar_t* const kOhMillimetres = L"(mm)";

std::wstring OhPathSlotText(const tagGUIPackParams& pack, int slot) {
    return platform::GetUtf16(pack.szPath[slot]);
}

// The three candidate columns a call updates.
std::pair<int, int> OhColumns(int which) {
    // The pair is a half-open range: 1 gives {1, 2}, just the middle column, while -1 or 3 gives
    // {0, 3}, all of them.
    return which >= 0 && which <= 2 ? std::pair{which, which + 1} : std::pair{0, 3};
}

} // namespace

// Reads the leading digits and stops at the first other character, so "12a" gives 12, and an empty
// text or "-5" gives 0. A result of 0 does not tell a missing number from a real zero.
long OptHolderNumber(const std::wstring& text) {
    long number = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') break;
        // Tested before the multiplication, so the result stays at or below 999999999 and fits a
        // 32-bit long. Further digits are dropped: 1234567890 reads as 123456789.
        if (number > 99999999) break;
        number = number * 10 + (c - L'0');
    }
    return number;
}

// ---------------------------------------------------------------- optimisation dialog

OptHolderModel::OptHolderModel(OptHolderCalls& kernel, OptHolderView& view, const CToolCatalog* catalog,
                               int decimals)
    : m_kernel(kernel), m_view(view), m_catalog(catalog), m_decimals(decimals) {}

OptHolderModel::~OptHolderModel() {
    // The two show flags are kernel state and would otherwise outlast this model.
    m_kernel.guiSetPreviewOptShowUsed(0);
    m_kernel.guiSetPreviewOptShowNear(0);
}

std::wstring OptHolderModel::Number(double value) const {
    return ToolNumberText(value, m_decimals);
}

void OptHolderModel::Init() {
    m_kernel.guiInitOptHolder();
    m_view.SetCaption(ToolString(kOhCaption));
    for (int k = 0; k < 3; ++k) {
        const std::wstring digit = std::to_wstring(k + 1);
        m_view.SetText(oh::kTitles[k], ToolString(20118) + digit);
        // Ids 1906 to 1920 form five groups of three, one id per column: k = 1 uses 1907, 1910,
        // 1913, 1916 and 1919. The string id does not move with k, so the columns share their
        // wording.
        m_view.SetText(1906 + k, ToolString(20213));
        m_view.SetText(1909 + k, ToolString(20149));
        m_view.SetText(1912 + k, ToolString(1912) + kOhMillimetres);
        m_view.SetText(1915 + k, ToolString(1915) + kOhMillimetres);
        m_view.SetText(1918 + k, ToolString(1918) + kOhMillimetres);
        m_view.SetText(oh::kApply[k], ToolString(1896));
    }
    m_view.SetText(oh::kApplyLabel, ToolString(1896));
    m_view.SetText(oh::kMarginLabel, ToolString(20242) + kOhMillimetres);
    m_view.SetText(oh::kShowUsed, ToolString(1900));
    m_view.SetText(oh::kShowNear, ToolString(1901));
    m_view.SetText(oh::kUpdate, ToolString(20060));
    m_view.SetText(oh::kReport, ToolString(1872));
    m_view.SetText(oh::kReset, ToolString(20475));
    m_view.SetText(oh::kPathLabel, ToolString(2229));

    FillToolList();
    FillCandidateCombos();
    m_view.SetText(oh::kMargin, Number(m_margin));
    // Matters when the table is empty: SelectFirstRow then does nothing, and this call alone
    // decides whether the candidate controls are enabled.
    ShowCandidates(m_entry, -1);

    tagGUIPackParams pack{};
    // The file kind goes in through integer slot 0, and the path is read back from szPath[0] of
    // the same pack.
    PackIntSlot(pack, 0) = kOptHolderFileKind;
    m_kernel.guiGetPathName(&pack);
    m_view.SetPathText(OhPathSlotText(pack, 0));

    SelectFirstRow();

    bool failed = false;
    // A failure does not end the loop, so the remaining previews are still created and one message
    // covers however many failed.
    for (int k = 0; k < 3; ++k)
        if (!m_view.InitPreview(k)) failed = true;
    if (failed) m_view.ShowMessageDialog();
    RefreshPreviews();
}

// Rebuilds the table from the kernel's entries. An entry gets a row only if its check answers
// exactly 1, its first candidate can be positioned on and read, and its tool can be found in the
// tool list.
void OptHolderModel::FillToolList() {
    m_view.ClearRows();
    m_count = m_kernel.guiGetOhToolCnt();
    for (long i = 0; i < m_count; ++i) {
        if (m_kernel.guiCheckOptHolder(i) != 1) continue;
        if (m_kernel.guiSetNextHolderCmp(i, 1) != 0) continue;
        tagGUIPackParams pack{};
        if (m_kernel.guiGetCurHolderCmpData(&pack) != 0) continue;
        // Clearing the pack between calls keeps a value left by one kernel call from being taken
        // for an answer of the next.
        pack = tagGUIPackParams{};
        m_kernel.guiGetSafeHolderData(i, &pack);
        const long tool = PackIntSlot(pack, 0);
        // A tool that left channel 0's list has no row.
        if (m_kernel.guiSetNextToolItem(0, kOhToolItem, tool, nullptr) != 0) continue;
        pack = tagGUIPackParams{};
        // Names no tool: it reads the one guiSetNextToolItem has just positioned on.
        m_kernel.guiGetCurToollistData(kOptHolderToolRowFlags, &pack);
        OptHolderRow row;
        row.number = std::to_wstring(PackIntSlot(pack, kOhToolNumberSlot));
        if (m_catalog != nullptr) m_catalog->GetKindName(PackIntSlot(pack, kOhKindSlot), row.kindName);
        row.length = Number(pack.dValue[kOhLengthSlot]);
        row.holder = std::to_wstring(PackIntSlot(pack, kOhHolderSlot));
        row.comment = MillPackText(pack, 1);
        row.image = PackIntSlot(pack, kOhColourSlot);
        // Skipped entries make row positions and entry numbers drift apart: if entry 0 is skipped,
        // row 0 stands for entry 1. The row therefore carries its entry, and OnRowSelected takes
        // m_entry from the row's data.
        row.entry = i;
        m_view.AddRow(row);
    }
}

// Calls take once for each candidate that can be read. An unreadable one is skipped without ending
// the walk, because continue still runs the loop's advancing step. The kernel's read call names no
// entry and depends on the current position, so take must not start another walk.
template <class Take>
void OptHolderModel::WalkCandidates(long entry, Take take) {
    // Only an entry the kernel examined has candidates to walk. A kernel without optimisation
    // results answers every positioning with "positioned" and reads no candidate, so a walk over
    // anything else would never end.
    if (m_kernel.guiCheckOptHolder(entry) == 0) return;
    for (long answer = m_kernel.guiSetNextHolderCmp(entry, 1); answer == 0;
         answer = m_kernel.guiSetNextHolderCmp(entry, 2)) {
        tagGUIPackParams pack{};
        if (m_kernel.guiGetCurHolderCmpData(&pack) != 0) continue;
        OptHolderCandidate candidate;
        candidate.holder = PackIntSlot(pack, 0);
        candidate.baseLength = pack.dValue[0];
        candidate.value = pack.dValue[2];
        candidate.name = MillPackText(pack, 0);
        take(candidate);
    }
}

void OptHolderModel::FillCandidateCombo(int comboId) {
    m_view.SetRedraw(comboId, false);
    m_view.ResetList(comboId);
    WalkCandidates(m_entry, [&](const OptHolderCandidate& c) {
        // Negative numbers are left out. The combo text is later parsed by OptHolderNumber, which
        // would turn "-1" into 0.
        if (c.holder >= 0) m_view.AddListItem(comboId, std::to_wstring(c.holder), c.holder);
    });
    m_view.SetRedraw(comboId, true);
}

void OptHolderModel::FillCandidateCombos() {
    for (int id : oh::kCombos)
        FillCandidateCombo(id);
    // The three columns start with the first three candidates.
    m_view.SetSelection(oh::kCombos[0], 0);
    // A column without a candidate of its own falls back to the first: two candidates give the
    // selections 0, 1 and 0, and a single one gives 0 in all three.
    m_view.SetSelection(oh::kCombos[1], m_view.ListCount(oh::kCombos[1]) > 1 ? 1 : 0);
    m_view.SetSelection(oh::kCombos[2], m_view.ListCount(oh::kCombos[2]) >= 3 ? 2 : 0);
}

// Refreshes one column, or all three when which is outside 0 to 2. The chosen holders are looked
// up among the entry's candidates by number, and each column is compared separately, so two
// columns can show the same holder.
void OptHolderModel::ShowCandidates(long entry, int which) {
    std::array<long, 3> holders{};
    for (int k = 0; k < 3; ++k)
        holders[k] = OptHolderNumber(m_view.GetText(oh::kCombos[k]));
    // An entry the kernel has not examined disables the controls and returns before any preview
    // call, leaving texts and previews as they were.
    if (m_kernel.guiCheckOptHolder(entry) == 0) {
        EnableCandidateArea(false);
        return;
    }
    const auto [first, last] = OhColumns(which);
    // The zeros are what a column's preview receives when the walk does not meet its holder; the
    // column's texts then stay unchanged.
    std::array<double, 3> lengths{}, ps{}, qs{};
    WalkCandidates(entry, [&](const OptHolderCandidate& c) {
        for (int k = first; k < last; ++k) {
            if (c.holder != holders[k]) continue;
            // A base length of 80 with a margin of 2 gives 82. That sum is shown, used for the
            // near point and sent to the preview, so the three agree.
            const double length = c.baseLength + m_margin;
            m_view.SetText(oh::kUnderneck[k], Number(length));
            double nearValue = 0, p = 0, q = 0;
            m_kernel.guiGetOptHolderNearPoint(c.holder, entry, length, &nearValue, &p, &q);
            m_view.SetText(oh::kNearValues[k], Number(nearValue));
            m_view.SetText(oh::kValues[k], Number(c.value));
            m_view.SetText(oh::kNames[k], c.name);
            lengths[k] = length;
            ps[k] = p;
            qs[k] = q;
        }
    });
    for (int k = first; k < last; ++k) {
        EnableCandidateArea(true);
        m_kernel.guiSetPreviewOptHolder(k, holders[k]);
        m_kernel.guiSetPreviewOptUnderneck(k, lengths[k]);
        m_kernel.guiSetPreviewOptHolderNearPoint(k, ps[k], qs[k]);
    }
}

void OptHolderModel::EnableCandidateArea(bool on) {
    // Covers the fifteen controls that Init fills in groups of three.
    for (int id = 1906; id <= 1920; ++id)
        m_view.EnableControl(id, on);
    for (const auto* ids : {&oh::kCombos, &oh::kApply, &oh::kNames, &oh::kUnderneck, &oh::kValues, &oh::kNearValues})
        for (int id : *ids)
            m_view.EnableControl(id, on);
    for (int id : {oh::kMarginLabel, oh::kShowUsed, oh::kShowNear, oh::kUpdate, oh::kMargin, oh::kReport, oh::kReset})
        m_view.EnableControl(id, on);
}

// Writes the holder and length to the current entry's tool. If that tool is not in channel 0's
// list, nothing is written and no message appears.
void OptHolderModel::ApplyCandidate(long holder, double length) {
    tagGUIPackParams pack{};
    m_kernel.guiGetSafeHolderData(m_entry, &pack);
    const long tool = PackIntSlot(pack, 0);
    if (m_kernel.guiSetNextToolItem(0, kOhToolItem, tool, nullptr) != 0) return;
    m_kernel.guiInitCurToollistData();
    pack = tagGUIPackParams{};
    PackIntSlot(pack, kOhHolderSlot) = static_cast<int32_t>(holder);
    pack.dValue[kOhLengthSlot] = length;
    // The write names no tool, so it depends on guiSetNextToolItem above having positioned on the
    // right one. The pack was cleared first and carries just the holder and the length.
    m_kernel.guiSetCurToollistData(kOptHolderApplyFlags, &pack);
    m_view.ShowInformation(L"T" + std::to_wstring(tool) + L"\r\n\r\n" + ToolString(kOhAppliedText));
}

void OptHolderModel::RefreshPreviews() {
    for (int k = 0; k < 3; ++k)
        if (m_view.PreviewIndex(k) >= 0) m_view.FitPreview(k);
}

void OptHolderModel::TermPreviews() {
    // Each preview is ended at most once: a later closing call, such as a cancel after a reset,
    // returns here.
    if (m_termed) return;
    m_termed = true;
    for (int k = 0; k < 3; ++k) {
        // Redraw goes off first, so the view is not left drawing a preview the kernel has already
        // ended.
        m_view.SetPreviewRedraw(k, false);
        const int index = m_view.PreviewIndex(k);
        if (index >= 0) m_kernel.guiTermPreview(index, kOptHolderPreviewKind);
    }
}

void OptHolderModel::SelectFirstRow() {
    if (m_view.RowCount() <= 0) return;
    m_view.SelectRow(0);
    // Called directly, so the entry, combos and previews are updated without relying on the view
    // to report the selection.
    OnRowSelected();
}

// ---------------------------------------------------------------- handlers

void OptHolderModel::OnRowSelected() {
    // With no row selected, m_entry keeps its value and the steps below refresh that entry.
    if (const std::optional<long> data = m_view.FirstSelectedRowData()) m_entry = *data;
    // The combos come first, because ShowCandidates reads the holder numbers from their texts.
    FillCandidateCombos();
    ShowCandidates(m_entry, -1);
    m_kernel.guiSetPreviewOptHolderSafe(m_entry);
    tagGUIPackParams pack{};
    m_kernel.guiGetSafeHolderData(m_entry, &pack);
    const long tool = PackIntSlot(pack, 0);
    m_kernel.guiSetPreviewOptHolderTool(tool);
    if (m_kernel.guiSetNextToolItem(0, kOhToolItem, tool, nullptr) == 0) {
        pack = tagGUIPackParams{};
        // Fetches the holder the tool list has for this tool, the same slot ApplyCandidate writes,
        // and passes it to the preview. A tool missing from the list leaves that preview setting
        // alone.
        m_kernel.guiGetCurToollistData(0x100, &pack);
        m_kernel.guiSetPreviewOptHolderUsed(PackIntSlot(pack, kOhHolderSlot));
    }
    RefreshPreviews();
}

void OptHolderModel::OnCandidateChange(int column) {
    if (column < 0 || column > 2) return;
    ShowCandidates(m_entry, column);
    if (m_view.PreviewIndex(column) >= 0) m_view.FitPreview(column);
}

void OptHolderModel::OnApply(int column) {
    if (column < 0 || column > 2) return;
    const long holder = OptHolderNumber(m_view.GetText(oh::kCombos[column]));
    // Taken from the displayed text, margin included, so the length shown is the length applied. A
    // newly typed margin counts once OnUpdate has read it.
    const double length = ToolTextToDouble(m_view.GetText(oh::kUnderneck[column]));
    ApplyCandidate(holder, length);
    // The rows show each tool's holder and length, which applying may have changed.
    FillToolList();
    m_kernel.guiSetPreviewOptHolderUsed(holder);
    RefreshPreviews();
}

void OptHolderModel::OnUpdate() {
    m_kernel.guiSetPreviewOptShowUsed(m_view.IsChecked(oh::kShowUsed) ? 1 : 0);
    m_kernel.guiSetPreviewOptShowNear(m_view.IsChecked(oh::kShowNear) ? 1 : 0);
    m_margin = ToolTextToDouble(m_view.GetText(oh::kMargin));
    // m_margin has to be stored before this call, since the column lengths are computed from it.
    ShowCandidates(m_entry, -1);
    RefreshPreviews();
}

void OptHolderModel::OnReport() {
    if (!m_view.RunReportSelect()) return;
    // Sends the margin last read by OnUpdate, not the text now in the field. Leaving the selection
    // dialog without a choice returns earlier and sends nothing.
    m_kernel.guiSetOptHolderMarginZ(m_margin);
    m_view.RunReport();
}

void OptHolderModel::OnReset() {
    m_kernel.guiResetOptHolder();
    TermPreviews();
    // Closes with the same result as OnOK, so that value does not tell a caller which of the two
    // happened.
    m_view.EndDialog(kOptHolderOk);
}

void OptHolderModel::OnFileButton() {
    // The previews stay undrawn while a file is chosen and the data replaced; the last loop turns
    // them on again even when nothing was chosen.
    for (int k = 0; k < 3; ++k)
        m_view.SetPreviewRedraw(k, false);
    if (std::optional<std::wstring> chosen = m_view.ChooseDataFile()) {
        std::wstring path = std::move(*chosen);
        // Cut, the path would name another data file: refused as the kernel refuses a file.
        if (platform::Utf16Length(path) > kOhMaxPathChars || m_kernel.guiFileOpenHop(path.c_str()) < 0) {
            // A refused file does not skip the refresh below: the path is emptied and the rows are
            // read again from what the kernel then holds.
            m_view.ShowMessageDialog();
            path.clear();
        }
        m_view.SetPathText(path);
        FillToolList();
        // m_entry still has its value from before the load; SelectFirstRow replaces it if the new
        // data gives at least one row.
        FillCandidateCombos();
        m_view.SetText(oh::kMargin, Number(m_margin));
        ShowCandidates(m_entry, -1);
        SelectFirstRow();
    }
    for (int k = 0; k < 3; ++k)
        m_view.SetPreviewRedraw(k, true);
    RefreshPreviews();
}

void OptHolderModel::OnOK() {
    TermPreviews();
    m_view.EndDialog(kOptHolderOk);
}

void OptHolderModel::OnCancel() {
    TermPreviews();
    m_view.EndDialog(kOptHolderCancel);
}

// ---------------------------------------------------------------- report selection

OptHolderSelectModel::OptHolderSelectModel(OptHolderCalls& kernel, OptHolderSelectView& view)
    : m_kernel(kernel), m_view(view) {}

void OptHolderSelectModel::Init() {
    m_view.SetCaption(ToolString(kOhSelectCaption));
    // These control ids double as string ids, hence the cast.
    for (int id : {oh::kOptionsLabel, oh::kToolDataCheck, oh::kCountCheck, oh::kHolderLabel})
        m_view.SetText(id, ToolString(static_cast<std::uint32_t>(id)));
    for (int k = 0; k < 3; ++k)
        m_view.SetText(oh::kColumnChecks[k], ToolString(2193) + std::to_wstring(k + 1));

    tagGUIPackParams pack{};
    m_kernel.guiGetOptHolderReportItem(&pack);
    if (m_view.CreateItemSelector()) m_view.SetSelectorItems(pack);

    m_view.ResetList(oh::kCountCombo);
    for (long n = 1; n <= 3; ++n)
        m_view.AddListItem(oh::kCountCombo, std::to_wstring(n), n);
    m_view.SetSelection(oh::kCountCombo, 0);
    for (int id : oh::kHolderCombos)
        FillHolderCombo(id);

    m_view.SetCheck(oh::kToolDataCheck, true);
    // Runs after the combos are filled, so each starts out matching its check box.
    UpdateEnabling();
}

void OptHolderSelectModel::FillHolderCombo(int comboId) {
    m_view.SetRedraw(comboId, false);
    m_view.ResetList(comboId);
    for (long answer = m_kernel.guiSetNextHolderItem(m_channel, 1, 0); answer == 0;
         answer = m_kernel.guiSetNextHolderItem(m_channel, 2, 0)) {
        tagGUIPackParams pack{};
        // Only a negative answer skips the holder here, whereas the candidate walk skips on any
        // answer but 0.
        if (m_kernel.guiGetCurHolderlistData(1, &pack) < 0) continue;
        // Holder-list data has the number in slot 1, while candidate data has it in slot 0.
        const long holder = PackIntSlot(pack, 1);
        if (holder >= 0) m_view.AddListItem(comboId, std::to_wstring(holder), holder);
    }
    m_view.SetSelection(comboId, 0);
    m_view.SetRedraw(comboId, true);
}

void OptHolderSelectModel::UpdateEnabling() {
    m_view.EnableControl(oh::kCountCombo, m_view.IsChecked(oh::kCountCheck));
    for (int k = 0; k < 3; ++k)
        m_view.EnableControl(oh::kHolderCombos[k], m_view.IsChecked(oh::kColumnChecks[k]));
}

void OptHolderSelectModel::OnOK() {
    tagGUIPackParams pack{};
    m_view.ReadSelectorItems(pack);
    m_kernel.guiSetOptHolderReportItem(&pack);
    // The selector items have already been sent, so the pack is cleared before it carries the
    // flags and numbers.
    pack = tagGUIPackParams{};
    // Array order fixes the layout the kernel receives. For the second column, the check mark
    // lands in bFlag[3] and, through the combos array below, the holder number in slot 2;
    // reordering either array would shift them.
    const int checks[5] = {oh::kToolDataCheck, oh::kCountCheck, oh::kColumnChecks[0], oh::kColumnChecks[1], oh::kColumnChecks[2]};
    for (int i = 0; i < 5; ++i)
        pack.bFlag[i] = m_view.IsChecked(checks[i]) ? 1 : 0;
    const int combos[4] = {oh::kCountCombo, oh::kHolderCombos[0], oh::kHolderCombos[1], oh::kHolderCombos[2]};
    // Numbers are sent for disabled combos too; the flags above tell which boxes were checked.
    for (int i = 0; i < 4; ++i)
        PackIntSlot(pack, i) = static_cast<int32_t>(OptHolderNumber(m_view.GetText(combos[i])));
    m_kernel.guiSetOptHolderReportInfo(&pack);
    m_view.EndDialog(kOptHolderOk);
}
