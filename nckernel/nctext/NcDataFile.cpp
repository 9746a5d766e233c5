// Loading, appending and saving an NC program text, and the DNC word and character conversions
// applied line by line.

#include "nckernel/NcData.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunMarks.h"
#include "nckernel/interp/TextHelpers.h"
#include "nckernel/nctext/NcDataObject.h"
#include "nckernel/nctext/NcMessageList.h"

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

bool DncTableInUse() {
    const DncWordTable& dnc = GetDncWordTable();
    return dnc.count > 0 && dnc.entries[0].inUse > 0;
}

// Appends a file's lines to a text that keeps its own lines (the buffer holds another text), where
// the loader would have put them: behind the program text, in front of the macro-library lines.
long AppendFileLines(CNcDataObjectOld& obj, const std::wstring& path) {
    if (path.empty()) return 0;
    if (platform::Utf16Length(path) > 259) return -5; // as the loader: never cut to another file's path
    const long check = CheckProgramFile(path);
    if (check != 0) return check;
    CQxFile file(932);
    if (!OpenProgramFile(file, path)) return -5;
    const std::vector<std::wstring> lines = ReadProgramLines(file);
    file.Close();
    const int64_t first = obj.GetFirstMaclibLine();
    int64_t at = first >= 0 ? first : obj.GetLineCount();
    obj.ReserveLines(static_cast<int64_t>(lines.size()));
    for (const std::wstring& text : lines) {
        if (!obj.InsertLine(at, text)) return -1;
        ++at;
    }
    return 0;
}

// The character conversion as the loader applies it to the text it read: each character takes the
// first pair that names it.
void ConvertAsLoaded(std::wstring& text) {
    const CharConversionTable& conv = GetCharConversionTable();
    if (conv.IsEmpty()) return;
    for (wchar_t& c : text) {
        for (int i = 0; i < 16 && conv.from[i] != 0 && conv.to[i] != 0; ++i) {
            if (c == conv.from[i]) {
                c = conv.to[i];
                break;
            }
        }
    }
}

} // namespace

// The loader puts the machine's DNC words into the text it reads and joins continued blocks, line
// by line, and keeps no note of it. Reading the file again tells which lines it changed and what
// they said, so that writing gives those lines back as they were. The lines read must match the
// loaded ones one by one (joined where a continued block was joined); from the first that does
// not, nothing more is bound.
void CNcData::BindLoadedDncLines(const std::wstring& path, int64_t firstLine) {
    const ContinuedBlockSetting& cont = GetContinuedBlockSetting();
    const bool continued = cont.on != 0 && cont.character != 0;
    if (!m_obj || m_obj->IsDetached() || !(DncTableInUse() || continued) || path.empty() || firstLine < 0)
        return;
    CQxFile file(932);
    if (!OpenProgramFile(file, path)) return;
    struct Read {
        std::wstring loaded;
        std::wstring source;
        std::wstring fileLines;
        uint64_t bits = 0;
    };
    std::vector<Read> lines;
    const DncWordTable& dnc = GetDncWordTable();
    for (const std::wstring& source : ReadProgramLines(file)) {
        std::wstring text = source + L'\n';
        uint64_t bits = 0;
        for (int i = 0; i < dnc.count && i < kDncWordCount && dnc.entries[i].inUse > 0; ++i) {
            if (ApplyReplacePair(dnc.entries[i], text, 0) > 0) bits |= uint64_t{1} << i;
        }
        // A replacement that ends or adds a line leaves no line to match.
        if (text.empty() || text.find(L'\n') != text.size() - 1) break;
        text.pop_back();
        if (continued && !lines.empty() && !text.empty() && text[0] == cont.character) {
            Read& joined = lines.back();
            joined.loaded += L' ' + text;
            joined.source += L' ' + source;
            joined.fileLines += L'\n' + source;
            joined.bits |= bits;
        } else {
            lines.push_back({text, source, source, bits});
        }
    }
    file.Close();
    std::wstring have;
    for (size_t k = 0; k < lines.size(); ++k) {
        Read& read = lines[k];
        ConvertAsLoaded(read.loaded);
        const int64_t line = firstLine + static_cast<int64_t>(k);
        if (IsMaclib(line) || !m_obj->GetLine(line, have) || have != read.loaded) break;
        // Only a line the continued-block rule would split needs its file lines.
        const bool keepLines = continued && read.fileLines.find(cont.character) != std::wstring::npos;
        if (read.bits == 0 && !keepLines) continue;
        ConvertAsLoaded(read.source);
        auto* record = new CNcDataLineDnc(this, line);
        for (int i = 0; i < kDncWordCount; ++i) {
            if (read.bits >> i & 1u) record->SetBit(i);
        }
        record->SetSourceText(read.source, read.loaded);
        if (keepLines) {
            ConvertAsLoaded(read.fileLines);
            record->SetFileLines(read.fileLines);
        }
        AddLineInfo(record);
        m_dncLines.push_back(record);
        if (read.bits != 0) m_obj->SetLineFlags(line, kLineDnc, 0);
    }
}

