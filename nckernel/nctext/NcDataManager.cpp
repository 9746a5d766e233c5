/*
 * Keeps the NC programs of every channel as an ordered list of files and passes reads, edits and
 * file operations to the CNcData found by channel and slot. A slot is just the file's present
 * position, so it changes when files in front of it are inserted, removed or moved. Line edits
 * that succeed follow one order: the text changes first, markers are then told how many lines came
 * or went, and Modified drops what was derived from the old text. Texts may index the one kernel
 * text buffer, which is why steps that empty it first let the text using it keep its lines.
 */
#include "nckernel/NcDataManager.h"

#include "nckernel/interp/NcProgramLoad.h"

#include "common/QxFormat.h"

#include "nckernel/NcData.h"
#include "nckernel/NcDataMarker.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcDataChannel.h"
#include "nckernel/nctext/NcDataObject.h"
#include "nckernel/workactions/WorkRecorder.h"

#include "common/QxFilePath.h"

#include <algorithm>
#include <cstdio>
#include <limits>

CNcDataManager& CNcDataManager::GetInstance() {
    static CNcDataManager instance;
    return instance;
}

// A null entry is a channel without a record; InsertData and TransferData create the record on
// first use.
CNcDataManager::CNcDataManager() : m_channels(kChannelCount, nullptr) {}

CNcDataManager::~CNcDataManager() {
    DestroyData();
}

// Null has two causes: the number lies outside the table, or the channel has no record yet. After
// DestroyData the table is empty, so every number gives null.
CNcDataChannel* CNcDataManager::Channel(long ch) {
    if (ch < 0 || ch >= static_cast<long>(m_channels.size())) return nullptr;
    return m_channels[static_cast<size_t>(ch)];
}

// Valid slots run from 0 to the file count minus 1. Unlike InsertData's position, -1 has no
// special meaning here and gives null.
CNcData* CNcDataManager::Data(long ch, long slot) {
    CNcDataChannel* c = Channel(ch);
    if (!c || slot < 0 || slot >= static_cast<long>(c->files.size())) return nullptr;
    return c->files[static_cast<size_t>(slot)];
}

const CNcData* CNcDataManager::GetNcData(long ch, long slot) {
    return Data(ch, slot);
}

void CNcDataManager::Initialize() {
    DestroyData();
    // DestroyData leaves the table with no entries. It needs its full size again because
    // TransferData indexes it after checking only against kChannelCount.
    m_channels.assign(kChannelCount, nullptr);
}

// The record owns its files, markers, bookmarks and name map, so they are freed with it. Members
// never set are null, and deleting null does nothing.
void CNcDataManager::DestroyCH(long ch) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return;
    for (CNcData* d : c->files)
        delete d;
    delete c->exec;
    delete c->execPrev;
    delete c->startPrg;
    for (CNcDataMarker* m : c->bookmarks)
        delete m;
    delete c->prgNameMap;
    delete c;
    m_channels[static_cast<size_t>(ch)] = nullptr;
}

void CNcDataManager::DestroyData() {
    for (long ch = 0; ch < static_cast<long>(m_channels.size()); ++ch)
        DestroyCH(ch);
    m_channels.clear();
    delete m_markerPrg;
    m_markerPrg = nullptr;
    delete m_narrange;
    m_narrange = nullptr;
}

// To be called after anything that may change which programs a channel holds or where they stand.
// The name map stores a slot and line for each name, so it is thrown away rather than adjusted.
void CNcDataManager::Modified(long ch) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return;
    // Only 0 is raised to 1; another value put there by SetDryrunRequest stays, so a 2 remains 2.
    if (c->dryrunRequest == 0) c->dryrunRequest = 1;
    delete c->prgNameMap;
    c->prgNameMap = nullptr;
}

// Position -1 appends, and 0 up to the file count inserts in front of that slot. With three files,
// 3 and -1 both append, while 4 and -2 are refused with -1.
long CNcDataManager::InsertData(long ch, long pos) {
    if (ch < 0 || ch >= kChannelCount) return -1;
    // DestroyData may have left the table empty, and the next line takes a reference into it, so
    // the size must be right first.
    if (static_cast<long>(m_channels.size()) != kChannelCount) m_channels.resize(kChannelCount, nullptr);
    CNcDataChannel*& c = m_channels[static_cast<size_t>(ch)];
    if (!c) c = new CNcDataChannel();
    // A refused position changes nothing: allocating would unload the program the interpreter holds.
    const long count = static_cast<long>(c->files.size());
    if (pos > count || pos < -1) return -1;
    // Allocating empties the buffer: the text indexing it keeps its own lines first.
    CNcDataObjectOld::ReleaseBuffer();
    AllocNcTextBuffer();
    const long at = pos == -1 ? count : pos;
    CNcData* data = new CNcData();
    c->files.insert(c->files.begin() + at, data);
    // Markers name their file by slot, so they have to learn of the shift once the new file is in
    // the list.
    InsertFileMarker(ch, at);
    Modified(ch);
    return data->Load(L"", 0);
}

