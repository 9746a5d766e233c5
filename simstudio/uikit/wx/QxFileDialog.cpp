/*
 * Builds the filter list, start path and extra controls of the toolkit's file dialog for a
 * numbered kind of file, runs the dialog and hands the choice back as lists and as a kernel pack.
 * The constructor resets the one shared slot state, then builds the filters and, for saving, asks
 * the kernel for a start path. DoModal shows the dialog, completes a saved name with an extension,
 * and reads the slot before it packs the paths; SetKernelPathName can then pass that pack to the
 * kernel. Settings and slot state are single objects shared by all dialogs, so the last
 * constructed dialog decides what they hold. The DXF dialog at the end swaps the slot controls for
 * a check box whose value outlives the dialog.
 */
#include "simstudio/uikit/wx/QxFileDialog.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf16.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/kbdstate.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <set>

namespace {

// Holds the kernel as a plain pointer that may be null. Each method that calls the kernel tests it
// first, and the object behind it must stay alive as long as dialogs are used.
QxFileDialogSettings& Settings() {
    static QxFileDialogSettings settings;
    return settings;
}

constexpr std::uint32_t kFilterStrings[kQxFilterCount] = {
    32783, 32784, 32785, 32786, 32787, 32788, 32789, 32790, 32791, 32792, 32793, 32794,
    32795, 32796, 32797, 32798, 32799, 32801, 32802, 32931, 32932, 32933, 32934, 33066,
    33093, 33094, 33186, 33195, 33207, 33096, 33230, 32930, 32940, 33312, 33315};

// Edition bits of the product mode.
constexpr std::uint32_t kEditionSolid = 1, kEditionTirso = 2, kEditionTurn = 8, kEditionKiv = 0x10,
                        kEditionVorn = 0x20;

// The string table is read as UTF-8.
std::wstring Text(std::uint32_t id) {
    const std::string_view text = simstudiores::LoadString(id);
    return wxString::FromUTF8(text.data(), text.size()).ToStdWstring();
}

// Line n (0-based) of a text of line-feed separated lines.
std::wstring Line(const std::wstring& text, int n) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = text.find(L'\n', start);
        if (start == std::wstring::npos) return std::wstring();
        ++start;
    }
    // Without a further line feed, find gives npos and the count stays huge, so the last line runs
    // to the end of the text.
    return text.substr(start, text.find(L'\n', start) - start);
}

