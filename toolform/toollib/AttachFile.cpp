// The attachment ("IDX") file: numbered definition lines with their extended lines.
#include "toolform/qxltoollib.h"
#include "toolform/toollib/AttachLines.h"
#include "toolform/toollib/ToolFileText.h"

#include "common/QxFile.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace toollib {

namespace {

// Loads and saves attachment lists as text, one definition line per entry followed by its "<"
// lines. Loading splits each line into items, checks that its numbers are finite, parses it into a
// fresh attachment and links the entry only when that worked; the "<" lines then change the entry
// accepted last. Saving writes the same item order from a per-kind layout table, with part files
// relative to the data file's folder. The reader, the layout table and the word tables must
// therefore agree on every kind.
constexpr double kPi = 3.141592653589793;
constexpr double kMaxAngle = 0.5235987755982988;

// Cuts the text to capacity - 1 characters and always ends it with a zero, so a name slot of 64
// keeps 63. The capacity must be at least 1.
void CopyText(wchar_t* dest, size_t capacity, const wchar_t* text) {
    const size_t n = std::min(std::wcslen(text), capacity - 1);
    std::wmemcpy(dest, text, n);
    dest[n] = 0;
}

// A part file of the line, joined with the folder; an empty item stays empty. A joined path longer
// than the slot holds is refused (-1001): cut, it would name another file.
long TakePartFile(wchar_t* slot, const wchar_t* item, const wchar_t* folder) {
    if (!*item || !folder) {
        CopyText(slot, 260, item);
        return 0;
    }
    // The 2 extra characters leave room for a separator and the final zero.
    std::wstring joined(std::wcslen(folder) + std::wcslen(item) + 2, L'\0');
    if (const long r = qxlGetCombinePath(joined.data(), static_cast<long>(joined.size()), folder, item); r != 0)
        return r;
    // Measured up to the first zero, since the buffer's own size is larger than the path. The slot
    // of 260 takes 259 characters and the zero.
    if (std::wcslen(joined.c_str()) > 259) return -1001;
    CopyText(slot, 260, joined.c_str());
    return 0;
}

void TakeValues(tagAttachDef* def, tagSLitem* items, int first, int count) {
    for (int i = 0; i < count; ++i)
        def->values[i] = ReadDouble(items[first + i]);
}

// The optional ">p10" item at `at`, then the name.
void TakeAngleAndName(tagAttachDef* def, tagSLitem* items, int count, int at) {
    // The ">" prefix is what tells the angle from a name, and it moves the name one item on. With
    // at = 9, ">30 Arm" gives values[10] = 30 and takes the name from item 10; without the angle
    // the name is item 9 and values[10] keeps what it had.
    if (at < count && items[at][0] == L'>') {
        def->values[10] = ReadDouble(items[at] + 1);
        ++at;
    }
    if (at < count) CopyText(def->name, 64, items[at]);
}

// A name that would split into several items or start a comment is quoted.
bool NeedsQuotes(const wchar_t* text) {
    // 0x3000 is the ideographic space. An empty text needs no quotes.
    for (; *text; ++text)
        if (*text == L' ' || *text == L'\t' || *text == 0x3000 || *text == L'#') return true;
    return false;
}

// The text without its double quotes. The line has no way to carry one inside an item: a quote
// opens or closes a quoted item, and one that an item kept (a quote never closed) would split the
// saved line differently and take the rest of the line with it.
std::wstring WithoutQuotes(const wchar_t* text) {
    std::wstring out(text);
    std::erase(out, L'"');
    return out;
}

// The part file relative to the folder, in double quotes.
void WriteQuotedPath(std::wstring& out, const wchar_t* path, const wchar_t* folder) {
    wchar_t relative[260] = {};
    // Without a folder this stays empty, which selects the unchanged path below.
    if (folder) qxlGetRelativePath(relative, 260, folder, path);
    // A path with no relative form is written as it stands rather than lost.
    WriteLibraryText(out, L"\"%s\"", WithoutQuotes(relative[0] ? relative : path).c_str());
}

// The items after the kind word: the values, the part files, and whether a ">" angle may follow.
struct Layout {
    int values = 0;
    int files = 0;
    bool angle = false;
};

// Gives the item positions that the reader has as literal indexes: values start at item 2, then
// come the files, then the angle or the name. For IDX_UNIVERSAL, {3, 2} means values in items 2 to
// 4, files in 5 and 6 and the name in 7. A changed count here must be matched in
// ReadAttachDefLine, or saved lines would no longer load.
Layout LayoutOf(int32_t kind) {
    switch (kind) {
    case kAttachStdType1:
        return {8, 0, false};
    case kAttachStdBox:
        return {8, 0, true};
    case kAttachStdType2:
        return {6, 0, false};
    case kAttachStl:
    case kAttachStep:
        return {6, 1, false};
    case kAttachStdCyl:
        return {7, 0, true};
    case kAttachUniversal:
    case kAttachUniversalStep:
        return {3, 2, false};
    case kAttachUnivPdif:
    case kAttachUnivPdifStep:
        return {4, 2, false};
    case kAttachUnivEx:
    case kAttachUnivExStep:
        return {11, 2, false};
    case kAttachStdStl:
    case kAttachStdStep:
        return {0, 1, true};
    default:
        return {};
    }
}

bool Finite(const wchar_t* item) {
    bool finite = true;
    ReadDouble(item, &finite);
    return finite;
}

// Whether every item the line reads as a number is a finite one. Names and part files are text:
// judged as numbers, "Info" or "nan.stl" would refuse their line.
bool NumbersFinite(tagSLitem* items, int count) {
    const int first = 2;
    int last = first;
    if (std::wcscmp(items[0], L"<") == 0) {
        // C_PHASE reads one number, STEP_OPTION four, FIX_STL a part file.
        const long row = count > 1 ? FindWord(qxl_appendattdeflang, items[1]) : -1;
        const long code = row >= 0 ? qxl_appendattdeflang[row].code : 0;
        // The count limits the check to items the line really has. An unknown word or FIX_STL
        // leaves last equal to first, so nothing is checked.
        last = std::min(count, first + (code == 1 ? 1 : code == 2 ? 4 : 0));
    } else if (count > 1) {
        const long row = FindWord(qxl_attachdeflang, items[1]);
        const Layout layout = row >= 0 ? LayoutOf(qxl_attachdeflang[row].code) : Layout{};
        last = std::min(count, first + layout.values);
        // The same place where the reader looks for the angle: for ATT_STD_BOX 2 + 8 + 0 = 10.
        // Only the text after the ">" is judged as a number.
        const int angle = first + layout.values + layout.files;
        if (layout.angle && angle < count && items[angle][0] == L'>' && !Finite(items[angle] + 1))
            return false;
    }
    for (int i = first; i < last; ++i)
        if (!Finite(items[i])) return false;
    return true;
}

} // namespace