void CNcData::RebuildFromBuffer() {
    if (!m_obj) m_obj = CreateObj();
    m_obj->RebuildLines();
}

void CNcData::BuildIndexIfStale(bool post) {
    if (IsProgramIndexCurrent()) return;
    const long r = BuildProgramIndex();
    if (r != 0 && post) PostNcMessage(-1052, r, 440 | 8 << 24, 1);
    UpdateLines();
}

long CNcData::Load(const wchar_t* path, int keepPath) {
    if (!path) return -1;
    // The loader refuses a path too long to open rather than cutting it to another file's.
    const std::wstring file(path);
    // A file the loader would refuse leaves the program as it is: its unsaved edits are still
    // offered for saving and its DNC lines are still written back as the file had them.
    if (const long refused = CheckProgramLoad(file); refused < 0) {
        SetMessageWordText(file);
        PostNcMessage(-1996, refused, 332 | 3 << 24, 1);
        return refused;
    }
    Initialize();
    // The text that indexes the buffer now keeps its lines before the buffer is reloaded.
    CNcDataObjectOld::ReleaseBuffer();
    const long result = OpenProgramForRun(file);
    if (result < 0) {
        SetMessageWordText(file);
        PostNcMessage(-1996, result, 332 | 3 << 24, 1);
    }
    RebuildFromBuffer();
    m_modified = 0;
    m_saved = 1;
    BuildIndexIfStale(true);
    if (result >= 0) BindLoadedDncLines(file, 0);
    return result;
}

long CNcData::AppendTextFromFile(const wchar_t* path) {
    if (!path) return -1;
    // A text whose buffer another program took has no lines left to append to.
    if (m_obj && m_obj->LostToReload()) return -1;
    // The loader refuses a path too long to open rather than cutting it to another file's.
    const std::wstring file(path);
    const bool own = m_obj && m_obj->IsDetached();
    const NcTextBuffer& buffer = GetNcTextBuffer();
    // Where the file's lines begin: the loader puts them behind the program text, in place of the
    // line feed in front of the libraries.
    int64_t from = buffer.mainEnd == kNoTextPos ? 1 : buffer.mainEnd;
    if (buffer.macroLibsAppended && buffer.maclibSeparator && from > 1) --from;
    const long result = own ? AppendFileLines(*m_obj, file) : LoadProgramText(file);
    if (result < 0) {
        SetMessageWordText(file);
        PostNcMessage(-1996, result, 332 | 3 << 24, 1);
    }
    RebuildFromBuffer();
    m_modified = 1;
    m_saved = 0;
    BuildIndexIfStale(true);
    if (result >= 0 && !own) BindLoadedDncLines(file, m_obj->GetLineFromPtr(from));
    return result;
}

long CNcData::LoadMaclib(bool quiet) {
    if (IsProgramIndexCurrent()) return 0;
    const long r = BuildProgramIndex();
    if (r != 0 && !quiet) PostNcMessage(-1052, r, 440 | 8 << 24, 1);
    UpdateLines();
    return r;
}

long CNcData::Save(const wchar_t* path) {
    if (!path) return -1;
    const std::wstring target(path);
    if ((GetNcKernelSettings().simFlags17 & 0x10) != 0 && SamePathIgnoringCase(target, m_path)) {
        SetMessageWordText(target);
        PostNcMessage(-1997, -8, 440 | 5 << 24, 1);
        return -8;
    }
    const long r = WriteData(path);
    if (r < 0) {
        PostNcMessage(-1997, r, 440 | 6 << 24, 1);
        return r;
    }
    m_modified = 0;
    m_saved = 1;
    return 0;
}

long CNcData::OutPut(const wchar_t* path) {
    if (!path) return -1;
    const long r = WriteData(path);
    if (r < 0) PostNcMessage(-1997, r, 440 | 7 << 24, 1);
    return r;
}

