#include "nckernel/interp/MotionFile.h"

#include "common/QxFormat.h"

#include "nckernel/coords/CoordWords.h"
#include "nckernel/dialects/HolePasses.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/ToolPathDisplay.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kWriteBehindBytes = 256 * 1024;

struct MotionFileState {
    int writeFd = -1;
    std::wstring writePath; // the path the writer opened
    int64_t writeOffset = 0;
    bool writerStopped = false;
    // Write-behind buffer: bytes not yet on disk, starting at pendingOffset.
    std::vector<uint8_t> pending;
    int64_t pendingOffset = 0;

    int readFd = -1;
    std::wstring readPath;
    int64_t readOffset = 0;
};

MotionFileState g_file;
MotionFileDateFn g_dateSource = nullptr;
double g_currentValues[kMofMaxValues + 1] = {};

void LocalDate(char16_t date[8]) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d", (local.tm_year + 1900) % 10000, local.tm_mon + 1,
                  local.tm_mday);
    for (int i = 0; i < 8; ++i)
        date[i] = static_cast<char16_t>(text[i]);
}

void PostFileError(long code, long origin, const std::wstring& word) {
    SetMessageWordText(word);
    PostNcMessage(code, 0, origin, 1);
}

void PostOpenError(long code, long origin, const std::wstring& path, int error) {
    wchar_t word[300];
    FormatWideString(word, 300, L"%s(%ld)", path.c_str(), static_cast<long>(error));
    PostFileError(code, origin, word);
}