// Negative angles wrap into 0 up to 360 and larger ones into the range above 0 up to 360: -90
// gives 270, -720 gives 0, 450 gives 90 and 720 gives 360. Values already from 0 to 360 come back
// unchanged.
double BringInto360(double angle) {
    if (angle < 0) {
        const double r = std::fmod(angle, 360.0);
        return r < 0 ? r + 360 : 0;
    }
    if (angle > 360) {
        const double r = std::fmod(angle, 360.0);
        return r == 0 ? 360 : r;
    }
    return angle;
}

long ReadAttachDefLine(const std::wstring& line, tagAttachDef* def, const wchar_t* folder) {
    // The line is split in a copy, so the caller's string stays as it was.
    std::wstring text = line;
    tagSLitem* items = ScratchItems();
    const int n = slGetItem(text.data(), items, L'#');
    if (n <= 0) return -1001;
    const long row = FindWord(qxl_attachdeflang, items[1]);
    if (row < 0) {
        // Lets a caller tell an unknown kind word from the other cases that return -1001.
        def->unknownWord = 1;
        return -1001;
    }
    def->kind = qxl_attachdeflang[row].code;
    double* v = def->values;
    long status = 0;
    switch (def->kind) {
    // Succeeds without reading anything more; the list loader looks at the kind itself and drops
    // such an entry.
    case kAttachNotDefined:
        return 0;
    case kAttachStdType1:
        TakeValues(def, items, 2, 8);
        // The second value keeps its place on the line but is not used: whatever was read there
        // becomes 0.
        v[1] = 0;
        v[7] = BringInto360(v[7]);
        if (n > 10) CopyText(def->name, 64, items[10]);
        break;
    case kAttachStdType2:
        TakeValues(def, items, 2, 6);
        // Both values take the larger one, so 40 and 50 load as 50 and 50.
        v[0] = v[1] = std::max(v[0], v[1]);
        v[5] = BringInto360(v[5]);
        if (n >= 9) CopyText(def->name, 64, items[8]);
        break;
    case kAttachStl:
    case kAttachStep:
        TakeValues(def, items, 2, 6);
        status = TakePartFile(def->partFiles[0], items[8], folder);
        if (n >= 10) CopyText(def->name, 64, items[9]);
        break;
    case kAttachStdStl:
    case kAttachStdStep:
        status = TakePartFile(def->partFiles[0], items[2], folder);
        TakeAngleAndName(def, items, n, 3);
        break;
    case kAttachStdBox:
        TakeValues(def, items, 2, 8);
        v[7] = BringInto360(v[7]);
        TakeAngleAndName(def, items, n, 10);
        break;
    case kAttachStdCyl:
        TakeValues(def, items, 2, 7);
        v[6] = BringInto360(v[6]);
        TakeAngleAndName(def, items, n, 9);
        break;
    case kAttachUniversal:
    case kAttachUniversalStep:
        TakeValues(def, items, 2, 3);
        v[2] = BringInto360(v[2]);
        status = TakePartFile(def->partFiles[0], items[5], folder);
        // The second file is tried only after the first succeeded, so the first failure is the one
        // returned. The name is still taken after a failure, which leaves the definition partly
        // filled.
        if (status == 0) status = TakePartFile(def->partFiles[1], items[6], folder);
        if (n >= 8) CopyText(def->name, 64, items[7]);
        break;
    case kAttachUnivPdif:
    case kAttachUnivPdifStep:
        TakeValues(def, items, 2, 4);
        v[2] = BringInto360(v[2]);
        status = TakePartFile(def->partFiles[0], items[6], folder);
        if (status == 0) status = TakePartFile(def->partFiles[1], items[7], folder);
        if (n >= 9) CopyText(def->name, 64, items[8]);
        break;
    // Every table word without a case of its own lands here and is read as 11 values and two
    // files, so a new kind needs a case above.
    default: // the IDX_UNIV_EX kinds
        TakeValues(def, items, 2, 11);
        v[10] = BringInto360(v[10]);
        status = TakePartFile(def->partFiles[0], items[13], folder);
        if (status == 0) status = TakePartFile(def->partFiles[1], items[14], folder);
        if (n > 15) CopyText(def->name, 64, items[15]);
        break;
    }
    return status;
}