void CNcDataManager::RemoveData(long ch, long slot) {
    CNcData* d = Data(ch, slot);
    if (!d) return;
    CNcDataChannel* c = Channel(ch);
    // The entry still points at the deleted text until the erase, so no lookup of this slot may
    // come in between.
    delete d;
    c->files.erase(c->files.begin() + slot);
    RemoveFileMarker(ch, slot);
    Modified(ch);
}

// The file name, kernel path and work record name are set only after the text loaded with result
// 0. A non-zero result from CheckPrgName is returned with the new text already in place and named,
// but with the former record name kept.
long CNcDataManager::Load(long ch, long slot, const wchar_t* path, int keepPath) {
    CNcData* d = Data(ch, slot);
    // The call still goes through because CNcData::Load repeats the check, posts the message and
    // returns the code before it touches its text.
    if (!d || !path) return -1;
    // A file the loader refuses leaves the slot's text, and with it its markers, as they are.
    if (CheckProgramLoad(path) < 0) return d->Load(path, keepPath);
    // The slot's old text is gone: its markers die (execution markers go to its first line), and
    // markers of later slots keep their slots.
    for (CNcDataMarker* m : std::vector<CNcDataMarker*>(m_markers)) {
        // The loop walks a copy of the list, so a marker leaving m_markers meanwhile does not
        // upset it. Half the largest 64-bit value covers any line count and leaves room to add a
        // line number without overflow.
        if (m->GetLine() >= 0) m->OnDeleteLines(ch, slot, 0, std::numeric_limits<int64_t>::max() / 2);
    }
    UpdateBookMarkMarker(ch);
    // Done before loading because a load that fails after the check has already replaced the old
    // text.
    Modified(ch);
    const long r = d->Load(path, keepPath);
    if (r != 0) return r;
    SetFileName(ch, slot, path);
    if (keepPath == 0) SetKernelPath(5, static_cast<int>(ch), path, 1);
    const long checked = CheckPrgName(ch);
    if (checked != 0) return checked;
    // Records made from now on belong to this program, and only its own records are handed out.
    SetWorkRecordName(path);
    return 0;
}

long CNcDataManager::AppendTextFromFile(long ch, long slot, const wchar_t* path) {
    CNcData* d = Data(ch, slot);
    if (!d || !path) return -1;
    // Comes before the append so that the old name map is gone by the time CheckPrgName runs, and
    // the dry run is requested even if the append fails.
    Modified(ch);
    const long r = d->AppendTextFromFile(path);
    if (r != 0) return r;
    return CheckPrgName(ch);
}

long CNcDataManager::Save(long ch, long slot, const wchar_t* path) {
    CNcData* d = Data(ch, slot);
    if (!d || !path) return -1;
    const long r = d->Save(path);
    if (r != 0) return r;
    // CNcData::Save clears only the text's own modified state; the buffer carries a separate flag.
    GetNcTextBuffer().modified = 0;
    SetFileName(ch, slot, path);
    SetKernelPath(5, static_cast<int>(ch), path, 1);
    return 0;
}

// Writes a copy: the slot keeps its name and label, and unsaved edits stay marked as unsaved,
// unlike after Save.
long CNcDataManager::OutPut(long ch, long slot, const wchar_t* path) {
    CNcData* d = Data(ch, slot);
    if (!d || !path) return -1;
    return d->OutPut(path);
}

void CNcDataManager::SwapData(long ch, long a, long b) {
    if (!Data(ch, a) || !Data(ch, b)) return;
    CNcDataChannel* c = Channel(ch);
    std::swap(c->files[static_cast<size_t>(a)], c->files[static_cast<size_t>(b)]);
    SwapFileMarker(ch, a, b);
    // Bookmarks are ordered by slot before line. After swapping slots 0 and 2, a bookmark of the
    // former slot 0 belongs behind those of slot 1.
    SortBookmarks(*c);
    Modified(ch);
}

