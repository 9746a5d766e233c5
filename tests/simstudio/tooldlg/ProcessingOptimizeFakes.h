// A kernel for the processing optimisation that answers from fields the test sets and logs what it
// is told: the procedure's flags, the run settings, a tool list of channel 0 and the result writers
// (which write small files).
#pragma once

#include "simstudio/tooldlg/ProcessingOptimizeCalls.h"

#include "nckernel/GuiPackParams.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Stands in for the kernel: the setters store what they are given, and the getters answer from the
// same fields, so a test can prepare a state and read the result back. Logged calls go into one
// list in the order they come, which lets tests check sequences as well as counts. The tool list
// functions share one cursor: the walk moves it, adding an entry moves it too, and reading or
// writing acts on the entry it points at. The two result writers put real files on disk, so the
// copying and deleting of results can be tested.
class RecordingOptimizeCalls : public ProcessingOptimizeCalls {
public:
    // One line of the tool list. T, H and D lines stand mixed in the same list and are told apart
    // by the letter; h is the length offset that an H line carries.
    struct Entry {
        char16_t letter = u'T';
        bool mill = true;
        std::int32_t number = 0;
        double h = 0.0;
    };
    std::vector<std::string> calls;
    std::int32_t verifyStatus = 1;
    std::int16_t startFlag = 0, suspendFlag = 0;
    std::int16_t opStop = 1, m00NoStop = 0, breakPoint = 4;
    std::int16_t optT = 1;
    std::vector<Entry> list;
    // Index into list; -1 means that no entry is current, and reads and writes are then refused.
    int cursor = -1;
    std::map<long, double> optLengths;
    // Numbers for which guiAddToollist refuses, leaving the list and the cursor as they were.
    std::set<long> addFails;
    long maxOffset = 10000;
    long saveResult = 0;
    std::wstring projectToolFile;
    long projectResult = 0;
    std::wstring projectAsked;

    void Log(const std::string& call) { calls.push_back(call); }
    // Appends the value after a space, so suspend with 1 is found as "suspend 1".
    void Log(const std::string& call, long value) { calls.push_back(call + " " + std::to_string(value)); }

    std::int32_t GetOptVerifyStatus() override { return verifyStatus; }
    void SetOptVerifyStatus(std::int32_t status) override {
        Log("verify", status);
        verifyStatus = status;
    }
    std::int16_t GetOptStartFlag() override { return startFlag; }
    // Stored without a log entry, unlike the suspend flag, so a test can see its value but not
    // when it was set.
    void SetOptStartFlag(std::int16_t value) override { startFlag = value; }
    std::int16_t GetOptSuspendFlag() override { return suspendFlag; }
    void SetOptSuspendFlag(std::int16_t value) override {
        Log("suspend", value);
        suspendFlag = value;
    }
    bool GetOptLengthOffset(long toolNumber, double* value) override {
        const auto it = optLengths.find(toolNumber);
        // A tool without an optimised length gives false and leaves *value untouched.
        if (it == optLengths.end()) return false;
        *value = it->second;
        return true;
    }
    std::int16_t guiGetOpStop() override { return opStop; }
    void guiSetOpStop(std::int16_t on) override {
        Log("opstop", on);
        opStop = on;
    }
    std::int16_t guiGetM00NoStop() override { return m00NoStop; }
    void guiSetM00NoStop(std::int16_t on) override {
        Log("m00", on);
        m00NoStop = on;
    }
    std::int16_t guiGetStdBreakPoint() override { return breakPoint; }
    void guiSetStdBreakPoint(std::int16_t bits) override {
        Log("breakpoint", bits);
        breakPoint = bits;
    }
    void ResetStop() override { Log("reset stop"); }
    void RestoreBreakPoint() override { Log("restore breakpoint"); }
    void ResetDumstop() override { Log("reset dumstop"); }
    // Returns the setting that was in force before the call.
    std::int16_t guiSetOptT(std::int16_t on) override {
        Log("optT", on);
        return std::exchange(optT, on);
    }
    void guiTermReport(long kind) override { Log("term report", kind); }
    void guiClearReport() override { Log("clear report"); }