// A line with no word or an unknown one is ignored and counts as success, so it does not affect
// the load status.
long ReadAttachExtLine(tagSLitem* items, int count, tagAttachDef* def, const wchar_t* folder) {
    if (count < 2) return 0;
    const long row = FindWord(qxl_appendattdeflang, items[1]);
    if (row < 0) return 0;
    switch (qxl_appendattdeflang[row].code) {
    case 0:
        return TakePartFile(def->partFiles[2], items[2], folder);
    case 1:
        def->values[6] = BringInto360(ReadDouble(items[2]));
        return 0;
    default:
        for (int part = 0; part < 2; ++part) {
            // The angle is rounded in degrees before it becomes radians. The writer turns it back
            // into degrees and rounds the same way, so 20 is held as about 0.3491 and saved as
            // 20.0000 again.
            const double linear = slRoundNum(ReadDouble(items[2 + 2 * part]), -4);
            const double angle = slRoundNum(ReadDouble(items[3 + 2 * part]), -4) * kPi / 180;
            def->linearDeflection[part] = std::max(0.0, linear);
            // Negative deflections become 0, and the angle is limited to pi/6: an entry of 45
            // degrees is held as 30.
            def->angularDeflection[part] = std::clamp(angle, 0.0, kMaxAngle);
        }
        return 0;
    }
}