std::wstring FilterExtension(int filter) {
    return Line(Text(QxFilterStringId(filter)), 0);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text
// isn't replaced again. The searched text must not be empty, or the loop would not end.
std::wstring Replace(std::wstring text, const std::wstring& from, const std::wstring& to) {
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// "%s(*.%s;*.%s)|*.%s;*.%s|"
std::wstring CombinedEntry(const std::wstring& description, const std::wstring& a, const std::wstring& b) {
    return description + L"(*." + a + L";*." + b + L")|*." + a + L";*." + b + L"|";
}

// Cut to the slot's 259 units, a path would name another file or folder.
bool FitsPathSlot(const std::wstring& path) {
    // The length is counted in UTF-16 units because the slot holds those: where wchar_t has 32
    // bits, one character can take two units. Exactly 259 still fits.
    return platform::Utf16Length(path) <= 259;
}

// A path that does not fit goes as no path.
void FillPathPack(tagGUIPackParams& pack, int kind, int slot, int count, const std::wstring& path) {
    // Clearing the whole pack first means that a path too long for the slot leaves an empty path
    // and not the one from an earlier call.
    pack = tagGUIPackParams{};
    pack.lValue[0] = 3;
    pack.lValue[4] = 1;
    PackIntSlot(pack, 0) = kind;
    PackIntSlot(pack, 1) = slot;
    PackIntSlot(pack, 2) = count;
    if (FitsPathSlot(path)) platform::PutUtf16(pack.szPath[0], path);
}

std::wstring PackPath(const tagGUIPackParams& pack) {
    return platform::GetUtf16(pack.szPath[0]);
}

// Both slashes count on every platform, as a path may mix them; RememberFolder itself can add a
// forward slash to a folder written with backslashes.
size_t LastSeparator(const std::wstring& path) {
    return path.find_last_of(L"\\/");
}

} // namespace

// Replaces everything at once, including a default folder or NC extensions set earlier through the
// two narrower setters.
void SetQxFileDialogSettings(const QxFileDialogSettings& settings) {
    Settings() = settings;
}

const QxFileDialogSettings& GetQxFileDialogSettings() {
    return Settings();
}

void SetQxFileDialogDefaultFolder(const std::wstring& path) {
    Settings().defaultFolder = path;
}

void SetQxFileDialogNcExtensions(const std::wstring& extensions) {
    Settings().ncExtensions = extensions;
}

// Reset by each CQxFileDialog constructor. Custom slot items or a custom label must therefore be
// set after construction and before DoModal, and a second dialog built in between wipes them.
QxFileDialogSlots& QxFileDialogSlotState() {
    static QxFileDialogSlots slots;
    return slots;
}

std::uint32_t QxFilterStringId(int filter) {
    return filter >= 0 && filter < kQxFilterCount ? kFilterStrings[filter] : 0;
}

// The last filter of a list is the default one, so the order inside the braces matters there,
// though BuildFilter shows the entries sorted by number. An unknown kind gives an empty list,
// hence an empty filter.
const std::vector<int>& QxKindFilters(int kind, bool open) {
    static const std::vector<int> kOpen[kQxFileKindCount] = {
        {0},  {1, 28}, {2},  {3},  {4, 15}, {5, 0}, {6},  {7, 29}, {8},  {9},  {10}, {11},
        {12}, {13},    {14}, {15}, {16},    {17, 34}, {18, 0}, {19}, {20}, {21}, {22}, {23},
        {24}, {8, 9, 4}, {25}, {0}, {26},   {27},   {30}, {31}, {32}, {8, 32}};
    static const std::vector<int> kSave[kQxFileKindCount] = {
        {0},  {1, 28}, {2},  {3},  {4, 8, 12}, {5, 0}, {6},  {29}, {8},  {9},  {10}, {11},
        {12}, {13},    {14}, {15}, {16},       {17, 34}, {18, 0}, {19}, {20}, {21}, {22}, {23},
        {24}, {8, 9, 4}, {25}, {0}, {26},      {27},   {30}, {31}, {32}, {33}};
    static const std::vector<int> kNone;
    if (kind < 0 || kind >= kQxFileKindCount) return kNone;
    return open ? kOpen[kind] : kSave[kind];
}

CQxFileDialog::CQxFileDialog(bool open, wxWindow* owner, int kind, int slot, bool multiSelect, int defaultFilter,
                             bool noExtraControls)
    : m_pOwner(owner), m_bNoExtraControls(noExtraControls), m_bOpen(open) {
    QxFileDialogSlots& state = QxFileDialogSlotState();
    // Must come before BuildFilter and KernelPath, since both take the kind and slot from the
    // shared state and not from parameters.
    state = QxFileDialogSlots{};
    state.open = open;
    state.kind = kind;
    state.slot = slot;
    BuildFilter(defaultFilter);
    m_bMultiSelect = open && multiSelect;
    // An open dialog leaves here without a start path; InitFolderFromKernel supplies one if called
    // before DoModal.
    if (open) return;
    m_strStartPath = KernelPath(false);
    if (kind == 4) {
        KernelCalls* kernel = Settings().kernel;
        // For kind 4, a path for which the kernel's check answers nonzero is dropped. This kind
        // then returns without trying the remembered or the default folder.
        if (!m_strStartPath.empty() && kernel && kernel->guiCheckStdWrk(m_strStartPath.c_str()) != 0)
            m_strStartPath.clear();
        return;
    }
    if (m_strStartPath.empty()) m_strStartPath = KernelPath(true);
    if (m_strStartPath.empty()) m_strStartPath = Settings().defaultFolder;
}

CQxFileDialog::~CQxFileDialog() = default;

void CQxFileDialog::BuildFilter(int defaultFilter) {
    const QxFileDialogSlots& state = QxFileDialogSlotState();
    const int kind = state.kind;
    const bool open = state.open;
    const std::uint32_t edition = Settings().edition;
    const std::vector<int>& list = QxKindFilters(kind, open);
    // The set sorts the filters and drops duplicates. Because the loop below inserts each entry at
    // the front, the user sees the highest filter number first.
    std::set<int> marked(list.begin(), list.end());
    int chosen = defaultFilter >= 0 ? defaultFilter : (list.empty() ? -1 : list.back());
    std::wstring combined;
    std::wstring combinedExt;
    switch (kind) {
    case 1:
        if (open) {
            combined = CombinedEntry(Text(20478), FilterExtension(28), FilterExtension(1));
            chosen = list.back();
        }
        break;
    case 4:
        // Each test asks whether the edition has a bit outside the permitted ones. With edition 1,
        // saving keeps filter 8 (1 & ~3 is 0) but drops filter 12 (1 & ~8 is 1). Edition 0 drops
        // nothing.
        if (open && (edition & ~(kEditionSolid | kEditionTurn)) != 0) marked.erase(15);
        if (!open && (edition & ~(kEditionSolid | kEditionTirso)) != 0) marked.erase(8);
        if (!open && (edition & ~kEditionTurn) != 0) marked.erase(12);
        break;
    case 5: {
        const std::wstring& extensions = Settings().ncExtensions;
        if (!extensions.empty()) {
            // Extensions arrive separated by colons: "nc:txt" becomes "*.nc;*.txt", and "nc"
            // becomes the default extension.
            const std::wstring pattern = L"*." + Replace(extensions, L":", L";*.");
            combined = Text(20568) + L"(" + pattern + L")|" + pattern + L"|";
            combinedExt = extensions.substr(0, extensions.find(L':'));
        } else {
            // Without configured extensions filter 0 is chosen, even if the caller asked for
            // another default.
            chosen = 0;
        }
        break;
    }
    case 7:
        if (open) combined = CombinedEntry(Text(20480), FilterExtension(29), FilterExtension(7));
        break;
    case 17:
        if (open) {
            // Only the description of filter 34 is wanted, so its entry is cut at the opening
            // parenthesis; CombinedEntry adds its own pattern text.
            const std::wstring entry = Line(Text(QxFilterStringId(34)), 1);
            combined = CombinedEntry(entry.substr(0, entry.find(L'(')), FilterExtension(34), FilterExtension(17));
        } else {
            marked.erase(17);
        }
        break;
    case 25: marked.erase(4); break;
    case 33:
        // The list ends in 32, which would be the default; opening starts with 8 unless the caller
        // names a filter.
        if (open && defaultFilter < 0) chosen = 8;
        break;
    default: break;
    }
    int entries = 0;
    int position = 0;
    for (int filter : marked) {
        const std::wstring text = Text(QxFilterStringId(filter));
        if (filter == chosen) {
            m_strDefExt = Line(text, 0);
            // Counts the entries added before the chosen one. If the chosen filter was erased
            // above or has no extension, position stays 0 and the entry with the lowest number is
            // preselected.
            if (!m_strDefExt.empty()) position = entries;
        }
        const std::wstring entry = Line(text, 1);
        // A filter without an entry text is skipped in both the string and the number list, which
        // keeps the two aligned.
        if (entry.empty()) continue;
        m_strFilter.insert(0, entry);
        m_aFilterNumbers.insert(m_aFilterNumbers.begin(), filter);
        ++entries;
    }
    // Turns the ascending position into a 1-based index in the reversed list. With filters 4, 8
    // and 12 and 12 chosen, position is 2 and the index 3 - 2 = 1, the first entry.
    m_nFilterIndex = entries - position;
    if (!combined.empty()) {
        m_strFilter.insert(0, combined);
        // The combined entry has no filter number of its own; -1 keeps the list aligned with the entries.
        m_aFilterNumbers.insert(m_aFilterNumbers.begin(), -1);
        // The combined entry is preselected whatever filter was chosen. Except for kind 5,
        // combinedExt is empty here, so the default extension is cleared as well.
        m_nFilterIndex = 1;
        m_strDefExt = combinedExt;
    }
}

// Asks the kernel for the path or folder it holds for the current kind and slot. The kernel writes
// it into the pack; a negative answer, like a missing kernel, gives an empty string, which callers
// take as the cue for their next fallback.
std::wstring CQxFileDialog::KernelPath(bool folder) const {
    KernelCalls* kernel = Settings().kernel;
    if (!kernel) return std::wstring();
    const QxFileDialogSlots& state = QxFileDialogSlotState();
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = state.kind;
    PackIntSlot(pack, 1) = state.slot;
    const long answer = folder ? kernel->guiGetDirName(&pack) : kernel->guiGetPathName(&pack);
    return answer < 0 ? std::wstring() : PackPath(pack);
}

// Same chain of fallbacks as for saving: last file, last folder, default folder. It uses the slot
// state, so it must run while this dialog's kind and slot are still in place.
void CQxFileDialog::InitFolderFromKernel() {
    m_strStartPath = KernelPath(false);
    if (m_strStartPath.empty()) m_strStartPath = KernelPath(true);
    if (m_strStartPath.empty()) m_strStartPath = Settings().defaultFolder;
}

int CQxFileDialog::SetKernelPathName() {
    KernelCalls* kernel = Settings().kernel;
    // The kernel would remember another file for the kind than the one chosen.
    if (!m_bChosen || !kernel || !FitsPathSlot(m_aPaths.front())) return 0;
    const tagGUIPackParams copy = m_pack;
    kernel->guiSetPathName(copy);
    return 1;
}

// m_nFilterIndex is 1-based, the list 0-based. The result -1 stands both for an index outside the
// list and for the combined entry.
int CQxFileDialog::GetChosenFilter() const {
    const int at = m_nFilterIndex - 1;
    if (at < 0 || at >= static_cast<int>(m_aFilterNumbers.size())) return -1;
    return m_aFilterNumbers[static_cast<size_t>(at)];
}

// "C:/nc/part.nc" gives the folder "C:/nc/" and the whole path as file name. "C:/nc/" and
// "C:/nc/.nc" have no stem, so the file name is empty. "C:/nc" without the final slash counts as a
// file nc in "C:/".
void CQxFileDialog::SplitStartPath(const std::wstring& path, std::wstring& folder, std::wstring& fileName) {
    const size_t separator = LastSeparator(path);
    folder = separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
    const std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    // A path naming only a folder starts there with an empty file name.
    const std::wstring stem = name.substr(0, name.rfind(L'.'));
    fileName = stem.empty() ? std::wstring() : path;
}

// Paths, names and extensions are parallel lists with one index. An extension is what follows the
// last dot ("a.b.nc" gives "nc"), or empty without a dot. The pack carries just the first path but
// the count of all of them.
void CQxFileDialog::TakeChosenPaths(const std::vector<std::wstring>& paths) {
    m_aPaths.clear();
    m_aNames.clear();
    m_aExts.clear();
    for (const std::wstring& path : paths) {
        m_aPaths.push_back(path);
        const size_t separator = LastSeparator(path);
        const std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
        m_aNames.push_back(name);
        const size_t dot = name.rfind(L'.');
        m_aExts.push_back(dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1));
    }
    m_nChosenCount = static_cast<int>(m_aPaths.size());
    m_bChosen = m_nChosenCount > 0;
    const QxFileDialogSlots& state = QxFileDialogSlotState();
    // The slot is taken from the shared state at this moment, so the user's slot choice must
    // already have been read back.
    FillPathPack(m_pack, state.kind, state.slot, m_nChosenCount, m_bChosen ? m_aPaths.front() : std::wstring());
}

