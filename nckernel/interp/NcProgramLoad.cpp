#include "nckernel/interp/NcProgramLoad.h"

#include "nckernel/interp/TapeOut.h"
#include "common/QxFormat.h"

#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/TextHelpers.h"
#include "nckernel/nctext/NcMessageList.h"

#include "common/QxFile.h"
#include "common/QxFilePath.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <vector>

namespace {

constexpr int64_t kChunkRoom = 32768;    // characters that must be free before each chunk
constexpr size_t kChunkMaxBytes = 65536; // a converted chunk above this is a damaged file
constexpr int32_t kGenerationLimit = 1000000;

std::wstring MotionFileSuffix() {
    const NcKernelSettings& s = GetNcKernelSettings();
    wchar_t suffix[64];
    FormatWideString(suffix, 64, L"_%c%ld", static_cast<wint_t>(s.editionLetter), GetKernelRunNumber() + 1);
    return suffix;
}

std::wstring MotionFilePath(const std::wstring& stem) {
    std::wstring folder = GetNcKernelSettings().workFolder;
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
    return folder + stem + MotionFileSuffix() + L".mof";
}

// The longest program path the load takes. A longer one is refused, not cut: the cut path could
// name another file.
constexpr size_t kProgramPathMax = 259;

void PostLoadError(const std::wstring& path, long origin) {
    SetMessageWordText(path);
    SetMessageOrigin(origin);
}

// Appends count characters at the write position, growing the buffer when needed.
bool AppendChars(int64_t& w, const wchar_t* chars, int64_t count) {
    NcTextBuffer& b = GetNcTextBuffer();
    if (w + count + 1 > b.Capacity() && GrowTextBuffer(std::max(w + count + 1 + 512000, b.Capacity())) != 0)
        return false;
    std::memcpy(b.Data() + w, chars, static_cast<size_t>(count) * sizeof(wchar_t));
    w += count;
    return true;
}

void AppendLineFeedIfMissing(int64_t& w) {
    NcTextBuffer& b = GetNcTextBuffer();
    if (b.Data()[w - 1] != L'\n') {
        const wchar_t lf = L'\n';
        AppendChars(w, &lf, 1);
    }
}

// Byte 0x1A, the end-of-file mark of old files, as the code pages read it.
constexpr wchar_t kEndOfFileMark = 0x001A;

bool EndsNoText(wchar_t c) {
    return c == kEndOfFileMark || c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Reads an open file (OpenProgramFile) into the buffer at w. 0, -1050 (no room: the text read so far
// stays) or -9003.
long ReadTextInto(CQxFile& file, int64_t& w, bool lineByLine, const std::wstring& path, long place) {
    NcTextBuffer& b = GetNcTextBuffer();
    if (lineByLine) {
        const DncWordTable& dnc = GetDncWordTable();
        // The room is what the loader made for the text before reading it: pairs that feed each
        // other can grow a line without bound (each one by up to 128 times), so a line that outgrows
        // the room stops the replacing and the read there, as any lack of room does.
        const int64_t room = b.Capacity() - 1;
        for (std::wstring& line : ReadProgramLines(file)) {
            line += L'\n';
            bool fits = w + static_cast<int64_t>(line.size()) <= room;
            for (int i = 0; fits && i < dnc.count && dnc.entries[i].inUse > 0; ++i) {
                ApplyReplacePair(dnc.entries[i], line, 0);
                fits = w + static_cast<int64_t>(line.size()) <= room;
            }
            if (!fits || !AppendChars(w, line.data(), static_cast<int64_t>(line.size()))) {
                PostLoadError(path, place | 2 << 24);
                return -1050;
            }
        }
        return 0;
    }
    std::vector<wchar_t> chunk(kChunkMaxBytes);
    const int64_t start = w;
    while (file.IsOpen() && !file.IsEof()) {
        if (b.Capacity() - 1 - w < kChunkRoom && GrowTextBuffer(w + kChunkRoom + 512000) != 0) {
            PostLoadError(path, place | 2 << 24);
            w = FinishProgramText(b.Data(), start, w);
            return -1050;
        }
        const size_t bytes = file.ReadBlock(chunk.data());
        if (bytes == 0) break;
        if (bytes > kChunkMaxBytes) {
            file.Close();
            PostLoadError(path, place | 3 << 24);
            return -9003;
        }
        AppendChars(w, chunk.data(), static_cast<int64_t>(bytes / 2));
    }
    w = FinishProgramText(b.Data(), start, w);
    return 0;
}

// Joins continued blocks and applies the character conversion to the text in [from, to).
void ApplyLoadTransforms(int64_t from, int64_t to) {
    wchar_t* t = GetNcTextBuffer().Data();
    const ContinuedBlockSetting& cont = GetContinuedBlockSetting();
    if (cont.on && cont.character != 0) {
        for (int64_t p = std::max<int64_t>(from + 1, 2); p < to; ++p) {
            if (t[p] == cont.character && t[p - 1] == L'\n') t[p - 1] = L' ';
        }
    }
    const CharConversionTable& conv = GetCharConversionTable();
    if (conv.IsEmpty()) return;
    for (int64_t p = from; p < to; ++p) {
        for (int i = 0; i < 16 && conv.from[i] != 0 && conv.to[i] != 0; ++i) {
            if (t[p] == conv.from[i]) {
                t[p] = conv.to[i];
                break;
            }
        }
    }
}

void FinishLoad(NcTextBuffer& b) {
    b.generationCounter += 1000;
    b.textGeneration = b.generationCounter;
    if (b.generationCounter > kGenerationLimit) b.generationCounter = 0;
    b.macroLibsAppended = 0;
    b.maclibSeparator = false;
    ResetMacroLibraryRanges();
    b.firstBlock = 1;
    b.scanPos = 1;
    SetTextCursor(1);
}

} // namespace

bool OpenProgramFile(CQxFile& file, const std::wstring& path) {
    if (path.empty() || platform::QueryPath(path) != platform::PathStatus::Exists) return false;
    return file.Open(path.c_str(), CQxFile::ModeRead | CQxFile::ModeBinary);
}

std::vector<std::wstring> ReadProgramLines(CQxFile& file) {
    std::vector<std::wstring> lines;
    std::wstring line;
    while (file.ReadLine(line)) {
        // A line the file ends without a line feed keeps its CR, as text mode leaves a CR alone.
        if (!file.IsEof() && !line.empty() && line.back() == L'\r') line.pop_back();
        for (wchar_t& c : line)
            if (IsReservedTextChar(c)) c = static_cast<wchar_t>(kReservedCharStandIn + c);
        lines.push_back(line);
    }
    // The end-of-file mark: the first one after the last character of text.
    size_t at = lines.size();
    size_t column = 0;
    while (at > 0) {
        const std::wstring& l = lines[at - 1];
        const auto text = std::find_if(l.rbegin(), l.rend(), [](wchar_t c) { return !EndsNoText(c); });
        if (text != l.rend()) {
            column = static_cast<size_t>(l.rend() - text);
            break;
        }
        --at;
    }
    for (size_t i = at == 0 ? 0 : at - 1; i < lines.size(); ++i) {
        const size_t mark = lines[i].find(kEndOfFileMark, at > 0 && i == at - 1 ? column : 0);
        if (mark == std::wstring::npos) continue;
        lines[i].resize(mark);
        // A line that the mark begins is no line, as text mode reads it.
        lines.resize(mark == 0 ? i : i + 1);
        break;
    }
    return lines;
}

int64_t FinishProgramText(wchar_t* text, int64_t from, int64_t to) {
    int64_t out = from;
    for (int64_t i = from; i < to; ++i) {
        if (text[i] == L'\r' && i + 1 < to && text[i + 1] == L'\n') continue;
        text[out++] = IsReservedTextChar(text[i]) ? static_cast<wchar_t>(kReservedCharStandIn + text[i]) : text[i];
    }
    int64_t last = out;
    while (last > from && EndsNoText(text[last - 1]))
        --last;
    for (int64_t i = last; i < out; ++i)
        if (text[i] == kEndOfFileMark) return i;
    return out;
}

void RestoreReservedChars(std::wstring& text) {
    for (wchar_t& c : text)
        if (IsReservedCharStandIn(c)) c = static_cast<wchar_t>(c - kReservedCharStandIn);
}

long CheckProgramFile(const std::wstring& path) {
    // A folder reads as empty and a named pipe or device holds the open until a writer comes: only
    // a regular file is opened.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(platform::NativePath(path), ec)) return -5;
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    if (!in) return -5;
    std::vector<char> block(32768);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        // A zero byte never occurs inside a code page 932 character, so it is a NUL of the text.
        if (std::memchr(block.data(), 0, static_cast<size_t>(got)) != nullptr) return -9003;
    }
    return 0;
}

long CheckProgramLoad(const std::wstring& path) {
    if (path.empty()) return 0;
    if (platform::Utf16Length(path) > kProgramPathMax) {
        PostLoadError(path, 159 | 1 << 24);
        return -5;
    }
    const long check = CheckProgramFile(path);
    if (check != 0) {
        PostLoadError(path, 159 | 5 << 24);
        return check;
    }
    return 0;
}

long LoadNcProgram(const std::wstring& path) {
    NcTextBuffer& b = GetNcTextBuffer();
    NcKernelSettings& settings = GetNcKernelSettings();
    NcProgramNaming& naming = GetNcProgramNaming();
    b.indexGeneration = -3;
    FreeProgramIndex();
    naming.startNumber = -999999.999999;
    naming.startName.clear();
    // The call levels point into the text this load replaces: a return would jump into the new one.
    ResetSubprogramStack();
    // The previous program's motion file goes with it; the new one is named for this load.
    CloseMotionFile();
    CloseTapeOutFile();
    settings.motionFilePath = MotionFilePath(L"NC");
    if (b.Capacity() < 3 && GrowTextBuffer(64) != 0) return -1;

    if (path.empty()) {
        b.Data()[0] = 0;
        b.Data()[1] = L'\n';
        b.mainEnd = b.textEnd = 2;
        b.Data()[2] = 0;
        FinishLoad(b);
        return 0;
    }
    if (platform::Utf16Length(path) > kProgramPathMax) {
        PostLoadError(path, 159 | 1 << 24);
        return -5;
    }

    GrowTextBuffer(static_cast<int64_t>(CQxFile::GetFileSize(path.c_str())) + 512000);
    const long check = CheckProgramFile(path);
    if (check != 0) {
        PostLoadError(path, 159 | 5 << 24);
        return check;
    }
    CQxFile file(932);
    if (!OpenProgramFile(file, path)) {
        PostLoadError(path, 159 | 1 << 24);
        return -5;
    }
    b.textGeneration = -2;
    b.Data()[0] = 0;
    int64_t w = 1;
    const long status = ReadTextInto(file, w, GetDncWordTable().InUse(), path, 159);
    if (status == -9003) return status;
    file.Close();
    AppendLineFeedIfMissing(w);
    b.mainEnd = b.textEnd = w;
    ApplyLoadTransforms(1, w);
    wchar_t* t = b.Data();
    CQxFilePath filePath;
    filePath.SetPath(path.c_str());
    std::wstring stem = filePath.GetFileName();
    if (const size_t dot = stem.find_last_of(L'.'); dot != std::wstring::npos && dot > 0) stem.resize(dot);
    settings.motionFilePath = MotionFilePath(stem);
    t[b.textEnd] = 0;
    FinishLoad(b);
    return status;
}

long OpenProgramForRun(const std::wstring& path) {
    SetKernelPath(5, 0, path, 1);
    const long status = LoadNcProgram(path);
    if (status < 0) {
        SetKernelPath(5, 0, L"", 1);
        return status;
    }
    NcTextBuffer& b = GetNcTextBuffer();
    ResetTextCursor();
    b.execBlockStart = b.blockStart;
    b.execBlockEnd = b.blockEnd;
    b.rememberedColumn = static_cast<uint16_t>(b.cursor - b.blockStart);
    b.rememberedLetter = 0;
    b.rememberedOffset = 0;
    b.modified = 0;
    return status;
}

long LoadMacroLibrary() {
    NcTextBuffer& b = GetNcTextBuffer();
    if (!b.macroLibsAppended && b.mainEnd != kNoTextPos && b.textEnd > b.mainEnd) {
        // An earlier attempt stopped at a library it could not read and left the ones before it:
        // this one starts again behind the main program, or they would follow it twice.
        const int64_t w = b.maclibSeparator ? b.mainEnd - 1 : b.mainEnd;
        b.mainEnd = b.textEnd = w;
        b.Data()[w] = 0;
        b.maclibSeparator = false;
    }
    ResetMacroLibraryRanges();
    long status = 0;
    int64_t w = b.textEnd;
    const DncWordTable& dnc = GetDncWordTable();
    for (size_t k = 0; k < b.maclibPaths.size(); ++k) {
        const std::wstring& path = b.maclibPaths[k];
        const int64_t size = static_cast<int64_t>(CQxFile::GetFileSize(path.c_str()));
        if (w + size + 512000 >= b.Capacity()) GrowTextBuffer(w + size + 512000);
        CQxFile file(932);
        if (!OpenProgramFile(file, path)) {
            PostLoadError(path, 158 | 1 << 24);
            return -5;
        }
        const wchar_t lf = L'\n';
        if (k == 0) {
            b.maclibSeparator = b.textEnd != 2;
            if (b.maclibSeparator) AppendChars(w, &lf, 1);
            b.mainEnd = w;
        } else {
            AppendChars(w, &lf, 1);
        }
        b.regions[k].start = w;
        std::wstring header = L"(::MACLIB::" + path + L")\n";
        std::replace(header.begin() + 1, header.end() - 2, L'(', L' ');
        std::replace(header.begin() + 1, header.end() - 2, L')', L' ');
        AppendChars(w, header.data(), static_cast<int64_t>(header.size()));
        const long r = ReadTextInto(file, w, dnc.InUse() && dnc.applyToMaclib, path, 158);
        if (r == -9003) {
            b.regions[k].start = kNoTextPos;
            return r;
        }
        if (r != 0) status = r;
        file.Close();
        AppendLineFeedIfMissing(w);
        b.regions[k].end = w;
        b.textEnd = w;
        b.Data()[w] = 0;
    }
    if (b.maclibPaths.empty())
        b.Data()[b.textEnd] = 0;
    else
        b.macroLibsAppended = 1;
    if (status != 0) {
        for (NcTextRegion& r : b.regions)
            r.start = r.end = kNoTextPos;
        return status;
    }
    return 0;
}

uint16_t GetLibraryShowFlag(int64_t pos) {
    const NcTextBuffer& b = GetNcTextBuffer();
    if (!b.macroLibsAppended) return 1;
    for (const NcTextRegion& r : b.regions) {
        if (r.start != kNoTextPos && r.start <= pos && pos <= r.end) return r.show;
    }
    return 1;
}

int64_t GetExecTextPosition() {
    // The block held when the look-ahead started is the one whose effect is being produced: while
    // the axis and handler look-aheads keep blocks stacked, and while radius compensation holds its
    // moves back (the motion records choose their block the same way).
    const NcInterpState& s = GetNcInterpState();
    const int64_t current = GetNcTextBuffer().currentBlockPos;
    const int64_t held = GetMotionBuffer().delayedBlockText;
    if (s.lookAheadPurpose == 1208 || s.lookAheadPurpose == 1209) return s.lookAheadDepth > 0 ? held : current;
    const int32_t compensation = GetNcInterpreterState().radiusCompCode;
    return compensation == 1440 || compensation == 1441 ? current : held;
}

int64_t GetExecTextLine() {
    return GetExecTextPosition() - 1;
}

long LoadProgramText(const std::wstring& path) {
    NcTextBuffer& b = GetNcTextBuffer();
    NcProgramNaming& naming = GetNcProgramNaming();
    b.indexGeneration = -3;
    FreeProgramIndex();
    naming.startNumber = -999999.999999;
    naming.startName.clear();
    // The appended macro libraries go from behind the text, and a level could return into them.
    ResetSubprogramStack();
    if (path.empty()) return 0;
    // The appending loader reports under a place of its own: an open failure as case 1, no room as
    // case 2, unreadable text as case 3.
    constexpr long kAppendPlace = 63;
    if (path.size() > kProgramPathMax) {
        PostLoadError(path, kAppendPlace | 1 << 24);
        return -5;
    }
    if (const long check = CheckProgramFile(path); check != 0) {
        PostLoadError(path, kAppendPlace | (check == -9003 ? 3 : 1) << 24);
        return check;
    }
    CQxFile file(932);
    if (!OpenProgramFile(file, path)) {
        PostLoadError(path, kAppendPlace | 1 << 24);
        return -5;
    }
    // The text goes behind the program text; appended macro libraries are dropped and come back
    // with the next index build.
    int64_t w = b.mainEnd == kNoTextPos ? 1 : b.mainEnd;
    // The line feed put in front of the libraries goes with them; the program ends before it.
    if (b.macroLibsAppended && b.maclibSeparator && w > 1) --w;
    if (w == 1) b.Data()[0] = 0;
    const int64_t from = w;
    GrowTextBuffer(w + static_cast<int64_t>(CQxFile::GetFileSize(path.c_str())) + 512000);
    const long status = ReadTextInto(file, w, GetDncWordTable().InUse(), path, kAppendPlace);
    if (status == -9003) return status;
    file.Close();
    AppendLineFeedIfMissing(w);
    b.mainEnd = b.textEnd = w;
    ApplyLoadTransforms(from, w);
    b.Data()[w] = 0;
    b.macroLibsAppended = 0;
    b.maclibSeparator = false;
    ResetMacroLibraryRanges();
    ++b.textGeneration;
    b.modified = 1;
    return status;
}
