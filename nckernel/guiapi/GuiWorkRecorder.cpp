// The work recorder's exports over the kernel's recorder.
#include "nckernel/GuiWorkRecorder.h"

#include "nckernel/NcDataManager.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/workactions/WorkRecorder.h"

namespace {

std::wstring CurrentProgramPath() {
    std::wstring path;
    CNcDataManager::GetInstance().GetFileName(0, 0, path);
    return path;
}

bool HasStore() {
    return !WorkRecordStoreFolder().empty();
}

} // namespace

void guiEnableWorkRecorder() {
    // With no store folder this returns without changing the switch and without telling the
    // caller. Otherwise the current program's path becomes the record name that
    // guiGetWorkRecorderLoadedObj later compares with.
    if (!HasStore()) return;
    GetWorkRecorderSettings().on = 1;
    SetWorkRecordName(CurrentProgramPath());
}

void guiDisableWorkRecorder() {
    GetWorkRecorderSettings().on = 0;
}

void guiSetWorkRecorderDataPath(const std::wstring& path) {
    OpenWorkRecordStore(path);
}

std::wstring guiGetWorkRecorderDataPath() {
    return WorkRecordStoreFolder();
}

void guiSetWorkRecorderTrigger(int32_t set, int32_t clear) {
    int32_t& triggers = GetWorkRecorderSettings().triggers;
    // Clearing is applied last, so a bit given in both arguments ends up off: triggers 0x1 with
    // set 0x6 and clear 0x2 become 0x5.
    triggers = (triggers | set) & ~clear;
}

void guiSetWorkRecorderSubProgram(int32_t mode, const std::vector<std::wstring>* names) {
    SetWorkRecorderSubPrograms(mode, names);
}

void guiGetWorkRecorderSetting(QxWorkRecorderSettings& out) {
    out = GetWorkRecorderSettings();
}

void guiGetWorkRecorderRecords(std::vector<QxWorkRecord>& out) {
    GetWorkRecords(out);
}

long guiWorkRecorderLoadWork(int32_t index, bool keepPaths) {
    if (!HasStore()) return -1;
    return LoadWorkRecord(index, keepPaths);
}

// Returns a pointer into the NC text buffer itself, not a copy, so it holds only while that text
// stays in place.
const wchar_t* guiGetWorkRecorderLoadedObj(long* offset) {
    const int32_t loaded = LoadedWorkRecord();
    if (!HasStore() || loaded < 0) return nullptr;
    std::vector<QxWorkRecord> records;
    GetWorkRecords(records);
    if (loaded >= static_cast<int32_t>(records.size())) return nullptr;
    const QxWorkRecord& record = records[static_cast<size_t>(loaded)];
    // A position means something only in the program it was recorded in, so a record of another
    // program gives null.
    if (record.mainProgramName != WorkRecordProgramName() || record.programPos < 0) return nullptr;
    const NcTextBuffer& b = GetNcTextBuffer();
    const int64_t at = record.programPos + 1;
    if (at >= b.textEnd) return nullptr;
    if (offset != nullptr) *offset = 0;
    return b.Data() + at;
}

int32_t guiGetWorkRecorderCountMax() {
    return GetWorkRecordCountMax();
}

void guiWorkRecorderDeleteRecord(int32_t index) {
    if (!HasStore()) return;
    if (index >= 0) {
        DeleteWorkRecord(index);
        return;
    }
    std::vector<QxWorkRecord> records;
    GetWorkRecords(records);
    int32_t at = 0;
    // The vector is not refreshed inside the loop, so its old size gives one pass per record. With
    // A, B, C and B in use, A goes at 0, B is refused at 0 and `at` becomes 1, then C goes at 1.
    for (size_t tried = 0; tried < records.size(); ++tried)
        if (!DeleteWorkRecord(at)) ++at; // a record in use stays; the next one moves to its place
    GetWorkRecords(records);
    if (records.empty()) SetLoadedWorkRecord(-1);
}

void guiWorkRecorderGetExistPrograms(std::vector<std::wstring>& names) {
    // Collected apart and appended, so names already in the caller's vector stay in front.
    std::vector<std::wstring> found;
    CNcDataManager::GetInstance().GetPrgNameList(0, -1, found, 0);
    names.insert(names.end(), found.begin(), found.end());
}

bool guiWorkRecorderExecInit() {
    return false;
}
