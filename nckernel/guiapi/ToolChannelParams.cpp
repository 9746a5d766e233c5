/*
 * Keeps one process-wide set of value lists and per-type default values, fed by the 'U' lines of
 * tool files, and offers the calls that load, sort and save a channel's tool table. The tool-file
 * reader hands lines to ReadToolParamLine, and the writer fetches them back through
 * WriteToolParamLine. The set belongs to no channel, so loading or emptying one channel clears
 * what another channel's file brought. A load reads, sorts, builds the view if asked, and then
 * runs checks that can still turn the result into -1.
 */
#include "nckernel/guiapi/ToolChannelParams.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "common/QxFormat.h"
#include "nckernel/GuiToolView.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"

namespace {

struct ValueList {
    int16_t set = 0;
    double values[kToolValueListSize] = {};
};

// values[i] belongs to ids[i], and i follows the field order of the line. For "U90013 5 6" the 5
// lands in values[0], whose id 0 makes it unreachable by id, while the 6 lands in values[1] and
// answers to id 2.
struct ToolDefaults {
    int32_t type;
    int16_t set;
    double values[kToolDefaultPairs];
    int16_t ids[kToolDefaultPairs];
};

ValueList g_lists[kToolValueListCount];

constexpr int16_t kDrillPointId = 58;

// Ids left out at the end of a row are 0. A new row needs kToolDefaultCount raised, which also
// bounds the writer's index; the row order is the order of the written lines.
ToolDefaults g_defaults[kToolDefaultCount] = {
    {90001, 0, {}, {1, 2, 3}},
    {90002, 0, {}, {1, 2, 3}},
    {90003, 0, {}, {1, 2, 3, 0, 0, 57}},
    {90004, 0, {}, {1, 2, 3, 4, 5, 57}},
    {90005, 0, {}, {1, 2, 3, 4, 5, 6, 7}},
    {90006, 0, {}, {1, 2, 3, 0, 0, 55, 57}},
    {90007, 0, {}, {1, 2, 3, 0, 0, 55, 56}},
    {90008, 0, {}, {1, 2, 3}},
    {90009, 0, {}, {1, 2, 3}},
    {90010, 0, {}, {1, 2, 58, 0, 3}},
    {90011, 0, {}, {1, 2, 3}},
    {90013, 0, {}, {0, 2, 3, 4, 5, 57}},
    {90014, 0, {}, {1, 2, 3, 4, 5}},
    {90017, 0, {}, {1, 2, 3, 0, 0, 55, 57}},
    {80000, 0, {}, {19, 22, 18, 23, 24, 25, 27, 26, 33}},
    {80001, 0, {}, {19, 0, 0, 24, 25, 27, 26, 33}},
    {80002, 0, {}, {21, 20, 22, 24, 25, 26, 33}},
    {80003, 0, {}, {19, 22, 0, 24, 25, 27, 33}},
    {80004, 0, {}, {19, 22, 18, 23, 28, 30, 31, 32, 33, 29, 39, 40}},
    {80005, 0, {}, {18, 19, 22, 23, 28, 24, 30, 31, 32, 33, 29, 39, 40}},
    {80006, 0, {}, {20, 21, 22, 28, 30, 31, 32, 33, 29, 39, 40}},
    {80007, 0, {}, {19, 22, 0, 28, 30, 31, 32, 33, 29, 39, 40}},
    {80008, 0, {}, {0, 0, 0, 34, 36, 35, 37}},
    {80009, 0, {}, {0, 0, 0, 34, 36, 35}},
};

long g_lastToolFileChannel = 0;

ToolDefaults* FindDefaults(long type) {
    for (ToolDefaults& d : g_defaults)
        if (d.type == type) return &d;
    return nullptr;
}

int PairOf(const ToolDefaults& d, int16_t id) {
    // 0 marks a position without an id, so it must not match the first such gap.
    if (id == 0) return -1;
    for (int i = 0; i < kToolDefaultPairs; ++i)
        if (d.ids[i] == id) return i;
    return -1;
}

// The leading number of a field, independent of the locale; false when the field starts with none.
template <class T> bool ParseNumber(const wchar_t* field, T& out) {
    char text[64];
    size_t n = 0;
    while (field[n] != 0 && n < sizeof text - 1) {
        // Stopping at the first non-ASCII character keeps the narrowing cast below exact.
        if (field[n] > 0x7f) break;
        text[n] = static_cast<char>(field[n]);
        ++n;
    }
    text[n] = 0;
    const char* begin = text;
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    // Text after the number is ignored: "12.5mm" gives 12.5.
    if (*begin == '+') ++begin;
    const auto result = std::from_chars(begin, text + n, out);
    return result.ec == std::errc();
}

} // namespace

// Types and ids stay, since they are the fixed layout. LoadToolFile calls this before every read,
// appending ones included.
void ClearToolParamLists() {
    for (ValueList& l : g_lists)
        l = ValueList{};
    for (ToolDefaults& d : g_defaults) {
        d.set = 0;
        std::fill(std::begin(d.values), std::end(d.values), 0.0);
    }
}

