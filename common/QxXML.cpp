/*
 * Keeps a settings document of sections and keys in memory, filled by Load and written back by
 * Save. Load parses the file, unescapes the values and sets m_loaded, without which GetString and
 * GetInt return their defaults and SetValue changes nothing. The setters and deleters work through
 * SetValue, which raises m_modified; Save lowers it once the file is closed, and the destructor
 * saves to the last loaded path while it is still raised. XmlEscape and XmlUnescape must stay
 * opposites, or values change between a save and the next load.
 */
#include "common/QxXML.h"

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "common/QxXMLParser.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <unordered_set>

namespace {

// Folds ASCII letters alone, by hand, so the result does not depend on the locale; b must not be
// null.
bool SameName(const std::wstring& a, const wchar_t* b) {
    const size_t n = std::wcslen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
        if (x != y) return false;
    }
    return true;
}

// The name as SameName compares it (ASCII letters in lower case), for the sets of names a load keeps.
std::wstring FoldedName(const std::wstring& name) {
    // Must fold exactly as SameName does, or a load would keep names that FindSection and FindKey
    // cannot tell apart.
    std::wstring folded = name;
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return folded;
}

bool IsEmpty(const wchar_t* s) {
    return !s || !*s;
}

// A line made by the bounded formatter into a string of exactly the needed length; empty when
// formatting fails.
template <typename... Args> std::wstring FormatLine(const wchar_t* format, Args... args) {
    // Formats twice, first to measure and then to store, so the arguments are used twice and must
    // be plain printf types: a c_str(), not a std::wstring.
    const int length = CountFormattedLength(format, args...);
    if (length <= 0) return {};
    std::wstring line(static_cast<size_t>(length) + 1, L'\0');
    if (FormatWideString(line.data(), line.size(), format, args...) <= 0) return {};
    line.resize(static_cast<size_t>(length));
    return line;
}

bool IsSurrogate(wchar_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    return u >= 0xD800 && u <= 0xDFFF;
}

// "&#55296;" .. "&#57343;", exactly as XmlEscape writes them, back to the surrogate.
void UnescapeSurrogates(std::wstring& text) {
    constexpr size_t kLength = 8; // "&#" five digits ";"
    for (size_t at = text.find(L"&#"); at != std::wstring::npos; at = text.find(L"&#", at + 1)) {
        // Eight characters from at are required, which keeps at + 7 inside the text. "&#55296;"
        // becomes U+D800, while "&#65;" is left alone.
        if (text.size() - at < kLength || text[at + 7] != L';' || text[at + 2] == L'0') continue;
        std::uint32_t value = 0;
        bool digits = true;
        for (size_t i = at + 2; i < at + 7 && digits; ++i) {
            digits = text[i] >= L'0' && text[i] <= L'9';
            value = value * 10 + static_cast<std::uint32_t>(text[i] - L'0');
        }
        if (digits && value >= 0xD800 && value <= 0xDFFF) text.replace(at, kLength, 1, static_cast<wchar_t>(value));
    }
}

} // namespace

std::wstring XmlEscape(const std::wstring& text) {
    std::wstring out = text;
    // Comes first, or the ampersands of the references added below would be escaped again and "<"
    // would end as "&amp;lt;".
    WideReplaceAll(out, L"&", L"&amp;");
    WideReplaceAll(out, L"'", L"&apos;");
    WideReplaceAll(out, L"\"", L"&quot;");
    WideReplaceAll(out, L">", L"&gt;");
    WideReplaceAll(out, L"<", L"&lt;");
    // The reader turns tabs and line breaks of a text into spaces and trims blanks at its ends; as
    // character references they come back as they were.
    WideReplaceAll(out, L"\t", L"&#9;");
    WideReplaceAll(out, L"\n", L"&#10;");
    WideReplaceAll(out, L"\r", L"&#13;");
    // A lone surrogate (a file name's byte that is no UTF-8 arrives as U+DC80..U+DCFF) has no UTF-8
    // form and was written as U+FFFD, which names another file at the next load.
    if (std::any_of(out.begin(), out.end(), IsSurrogate)) {
        std::wstring referenced;
        for (const wchar_t c : out) {
            if (IsSurrogate(c))
                referenced += L"&#" + std::to_wstring(static_cast<unsigned long>(c)) + L";";
            else
                referenced += c;
        }
        out = std::move(referenced);
    }
    size_t begin = out.find_first_not_of(L' ');
    // For a text of blanks alone, begin and end are both its size, so the first loop writes them
    // all and the second none. A blank between words stays: " a b" gives "&#32;a b".
    if (begin == std::wstring::npos) begin = out.size();
    const size_t end = begin == out.size() ? begin : out.find_last_not_of(L' ') + 1;
    std::wstring kept;
    for (size_t i = 0; i < begin; ++i)
        kept += L"&#32;";
    kept.append(out, begin, end - begin);
    for (size_t i = end; i < out.size(); ++i)
        kept += L"&#32;";
    return kept;
}

