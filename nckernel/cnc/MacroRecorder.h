#pragma once

// The collector of the macro debugger: every variable write and the first read per block and name,
// with the internal block number, the blocks they happened in, and the calls and returns.

#include "nckernel/MacroDebugRecords.h"

#include <cstdint>
#include <set>
#include <vector>
#include <string>

// Records kept at most (variable accesses, calls and returns); past it recording stops with one
// message.
inline constexpr int64_t kMacroRecordLimit = 1000000;

class MacroRecorder {
public:
    explicit MacroRecorder(bool enabled = false) : RecordingEnabled(enabled) {}
    // A copy takes the records but none of the cached pointers into the source's containers.
    MacroRecorder(const MacroRecorder& other) { *this = other; }
    MacroRecorder& operator=(const MacroRecorder& other) {
        if (this == &other) return *this;
        RecordingEnabled = other.RecordingEnabled;
        Records = other.Records;
        m_limitPosted = other.m_limitPosted;
        m_recordCount = other.m_recordCount;
        m_selectedOffset = other.m_selectedOffset;
        m_selectedGeneration = other.m_selectedGeneration;
        m_last = NameEntries{};
        m_lastBlock = -1;
        return *this;
    }

    void Reset();
    int32_t RecordRead(double value, const std::wstring& name);
    int32_t RecordWrite(double value, const std::wstring& name);
    // Records the current block once (the first record of a block wins).
    int32_t RecordBlock();
    // A call (true) or return (false) of the running program.
    void RecordCall(bool isCall);

    // Selects a recorded block by its counter; false when it was not recorded.
    bool SelectBlock(long blockCounter);
    // The selected block's first character while the same program text is loaded, else null.
    const wchar_t* SelectedBlockText() const;

    bool RecordingEnabled = false;
    // Read freely; emptied only through Reset, which also forgets the cached containers.
    MDBGRecords Records;

private:
    // -1 when the run mode, the setting, the name or the limit keep the access out; else 0.
    int32_t Refused(const std::wstring& name);
    // True once the records reached the limit; the first time, recording is reported as stopped.
    bool AtLimit();
    // The containers of the variable met last: a block usually reads and writes one variable
    // several times, so most accesses skip the map searches.
    struct NameEntries {
        std::wstring name;
        std::vector<MacroVarRecord>* accesses = nullptr;
        std::vector<MacroVarRecord>* assigns = nullptr;
        std::vector<MacroVarRecord>* references = nullptr;
        std::set<int32_t>* referenceBlocks = nullptr;
    };
    NameEntries& EntriesOf(const std::wstring& name);
    NameEntries m_last;
    int32_t m_lastBlock = -1; // the block last recorded in blocks (-1 none)
    bool m_limitPosted = false;
    int64_t m_recordCount = 0;
    // The selection as a text offset and the text generation it belongs to: a pointer would dangle
    // once the text is reloaded.
    int64_t m_selectedOffset = -1;
    int32_t m_selectedGeneration = 0;
};
