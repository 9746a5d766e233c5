#pragma once

// The collector of the macro debugger: every variable write and the first read per block and name,
// with the internal block number, the blocks they happened in, and the calls and returns.

#include "nckernel/MacroDebugRecords.h"

#include <cstdint>
#include <string>

// Records kept at most; past it recording stops with one message.
inline constexpr int64_t kMacroRecordLimit = 1000000;

class MacroRecorder {
public:
    explicit MacroRecorder(bool enabled = false) : RecordingEnabled(enabled) {}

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

    bool RecordingEnabled;
    MDBGRecords Records;

private:
    // -1 when the run mode, the setting, the name or the limit keep the access out; else 0.
    int32_t Refused(const std::wstring& name);
    bool m_limitPosted = false;
    int64_t m_recordCount = 0;
    // The selection as a text offset and the text generation it belongs to: a pointer would dangle
    // once the text is reloaded.
    int64_t m_selectedOffset = -1;
    int32_t m_selectedGeneration = 0;
};