std::wstring XmlUnescape(const std::wstring& text) {
    std::wstring out = text;
    // Only the references the writer makes; before "&amp;" so that an escaped "&#10;" stays text.
    WideReplaceAll(out, L"&#9;", L"\t");
    WideReplaceAll(out, L"&#10;", L"\n");
    WideReplaceAll(out, L"&#13;", L"\r");
    WideReplaceAll(out, L"&#32;", L" ");
    UnescapeSurrogates(out);
    WideReplaceAll(out, L"&lt;", L"<");
    WideReplaceAll(out, L"&gt;", L">");
    WideReplaceAll(out, L"&quot;", L"\"");
    WideReplaceAll(out, L"&apos;", L"'");
    // Comes last so that what it uncovers is not read again: "&amp;lt;" gives "&lt;", not "<".
    WideReplaceAll(out, L"&amp;", L"&");
    return out;
}

CQxXML::CQxXML() : m_rootName(L"config") {}

CQxXML::~CQxXML() {
    if (m_modified) Save(m_path.c_str());
}

void CQxXML::SetRootName(const wchar_t* name) {
    m_rootName = name ? name : L"";
}

void CQxXML::Clear() {
    m_sections.Release();
}

XmlSection* CQxXML::AddSection(const wchar_t* name) {
    // Makes no check for a duplicate; callers look the name up first. The name must not be null.
    XmlSection& section = m_sections.PushBack();
    section.name = name;
    return &section;
}

bool CQxXML::Load(const wchar_t* path) {
    m_path.clear();
    Clear();
    m_readError = 0;
    m_path = path ? path : L"";
    m_modified = 0;

    CQxXMLParser parser;
    if (!parser.ReadFile(path)) {
        // Even after an earlier load: a document left usable would write its changes over the file
        // that did not parse.
        m_loaded = 0;
        return false;
    }
    const CQxXMLElm& document = parser.Document();
    if (document.name != m_rootName) {
        // The file parsed but has another root: the result is false, yet the document counts as
        // loaded and is empty, so values can be set.
        m_loaded = 1;
        return false;
    }
    // Names met so far are kept in sets: looking each one up in the lists made a file of many keys
    // take quadratic time.
    std::unordered_set<std::wstring> sectionNames;
    for (const auto& child : document.children) {
        if (!child->text.empty() || child->name.empty()) continue;
        std::wstring sectionName = FoldedName(child->name);
        if (sectionNames.count(sectionName)) {
            // A second section of the same name ends the load with a false result; the sections
            // read before it stay usable.
            m_readError = 1;
            break;
        }
        XmlSection* section = nullptr;
        std::unordered_set<std::wstring> keyNames;
        for (const auto& item : child->children) {
            std::wstring value = XmlUnescape(item->text);
            if (item->name.empty() || value.empty()) continue;
            if (!section) {
                // Created at the first key with a value, so an element without one leaves no
                // section and does not make a later one a duplicate.
                section = AddSection(child->name.c_str());
                sectionNames.insert(sectionName);
            }
            // The first of several equal key names wins; later ones are dropped.
            if (!keyNames.insert(FoldedName(item->name)).second) continue;
            XmlKey& key = section->keys.PushBack();
            key.name = item->name;
            key.value = std::move(value);
        }
    }
    m_loaded = 1;
    return m_readError == 0;
}

bool CQxXML::Save(const wchar_t* path) {
    if (IsEmpty(path)) return false;
    CQxFile file(65001);
    if (!file.OpenForWrite(path)) return false;
    const wchar_t* eol = L"\n";
    file.WriteString(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    file.WriteString(FormatLine(L"<%s>%s", m_rootName.c_str(), eol).c_str());
    for (const auto* s = m_sections.First(); s; s = m_sections.Next(s)) {
        const XmlSection& section = s->value;
        bool any = false;
        // A section without a key to write is left out, tags included, which matches Load: it
        // drops such sections too.
        for (const auto* k = section.keys.First(); k && !any; k = section.keys.Next(k))
            any = !k->value.name.empty() && !k->value.value.empty();
        if (!any) continue;
        file.WriteString(FormatLine(L"  <%s>%s", section.name.c_str(), eol).c_str());
        for (const auto* k = section.keys.First(); k; k = section.keys.Next(k)) {
            const XmlKey& key = k->value;
            if (key.name.empty() || key.value.empty()) continue;
            file.WriteString(FormatLine(L"    <%s>%s</%s>%s", key.name.c_str(), XmlEscape(key.value).c_str(),
                                        key.name.c_str(), eol)
                                 .c_str());
        }
        file.WriteString(FormatLine(L"  </%s>%s", section.name.c_str(), eol).c_str());
    }
    file.WriteString(FormatLine(L"</%s>%s", m_rootName.c_str(), eol).c_str());
    // A failed close returns before m_modified is cleared, so pending changes stay marked for the
    // destructor.
    if (!file.Close()) return false;
    m_modified = 0;
    return true;
}

XmlSection* CQxXML::FindSection(const wchar_t* name) {
    if (IsEmpty(name)) return nullptr;
    for (auto* s = m_sections.First(); s; s = m_sections.Next(s)) {
        if (SameName(s->value.name, name)) return &s->value;
    }
    return nullptr;
}

XmlKey* CQxXML::FindKey(XmlSection* section, const wchar_t* name) {
    // A null section is accepted so that FindSection's result can be passed straight in.
    if (!section || IsEmpty(name)) return nullptr;
    for (auto* k = section->keys.First(); k; k = section->keys.Next(k)) {
        if (SameName(k->value.name, name)) return &k->value;
    }
    return nullptr;
}

std::wstring CQxXML::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) {
    const std::wstring fallback = defaultValue ? defaultValue : L"";
    if (!section || !key || !m_loaded) return fallback;
    XmlKey* found = FindKey(FindSection(section), key);
    // A key present with an empty value gives the empty text, not the default.
    return found ? found->value : fallback;
}