// Handed out by reference because LoadToolFile resets the counts before a read and afterwards uses
// them to tell a tool file from a file with no understood line.
ToolParamLineCounts& GetToolParamLineCounts() {
    static ToolParamLineCounts counts;
    return counts;
}

long ReadToolParamLine(long count, wchar_t (*items)[260], const wchar_t* /*comment*/) {
    ToolParamLineCounts& counts = GetToolParamLineCounts();
    if (count < 1 || items == nullptr || (items[0][0] != L'U' && items[0][0] != L'u')) {
        ++counts.refused;
        return 0;
    }
    long number = 0;
    if (!ParseNumber(items[0] + 1, number)) {
        ++counts.refused;
        return 0;
    }
    // Counted before the number is looked up, so a 'U' line whose number matches neither a list
    // nor a type is also taken, and then dropped.
    ++counts.taken;
    if (number >= 0 && number < kToolValueListCount) {
        ValueList& l = g_lists[number];
        for (long i = 1; i < count && i <= kToolValueListSize; ++i) {
            double v;
            // An empty or unreadable field leaves the earlier value in place; the fields after it
            // keep their positions.
            if (items[i][0] != 0 && ParseNumber(items[i], v)) l.values[i - 1] = v;
        }
        l.set = 1;
        return 0;
    }
    ToolDefaults* d = FindDefaults(number);
    if (d == nullptr) return 0;
    for (long i = 1; i < count && i <= kToolDefaultPairs; ++i) {
        double v;
        if (items[i][0] != 0 && ParseNumber(items[i], v)) d->values[i - 1] = v;
    }
    d->set = 1;
    return 0;
}

long WriteToolParamLine(wchar_t* buffer, long size, long index) {
    // Indices 0-74 are the lists and 75-98 the default rows: index 80 is g_defaults[5], written as
    // U90006. Index 99 ends the sequence.
    if (index < 0 || index >= kToolValueListCount + kToolDefaultCount) return -1;
    if (buffer == nullptr || size <= 0) return index + 1;
    buffer[0] = 0;
    const bool isList = index < kToolValueListCount;
    const ToolDefaults* d = isList ? nullptr : &g_defaults[index - kToolValueListCount];
    // An unset entry leaves the buffer empty but still returns the next index, because -1 would
    // end the writing early.
    if (isList ? g_lists[index].set == 0 : d->set == 0) return index + 1;
    std::wstring line;
    wchar_t item[64];
    FormatWide(item, 64, -1, L"U%ld", isList ? index : static_cast<long>(d->type));
    line += item;
    const double* values = isList ? g_lists[index].values : d->values;
    const int n = isList ? kToolValueListSize : kToolDefaultPairs;
    for (int i = 0; i < n; ++i) {
        FormatWide(item, 64, -1, L" %.4lf", values[i]);
        line += item;
    }
    line += L"\n";
    // A line longer than the buffer is cut to size - 1 characters, leaving room for the
    // terminator.
    const size_t len = std::min<size_t>(line.size(), static_cast<size_t>(size - 1));
    std::wmemcpy(buffer, line.data(), len);
    buffer[len] = 0;
    return index + 1;
}

// Clears the value lists only; the defaults per tool type survive, unlike in ClearToolParamLists.
long guiResetToolDefineParams() {
    for (ValueList& l : g_lists)
        l = ValueList{};
    return 0;
}

long guiGetToolDefineParams(long index, int16_t* set, double** values) {
    if (index < 0 || index >= kToolValueListCount) return -1;
    if (set != nullptr) *set = g_lists[index].set;
    // The caller gets the live array of kToolValueListSize values, not a copy: writes through it
    // change the list without marking it set, and the next load overwrites it.
    if (values != nullptr) *values = g_lists[index].values;
    return 0;
}

// `values` must hold at least kToolValueListSize entries, as all of them are copied.
long guiSetToolDefineParams(long index, const double* values) {
    if (index < 0 || index >= kToolValueListCount || values == nullptr) return -1;
    std::copy(values, values + kToolValueListSize, g_lists[index].values);
    g_lists[index].set = 1;
    return 0;
}

long guiGetToolDefaultParams(long type, int16_t id, double* value) {
    const ToolDefaults* d = FindDefaults(type);
    if (d == nullptr || d->set == 0 || value == nullptr) return -1;
    const int pair = PairOf(*d, id);
    if (pair < 0) return -1;
    // The row stores an edge length for this id and the angle is worked out on reading, so it
    // follows later changes of id 1. Only row 90010 has id 58, and it has ids 1 and 2 too, so the
    // inner lookups cannot give -1.
    if (type == kToolDrill && id == kDrillPointId) {
        *value = qxlGetDrillAngle(d->values[pair], d->values[PairOf(*d, 1)]);
        return 0;
    }
    *value = d->values[pair];
    return 0;
}

