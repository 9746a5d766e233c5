/*
 * Supplies the text and numbers for a view of recorded macro runs: the variables, the accesses to
 * the chosen one, the call tree and the exported files. Refresh copies the variable list out of
 * the shared records; the chosen row and the access kind then select one record list, which the
 * access methods look up anew on every call. The free functions work on the same records without
 * the model.
 */
#include "simstudio/nceditor/MdbgRecorderModel.h"

#include "common/QxFormat.h"
#include "nckernel/MacroDebugRecords.h"
#include "platform/FileSystem.h"

namespace {

// The result points into the records and must not outlive them; null when no block has this
// number.
const MacroBlockRecord* FindBlock(const MDBGRecords& records, long ibn) {
    const auto it = records.blocks.find(static_cast<int32_t>(ibn));
    return it == records.blocks.end() ? nullptr : &it->second;
}

} // namespace

// The kind is a sum of bits, 1 for assignments and 2 for references, as in the variable
// attributes. With 0 the access list is empty.
int MdbgRecorderAccessKind(bool assignments, bool references) {
    if (assignments && references) return 3;
    if (assignments) return 1;
    if (references) return 2;
    return 0;
}

// Shares ownership, so the records live as long as the model. The variable list stays empty until
// Refresh.
MdbgRecorderVarModel::MdbgRecorderVarModel(std::shared_ptr<MDBGRecords> records) : m_records(std::move(records)) {}

void MdbgRecorderVarModel::Refresh() {
    m_vars = m_records ? m_records->GetVarAttrs() : std::vector<std::pair<std::wstring, int>>{};
    // The choice is a row number, which could mean another variable in the new list.
    m_chosen = -1;
}

void MdbgRecorderVarModel::ShowAccesses(bool assignments, bool references) {
    m_kind = MdbgRecorderAccessKind(assignments, references);
}

std::wstring MdbgRecorderVarModel::ChosenName() const {
    return m_chosen >= 0 && m_chosen < VariableCount() ? m_vars[static_cast<size_t>(m_chosen)].first : std::wstring();
}

// Goes from the chosen row to its name and from there into the map of the current kind. Null also
// when the variable has no accesses of that kind, so callers must test it.
const std::vector<MacroVarRecord>* MdbgRecorderVarModel::ChosenRecords() const {
    if (!m_records || m_kind == 0 || m_chosen < 0 || m_chosen >= VariableCount()) return nullptr;
    const MacroVarMap& map = m_records->GetRecord(m_kind);
    const auto it = map.find(m_vars[static_cast<size_t>(m_chosen)].first);
    return it == map.end() ? nullptr : &it->second;
}

long MdbgRecorderVarModel::AccessCount() const {
    const std::vector<MacroVarRecord>* records = ChosenRecords();
    return records ? static_cast<long>(records->size()) : 0;
}

std::wstring MdbgRecorderVarModel::VariableCell(long row, long column) const {
    if (row < 0 || row >= VariableCount()) return std::wstring();
    const auto& [name, attr] = m_vars[static_cast<size_t>(row)];
    if (column == 0) return name;
    // An attribute of 3 gives "AR", 2 gives "R".
    if (column == 1) return std::wstring((attr & 1) ? L"A" : L"") + ((attr & 2) ? L"R" : L"");
    return std::wstring();
}

// Compares the whole attribute and not the bit, so a variable that is also assigned (3) does not
// count.
bool MdbgRecorderVarModel::VariableIsReferenceOnly(long row) const {
    return row >= 0 && row < VariableCount() && m_vars[static_cast<size_t>(row)].second == 2;
}