long WriteAttachDef(std::wstring& out, const tagAttachDef& def, const wchar_t* folder) {
    const long row = FindDefLangCode(qxl_attachdeflang, def.kind);
    if (row < 0) return -1001;
    WriteLibraryText(out, L"%s ", qxl_attachdeflang[row].word);
    // Drives both loops below, so values and files come out in the order in which the reader takes
    // them.
    const auto [values, files, angle] = LayoutOf(def.kind);
    for (int i = 0; i < values; ++i)
        WriteLibraryText(out, L"%.4lf ", def.values[i]);
    for (int i = 0; i < files; ++i) {
        WriteQuotedPath(out, def.partFiles[i], folder);
        out += L" ";
    }
    // Left out when it is practically 0; a freshly created definition then still loads as 0.
    if (angle && std::fabs(def.values[10]) > 1e-10) WriteLibraryText(out, L">%.4lf ", def.values[10]);
    if (def.kind != kAttachNotDefined) {
        // Quoted, or only its first word (the text before a '#') would come back.
        const std::wstring name = WithoutQuotes(def.name);
        WriteLibraryText(out, NeedsQuotes(name.c_str()) ? L"\"%s\" " : L"%s ", name.c_str());
    }
    // The main line ends before the extended lines start, because the loader applies a "<" line to
    // the definition before it.
    out += L"\n";
    if (def.partFiles[2][0]) {
        WriteLibraryText(out, L"%c  %s ", L'<', L"FIX_STL");
        WriteQuotedPath(out, def.partFiles[2], folder);
        out += L"\n";
    }
    auto degrees = [](double radians) { return slRoundNum(radians * 180 / kPi, -4); };
    // These kinds have six values on the main line, so values[6] would be lost without a line of
    // its own.
    if (def.kind == kAttachStl || def.kind == kAttachStep)
        WriteLibraryText(out, L"%c    %s %.4lf\n", L'<', L"C_PHASE", def.values[6]);
    if (def.kind == kAttachStep || def.kind == kAttachStdStep)
        WriteLibraryText(out, L"%c    %s %.4lf %.4lf\n", L'<', L"STEP_OPTION",
                         slRoundNum(def.linearDeflection[0], -4), degrees(def.angularDeflection[0]));
    // Kinds with two converted part files write four numbers, one pair per part, where the
    // single-file STEP kinds write two.
    if (def.kind == kAttachUniversalStep || def.kind == kAttachUnivPdifStep || def.kind == kAttachUnivExStep)
        WriteLibraryText(out, L"%c    %s %.4lf %.4lf %.4lf %.4lf\n", L'<', L"STEP_OPTION",
                         slRoundNum(def.linearDeflection[0], -4), degrees(def.angularDeflection[0]),
                         slRoundNum(def.linearDeflection[1], -4), degrees(def.angularDeflection[1]));
    return 0;
}

// The folder of a data file with its final separator, for relative part files.
std::wstring FolderOf(const wchar_t* path, long& status) {
    wchar_t folder[SL_PATH_LENGTH] = {}, name[SL_PATH_LENGTH] = {};
    status = slGetFileName(path, folder, SL_PATH_LENGTH, name, SL_PATH_LENGTH);
    // The folder as the path spells it, separator included, so joined paths keep one style.
    const std::wstring text(path);
    // Accepts either separator and keeps it: "lib\heads.dat" gives "lib\", and a bare file name
    // gives an empty folder.
    const size_t cut = text.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : text.substr(0, cut + 1);
}

} // namespace toollib

