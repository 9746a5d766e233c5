#pragma once

// The records of the macro debugger: every access of a macro variable, the blocks in which they
// happened and the subprogram calls and returns. The interactive program receives a deep copy and
// writes it out as four files.

#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct MacroVarRecord {
    double value = 0.0;
    int32_t ibn = 0;       // block counter of the access
    bool isAssign = false; // false for a reference
};

struct MacroBlockRecord {
    std::wstring text;
    int64_t textPos = 0; // character index of the block in the program text, less one
    int32_t nest = 0;
    int64_t callIndex = 0; // index of the latest call or return record
};

struct MacroCallRecord {
    std::wstring name;
    int32_t ibn = 0;
    bool isCall = false;
};

using MacroVarMap = std::map<std::wstring, std::vector<MacroVarRecord>>;

struct NCKERNEL_API MDBGRecords {
    MacroVarMap accesses;
    MacroVarMap assigns;
    MacroVarMap references;
    std::map<std::wstring, std::set<int32_t>> referenceBlocks;
    std::map<int32_t, MacroBlockRecord> blocks;
    std::list<MacroCallRecord> calls;
    std::map<std::wstring, int32_t> callCounts;

    // Empties every container; the call list then holds the main program's record.
    void Clear();
    // 1 assignments, 2 references, anything else every access.
    const MacroVarMap& GetRecord(int type) const;
    // Per variable: bit 0 assigned, bit 1 referenced.
    std::vector<std::pair<std::wstring, int>> GetVarAttrs() const;

    // The four files (code page 932, CR LF); false when the file cannot be written.
    bool OutputAssigns(const std::wstring& path) const;
    bool OutputVariablesList(const std::wstring& path) const;
    bool OutputCalls(const std::wstring& path, bool withReturns) const;
    bool OutputCallsList(const std::wstring& path) const;
};

// False without a controller object; otherwise a deep copy of the recorder's records.
NCKERNEL_API bool guiGetMDBGRecords(MDBGRecords& out);
// Selects the recorded block; false (and no selection) when the block was not recorded.
NCKERNEL_API bool guiSetMacroRecorderObj(long blockCounter);
// The selected block's first character, or null; null too once another program text is loaded.
NCKERNEL_API const wchar_t* guiGetMacroRecorderObj(long* out);