long CNcData::WriteData(const wchar_t* path) {
    // A text whose buffer another program took has nothing of its own to write, and indexing the
    // buffer anew would write that other program into this text's file.
    if (!m_obj || m_obj->LostToReload()) return -1;
    CQxFile file(932);
    if (!file.Open(path, CQxFile::ModeWrite | CQxFile::ModeTruncate)) {
        SetMessageWordText(path);
        SetMessageOrigin(264 | 2 << 24);
        return -5;
    }
    // Rebuilding the index drops the line flags; break points, bookmarks and the DNC marks that
    // tell which lines to restore are kept across it.
    std::vector<uint32_t> flags(static_cast<size_t>(m_obj->GetLineCount()));
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] =
            m_obj->GetLineFlags(static_cast<int64_t>(i)) & (kLineBreakPoint | kLineDnc | kLineBookmark);
    // A text that keeps its own lines has no run marks; the buffer belongs to another text then.
    if (!m_obj->IsDetached()) {
        RestoreBlockSeparators();
        // The macro debugger's call and loop marks of the libraries go too: the rebuilt store and
        // a later step must not meet a mark of a call that is over.
        ResetDumstop();
        m_obj->RebuildLines();
    }
    // Break points go back only after writing: their mark replaces the line feed in the buffer.
    flags.resize(std::min<size_t>(flags.size(), static_cast<size_t>(m_obj->GetLineCount())));
    for (size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] & ~kLineBreakPoint)
            m_obj->SetLineFlags(static_cast<int64_t>(i), flags[i] & ~kLineBreakPoint, 0);
    }
    const ContinuedBlockSetting& cont = GetContinuedBlockSetting();
    const bool continued = cont.on != 0 && cont.character != 0;
    const bool dnc = DncTableInUse();
    const int64_t first = m_obj->GetFirstMaclibLine();
    const int64_t end = first >= 0 ? first : m_obj->GetLineCount();
    // The line feed that separates the program from the appended libraries is not program text:
    // writing it would add an empty line at every save. It is that line only while it is still
    // empty and ends the main text; text typed on it or inserted behind it is program text.
    const int64_t separator = first >= 1 && m_obj->IsMaclibSeparator(first - 1) ? first - 1 : -1;
    // Lines still as loaded that the continued-block rule would change go back as the file had them.
    std::unordered_map<int64_t, const CNcDataLineDnc*> fileLines;
    if (continued) {
        for (const CNcDataLineDnc* d : m_dncLines) {
            if (d->GetFileLines() && d->GetLineNo() >= 0) fileLines.emplace(d->GetLineNo(), d);
        }
    }
    std::wstring text;
    bool wroteAny = false;
    const auto write = [&file](std::wstring chars) {
        RestoreReservedChars(chars);
        file.WriteString(chars.c_str());
    };
    for (int64_t line = 0; line < end; ++line) {
        if (line == separator) continue;
        const auto asLoaded = fileLines.find(line);
        const CNcDataLineDnc* record = asLoaded != fileLines.end() ? asLoaded->second : nullptr;
        if (record && m_obj->GetLine(line, text) && text == record->GetLoadedText()) {
            text = *record->GetFileLines();
        } else if (continued || dnc) {
            if (!GetLineDnc(line, text)) continue;
            const size_t p = continued ? text.find(cont.character) : std::wstring::npos;
            if (p != std::wstring::npos && p >= 1) {
                // Joining put a space before the continuation character; any other character
                // before it belongs to the text and is kept.
                const size_t keep = text[p - 1] == L' ' ? p - 1 : p;
                write(text.substr(0, keep) + L"\n");
                wroteAny = true;
                text.erase(0, p);
            }
        } else if (!m_obj->GetLine(line, text)) {
            continue;
        }
        if (m_obj->HasLineFeed(line)) text += L'\n';
        write(text);
        wroteAny = wroteAny || !text.empty();
    }
    for (size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] & kLineBreakPoint) m_obj->SetLineFlags(static_cast<int64_t>(i), kLineBreakPoint, 0);
    }
    // A character without a code in the file's code page would be stored as the code page's
    // substitute: the file would no longer hold the program. It is not written at all.
    if (file.GetSubstitutionCount() > 0) {
        file.Discard();
        SetMessageWordText(path);
        SetMessageOrigin(264 | 2 << 24);
        return -5;
    }
    if (!file.Close()) {
        SetMessageWordText(path);
        SetMessageOrigin(264 | 2 << 24);
        return -5;
    }
    // The file only takes the place of its target once something was written to it: a text with
    // nothing to write would leave the former program there, or no file at all.
    if (!wroteAny) {
        platform::ReplacingFile empty;
        if (!empty.Open(path) || !empty.Commit()) {
            SetMessageWordText(path);
            SetMessageOrigin(264 | 2 << 24);
            return -5;
        }
    }
    return 0;
}

// The program as a file of it would hold it: the lines in front of the macro libraries with the
// DNC words of unchanged lines undone, each but a last one without line end followed by a line
// feed (a break point's mark stands for one).
std::wstring CNcData::GetProgramText() const {
    std::wstring all;
    if (!m_obj) return all;
    const int64_t first = m_obj->GetFirstMaclibLine();
    const int64_t end = first >= 0 ? first : m_obj->GetLineCount();
    const int64_t separator = first >= 1 && m_obj->IsMaclibSeparator(first - 1) ? first - 1 : -1;
    std::wstring text;
    for (int64_t line = 0; line < end; ++line) {
        if (line == separator || !GetLineDnc(line, text)) continue;
        all += text;
        if (line + 1 < end || m_obj->HasLineFeed(line) || IsBreakPoint(line)) all += L'\n';
    }
    return all;
}

