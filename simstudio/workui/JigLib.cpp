/*
 * Keeps one library of numbered shapes in memory and moves it between XML sections, flat
 * tagWrkJigInterface records and the kernel's sample packs. Read fills m_items from the document,
 * GetItem and AddItem translate entries to and from records, and ImportSamples replaces the whole
 * list from the kernel. Adding, deleting and importing change memory and set m_bModified; the
 * document gets the result when Write runs. The kind given at construction picks the section name
 * and decides whether jaw data is handled.
 */
#include "simstudio/workui/JigLib.h"

#include "simstudio/workui/SetWrkJigPage.h"
#include "simstudio/workui/ShapeSelCalls.h"

#include "nckernel/GuiPackParams.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "platform/FileSystem.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

namespace {
constexpr int kCommentUnits = 64;

std::wstring Res(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

// The names are upper case because LastSampleSection folds just the document's side of its
// comparison. An unknown kind gives an empty name, which leaves Read with no entries and makes
// Write return before it sets a section.
const wchar_t* SectionOf(int kind) {
    switch (kind) {
    case jiglib_kind::kWork: return L"WORK";
    case jiglib_kind::kJig: return L"JIG";
    case jiglib_kind::kChuck: return L"CHUCK";
    default: return L"";
    }
}

std::wstring Numbered(const std::wstring& base, long n) {
    return base + std::to_wstring(n);
}

// A library number: beyond 32 bits it stays at the range's end rather than wrapping onto another.
std::int32_t Number32(long value) {
    return static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// The longest leading part that forms a decimal integer; 0 without one. Held to the 32-bit range.
long LeadingInteger(const std::wstring& text) {
    // Text after the digits is ignored: " -12 mm" gives -12, and a sign with no digit after it
    // gives 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    long value = 0;
    // The running value stops one past INT32_MAX, so a long row of digits cannot keep growing it
    // while "-2147483648" still comes out exact. "99999999999" ends as 2147483647.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = std::min(value * 10 + (text[i] - L'0'), static_cast<long>(INT32_MAX) + 1);
    return Number32(negative ? -value : value);
}

// The highest i for which the document holds the sample section kind + i ("%s%ld", found as the
// lookups find it, ignoring ASCII case); -1 without one.
long LastSampleSection(CQxXML& xml, const std::wstring& kind) {
    std::wstring* names = nullptr;
    const unsigned count = xml.GetSectionNames(names);
    long last = -1;
    for (unsigned s = 0; s < count; ++s) {
        const std::wstring& name = names[s];
        // The bare kind name is the section holding the count, so it is no sample. At most nine
        // digits may follow, which keeps the number within 32 bits.
        if (name.size() <= kind.size() || name.size() > kind.size() + 9) continue;
        bool same = true;
        for (std::size_t i = 0; i < kind.size() && same; ++i)
            same = (name[i] >= L'a' && name[i] <= L'z' ? name[i] - L'a' + L'A' : name[i]) == kind[i];
        if (!same) continue;
        const std::wstring digits = name.substr(kind.size());
        if (digits.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
        // Lookups build their names with Numbered, which writes no leading zeros: "WORK7" can be
        // found again, "WORK07" cannot.
        if (digits.size() > 1 && digits[0] == L'0') continue;
        last = std::max(last, LeadingInteger(digits));
    }
    // GetSectionNames leaves the array to its caller.
    delete[] names;
    return last;
}

// A shape file as the record and the shape packs after it carry it (259 UTF-16 units): a longer
// path, cut, would name another file, so none is handed out.
std::wstring RecordPath(const std::wstring& path) {
    // Counts UTF-16 units, not wchar_t: where wchar_t is 32 bits wide, a character outside the
    // basic plane is one wchar_t but takes two units in the record.
    return platform::Utf16Length(path) > static_cast<std::size_t>(kWorkPathLen - 1) ? std::wstring() : path;
}

std::wstring ParamText(double value, int decimals) {
    return WjTrimmedText(value, decimals);
}

std::wstring PackPathText(const tagGUIPackParams& pack, int slot) {
    return platform::GetUtf16(pack.szPath[slot]);
}
std::wstring PackStringText(const tagGUIPackParams& pack, int slot) {
    return platform::GetUtf16(pack.szText[slot]);
}
} // namespace

std::wstring WjRecordComment(const tagWrkJigInterface& record) {
    char16_t units[kCommentUnits];
    std::memcpy(units, record.block, sizeof units);
    return platform::GetUtf16(units);
}

void WjSetRecordComment(tagWrkJigInterface& record, const std::wstring& text) {
    // Clearing the block first leaves zeros behind the copied units, so no tail of a longer
    // earlier comment survives.
    std::memset(record.block, 0, sizeof record.block);
    char16_t units[kJigLibNameChars + 1];
    const std::size_t n = platform::PutUtf16(units, text);
    std::memcpy(record.block, units, n * sizeof(char16_t));
}

CWrkJigLIB::CWrkJigLIB(const std::wstring& fileName, int kind, JigLibEnv env)
    : m_xml(std::make_unique<CQxXML>()), m_strSection(SectionOf(kind)), m_nKind(kind), m_env(std::move(env)) {
    // With perMachine 0, libPath is the complete file path and fileName is not used. Otherwise
    // libPath, or dataFolder when it is empty, is a folder: "D:/lib" and "work.xml" give
    // "D:/lib/work.xml".
    if (m_env.perMachine == 0) {
        m_strPath = m_env.libPath;
    } else {
        std::wstring folder = m_env.libPath.empty() ? m_env.dataFolder : m_env.libPath;
        if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
        m_strPath = folder + fileName;
    }
}

CWrkJigLIB::~CWrkJigLIB() = default;

void CWrkJigLIB::LoadDocument() {
    m_xml->SetRootName(L"WRKJIG");
    m_xml->Load(m_strPath.c_str());
    if (m_xml->IsLoaded()) m_bLoaded = 1;
}

long CWrkJigLIB::Read() {
    std::error_code error;
    // Without a file the entries already in m_items stay as they are, and the cleared flag makes a
    // later Write try the load again.
    if (m_strPath.empty() || !std::filesystem::exists(platform::NativePath(m_strPath), error)) {
        m_bLoaded = 0;
        return 0;
    }
    LoadDocument();
    const wchar_t* section = m_strSection.c_str();
    // ID has two meanings: in the kind's own section it is the number of samples, in a numbered
    // section it is that sample's library number. A count of 5000 with WORK11 as the last sample
    // section is cut to 12.
    long n = m_strSection.empty() ? 0 : std::max(0L, m_xml->GetInt(section, L"ID", 0));
    // Records past the last sample section could only be empty: a damaged count must not size the
    // library (nor make it look up every number up to it).
    n = std::min(n, LastSampleSection(*m_xml, m_strSection) + 1);
    m_items.assign(static_cast<std::size_t>(n), WRKJIGLIBDATA{});
    for (long i = 0; i < n; ++i) {
        const std::wstring s = Numbered(m_strSection, i);
        const long id = m_xml->GetInt(s.c_str(), L"ID", -1);
        // A missing or negative number leaves a default entry in place, so the index in m_items
        // still equals the section's number.
        if (id < 0) continue;
        WRKJIGLIBDATA data;
        data.nId = Number32(id);
        data.strComment = m_xml->GetString(s.c_str(), L"COMMENT", L"");
        data.nForm = Number32(m_xml->GetInt(s.c_str(), L"FORM", 0));
        data.strFile = m_xml->GetString(s.c_str(), L"FILE", L"");
        for (int k = 0; k < 13; ++k) {
            const std::wstring text = m_xml->GetString(s.c_str(), Numbered(L"PARAM", k).c_str(), L"");
            // An absent parameter reads as 0, the counterpart of Write leaving out values close to
            // zero.
            data.dParam[static_cast<std::size_t>(k)] = text.empty() ? 0 : WjTextToDouble(text);
        }
        if (m_nKind == jiglib_kind::kChuck) {
            data.nJawForm = Number32(m_xml->GetInt(s.c_str(), L"JAWFORM", 0));
            data.strJawFile = m_xml->GetString(s.c_str(), L"JAWFILE", L"");
            for (int k = 0; k < 13; ++k) {
                const std::wstring text = m_xml->GetString(s.c_str(), Numbered(L"JAWPARAM", k).c_str(), L"");
                data.dJawParam[static_cast<std::size_t>(k)] = text.empty() ? 0 : WjTextToDouble(text);
            }
        }
        m_items[static_cast<std::size_t>(i)] = std::move(data);
    }
    return m_bLoaded ? 1 : 0;
}

long CWrkJigLIB::Write() {
    // Loading first brings in what the file already holds, so sections of other kinds are in the
    // document beside the ones set here.
    if (!m_bLoaded) LoadDocument();
    if (m_strSection.empty()) return 0;
    const long n = static_cast<long>(m_items.size());
    m_xml->EmptySection(m_strSection.c_str());
    m_xml->SetInt(m_strSection.c_str(), L"ID", n);
    const auto params = [this](const std::wstring& section, const wchar_t* key, const std::array<double, 13>& values) {
        for (int k = 0; k < 13; ++k) {
            const double v = values[static_cast<std::size_t>(k)];
            // Leaving a value out works because its section was emptied beforehand; otherwise an
            // old value would remain under the key and come back on the next Read.
            if (std::fabs(v) <= 1e-10) continue;
            m_xml->SetString(section.c_str(), Numbered(key, k).c_str(), ParamText(v, m_env.decimals).c_str());
        }
    };
    for (long j = 0; j < n; ++j) {
        const WRKJIGLIBDATA& data = m_items[static_cast<std::size_t>(j)];
        const std::wstring s = Numbered(m_strSection, j);
        m_xml->EmptySection(s.c_str());
        m_xml->SetInt(s.c_str(), L"ID", data.nId);
        m_xml->SetString(s.c_str(), L"COMMENT", data.strComment.c_str());
        m_xml->SetInt(s.c_str(), L"FORM", data.nForm);
        m_xml->SetString(s.c_str(), L"FILE", data.strFile.c_str());
        params(s, L"PARAM", data.dParam);
        if (m_nKind == jiglib_kind::kChuck) {
            m_xml->SetInt(s.c_str(), L"JAWFORM", data.nJawForm);
            m_xml->SetString(s.c_str(), L"JAWFILE", data.strJawFile.c_str());
            params(s, L"JAWPARAM", data.dJawParam);
        }
    }
    return 0;
}

// The record is both question and answer. Index -1 looks for record->id; an index from 0 counts
// just the entries whose form equals record->form. With forms 2, 1, 2 in the library, form 2 and
// index 1 give the third entry. When nothing matches, the result is -1 and the record is
// unchanged. For kinds other than chuck the jaw fields keep the caller's values.
long CWrkJigLIB::GetItem(long index, tagWrkJigInterface* record) const {
    if (record == nullptr) return -1;
    const WRKJIGLIBDATA* found = nullptr;
    long seen = 0;
    for (const WRKJIGLIBDATA& data : m_items) {
        if (index == -1 ? data.nId == record->id : data.nForm == record->form && seen++ == index) {
            found = &data;
            break;
        }
    }
    if (found == nullptr || index < -1) return -1;
    record->id = found->nId;
    WjSetRecordComment(*record, found->strComment);
    record->form = found->nForm;
    for (int k = 0; k < 13; ++k)
        record->param[k] = found->dParam[static_cast<std::size_t>(k)];
    WjSetRecordText(record->path, kWorkPathLen, RecordPath(found->strFile), kWorkPathLen - 1);
    if (m_nKind == jiglib_kind::kChuck) {
        record->jawform = found->nJawForm;
        for (int k = 0; k < 13; ++k)
            record->jawparam[k] = found->dJawParam[static_cast<std::size_t>(k)];
        WjSetRecordText(record->jawpath, kWorkPathLen, RecordPath(found->strJawFile), kWorkPathLen - 1);
    }
    return 0;
}

long CWrkJigLIB::AddItem(const tagWrkJigInterface* record) {
    if (record == nullptr) return -1;
    WRKJIGLIBDATA data;
    data.nId = record->id;
    data.strComment = WjRecordComment(*record);
    data.nForm = record->form;
    for (int k = 0; k < 13; ++k)
        data.dParam[static_cast<std::size_t>(k)] = record->param[k];
    data.strFile = WjRecordText(record->path, kWorkPathLen);
    if (m_nKind == jiglib_kind::kChuck) {
        data.nJawForm = record->jawform;
        for (int k = 0; k < 13; ++k)
            data.dJawParam[static_cast<std::size_t>(k)] = record->jawparam[k];
        data.strJawFile = WjRecordText(record->jawpath, kWorkPathLen);
    }
    // Numbers are kept unique here: an entry with the same number is replaced in its place, and
    // only after a yes.
    const auto same = std::find_if(m_items.begin(), m_items.end(),
                                   [&](const WRKJIGLIBDATA& d) { return d.nId == record->id; });
    if (same != m_items.end()) {
        const std::wstring question = std::to_wstring(record->id) + Res(40002);
        // A missing callback counts as no. Declining also returns 0, so the return value does not
        // tell whether the entry was stored.
        if (!m_env.askYesNo || !m_env.askYesNo(question)) return 0;
        *same = std::move(data);
    } else {
        m_items.push_back(std::move(data));
    }
    m_bModified = 1;
    return 0;
}

long CWrkJigLIB::ImportSamples() {
    ShapeSelCalls* kernel = m_env.kernel;
    // From here on each way out calls guiTermSampleWJ; a failed init returns without it.
    if (kernel == nullptr || kernel->guiInitSampleWJ() != 0) return 0;
    auto pack = std::make_unique<tagGUIPackParams>();
    kernel->guiResetSampleWJ(1);
    long count = 0;
    std::memset(pack.get(), 0, sizeof *pack);
    // The first pass only counts, so the list can be sized; the reset after it takes the kernel
    // back to the first sample for the second pass. The old entries are dropped even if no sample
    // is found.
    while (kernel->guiGetNextSampleWJ(-1, pack.get()) != 0)
        ++count;
    m_items.assign(static_cast<std::size_t>(count), WRKJIGLIBDATA{});
    if (count == 0) {
        kernel->guiTermSampleWJ();
        return 0;
    }
    kernel->guiResetSampleWJ(1);
    for (long i = 0; i < count; ++i) {
        std::memset(pack.get(), 0, sizeof *pack);
        if (kernel->guiGetNextSampleWJ(-1, pack.get()) == 0) break;
        // The name must be copied out now, because the same pack is cleared and reused to fetch
        // the sample's shape.
        const std::wstring name = PackStringText(*pack, 0);
        WRKJIGLIBDATA data;
        // The library number is the start of the sample's name: "12 flange" becomes 12, a name
        // without leading digits becomes 0.
        data.nId = Number32(LeadingInteger(name));
        data.strComment = PackStringText(*pack, 1);
        std::memset(pack.get(), 0, sizeof *pack);
        kernel->guiGetSampleWJ(1, name.c_str(), 256, pack.get());
        data.nForm = PackIntSlot(*pack, 0);
        for (int k = 0; k < 13; ++k)
            data.dParam[static_cast<std::size_t>(k)] = pack->dValue[k];
        data.strFile = PackPathText(*pack, 0);
        m_items[static_cast<std::size_t>(i)] = std::move(data);
    }
    m_bModified = 1;
    kernel->guiTermSampleWJ();
    return 1;
}

std::int32_t CWrkJigLIB::DeleteItem(std::int32_t number) {
    std::int32_t form = 0;
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const WRKJIGLIBDATA& d) { return d.nId == number; });
    if (it != m_items.end()) {
        // The form has to be read before erase invalidates the iterator. Only the first entry with
        // the number goes; 0 comes back when there is none.
        form = it->nForm;
        m_items.erase(it);
    }
    m_bModified = 1;
    return form;
}

// For the same form, GetItem accepts indexes from 0 up to this count minus one.
long CWrkJigLIB::CountOfKind(std::int32_t form) const {
    return static_cast<long>(
        std::count_if(m_items.begin(), m_items.end(), [form](const WRKJIGLIBDATA& d) { return d.nForm == form; }));
}

// Gives the smallest unused number from 1 up: with 1, 2 and 4 taken it is 3, and an empty library
// gives 1. Zero, negative and repeated numbers do not affect the search.
std::int32_t CWrkJigLIB::FreeNumber() const {
    std::set<std::int32_t> used;
    for (const WRKJIGLIBDATA& d : m_items)
        used.insert(d.nId);
    std::int32_t n = 1;
    while (used.count(n))
        ++n;
    return n;
}