long CQxXML::GetInt(const wchar_t* section, const wchar_t* key, long defaultValue) {
    std::wstring text = FormatLine(L"%ld", defaultValue);
    if (section && key && m_loaded) {
        if (XmlKey* found = FindKey(FindSection(section), key)) text = found->value;
    }
    // An empty value gives the default, but text without a leading number gives 0, and "12px"
    // gives 12.
    if (text.empty()) return defaultValue;
    return std::wcstol(text.c_str(), nullptr, 10);
}

unsigned CQxXML::GetSectionNames(std::wstring*& names) {
    unsigned count = 0;
    for (auto* s = m_sections.First(); s; s = m_sections.Next(s))
        ++count;
    if (count == 0) return 0;
    // The caller owns the array and frees it with delete[]; when there are no sections, names is
    // left as it was.
    names = new std::wstring[count];
    unsigned i = 0;
    for (auto* s = m_sections.First(); s; s = m_sections.Next(s))
        names[i++] = s->value.name;
    return count;
}

XmlKey* CQxXML::SetString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    if (IsEmpty(section)) return nullptr;
    XmlSection* found = FindSection(section);
    if (!found) found = AddSection(section);
    return SetValue(found, key, value);
}

XmlKey* CQxXML::SetInt(const wchar_t* section, const wchar_t* key, long value) {
    return SetString(section, key, FormatLine(L"%ld", value).c_str());
}

// A null key removes the whole section and a null value removes an existing key; both return null,
// as does a document that is not loaded. After the first case the caller must not use section
// again.
XmlKey* CQxXML::SetValue(XmlSection* section, const wchar_t* key, const wchar_t* value) {
    if (!m_loaded || !section) return nullptr;
    m_modified = 1;
    if (!key) {
        for (auto* s = m_sections.First(); s; s = m_sections.Next(s)) {
            // Compared by address, because the list deletes by node while the caller holds the
            // section inside it.
            if (&s->value == section) {
                m_sections.DeleteSectionNode(s);
                break;
            }
        }
        return nullptr;
    }
    XmlKey* existing = FindKey(section, key);
    if (!existing) {
        XmlKey& added = section->keys.PushBack();
        added.name = key;
        // A null value for a missing key adds it with an empty text; Save leaves such keys out.
        added.value = value ? value : L"";
        return &added;
    }
    if (value) {
        existing->value = value;
        return existing;
    }
    for (auto* k = section->keys.First(); k;) {
        // Taken before the deletion, after which k can no longer be followed.
        auto* next = section->keys.Next(k);
        if (SameName(k->value.name, key)) section->keys.DeleteKeyNode(k);
        k = next;
    }
    return nullptr;
}

bool CQxXML::EmptySection(const wchar_t* section) {
    if (IsEmpty(section)) return false;
    XmlSection* found = FindSection(section);
    if (!found) found = AddSection(section);
    SetValue(found, nullptr, nullptr);
    // True means that a name was given, not that a section was there before.
    return true;
}

bool CQxXML::DeleteKey(const wchar_t* section, const wchar_t* key) {
    if (!key || IsEmpty(section)) return false;
    XmlSection* found = FindSection(section);
    if (!found) found = AddSection(section);
    // Asked before SetValue changes the list, since its null result does not tell whether the key
    // was there.
    const bool existed = FindKey(found, key) != nullptr;
    SetValue(found, key, nullptr);
    return existed;
}

// Two letters make one byte, low half first, with 'A' as 0: "BC" gives 1 | (2 << 4) = 0x21. An odd
// last letter is ignored.
bool CQxXML::GetButtonBytes(const wchar_t* section, unsigned char*& bytes, unsigned& count) {
    if (!section || !m_loaded) return false;
    XmlKey* key = FindKey(FindSection(section), L"Buttons");
    if (!key || key->value.empty()) return false;
    const std::wstring& letters = key->value;
    count = static_cast<unsigned>(letters.size() / 2);
    // At least one zeroed byte is allocated, so a one-letter value gives count 0 and still an
    // array, which the caller frees with delete[].
    bytes = new unsigned char[count > 0 ? count : 1]();
    for (unsigned i = 0; i < count; ++i) {
        const unsigned low = static_cast<unsigned>(letters[2 * i] - L'A') & 0x0F;
        const unsigned high = static_cast<unsigned>(letters[2 * i + 1] - L'A') & 0x0F;
        bytes[i] = static_cast<unsigned char>(low | (high << 4));
    }
    return true;
}
