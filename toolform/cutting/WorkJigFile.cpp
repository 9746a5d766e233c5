// The work-jig file: one definition per line (section word, ID, name, shape word), then its
// shape-file path and its values on lines starting with "<". Lines end in CR LF (the file's
// writer turns each line feed into both).
#include "toolform/qxlworkjig.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "cutsolid/slutil.h"
#include "platform/FileSystem.h"
#include "toolform/cutting/CwjCodes.h"

namespace {

constexpr unsigned kLineLength = 256;
constexpr size_t kIdLength = 14;
constexpr size_t kNameLength = 63;
constexpr size_t kPathLength = 259;
// Lines are read as long as the longest the writer makes, a path line ("< " and the path); read at
// the definition lines' length, a path of more than 254 characters came back cut.
constexpr unsigned kReadLength = 2 + kPathLength;
constexpr int kFileFlag = 0x80;
constexpr int kCountMask = 0x7F;
// The reader's result is 65536 plus the largest group value in an int: larger groups would wrap.
constexpr unsigned long kMaxGroup = 32766;

struct Section {
    const wchar_t* word;
    const tagCwjDefLang* (*table)();
    tagCwjDef* tagWorkJig::*chain;
};

const Section kSections[] = {{L"STOCK", qxlCwjStockLang, &tagWorkJig::stocks},
                             {L"CHUCK", qxlCwjChuckLang, &tagWorkJig::chucks},
                             {L"JAW", qxlCwjJawLang, &tagWorkJig::jaws},
                             {L"JIG", qxlCwjJigLang, &tagWorkJig::jigs}};

// The values a shape is built from. A holed cylinder (its hole angle) and the outer and inner jaws
// (their step width) use one value behind their count; written with the counted values only, it came
// back 0 and the reloaded shape was another one. It follows them on their line, where a reader that
// takes the counted values only passes over it.
int UsedValues(uint32_t code) {
    const int count = static_cast<int>(code & kCountMask);
    switch (code & 0xFFFF) {
    case cwj::kCylinderEx:
    case cwj::kOuterJaw:
    case cwj::kInnerJaw:
    case cwj::kBlockJaw:
        return count + 1;
    default:
        return count;
    }
}

void CopyCut(wchar_t* target, const wchar_t* source, size_t length) {
    std::wcsncpy(target, source, length);
    target[length] = 0;
}

// "n@WORD" of a stock: the group value (n times 65536) and the word; false when malformed.
bool SplitGroup(const wchar_t* token, uint32_t& group, const wchar_t*& word) {
    group = 0;
    word = token;
    if (token[0] < L'1' || token[0] > L'9') return true;
    const wchar_t* at = std::wcschr(token, L'@');
    if (at == nullptr) return true; // digits without "@" name no word of the table
    unsigned long n = 0;
    for (const wchar_t* p = token; p < at; ++p) {
        if (*p < L'0' || *p > L'9') return false;
        n = n * 10 + static_cast<unsigned long>(*p - L'0');
        if (n > kMaxGroup) return false;
    }
    group = static_cast<uint32_t>(n) << 16;
    word = at + 1;
    return true;
}

class Reader {
public:
    explicit Reader(CQxFile& file) : m_file(file), m_items(SL_ITEM_COUNT) {}
    // The tokens of the next line; -2 at the end of the file. A continuation line's leading "<" is
    // no token of it; on a definition line it is one, and counts.
    int Next(bool continuation = false) {
        wchar_t line[kReadLength + 1];
        if (m_file.ReadLineToBuffer(line, kReadLength + 1) == nullptr) return -2;
        m_first = line[0];
        return slGetItem(continuation && m_first == L'<' ? line + 1 : line, m_items.data(), 0);
    }
    wchar_t First() const { return m_first; }
    const wchar_t* Item(int k) const { return m_items[static_cast<size_t>(k)]; }

private:
    CQxFile& m_file;
    std::vector<tagSLitem> m_items;
    wchar_t m_first = 0;
};

// The path line and the value lines of the definition; 0 or -1.
int ReadContinuation(Reader& reader, tagCwjDef& def) {
    if ((def.code & kFileFlag) != 0) {
        const int n = reader.Next(true);
        if (n < 0 || reader.First() != L'<') return -1;
        if (n > 0) CopyCut(def.path, reader.Item(0), kPathLength);
        std::replace(def.path, def.path + kPathLength, L'\b', L' ');
    }
    const int count = static_cast<int>(def.code & kCountMask);
    const int used = UsedValues(def.code);
    int read = 0;
    while (read < count) {
        const int n = reader.Next(true);
        if (n < 0 || reader.First() != L'<') return -1;
        for (int k = 0; k < n && read < used; ++k, ++read)
            if (read < 16) def.params[read] = std::wcstod(reader.Item(k), nullptr);
    }
    return 0;
}

// Stores the definition in its section; false when it cannot be added.
bool Store(tagWorkJig* w, const Section& section, const tagCwjDef& def) {
    tagCwjDef*& head = w->*section.chain;
    tagCwjDef* existing = nullptr;
    for (tagCwjDef* d = head; d != nullptr && existing == nullptr; d = d->next)
        if (std::wcscmp(d->id, def.id) == 0) existing = d;
    const bool stock = section.chain == &tagWorkJig::stocks;
    if (existing != nullptr && !(stock && (def.code >> 16) != 0)) {
        // Replaced in place: the old contents go, the link stays.
        qxlResetCwjCell(existing);
        tagCwjDef* next = existing->next;
        *existing = def;
        existing->next = next;
        return true;
    }
    if (stock) {
        if (existing != nullptr && (existing->code >> 16) != (def.code >> 16)) qxlEraseStock(w, existing);
        return qxlPutStock(w, &def) != nullptr;
    }
    if (section.chain == &tagWorkJig::chucks) return qxlPutChuck(w, &def) != nullptr;
    if (section.chain == &tagWorkJig::jaws) return qxlPutJaw(w, &def) != nullptr;
    return qxlPutJig(w, &def) != nullptr;
}

void AppendDefinition(std::wstring& out, const Section& section, const tagCwjDef& d, const wchar_t* word,
                      uint32_t& lastGroup, long& groupNumber) {
    wchar_t line[kLineLength * 4];
    const uint32_t group = d.code >> 16;
    if (group != 0) {
        if (group != lastGroup) {
            ++groupNumber;
            lastGroup = group;
        }
        FormatWideString(line, std::size(line), L"%s %s %s %1ld@%s", section.word, d.id, d.name, groupNumber, word);
    } else {
        FormatWideString(line, std::size(line), L"%s %s %s %s", section.word, d.id, d.name, word);
    }
    out += line;
    out += L"\n";
}

} // namespace