// Adds the file's entries to the list without replacing any that exist. A bad line does not stop
// the load: the rest is still read and the first failure is returned, so a nonzero result can come
// with new entries. Bad arguments give -1001 and a file that cannot be opened -1005, both with the
// list untouched.
long qxlLoadAttachList(tagAttachList** head, const wchar_t* path) {
    if (!head || !path || !*path) return -1001;
    CQxFile file;
    if (!file.OpenForRead(path)) return -1005;
    long first = 0;
    auto record = [&first](long status) {
        if (status != 0 && first == 0) first = status;
    };
    long folderStatus = 0;
    const std::wstring folder = toollib::FolderOf(path, folderStatus);
    record(folderStatus);

    std::unique_ptr<tagSLitem[]> items(new tagSLitem[SL_ITEM_COUNT]);
    std::vector<tagAttachList*> added;
    tagAttachList* current = nullptr;
    toollib::LineReader lines(file);
    std::wstring line;
    bool refused = false;
    // At most 1000 entries are added in one load.
    while (added.size() < 1000 && lines.Next(line, refused)) {
        std::wstring text = line;
        const int n = refused ? -1 : slGetItem(text.data(), items.get(), L'#');
        // A line without items leaves current alone, so it may stand between a definition and its
        // extended lines.
        if (n == 0) continue;
        if (n < 0 || !toollib::NumbersFinite(items.get(), n)) {
            record(-1001);
            // Without this, the extended lines after a bad definition would change the entry
            // before it.
            current = nullptr;
            continue;
        }
        if (std::wcscmp(items[0], L"<") == 0) {
            // An extended line with no accepted definition before it is skipped without a status.
            if (current)
                record(toollib::ReadAttachExtLine(items.get(), n, current->attachment->definition,
                                                  folder.c_str()));
            continue;
        }
        if (std::wcsncmp(items[0], L"IDX", 3) != 0) continue;
        // Cleared before the number is checked, so the extended lines of a skipped duplicate do
        // not reach the previous entry.
        current = nullptr;
        const int32_t raw = toollib::ReadLong(items[0] + 3);
        // The sign is dropped, so IDX-5 is number 5. INT32_MIN has no positive counterpart in 32
        // bits and is mapped to a value that the limit below turns away.
        const long number = raw == INT32_MIN ? INT32_MAX : std::abs(raw);
        // The first entry with a number wins, including one that was in the list before the load;
        // later ones are skipped without a status.
        if (number >= 1000 || qxlGetAttachList(head, number)) continue;
        auto* entry = new (std::nothrow) tagAttachList{nullptr, static_cast<int32_t>(number), nullptr};
        if (!entry) continue;
        entry->attachment = qxlCreateAttachment();
        if (!entry->attachment) {
            // Only the entries of this load go; what the list held before stays.
            delete entry;
            for (tagAttachList* e : added)
                qxlDeleteAttachList(head, e->number);
            return -1006;
        }
        // Parses the untouched line again, since text has already been handed to the item
        // splitter.
        const long status = toollib::ReadAttachDefLine(line, entry->attachment->definition, folder.c_str());
        if (status == 0 && entry->attachment->definition->kind != kAttachNotDefined) {
            entry->next = *head;
            *head = entry;
            added.push_back(entry);
            current = entry;
        } else {
            record(status);
            qxlDestroyAttachment(entry->attachment);
            delete entry;
        }
    }
    return first;
}

long qxlSaveAttachList(tagAttachList** head, const wchar_t* path) {
    if (!head || !path || !*path) return -1001;
    long folderStatus = 0;
    const std::wstring folder = toollib::FolderOf(path, folderStatus);
    std::wstring out;
    for (const tagAttachList* e = *head; e; e = e->next) {
        if (!e->attachment || !e->attachment->definition) continue;
        // Checked before the number is written: WriteAttachDef would refuse such a kind too, but
        // only after its "IDX" prefix was already in the text.
        if (FindDefLangCode(qxl_attachdeflang, e->attachment->definition->kind) < 0) continue;
        toollib::WriteLibraryText(out, L"%s%ld ", L"IDX", static_cast<long>(e->number));
        toollib::WriteAttachDef(out, *e->attachment->definition, folder.c_str());
    }
    // The whole text is ready in memory before the file is written.
    return toollib::WriteTextFile(path, out);
}