// Moves the file object itself and returns its new slot. A position outside the target list
// appends instead of being refused. Within one channel the position counts after the removal:
// moving slot 0 of A, B, C to position 1 gives B, A, C.
long CNcDataManager::TransferData(long ch, long slot, long ch2, long pos) {
    CNcData* d = Data(ch, slot);
    if (!d || ch2 < 0 || ch2 >= kChannelCount) return -1;
    CNcDataChannel* src = Channel(ch);
    CNcDataChannel*& dst = m_channels[static_cast<size_t>(ch2)];
    if (!dst) dst = new CNcDataChannel(); // the file must not be lost
    src->files.erase(src->files.begin() + slot);
    const long count = static_cast<long>(dst->files.size());
    const long at = (pos < 0 || pos > count) ? count : pos;
    dst->files.insert(dst->files.begin() + at, d);
    TransferFileMarker(ch, slot, ch2, at);
    if (ch2 != ch) {
        // The channel's own markers went along with the file: for the channel the file is gone, so
        // the execution lines fall back as for a removed file and the start program dies.
        for (CNcDataMarkerExec* m : {src->exec, src->execPrev}) {
            // Comparing with the target channel works only because TransferFileMarker has already
            // rewritten the markers; this block must stay behind it.
            if (m && m->GetChannel() == ch2) m->Set(ch, 0, 0);
        }
        if (src->startPrg && src->startPrg->GetChannel() == ch2) src->startPrg->Set(ch, 0, -1);
        // The file's bookmarks now name the target channel: they are browsed and switched off there.
        std::vector<CNcDataMarker*> kept;
        // Splits the list in one pass: bookmarks that moved go to the target channel, the others
        // to the kept list.
        for (CNcDataMarker* m : src->bookmarks)
            (m && m->GetChannel() == ch2 ? dst->bookmarks : kept).push_back(m);
        if (kept.size() != src->bookmarks.size()) {
            src->bookmarks.swap(kept);
            // Back to the initial value, since a cursor into an empty list would point at nothing.
            if (src->bookmarks.empty()) src->bookmarkCursor = -1;
        }
    }
    SortBookmarks(*src);
    if (dst != src) SortBookmarks(*dst);
    Modified(ch);
    Modified(ch2);
    return at;
}

// A non-zero second argument counts all files and so gives the bound for walking slots, as
// FindNext does. With 0, macro-library files are left out, and the result may be smaller than the
// highest slot.
long CNcDataManager::GetFileCount(long ch, int all) {
    CNcDataChannel* c = Channel(ch);
    if (!c) return 0;
    if (all) return static_cast<long>(c->files.size());
    return static_cast<long>(
        std::count_if(c->files.begin(), c->files.end(), [](const CNcData* d) { return d->IsMaclib() == 0; }));
}

// The channel is only checked for range, with -1 accepted as well. The answer comes from the
// shared buffer, so it is the same for every valid channel and says nothing about the files in its
// slots.
int CNcDataManager::IsEmpty(long ch) {
    if (ch != -1 && (ch < 0 || ch >= kChannelCount)) return 1;
    const NcTextBuffer& b = GetNcTextBuffer();
    return b.textGeneration == -2 || b.mainEnd == kNoTextPos || b.mainEnd == 2 || b.textEnd == 2 ? 1 : 0;
}

long CNcDataManager::InitObj(long) {
    CNcDataObjectOld::ReleaseBuffer();
    return AllocNcTextBuffer();
}

int64_t CNcDataManager::GetLineCount(long ch, long slot) {
    CNcData* d = Data(ch, slot);
    return d ? d->GetLineCount() : 0;
}

int CNcDataManager::GetLine(long ch, long slot, int64_t line, std::wstring& out) {
    CNcData* d = Data(ch, slot);
    return d ? d->GetLine(line, out) : 0;
}

// For a missing slot the length is left unwritten, so test the pointer before using it.
const wchar_t* CNcDataManager::GetLineChars(long ch, long slot, int64_t line, long& length) {
    CNcData* d = Data(ch, slot);
    return d ? d->GetLineChars(line, length) : nullptr;
}

long CNcDataManager::GetLineLength(long ch, long slot, int64_t line) {
    CNcData* d = Data(ch, slot);
    return d ? d->GetLineLength(line) : 0;
}