bool WriteAll(int fd, const uint8_t* data, size_t size, int64_t offset) {
    while (size > 0) {
        const ssize_t n = pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// Reads up to size bytes; the count read, -1 on an error.
int64_t ReadUpTo(int fd, uint8_t* data, size_t size, int64_t offset) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, data + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(got);
}

void StopWriter(long origin) {
    PostFileError(-9002, origin, g_file.writePath);
    g_file.writerStopped = true;
}

// Puts the write-behind bytes on disk. false (writer stopped, message posted) when that failed.
bool FlushPending() {
    if (g_file.pending.empty() || g_file.writeFd < 0) {
        g_file.pending.clear();
        return true;
    }
    const bool ok =
        WriteAll(g_file.writeFd, g_file.pending.data(), g_file.pending.size(), g_file.pendingOffset);
    g_file.pending.clear();
    if (!ok) StopWriter(0x30000e2);
    return ok;
}

void CopyEntryText(char16_t* dst, const std::wstring& text) {
    platform::PutUtf16(dst, kMofEntryChars, text);
}

// The file name and extension of a path; empty for an empty path or an existing folder.
std::wstring EntryName(const std::wstring& path) {
    if (path.empty() || platform::IsDirectory(path)) return {};
    const size_t cut = path.find_last_of(L"\\/:");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

void FillEntry(mof_entry& e, const std::wstring& path) {
    CopyEntryText(e.name, EntryName(path));
    CopyEntryText(e.path, path);
    e.zero = 0;
}

std::wstring KernelPath(int kind) {
    std::wstring path;
    GetKernelPath(kind, 0, path);
    return path;
}

void BuildHeader(mof_infos& h) {
    InitMofHeaderTexts(h);
    (g_dateSource ? g_dateSource : LocalDate)(h.date);
    FillEntry(h.entries[0], g_file.writePath);
    FillEntry(h.entries[1], KernelPath(5));
    FillEntry(h.entries[2], KernelPath(3));
    FillEntry(h.entries[3], KernelPath(2));
    FillEntry(h.entries[4], std::wstring());
    FillEntry(h.entries[5], KernelPath(4));
}

void CloseReader() {
    if (g_file.readFd >= 0) close(g_file.readFd);
    g_file.readFd = -1;
    g_file.readPath.clear();
}

// The readers fall back on the writer's file when no file was opened for reading.
bool EnsureReader() {
    if (g_file.readFd >= 0) return true;
    if (g_file.writeFd < 0) return false;
    const int fd = open(platform::NativePath(g_file.writePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    g_file.readFd = fd;
    g_file.readPath = g_file.writePath;
    return true;
}

void PostReadError(long origin) {
    PostFileError(-9003, origin, g_file.readPath);
}

enum class ReadResult { Ok, End, Damaged };

// Reads one record at offset; a head that is short, a length off the record grid or values cut off
// count as damage. length receives the record's byte length.
ReadResult ReadRecordAt(int64_t offset, mof_records& head, double* values, long headDetail, long valueDetail,
                        int64_t& length, bool endIsDamage) {
    uint8_t bytes[kMofMaxRecordBytes];
    const int64_t got = ReadUpTo(g_file.readFd, bytes, kMofHeadBytes, offset);
    if (got == 0 && !endIsDamage) return ReadResult::End;
    if (got != kMofHeadBytes) {
        PostReadError(headDetail);
        return ReadResult::Damaged;
    }
    mof_records h;
    DecodeMofHead(bytes, h);
    // A damaged length would make the reader skip to a place that is no record, or overrun the
    // caller's 99 values.
    if (h.length < kMofHeadBytes || h.length > kMofMaxRecordBytes || (h.length - kMofHeadBytes) % 8 != 0) {
        PostReadError(headDetail);
        return ReadResult::Damaged;
    }
    const int count = h.ValueCount();
    if (count > 0) {
        const int64_t want = h.length - kMofHeadBytes;
        if (ReadUpTo(g_file.readFd, bytes + kMofHeadBytes, static_cast<size_t>(want),
                     offset + kMofHeadBytes) != want) {
            PostReadError(valueDetail);
            return ReadResult::Damaged;
        }
        DecodeMofValues(bytes + kMofHeadBytes, count, values);
    }
    head = h;
    length = h.length;
    return ReadResult::Ok;
}

} // namespace

double* GetCurrentRecordValues() {
    return g_currentValues;
}

void SetMotionFileDateSource(MotionFileDateFn fn) {
    g_dateSource = fn;
}

int64_t GetMotionFileWriteOffset() {
    return g_file.writeOffset;
}

void SetMotionFileWriteOffset(int64_t offset) {
    g_file.writeOffset = offset;
}

bool IsMotionFileOpen() {
    return g_file.writeFd >= 0;
}

bool IsMotionWriterStopped() {
    return g_file.writerStopped;
}

long WriteMotionRecord(const mof_records* head) {
    if (g_file.writerStopped) return -1;
    if (g_file.writeFd < 0) {
        const std::wstring& path = GetNcKernelSettings().motionFilePath;
        if (!path.empty()) {
            const int fd =
                open(platform::NativePath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0) {
                PostOpenError(-9002, 0x10000e2, path, errno);
                g_file.writerStopped = true;
                return 0;
            }
            g_file.writeFd = fd;
            g_file.writePath = path;
            g_file.writeOffset = 0;
            g_file.pending.clear();
        }
    }
    if (g_file.writeOffset == 0) {
        if (g_file.writeFd < 0) return 0;
        mof_infos header;
        BuildHeader(header);
        uint8_t bytes[kMofHeaderBytes];
        EncodeMofHeader(header, bytes);
        if (!WriteAll(g_file.writeFd, bytes, kMofHeaderBytes, 0)) {
            StopWriter(0x20000e2);
            return -110;
        }
        g_file.writeOffset = kMofHeaderBytes;
    }
    if (g_file.writeFd < 0 || head == nullptr) return 0;

    const int count = head->length > kMofHeadBytes ? std::min(head->ValueCount(), kMofMaxValues) : 0;
    const size_t size = kMofHeadBytes + 8 * static_cast<size_t>(count);
    const int64_t pendingEnd = g_file.pendingOffset + static_cast<int64_t>(g_file.pending.size());
    if (!g_file.pending.empty() &&
        (pendingEnd != g_file.writeOffset || g_file.pending.size() + size > kWriteBehindBytes)) {
        if (!FlushPending()) return -110;
    }
    if (g_file.pending.empty()) {
        g_file.pending.reserve(kWriteBehindBytes);
        g_file.pendingOffset = g_file.writeOffset;
    }
    const size_t at = g_file.pending.size();
    g_file.pending.resize(at + size);
    EncodeMofHead(*head, g_file.pending.data() + at);
    if (count > 0) EncodeMofValues(g_currentValues, count, g_file.pending.data() + at + kMofHeadBytes);
    g_file.writeOffset += static_cast<int64_t>(size);
    return 1;
}

void mofin_init() {
    FlushPending();
    CloseReader();
}

long mofin_begin(const wchar_t* name, mof_infos* header) {
    FlushPending();
    std::wstring path = name ? name : L"";
    if (!path.empty()) {
        CloseReader();
        const int fd = open(platform::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            PostOpenError(-5, 0x50000e2, path, errno);
            return -1;
        }
        g_file.readFd = fd;
        g_file.readPath = path;
    } else if (!EnsureReader()) {
        return -1;
    }
    uint8_t bytes[kMofHeaderBytes];
    mof_infos h;
    const bool whole = ReadUpTo(g_file.readFd, bytes, kMofHeaderBytes, 0) == kMofHeaderBytes;
    if (whole) DecodeMofHeader(bytes, h);
    if (!whole || !IsMofHeader(h)) {
        PostReadError(0x60000e2);
        return -1;
    }
    if (header) *header = h;
    g_file.readOffset = kMofHeaderBytes;
    return kMofHeaderBytes;
}

long mofin_get(mof_records* head, double* values) {
    FlushPending();
    if (!EnsureReader()) return -1;
    mof_records h;
    double local[kMofMaxValues];
    int64_t length = 0;
    switch (
        ReadRecordAt(g_file.readOffset, h, values ? values : local, 0x70000e2, 0x80000e2, length, false)) {
    case ReadResult::End:
        return 0;
    case ReadResult::Damaged:
        return -1;
    case ReadResult::Ok:
        break;
    }
    if (head) *head = h;
    g_file.readOffset += length;
    return 1;
}

long MarkMotionRecordsDeleted() {
    if (g_file.writeFd < 0) return 0;
    if (!FlushPending()) return -110;
    uint8_t header[kMofHeaderBytes];
    if (ReadUpTo(g_file.writeFd, header, kMofHeaderBytes, 0) != static_cast<int64_t>(kMofHeaderBytes)) {
        PostFileError(-9003, 0, L"");
        return -9003;
    }
    const int64_t end = g_file.writeOffset;
    for (int64_t offset = kMofHeaderBytes; offset < end;) {
        uint8_t bytes[kMofHeadBytes];
        mof_records h;
        if (ReadUpTo(g_file.writeFd, bytes, kMofHeadBytes, offset) != static_cast<int64_t>(kMofHeadBytes)) {
            PostFileError(-9003, 0, g_file.writePath);
            return -9003;
        }
        DecodeMofHead(bytes, h);
        // A damaged length would step to a place that is no record and rewrite data there.
        if (h.length < kMofHeadBytes || h.length > kMofMaxRecordBytes || (h.length - kMofHeadBytes) % 8 != 0) {
            PostFileError(-9003, 0, g_file.writePath);
            return -9003;
        }
        if (h.motionKind < 100 && h.motionKind != 19 && h.motionKind != 21) {
            h.motionKind = static_cast<int16_t>(h.motionKind + 100);
            EncodeMofHead(h, bytes);
            if (!WriteAll(g_file.writeFd, bytes, kMofHeadBytes, offset)) {
                StopWriter(0x20000e2);
                return -110;
            }
        }
        offset += h.length;
    }
    return 0;
}

long getmofrec(int64_t offset, mof_records* head, double* values) {
    FlushPending();
    if (!EnsureReader()) return -103;
    mof_records h;
    double local[kMofMaxValues];
    int64_t length = 0;
    if (ReadRecordAt(offset, h, values ? values : local, 0x90000e2, 0xa0000e2, length, true) !=
        ReadResult::Ok)
        return -107;
    if (head) *head = h;
    g_file.readOffset = offset + length;
    return 0;
}

long CloseMotionFile() {
    FlushPending();
    CloseReader();
    // A writer stopped by a failure starts again with the next file.
    g_file.writerStopped = false;
    if (g_file.writeFd < 0) return 0;
    close(g_file.writeFd);
    g_file.writeFd = -1;
    g_file.writeOffset = 0;
    platform::RemoveFile(g_file.writePath);
    g_file.writePath.clear();
    return 0;
}

namespace {

// Records that move the tool: straight moves, arcs and the other path kinds.
bool IsMoveRecordKind(int kind) {
    switch (kind) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 14:
    case 16:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace {

int16_t g_readingBack = 0;

long ReplayMotionFile(int mode, const wchar_t* textPointer, mof_records* pickedHead) {
    if (g_file.writeFd < 0) return -103;
    if (mode < 1 || mode > 4) return 0;
    // Mode 1 looks for the record of the picked line: its text position counts from the character
    // behind the buffer's leading NUL.
    int64_t target = -1;
    if (mode == 1) {
        const std::vector<wchar_t>& text = GetNcTextBuffer().text;
        if (!textPointer || text.empty() || textPointer < text.data() + 1 ||
            textPointer >= text.data() + text.size())
            return 0;
        target = (textPointer - text.data()) - 1;
    }
    if (mofin_begin(L"", nullptr) != kMofHeaderBytes) return 0;
    // The records carry the shifts from the run's start on.
    RestartReplayShifts();
    // Mode 3 cuts the stock again along the recorded path, as the run did but without feed
    // optimisation.
    RunControlState& rc = GetRunControlState();
    MoveDivisionSettings& division = GetMoveDivisionSettings();
    const int16_t savedCutting = rc.cutting;
    const bool savedOptimisation = division.optimisationOn;
    if (mode == 3) {
        rc.cutting = 1;
        division.optimisationOn = false;
        ReplayStopFlag() = 0;
    }
    MotionBuffer& buffer = GetMotionBuffer();
    // Picks leave the buffer's bookkeeping as they found it (the value area is only scratch).
    const bool keepsHead = mode == 1 || mode == 4;
    MotionBuffer savedHead;
    if (keepsHead) {
        std::vector<double> area;
        area.swap(buffer.values);
        savedHead = buffer;
        buffer.values.swap(area);
    }
    ResetToolPathBuffer();
    // Replays that move the simulation start from an empty drawn path.
    if (mode != 2) ResetToolPathDisplay();
    const PathClassSettings& classes = GetPathClassSettings();
    if (mode == 2) StartPathPointList();
    const PickedElementRecord& picked = GetPickedElementRecord();
    const MotionReplayState& replay = GetMotionReplayState();
    bool found = false;
    long result = mode == 4 ? 1 : 0;
    HolePassPick& passes = GetHolePassPick();
    const bool savedPickReplay = passes.pickReplay;
    if (mode == 4) passes.pickReplay = true;
    bool havePrevious = false;
    int64_t previousText = 0;
    int32_t previousTool = 0;
    mof_records head;
    for (;;) {
        const int64_t recordOffset = g_file.readOffset;
        const long got = mofin_get(&head, g_currentValues);
        if (got != 1) {
            if (got == 0 && mode == 3) GetActiveToolState().ActiveToolNumber = -1;
            break;
        }
        // The picked line is done: the simulation stops in front of the next one.
        if (found && head.textPosition != target) break;
        // The consumer and the cutting read the block of the record from its head, not from the
        // interpreter, which stands where the run left it.
        SetCurrentMotionHead(head);
        const int count = head.ValueCount();
        std::copy_n(g_currentValues, count, buffer.values.begin());
        buffer.values[static_cast<size_t>(count)] = 0.0; // the file keeps no sequence number
        buffer.read = 0;
        buffer.write = count + 1;
        if (mode == 4) {
            // A pass keeps its record's text position and that of the record before it when the
            // same tool made that one.
            const int32_t tool = GetActiveToolState().ActiveToolNumber;
            HolePickTool& passTool = GetHolePassPick().tool;
            passTool.textPosition = head.textPosition;
            passTool.previousTextPosition = havePrevious && previousTool == tool ? previousText : 0;
            passes.rapidRecord = (head.flags & kMofFlagRapid) != 0;
            ApplyRecordToConsumer(head.kind, 1, 0);
            previousText = head.textPosition;
            previousTool = tool;
            havePrevious = true;
            continue;
        }
        if (mode == 1) {
            ApplyRecordToConsumer(head.kind, 1, ReplayPathClass(head, classes));
            if (head.textPosition == target && IsMoveRecordKind(head.kind) &&
                std::fabs(replay.current[0] - picked.end[0]) <= 1e-4 &&
                std::fabs(replay.current[1] - picked.end[1]) <= 1e-4 &&
                std::fabs(replay.current[2] - picked.end[2]) <= 1e-4) {
                found = true;
                if (pickedHead) *pickedHead = head;
            }
            continue;
        }
        ApplyRecordToConsumer(head.kind, head.motionKind, mode == 3 ? 0 : ReplayPathClass(head, classes));
        if (mode == 2 && FlushPathPointGroup(recordOffset) != 0) {
            PostNcMessage(-100, 0, 217, 0);
            break;
        }
        if (mode == 3 && ReplayStopFlag() != 0) {
            result = 1;
            break;
        }
    }
    buffer.write = 0;
    buffer.read = 0;
    rc.cutting = savedCutting;
    division.optimisationOn = savedOptimisation;
    passes.pickReplay = savedPickReplay;
    passes.rapidRecord = false;
    if (keepsHead) {
        savedHead.values.swap(buffer.values);
        buffer = std::move(savedHead);
    }
    if (mode == 1) {
        NoteStatusItemChanged(9); // the tool item shows the tool of the picked line
        return found ? 1 : 0;
    }
    return result;
}

} // namespace

int16_t& MotionFileBackFlag() {
    return g_readingBack;
}

long ScanMotionFile(int mode, const wchar_t* textPointer, mof_records* pickedHead) {
    // Nested scans keep the flag of the outer one.
    const int16_t outer = g_readingBack;
    g_readingBack = 1;
    const long result = ReplayMotionFile(mode, textPointer, pickedHead);
    g_readingBack = outer;
    return result;
}