std::wstring MdbgRecorderVarModel::AccessCell(long row, long column) const {
    const std::vector<MacroVarRecord>* records = ChosenRecords();
    if (!records || row < 0 || static_cast<size_t>(row) >= records->size()) return std::wstring();
    const MacroVarRecord& r = (*records)[static_cast<size_t>(row)];
    // The records pointer is set here, since ChosenRecords returned a list. A block that is not
    // found still leaves a usable row, with nesting 0 and no text.
    const MacroBlockRecord* block = FindBlock(*m_records, r.ibn);
    switch (column) {
    case 0: return FormatWindowsWideText(L"%ld", static_cast<long>(r.ibn));
    case 1: return FormatWindowsWideText(L"%ld", static_cast<long>(block ? block->nest : 0));
    case 2: return FormatWindowsWideText(L"%.4lf", r.value);
    case 3: return block ? block->text : std::wstring();
    default: return std::wstring();
    }
}

// False also for a row out of range, so false alone does not mean an assignment.
bool MdbgRecorderVarModel::AccessIsReference(long row) const {
    const std::vector<MacroVarRecord>* records = ChosenRecords();
    return records && row >= 0 && static_cast<size_t>(row) < records->size() &&
           !(*records)[static_cast<size_t>(row)].isAssign;
}

long MdbgRecorderVarModel::AccessBlock(long row) const {
    const std::vector<MacroVarRecord>* records = ChosenRecords();
    if (!records || row < 0 || static_cast<size_t>(row) >= records->size()) return -1;
    return (*records)[static_cast<size_t>(row)].ibn;
}

// Replays the calls and returns with a stack of open items. Call A, call B, return, call C gives A
// the parent -1 and both B and C the parent 0; a parent always stands before its children.
std::vector<MdbgCallTreeItem> MdbgBuildCallTree(const MDBGRecords& records) {
    std::vector<MdbgCallTreeItem> items;
    // Holds indexes, because pointers into items would break when the vector grows.
    std::vector<int> open;
    for (const MacroCallRecord& call : records.calls) {
        if (!call.isCall) {
            // A return with no open call is skipped; there is nothing to pop.
            if (open.empty()) continue;
            items[static_cast<size_t>(open.back())].expanded = true;
            open.pop_back();
            continue;
        }
        MdbgCallTreeItem item;
        // Block numbers start at 1 here; a call below that shows its name only.
        if (call.ibn < 1) {
            item.text = call.name;
        } else {
            const MacroBlockRecord* block = FindBlock(records, call.ibn);
            item.text = FormatWindowsWideText(L"%s < [%d] %s", call.name.c_str(), static_cast<int>(call.ibn),
                                   block ? block->text.c_str() : L"");
        }
        item.ibn = call.ibn;
        item.parent = open.empty() ? -1 : open.back();
        items.push_back(std::move(item));
        open.push_back(static_cast<int>(items.size()) - 1);
    }
    // Calls that never returned are still on the stack; of these only the outermost is expanded.
    if (!open.empty()) items[static_cast<size_t>(open.front())].expanded = true;
    return items;
}

std::vector<std::pair<std::wstring, int>> MdbgCallCounts(const MDBGRecords& records) {
    return {records.callCounts.begin(), records.callCounts.end()};
}

// The folder name is appended as it is, so userDataFolder must end with a separator.
std::wstring MdbgRecorderExportFolder(const std::wstring& userDataFolder) {
    return userDataFolder + L"MdbgRec/";
}

// Returns the folder even if nothing could be written, so the result is no sign of success. The
// file names are fixed, so repeated exports use the same paths.
std::wstring MdbgRecorderExport(const MDBGRecords& records, const std::wstring& userDataFolder) {
    const std::wstring folder = MdbgRecorderExportFolder(userDataFolder);
    platform::CreateFolders(folder); // a failure shows as files that cannot be opened
    records.OutputAssigns(folder + L"mdbg-storevar.csv");
    records.OutputVariablesList(folder + L"mdbg-var-list.csv");
    records.OutputCalls(folder + L"mdbg-callsub.txt", false);
    records.OutputCallsList(folder + L"mdbg-callsub-list.txt");
    return folder;
}

std::wstring MdbgRecorderExportMessage(const std::wstring& folder) {
    return FormatWindowsWideText(L"Output file >> %s", folder.c_str());
}