int CNcDataManager::InsertLine(long ch, long slot, int64_t line, const std::wstring& text) {
    CNcData* d = Data(ch, slot);
    if (!d) return 0;
    const int r = d->InsertLine(line, text);
    if (r) {
        InsertLineMarker(ch, slot, line, 1);
        Modified(ch);
    }
    return r;
}

int CNcDataManager::DeleteLine(long ch, long slot, int64_t line) {
    CNcData* d = Data(ch, slot);
    if (!d) return 0;
    const int r = d->DeleteLine(line);
    if (r) {
        DeleteLineMarker(ch, slot, line, 1);
        Modified(ch);
    }
    return r;
}

namespace {

// The column a text edit really starts at: a negative column is the line's end and a column beyond
// the end is the end. Whether the edited line keeps its record on its first part depends on this
// column, so the markers must follow the same rule as the text.
// Whether an edit that added or removed no line changed the line's text.
bool LineChanged(const CNcData& d, int64_t line, const std::wstring& before) {
    // A line that cannot be read counts as unchanged.
    std::wstring after;
    return d.GetLine(line, after) && after != before;
}

long EditColumn(const CNcData& d, int64_t line, long column) {
    // In a line of length 10, columns -1 and 15 both become 10. In an empty line every column
    // becomes 0.
    const long length = d.GetLineLength(line);
    return column < 0 || column > length ? length : column;
}

} // namespace

int64_t CNcDataManager::InsertText(long ch, long slot, int64_t line, long column, const std::wstring& text) {
    CNcData* d = Data(ch, slot);
    if (!d) return 0;
    // Measured before the edit, because the insertion changes the line's length.
    const long at = EditColumn(*d, line, column);
    std::wstring before;
    d->GetLine(line, before);
    const int64_t n = d->InsertText(line, column, text);
    if (n > 0) {
        InsertLineMarker(ch, slot, at == 0 ? line : line + 1, n);
        Modified(ch);
    } else if (LineChanged(*d, line, before)) {
        Modified(ch); // typing within a line can rename a program as well
    }
    return n;
}

int64_t CNcDataManager::DeleteText(long ch, long slot, int64_t line, long column, int64_t line2,
                                   long column2) {
    CNcData* d = Data(ch, slot);
    if (!d) return 0;
    const long at = EditColumn(*d, line, column);
    std::wstring before;
    d->GetLine(line, before);
    const int64_t n = d->DeleteText(line, column, line2, column2);
    if (n > 0) {
        DeleteLineMarker(ch, slot, at == 0 ? line : line + 1, n);
        Modified(ch);
    } else if (LineChanged(*d, line, before)) {
        Modified(ch);
    }
    return n;
}

// Setting the text a line already has requests no dry run and keeps the name map.
int CNcDataManager::SetLineText(long ch, long slot, int64_t line, const std::wstring& text) {
    CNcData* d = Data(ch, slot);
    if (!d) return 0;
    std::wstring before;
    d->GetLine(line, before);
    const int r = d->SetLineText(line, text);
    // A new text can rename a program like any other edit: the name map must not keep the old one.
    if (r && LineChanged(*d, line, before)) Modified(ch);
    return r;
}

// Returns the first slot whose stored name equals the path character for character, or -1. Files
// without a name are passed over.
long CNcDataManager::CheckExistNcFile(long ch, const std::wstring& path) {
    CNcDataChannel* c = Channel(ch);
    if (!c || path.empty()) return -1;
    for (size_t i = 0; i < c->files.size(); ++i) {
        std::wstring p;
        if (c->files[i]->GetFileName(p) && p == path) return static_cast<long>(i);
    }
    return -1;
}

int CNcDataManager::GetLabel(long ch, long slot, std::wstring& out) {
    CNcData* d = Data(ch, slot);
    return d ? d->GetLabel(out) : 0;
}

int CNcDataManager::GetFileName(long ch, long slot, std::wstring& out) {
    CNcData* d = Data(ch, slot);
    return d ? d->GetFileName(out) : 0;
}

void CNcDataManager::SetShow(long ch, long slot, int show) {
    if (CNcData* d = Data(ch, slot)) d->SetShow(show);
}

int CNcDataManager::IsShow(long ch, long slot) {
    CNcData* d = Data(ch, slot);
    return d ? d->IsShow() : 0;
}

int CNcDataManager::IsMaclib(long ch, long slot) {
    CNcData* d = Data(ch, slot);
    return d ? d->IsMaclib() : 0;
}

int CNcDataManager::SearchToolPath(long ch, long slot, int64_t line) {
    CNcData* d = Data(ch, slot);
    return d && d->SearchToolPath(line) > 0 ? 1 : 0;
}