    // Mode 1 goes to the first entry, mode 2 to the next; another mode is refused and leaves the
    // cursor alone. Stepping past the end returns -1, which is how a walk finds out that it is
    // done.
    long guiSetNextToolItem(long channel, long mode) override {
        if (channel != 0) return -1;
        if (mode == 1)
            cursor = 0;
        else if (mode == 2)
            ++cursor;
        else
            return -1;
        return cursor >= 0 && cursor < static_cast<int>(list.size()) ? 0 : -1;
    }
    // Each flag bit asks for one field, and several may be combined in a call. Fields not asked
    // for keep what the pack held before.
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        if (cursor < 0 || cursor >= static_cast<int>(list.size())) return -1;
        const Entry& e = list[static_cast<std::size_t>(cursor)];
        Log("read " + std::to_string(flags));
        if (flags & 0x800000) pack->bFlag[3] = static_cast<std::int16_t>(e.letter);
        if (flags & 0x2000000) pack->bFlag[4] = e.mill ? 1 : 0;
        if (flags & 0x1) PackIntSlot(*pack, 1) = e.number;
        return 0;
    }
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        if (cursor < 0 || cursor >= static_cast<int>(list.size())) return -1;
        // The flag must be exactly this value: combined with other bits the call is logged as a
        // set but the length is not stored.
        if (flags == 0x200000) list[static_cast<std::size_t>(cursor)].h = pack->dValue[38];
        Log(flags == 0 ? "commit " + std::to_string(PackIntSlot(*pack, 0)) : "set " + std::to_string(flags));
        return 0;
    }
    long guiGetMaxOffset() override { return maxOffset; }
    int Find(char16_t letter, long number) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].letter == letter && list[i].number == number) return static_cast<int>(i);
        return -1;
    }
    // The answer is the reverse of what one may expect: -1 says the H entry exists, 0 that it does
    // not.
    long guiExistToollist(long channel, long kind, long number) override {
        return channel == 0 && kind == 5 && Find(u'H', number) >= 0 ? -1 : 0;
    }
    long guiAddToollist(long channel, long kind, long number) override {
        // Logged before the refusal below, so a failed add shows in the log too.
        Log("add " + std::to_string(kind) + " " + std::to_string(number));
        if (channel != 0 || kind != 5 || addFails.count(number)) return -1;
        cursor = Find(u'H', number);
        if (cursor < 0) {
            list.push_back({u'H', false, static_cast<std::int32_t>(number), 0.0});
            cursor = static_cast<int>(list.size()) - 1;
        }
        // Also zeroes an entry that was there already, so the caller has to set the length after
        // the add.
        list[static_cast<std::size_t>(cursor)].h = 0.0;
        return 0;
    }
    // -1.0 means there is no such H entry; 0.0 is an entry without a length.
    double H(long number) const {
        const int i = Find(u'H', number);
        return i < 0 ? -1.0 : list[static_cast<std::size_t>(i)].h;
    }

    long guiGetPrjLoadFile(long kind, long index, std::wstring& path, const std::wstring& project) override {
        projectAsked = project;
        // The path is emptied on failure, so an old value in the caller's string does not survive.
        path = kind == 3 && index == 0 && projectResult == 0 ? projectToolFile : std::wstring();
        return kind == 3 && index == 0 ? projectResult : -1;
    }
    long guiSaveOptimTolFile(long channel, const wchar_t* path) override {
        Log("save tools " + platform::Utf8FromWide(path), channel);
        // The number of calls logged so far goes into the text, so files from different writes
        // differ and a copy can be matched to its source. A refused save writes no file.
        if (saveResult == 0) std::ofstream(platform::NativePath(path)) << "tools " << calls.size() << "\n";
        return saveResult;
    }
    long guiOutputCSVReport(const wchar_t* path) override {
        Log("csv " + platform::Utf8FromWide(path));
        std::ofstream(platform::NativePath(path)) << "report " << calls.size() << "\n";
        return 0;
    }

    long Count(const std::string& call) const {
        long n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }
    // Looks at position 0 only, so the prefix does not match in the middle of an entry.
    long CountStarting(const std::string& prefix) const {
        long n = 0;
        for (const std::string& c : calls)
            n += c.rfind(prefix, 0) == 0;
        return n;
    }
    // First position of the call, or -1. As -1 is smaller than a real position, a comparison of
    // order means something only for calls known to be in the log.
    long Index(const std::string& call) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call) return static_cast<long>(i);
        return -1;
    }
};