// An unknown type or id is ignored with 0, whereas the getter answers -1. For the drill's id 58,
// set ids 1 and 2 first: the conversion uses the values they hold at that moment.
long guiSetToolDefaultParams(long type, int16_t id, const double* value) {
    ToolDefaults* d = FindDefaults(type);
    if (d == nullptr || value == nullptr) return 0;
    const int pair = PairOf(*d, id);
    if (pair < 0) return 0;
    if (type == kToolDrill && id == kDrillPointId)
        d->values[pair] = qxlGetDrillEdgeLen(*value, d->values[PairOf(*d, 1)], d->values[PairOf(*d, 2)]);
    else
        d->values[pair] = *value;
    d->set = 1;
    return 0;
}

namespace {

// Empties a channel: a fresh magazine with the callbacks; 0 or -1.
long EmptyToolChannel(long channel) {
    ClearToolParamLists();
    if (CreateToolMagazine(static_cast<int>(channel)) != 0) {
        PostNcMessage(-100, 0, 0, 0);
        return -1;
    }
    return 0;
}

// Face mills without a profile or with a negative value: one -1158 each, the result so far as
// detail and the tool's label as argument; true when any was found.
bool ReportFaceMillsWithoutProfile(tagToolMagazine* magazine, long result) {
    bool found = false;
    for (tagToolList* t = magazine->tools; t != nullptr; t = t->next) {
        if (!t->CheckFacemillParams()) continue;
        wchar_t label[160];
        if (t->name[0] != 0)
            FormatWide(label, 160, -1, L"%s", t->name);
        else
            FormatWide(label, 160, -1, L"T%ld", static_cast<long>(t->number));
        SetMessageWordText(label);
        PostNcMessage(-1158, result, 0, 0);
        found = true;
    }
    return found;
}

} // namespace

// Saves move this too, and they store their channel number before checking it.
long LastToolFileChannel() {
    return g_lastToolFileChannel;
}

long guiGetTUDCnt() {
    return CountToolChannels();
}

void guiSortToollist(long channel) {
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    if (rec == nullptr || rec->magazine == nullptr) return;
    // Sorting can change the first entry, so the chain's head has to be taken from the result.
    rec->magazine->tools = qxlSortToolList(rec->magazine->tools);
    if (rec->magazine->holders != nullptr) qxlSortHolderList(&rec->magazine->holders);
    if (rec->attachments != nullptr) qxlSortAttachList(&rec->attachments);
}

long guiLoadTolFile(long channel, const wchar_t* path, int16_t view, bool append) {
    // Only channels that already have a tool table are accepted; others return 0 with nothing
    // loaded.
    if (channel < 0 || channel >= guiGetTUDCnt()) return 0;
    g_lastToolFileChannel = channel;
    if (path == nullptr) {
        const long r = EmptyToolChannel(channel);
        if (r == 0 && view != 0) guiTool_CreateView(channel);
        return r;
    }
    long r = LoadToolFile(static_cast<int>(channel), path, append);
    // -1154 only means that tools named a missing holder and were given holder 0, so the table is
    // kept. Any other failure leaves the channel with an empty table, even when appending.
    if (r != 0 && r != -1154) {
        EmptyToolChannel(channel);
        SetMessageWordText(path);
        PostNcMessage(-1988, r, 0, 0);
        return r;
    }
    guiSortToollist(channel);
    if (view != 0) guiTool_CreateView(channel);
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    wchar_t failed[1024] = {};
    if (CheckErrorTool(rec->magazine, failed, 1024) > 0) {
        SetMessageWordText(failed);
        PostNcMessage(-1149, -1, 0, 0);
        r = -1;
    }
    // The messages carry the result before this check: a clean read with one such mill posts
    // detail 0, yet the call returns -1. The table stays loaded.
    if (ReportFaceMillsWithoutProfile(rec->magazine, r)) r = -1;
    return r;
}

long guiSaveTolFile(long channel, const wchar_t* path) {
    g_lastToolFileChannel = channel;
    if (path == nullptr) {
        PostNcMessage(-2, 0, 0, 0);
        return -2;
    }
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    if (rec == nullptr || rec->magazine == nullptr) return -9998;
    // Written without the optimised lengths and without a margin; SaveToolFile passes 1 and the
    // tool margin instead.
    const long r = qxlRestoreToolMagazine(rec->magazine, path, 0, 0.0);
    if (r >= 0) return 0;
    wchar_t detail[64];
    FormatWide(detail, 64, -1, L"API Err : %ld", r);
    // The writer's code goes with the cause; the message itself names the file.
    SetMessageWordText(detail);
    SetMessageOrigin(0);
    SetMessageWordText(path);
    PostNcMessage(-1989, -9998, 0, 0);
    return -9998;
}

long guiSaveOptimTolFile(long channel, const wchar_t* path) {
    g_lastToolFileChannel = channel;
    if (path == nullptr) {
        PostNcMessage(-2, 0, 0, 0);
        return -2;
    }
    const long r = SaveToolFile(static_cast<int>(channel), path);
    if (r >= 0) return 0;
    // SaveToolFile has already set the message text when the writer failed, so only the message is
    // posted here.
    PostNcMessage(-1989, r, 0, 0);
    return r;
}

void guiSetMcLatheOnOff(char on) {
    qxlSetMcLatheOnOff(on);
}

char guiGetMcLatheOnOff() {
    return qxlGetMcLatheOnOff();
}