// Works on the first file of channel 0 whatever the caller has open. Rebuilding the index drops
// line flags, so the bookmarks are put back afterwards, even when the rebuild reports an error.
long CNcDataManager::LoadMaclib(bool keepQuiet) {
    CNcData* d = Data(0, 0);
    if (!d) return -1;
    const long r = d->LoadMaclib(keepQuiet);
    ApplyBookMark(0);
    return r;
}

// The label is the bare file name unless another file of the channel shows the same one; then both
// get their folder added. Loading C:\b\O1 beside C:\a\O1 gives O1[C:\a\] and O1[C:\b\].
void CNcDataManager::SetFileName(long ch, long slot, const std::wstring& path) {
    CNcData* d = Data(ch, slot);
    if (!d) return;
    d->SetFileName(path);
    if (path.empty()) {
        d->SetLabel(GetNewLabel());
        return;
    }
    auto plainName = [](const std::wstring& p) {
        CQxFilePath fp;
        fp.SetPath(p.c_str());
        return fp.GetFileName();
    };
    auto folderLabel = [&](const std::wstring& p) {
        std::wstring unquoted = p;
        // With surrounding quotes left on, the folder in the label would begin with a stray quote.
        if (unquoted.size() >= 2 && unquoted.front() == L'"' && unquoted.back() == L'"')
            unquoted = unquoted.substr(1, unquoted.size() - 2);
        const size_t sep = unquoted.find_last_of(L"\\/");
        const std::wstring folder = sep == std::wstring::npos ? std::wstring() : unquoted.substr(0, sep);
        return plainName(p) + L"[" + folder + L"\\]";
    };
    const std::wstring plain = plainName(path);
    d->SetLabel(plain);
    CNcDataChannel* c = Channel(ch);
    bool clash = false;
    for (size_t i = 0; i < c->files.size(); ++i) {
        // This file has just received the plain label and would otherwise clash with itself.
        if (static_cast<long>(i) == slot) continue;
        std::wstring label;
        std::wstring otherPath;
        if (c->files[i]->GetLabel(label) && label == plain) {
            c->files[i]->GetFileName(otherPath);
            c->files[i]->SetLabel(folderLabel(otherPath));
            clash = true;
        }
    }
    if (clash) d->SetLabel(folderLabel(path));
}

// Picks the lowest number free in all channels, not just one: with newfile1 and newfile3 taken,
// the result is newfile2. The search ends because the number of files is finite.
std::wstring CNcDataManager::GetNewLabel() {
    for (int n = 1;; ++n) {
        wchar_t text[32];
        FormatWideString(text, 32, L"newfile%d", n);
        bool used = false;
        for (CNcDataChannel* c : m_channels) {
            for (size_t i = 0; c && !used && i < c->files.size(); ++i) {
                std::wstring label;
                used = c->files[i]->GetLabel(label) && label == text;
            }
        }
        if (!used) return text;
    }
}

void CNcDataManager::SetBreakPoint(long ch, long slot, int64_t line, int on) {
    if (CNcData* d = Data(ch, slot)) d->SetBreakPoint(line, on);
}

int CNcDataManager::IsBreakPoint(long ch, long slot, int64_t line) {
    CNcData* d = Data(ch, slot);
    return d ? d->IsBreakPoint(line) : 0;
}

// The channel is ignored; one block number holds for the whole kernel.
void CNcDataManager::SetBreakPointIBN(long, long ibn) {
    GetNcKernelSettings().breakBlockNumber = ibn;
}

int CNcDataManager::IsBookmark(long ch, long slot, int64_t line) {
    CNcData* d = Data(ch, slot);
    return d ? d->IsBookmark(line) : 0;
}

int CNcDataManager::CheckDryrunRequest(long ch) {
    CNcDataChannel* c = Channel(ch);
    return c ? c->dryrunRequest : 0;
}

// Storing 0 withdraws the request until the next Modified raises it to 1 again.
void CNcDataManager::SetDryrunRequest(long ch, int value) {
    if (CNcDataChannel* c = Channel(ch)) c->dryrunRequest = value;
}

void CNcDataManager::GetMaclibShowSetting(std::vector<int>& out) {
    out.clear();
    for (const NcTextRegion& r : GetNcTextBuffer().regions) {
        // Regions without a start get no entry, so a position in the result need not match the
        // region's index.
        if (r.start != kNoTextPos) out.push_back(1);
    }
}