int qxlLoadWorkJig(tagWorkJig* workJig, const wchar_t* path) {
    if (workJig == nullptr || path == nullptr) return -1005;
    CQxFile file(932);
    if (!file.OpenForRead(path)) return -1005;
    Reader reader(file);
    uint32_t largestGroup = 0;
    for (;;) {
        const int n = reader.Next();
        if (n == 0) continue;
        if (n == -2 || (n >= 1 && n <= 3)) break;
        if (n < 0) return -1600; // a word longer than any the file can hold
        const Section* section = nullptr;
        for (const Section& s : kSections)
            if (std::wcscmp(reader.Item(0), s.word) == 0) section = &s;
        if (section == nullptr) return -1600;
        tagCwjDef def{};
        CopyCut(def.id, reader.Item(1), kIdLength);
        CopyCut(def.name, reader.Item(2), kNameLength);
        uint32_t group = 0;
        const wchar_t* word = reader.Item(3);
        if (section->chain == &tagWorkJig::stocks && !SplitGroup(reader.Item(3), group, word)) return -1600;
        const tagCwjDefLang* entry = qxlCwjLangToCode(section->table(), word);
        if (entry == nullptr) return -1600;
        def.code = entry->code + group;
        largestGroup = std::max(largestGroup, group);
        if (ReadContinuation(reader, def) != 0) return -1;
        if (!Store(workJig, *section, def)) return -1601;
    }
    return static_cast<int>(65536 + largestGroup);
}

int qxlRestoreWorkJig(const tagWorkJig* workJig, const wchar_t* path) {
    if (workJig == nullptr || path == nullptr) return -1004;
    // A read-only file is kept whoever saves: its bits, not the open, decide (a superuser's open
    // succeeds, and another user's failed only when the written copy was put in its place).
    if (platform::PathExists(path) && !IsWritableFile(path)) return -1004;
    CQxFile file(932);
    if (!file.OpenForWrite(path)) return IsWritableFile(path) ? -1005 : -1004;
    std::wstring out;
    uint32_t lastGroup = 0;
    long groupNumber = 0;
    int result = 0;
    for (const Section& section : kSections) {
        for (const tagCwjDef* d = workJig->*section.chain; d != nullptr && result == 0; d = d->next) {
            const tagCwjDefLang* entry = qxlCwjCodeToLang(section.table(), static_cast<int>(d->code & 0xFFFF));
            if (entry == nullptr) {
                result = -1600;
                break;
            }
            const int count = static_cast<int>(d->code & kCountMask);
            const int used = UsedValues(d->code);
            const bool fromFile = (d->code & kFileFlag) != 0;
            if (!fromFile && count == 0) continue;
            AppendDefinition(out, section, *d, entry->word, lastGroup, groupNumber);
            if (fromFile) {
                std::wstring p(d->path, std::wcslen(d->path));
                std::replace(p.begin(), p.end(), L' ', L'\b');
                if (p.size() > kPathLength) p.resize(kPathLength);
                out += L"< " + p + L"\n";
            }
            if (count > 0) {
                out += L"< ";
                for (int k = 0; k < std::min(used, 16); ++k) {
                    wchar_t value[64];
                    FormatWideString(value, std::size(value), L" %.3lf", d->params[k]);
                    out += value;
                }
                out += L"\n";
            }
        }
        if (result != 0) break;
    }
    file.WriteString(out.c_str());
    // A character the code page has no code for was written as its substitute and would read back
    // as another (a shape file path naming another file): the save fails and the former file stays.
    if (file.GetSubstitutionCount() > 0) {
        file.Discard();
        return -1;
    }
    // The file is made when it is closed: a missing folder or a read-only file shows only here.
    if (!file.Close()) {
        // The copy that could not be put in the target's place goes too: nothing is left beside it.
        if (!file.GetKeptTemporaryPath().empty()) platform::RemoveFile(file.GetKeptTemporaryPath());
        if (result == 0) return IsWritableFile(path) ? -1005 : -1004;
    }
    return result;
}