long CNcData::ReadData(const wchar_t* path, int append) {
    if (!append) {
        delete m_obj;
        m_obj = nullptr;
    }
    if (path && path[0]) {
        CQxFile file(932);
        if (!OpenProgramFile(file, path)) {
            SetMessageWordText(path);
            SetMessageOrigin(159 | 1 << 24);
            return -5;
        }
        std::vector<std::wstring> lines = ReadProgramLines(file);
        file.Close();
        if (!m_obj) m_obj = CreateObj();
        m_obj->ReserveLines(static_cast<int64_t>(lines.size()));
        m_obj->ReserveText(static_cast<int64_t>(CQxFile::GetFileSize(path)));
        const ContinuedBlockSetting& cont = GetContinuedBlockSetting();
        const bool continued = cont.on != 0 && cont.character != 0;
        const bool dnc = DncTableInUse();
        const bool conv = !GetCharConversionTable().IsEmpty();
        for (std::wstring& text : lines) {
            if (!continued && !dnc && !conv) {
                AddLine(text);
                continue;
            }
            const int64_t i = GetLineCount();
            const int64_t t = continued && i > 0 && !text.empty() && text[0] == cont.character ? i - 1 : i;
            CNcDataLineDnc* record = dnc ? DncReplace(t, text) : nullptr;
            if (conv) ConvChar(text, 0);
            if (t == i) {
                AddLine(text);
            } else {
                // Joined directly in the store: the line's own DNC record must survive the join.
                std::wstring joined;
                m_obj->GetLine(t, joined);
                m_obj->SetLineText(t, joined + L" " + text);
                Changed();
            }
            if (record) {
                m_obj->SetLineFlags(t, kLineDnc, 0);
                if (!record->GetOwner()) {
                    record->SetOwner(this);
                    AddLineInfo(record);
                    m_dncLines.push_back(record);
                }
            }
        }
    } else if (!m_obj) {
        m_obj = CreateObj();
    }
    AddLine(L"\n");
    return 0;
}

long CNcData::ConvChar(std::wstring& text, int reverse) const {
    const CharConversionTable& conv = GetCharConversionTable();
    long total = 0;
    for (int i = 0; i < 16 && conv.from[i] != 0 && conv.to[i] != 0; ++i) {
        const wchar_t a = reverse ? conv.to[i] : conv.from[i];
        const wchar_t b = reverse ? conv.from[i] : conv.to[i];
        total += ReplaceWideChar(text, a, b);
    }
    return total;
}

CNcDataLineDnc* CNcData::DncReplace(int64_t line, std::wstring& text) {
    const DncWordTable& dnc = GetDncWordTable();
    CNcDataLineDnc* record = nullptr;
    // A continued line adds to the record of the line it joins.
    for (CNcDataLineDnc* d : m_dncLines) {
        if (d->GetLineNo() == line) record = d;
    }
    CNcDataLineDnc* created = nullptr;
    for (int i = 0; i < dnc.count && i < kDncWordCount && dnc.entries[i].inUse > 0; ++i) {
        if (ApplyReplacePair(dnc.entries[i], text, 0) == 0) continue;
        if (!record) record = created = new CNcDataLineDnc(nullptr, line);
        record->SetBit(i);
    }
    return created ? created : record;
}

int CNcData::GetLineDnc(int64_t line, std::wstring& out) const {
    if (!GetLine(line, out)) return 0;
    const CNcDataLineDnc* record = nullptr;
    for (const CNcDataLineDnc* d : m_dncLines) {
        if (d->GetLineNo() > line) break;
        if (d->GetLineNo() == line) {
            record = d;
            break;
        }
    }
    if (!record) return 1;
    // A record follows its line through edits; the line's flag does not survive a rebuild of the
    // line store.
    if (const std::wstring* source = record->GetSourceText()) {
        if (out == record->GetLoadedText()) out = *source;
        return 1;
    }
    if (!IsDncReplace(line)) return 1;
    const DncWordTable& dnc = GetDncWordTable();
    for (int i = kDncWordCount - 1; i >= 0; --i) {
        if (dnc.entries[i].inUse > 0 && record->GetBit(i))
            // A regular-expression replacement cannot be undone: the line shows as replaced.
            if (dnc.entries[i].regex == 0) ReplaceAllInText(out, dnc.entries[i].replace, dnc.entries[i].find);
    }
    return 1;
}