// Adds the extension of the selected filter to a name without a dot; a name with a dot anywhere is
// left as typed. filterIndex is 1-based.
std::wstring CQxFileDialog::WithSaveExtension(const std::wstring& path, int filterIndex) const {
    const size_t separator = LastSeparator(path);
    const std::wstring name = separator == std::wstring::npos ? path : path.substr(separator + 1);
    if (name.empty() || name.find(L'.') != std::wstring::npos) return path;
    // Entries are description and pattern pairs, each part ended by a bar.
    std::vector<std::wstring> parts;
    for (size_t start = 0; start < m_strFilter.size();) {
        const size_t bar = m_strFilter.find(L'|', start);
        parts.push_back(m_strFilter.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
        if (bar == std::wstring::npos) break;
        start = bar + 1;
    }
    std::wstring extension = m_strDefExt;
    // Descriptions sit at even places and patterns at odd ones: filter index 2 gives (2 - 1) * 2 +
    // 1 = 3, the second pattern.
    const size_t at = static_cast<size_t>(std::max(filterIndex, 1) - 1) * 2 + 1;
    if (at < parts.size()) {
        // Of several patterns the first counts: "*.nc;*.txt" gives "nc". A pattern such as "*.*"
        // names no usable extension, so the default extension stays.
        const std::wstring pattern = parts[at].substr(0, parts[at].find(L';'));
        if (pattern.size() > 2 && pattern.compare(0, 2, L"*.") == 0 &&
            pattern.find_first_of(L"*?", 2) == std::wstring::npos)
            extension = pattern.substr(2);
    }
    return extension.empty() ? path : path + L"." + extension;
}

bool CQxFileDialog::ConfirmReplace(const std::wstring& path) {
    // The program's question for a file about to be overwritten: the path, then " already exists. ..."
    const wxString question = wxString(path) + wxString(Text(40002));
    wxMessageDialog ask(m_pOwner, question, wxString(Line(Text(57604), 1)), wxYES_NO | wxICON_WARNING);
    return ask.ShowModal() == wxID_YES;
}

// The stored filter ends each part with a bar, while the toolkit expects bars between parts only,
// so the last one goes.
wxString CQxFileDialog::Wildcard() const {
    wxString wildcard(m_strFilter);
    if (wildcard.EndsWith("|")) wildcard.RemoveLast();
    return wildcard;
}

// Anything but OK counts as cancel, so DoModal has two results to deal with.
int CQxFileDialog::RunDialog(wxFileDialog& dialog) {
    return dialog.ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

std::vector<std::wstring> CQxFileDialog::ConfirmedPaths(const wxFileDialog& dialog) const {
    wxArrayString chosen;
    // The toolkit reports a multiple selection through GetPaths; GetPath is meant for dialogs with
    // a single file.
    if (m_bMultiSelect)
        dialog.GetPaths(chosen);
    else
        chosen.Add(dialog.GetPath());
    std::vector<std::wstring> paths;
    for (const wxString& path : chosen)
        if (!path.empty()) paths.push_back(path.ToStdWstring());
    return paths;
}

// More than a query: it also sets slotCount, from which SlotItems makes its numbers, so it must
// run before the controls are created. Items supplied by the caller win over the kind.
bool CQxFileDialog::HasExtraControls() {
    QxFileDialogSlots& state = QxFileDialogSlotState();
    KernelCalls* kernel = Settings().kernel;
    if (!state.slotItems.empty()) {
        state.slotCount = static_cast<int>(state.slotItems.size());
        return true;
    }
    switch (state.kind) {
    case 3:
        // One slot per tool data set the kernel holds, which need not match the channels.
        state.slotCount = kernel ? static_cast<int>(kernel->guiGetTUDCnt()) : 0;
        return true;
    case 5: state.slotCount = kernel ? static_cast<int>(kernel->guiGetChCount()) : 0; return true;
    case 4:
        if ((Settings().edition & (kEditionKiv | kEditionVorn)) == 0) return false;
        {
            long works = 0;
            if (kernel) kernel->guiGetAllItemCntWJ(&works, nullptr, nullptr);
            // Opening offers one slot more than there are works: with 3 works the list has 4 items
            // for opening and 3 for saving.
            state.slotCount = static_cast<int>(works) + (state.open ? 1 : 0);
        }
        return true;
    default: return false;
    }
}

std::wstring CQxFileDialog::SlotLabel() {
    const QxFileDialogSlots& state = QxFileDialogSlotState();
    if (!state.slotLabel.empty()) return state.slotLabel;
    switch (state.kind) {
    case 3: return L"TUD:";
    case 4: return L"WORK:";
    case 5: return L"CH:";
    default: return L" ";
    }
}

// The numbers shown start at 1 while the slot in the shared state starts at 0, so slot 0 appears
// as "1".
std::vector<std::wstring> CQxFileDialog::SlotItems() {
    const QxFileDialogSlots& state = QxFileDialogSlotState();
    if (!state.slotItems.empty()) return state.slotItems;
    std::vector<std::wstring> items;
    for (int i = 1; i <= state.slotCount; ++i)
        items.push_back(std::to_wstring(i));
    return items;
}

// The toolkit takes a plain function pointer as creator, so no dialog object is at hand here and
// all input comes from the shared slot state. The parent owns the panel, and the panel owns its
// controls and sizer.
wxWindow* CQxFileDialog::CreateSlotControls(wxWindow* parent) {
    auto* panel = new wxPanel(parent);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(panel, kQxSlotGroupId, wxString(SlotLabel())), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    wxArrayString items;
    for (const std::wstring& item : SlotItems())
        items.Add(wxString(item));
    auto* combo = new wxChoice(panel, kQxSlotComboId, wxDefaultPosition, wxDefaultSize, items);
    const int slot = QxFileDialogSlotState().slot;
    // A slot outside the list leaves nothing selected; ReadExtraControls then keeps the slot as it
    // was.
    if (slot >= 0 && slot < static_cast<int>(items.size())) combo->SetSelection(slot);
    row->Add(combo, 0, wxALL, 4);
    const QxFileDialogSlots& state = QxFileDialogSlotState();
    if (state.open && state.kind == 5) {
        auto* button = new wxButton(panel, kQxFolderButtonId, wxString(Text(2375)));
        // The file dialog is looked up at click time from the panel's top-level window; if that
        // isn't a wxFileDialog, the click does nothing.
        button->Bind(wxEVT_BUTTON, [panel](wxCommandEvent&) {
            auto* dialog = dynamic_cast<wxFileDialog*>(wxGetTopLevelParent(panel));
            if (!dialog) return;
            // The folder the user is looking at: that of the file under the cursor, else the dialog's.
            const wxString current = dialog->GetCurrentlySelectedFilename();
            const wxString folder = current.empty() ? dialog->GetDirectory() : wxFileName(current).GetPath();
            if (!folder.empty()) RememberFolder(folder.ToStdWstring());
        });
        row->Add(button, 0, wxALL, 4);
    }
    panel->SetSizerAndFit(row);
    return panel;
}

void CQxFileDialog::RememberFolder(const std::wstring& folder) {
    KernelCalls* kernel = Settings().kernel;
    if (!kernel || folder.empty()) return;
    const QxFileDialogSlots& state = QxFileDialogSlotState();
    const wchar_t last = folder.back();
    // The separator marks the path as a folder: SplitStartPath would otherwise take the last
    // folder name for a file. It is added before the length test because it needs room too, so a
    // folder of 259 units without one isn't stored.
    const std::wstring withSeparator = last == L'/' || last == L'\\' ? folder : folder + L"/";
    if (!FitsPathSlot(withSeparator)) return;
    tagGUIPackParams pack{};
    FillPathPack(pack, state.kind, state.slot, 1, withSeparator);
    kernel->guiSetDirName(pack);
}

// Without a control or a selection, the slot given to the constructor stays.
void CQxFileDialog::ReadExtraControls(wxWindow* extra) {
    auto* combo = extra ? dynamic_cast<wxChoice*>(extra->FindWindow(kQxSlotComboId)) : nullptr;
    if (combo && combo->GetSelection() != wxNOT_FOUND) QxFileDialogSlotState().slot = combo->GetSelection();
}

int CQxFileDialog::DoModal() {
    m_bShift = false;
    const long style = m_bOpen ? wxFD_OPEN | wxFD_FILE_MUST_EXIST | (m_bMultiSelect ? wxFD_MULTIPLE : 0)
                               : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    const wxString title = Line(Text(m_bOpen ? 57601 : 57604), 1);
    std::wstring fileName;
    SplitStartPath(m_strStartPath, m_strStartFolder, fileName);
    // A start path that names only a folder lives on in m_strStartFolder.
    if (fileName.empty()) m_strStartPath.clear();
    // The toolkit takes the folder apart from the bare name.
    const size_t separator = LastSeparator(fileName);
    const std::wstring bareName = separator == std::wstring::npos ? fileName : fileName.substr(separator + 1);
    wxFileDialog dialog(m_pOwner, title, m_strStartFolder, bareName, Wildcard(), style);
    // The toolkit counts filters from 0, m_nFilterIndex from 1. An empty filter list has index 0,
    // which max keeps from becoming -1.
    dialog.SetFilterIndex(std::max(m_nFilterIndex - 1, 0));
    const bool extra = !m_bNoExtraControls && HasExtraControls();
    if (extra) dialog.SetExtraControlCreator(&CQxFileDialog::CreateSlotControls);
    std::vector<std::wstring> paths;
    for (;;) {
        // Cancel returns before any result is stored, so the paths and the filter index keep their
        // earlier values.
        if (RunDialog(dialog) != wxID_OK) return wxID_CANCEL;
        paths = ConfirmedPaths(dialog);
        if (m_bOpen || paths.empty()) break;
        // The toolkit's dialog adds no extension and asked about the name as typed only.
        const std::wstring typed = paths.front();
        paths.front() = WithSaveExtension(typed, dialog.GetFilterIndex() + 1);
        // Typing "part" with the filter "*.nc" yields "part.nc", which the toolkit hasn't asked
        // about. If that file exists and the user declines to replace it, the dialog opens again.
        // An unchanged name needs no second question.
        if (paths.front() == typed || !wxFileName::Exists(wxString(paths.front())) || ConfirmReplace(paths.front()))
            break;
    }
    m_bShift = wxGetKeyState(WXK_SHIFT);
    // Must precede TakeChosenPaths, which copies the slot into the pack.
    if (extra) ReadExtraControls(dialog.GetExtraControl());
    TakeChosenPaths(paths);
    m_nFilterIndex = dialog.GetFilterIndex() + 1;
    return wxID_OK;
}

// ---- DXF drawings

namespace {

// Lives as long as the program and starts as false, so the next DXF dialog opens with the last
// confirmed choice.
bool& KeptLoadAllLayers() {
    static bool kept = false;
    return kept;
}

} // namespace

// Passes true for noExtraControls because a file dialog takes just one extra control creator, and
// opening needs it for the check box.
CQxDxfFileDialog::CQxDxfFileDialog(bool open, wxWindow* owner, int kind, int slot, bool multiSelect,
                                   int defaultFilter)
    : CQxFileDialog(open, owner, kind, slot, multiSelect, defaultFilter, true),
      m_bLoadAllLayers(KeptLoadAllLayers()) {}

wxWindow* CQxDxfFileDialog::CreateLoadAllLayersControl(wxWindow* parent) {
    auto* panel = new wxPanel(parent, wxID_ANY);
    // One number serves as the window id, by which ReadLoadAllLayers finds the box, and as the id
    // of its label text.
    auto* box = new wxCheckBox(panel, kLoadAllLayersId, Text(kLoadAllLayersId));
    box->SetValue(KeptLoadAllLayers());
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(box, 0, wxALL, 4);
    panel->SetSizerAndFit(sizer);
    return panel;
}

// Without the box, both the kept value and the member stay as they are.
void CQxDxfFileDialog::ReadLoadAllLayers(wxWindow* extra) {
    auto* box = extra ? dynamic_cast<wxCheckBox*>(extra->FindWindow(kLoadAllLayersId)) : nullptr;
    if (box == nullptr) return;
    KeptLoadAllLayers() = box->GetValue();
    m_bLoadAllLayers = box->GetValue();
}

// Wraps the base call: the creator must be set before the dialog is shown, and the box is read
// only after OK. Cancelling or saving leaves the kept choice alone.
int CQxDxfFileDialog::RunDialog(wxFileDialog& dialog) {
    if (m_bOpen) dialog.SetExtraControlCreator(&CQxDxfFileDialog::CreateLoadAllLayersControl);
    const int result = CQxFileDialog::RunDialog(dialog);
    if (result == wxID_OK && m_bOpen) ReadLoadAllLayers(dialog.GetExtraControl());
    return result;
}
