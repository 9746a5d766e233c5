#pragma once

// The collector of the macro debugger: every variable write and the first read per block and name,
// with the internal block number, and each recorded block once.

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

struct MacroVarRecord {
    double value = 0.0;
    int32_t block = 0;
    uint8_t write = 0; // 1 write, 0 read
};

struct MacroCallRecord {
    std::wstring program;
    int32_t first = 0;
    int32_t second = 0;
};

struct MDBGRecords {
    std::map<std::wstring, std::vector<MacroVarRecord>> accesses;
    std::map<std::wstring, std::vector<MacroVarRecord>> writes;
    std::map<std::wstring, std::vector<MacroVarRecord>> reads;
    std::map<std::wstring, std::set<int32_t>> readBlocks;
    std::map<int32_t, std::wstring> blocks;
    std::list<MacroCallRecord> calls;
    int64_t count = 0; // variable records held
};

// Records kept at most; past it recording stops with one message.
inline constexpr int64_t kMacroRecordLimit = 1000000;

class MacroRecorder {
public:
    explicit MacroRecorder(bool enabled = false) : RecordingEnabled(enabled) {}

    void Reset();
    int32_t RecordRead(double value, const std::wstring& name);
    int32_t RecordWrite(double value, const std::wstring& name);

    bool RecordingEnabled;
    const wchar_t* SelectedBlockText = nullptr;
    MDBGRecords Records;

private:
    // -1 when the run mode, the setting, the name or the limit keep the access out; else 0.
    int32_t Refused(const std::wstring& name);
    int32_t RecordBlock(int32_t block);
    bool m_limitPosted = false;
};
