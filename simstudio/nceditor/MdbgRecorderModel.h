// The macro recorder dialog without its windows: the dialog's copy of the kernel's records, the
// variable page (variables, the accesses of the chosen one), the call page (call tree and counts)
// and the export of the copy into four text files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct MDBGRecords;

// Which accesses the access list shows: 0 none, 1 assignments, 2 references, 3 all.
int MdbgRecorderAccessKind(bool assignments, bool references);

// Reference rows are drawn on this background (red 0x82, green 0xFF, blue 0xFF).
inline constexpr std::uint32_t kMdbgRecorderReferenceColour = 0xFFFF82;

class MdbgRecorderVarModel {
public:
    explicit MdbgRecorderVarModel(std::shared_ptr<MDBGRecords> records);

    // The variables of the copy in name order; no variable chosen.
    void Refresh();
    // The access kind follows the two check boxes.
    void ShowAccesses(bool assignments, bool references);

    long VariableCount() const { return static_cast<long>(m_vars.size()); }
    void ChooseVariable(long row) { m_chosen = row >= 0 && row < VariableCount() ? static_cast<int>(row) : -1; }
    int ChosenVariable() const { return m_chosen; }
    // The chosen variable's name, empty without one.
    std::wstring ChosenName() const;
    int AccessKind() const { return m_kind; }
    long AccessCount() const;

    std::wstring VariableCell(long row, long column) const;
    // Referenced but never assigned.
    bool VariableIsReferenceOnly(long row) const;
    std::wstring AccessCell(long row, long column) const;
    bool AccessIsReference(long row) const;
    // The internal block number of an access row, -1 without one.
    long AccessBlock(long row) const;

    // Set by a right click on an access row; the context menu shows only while it is set.
    int m_nContextBlock = -1;

private:
    const std::vector<struct MacroVarRecord>* ChosenRecords() const;

    std::shared_ptr<MDBGRecords> m_records;
    std::vector<std::pair<std::wstring, int>> m_vars;
    int m_chosen = -1;
    int m_kind = 3;
};

// One item of the call tree; items come in insertion order, a parent before its children.
struct MdbgCallTreeItem {
    std::wstring text;
    long ibn = 0;
    int parent = -1; // index of the parent item, -1 at the root
    bool expanded = false;
};

// The recorded calls as a tree: each call under the innermost open call, a return closing (and
// expanding) it; calls still open leave the outermost expanded.
std::vector<MdbgCallTreeItem> MdbgBuildCallTree(const MDBGRecords& records);
// The call counts in name order.
std::vector<std::pair<std::wstring, int>> MdbgCallCounts(const MDBGRecords& records);

// The export's folder below the per-user data folder, ending with a separator.
std::wstring MdbgRecorderExportFolder(const std::wstring& userDataFolder);
// Creates the folder when missing and writes the four files (each overwritten; a file that cannot
// be opened is skipped); returns the folder.
std::wstring MdbgRecorderExport(const MDBGRecords& records, const std::wstring& userDataFolder);
// The message shown after the export.
std::wstring MdbgRecorderExportMessage(const std::wstring& folder);
