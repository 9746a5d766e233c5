#include "simstudio/nceditor/MdbgFile.h"

#include "common/QxFormat.h"
#include "platform/FileSystem.h"

#include <cwctype>
#include <vector>

namespace {
constexpr const wchar_t* kCodes[] = {L"LO", L"CO", L"SY", L"WF", L"WS"};

// code + eight-digit number: the count key (0) and the entry keys (1 ...).
std::wstring EntryKey(const std::wstring& code, long number) {
    return FormatWindowsWideText(L"%s%08ld", code.c_str(), number);
}

// The number n of a key that EntryKey(code, n) names (the code in any letter case); 0 for any other.
long EntryNumber(const std::wstring& name, const std::wstring& code) {
    if (name.size() < code.size() + 8 || name.size() > code.size() + 18) return 0;
    for (std::size_t i = 0; i < code.size(); ++i)
        if (std::towlower(name[i]) != std::towlower(code[i])) return 0;
    const std::wstring digits = name.substr(code.size());
    // Beyond eight digits the number is written without leading zeros.
    if (digits.size() > 8 && digits[0] == L'0') return 0;
    long number = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return 0;
        number = number * 10 + (c - L'0');
    }
    return number;
}
} // namespace

CMdbgFile::CMdbgFile(const std::wstring& dataFolder, long controllerId)
    : m_strPath(FormatWindowsWideText(L"%s%s", dataFolder.c_str(), L"mdbg.xml")),
      m_strSection(FormatWindowsWideText(L"%s%02ld", L"Macro", controllerId)) {
    m_doc.SetRootName(L"MacroDebugger");
    const bool whole = m_doc.Load(m_strPath.c_str());
    m_bOpen = m_doc.IsLoaded() ? 1 : 0;
    // A file read only in part (another root element, a section twice) is read but not written: the
    // save would keep what was read and drop the rest of it. A missing or empty file is written.
    m_bKeepFile = !whole && platform::FileSize(m_strPath) > 0 ? 1 : 0;
}

CMdbgFile::~CMdbgFile() {
    // Only an open document can have been changed; a file that did not parse stays as it is.
    if (m_bOpen && m_doc.IsModified()) m_doc.Save(m_strPath.c_str());
    m_bOpen = 0;
    m_doc.Clear();
}

bool CMdbgFile::GetListCode(int kind, std::wstring& code) {
    if (kind < kLocal || kind > kWatch2) return false;
    code = kCodes[kind];
    return true;
}

int CMdbgFile::ReadLayout(int kind, long& columns, std::vector<std::wstring>* list) {
    std::wstring code;
    if (!m_bOpen || !GetListCode(kind, code)) return 0;
    const wchar_t* section = m_strSection.c_str();
    if (list) {
        const long count = m_doc.GetInt(section, EntryKey(code, 0).c_str(), 0);
        for (long i = 1; i <= count; ++i) {
            std::wstring text = m_doc.GetString(section, EntryKey(code, i).c_str(), L"");
            if (text.empty()) break;
            list->push_back(std::move(text));
        }
    }
    columns = m_doc.GetInt(section, (code + L"Column").c_str(), 0);
    return 1;
}

int CMdbgFile::WriteLayout(int kind, long columns, const std::vector<std::wstring>* list) {
    std::wstring code;
    if (!m_bOpen || m_bKeepFile || !GetListCode(kind, code)) return 0;
    const wchar_t* section = m_strSection.c_str();
    if (list) {
        // The entries 1 .. count go; they are looked up among the keys there are, since the count is
        // the file's and may claim billions.
        const long old = m_doc.GetInt(section, EntryKey(code, 0).c_str(), 0);
        std::vector<std::wstring> entries;
        if (XmlSection* found = m_doc.FindSection(section))
            for (auto* key = found->keys.First(); key; key = found->keys.Next(key)) {
                const long number = EntryNumber(key->value.name, code);
                if (number >= 1 && number <= old) entries.push_back(key->value.name);
            }
        for (const std::wstring& entry : entries)
            m_doc.DeleteKey(section, entry.c_str());
        m_doc.DeleteKey(section, EntryKey(code, 0).c_str());
        // The document reads a value without its surrounding blanks, so a blank text would come back
        // empty and end the list there, losing every entry after it: blank texts are left out.
        std::vector<const std::wstring*> kept;
        for (const std::wstring& text : *list)
            if (text.find_first_not_of(L" \t\r\n") != std::wstring::npos) kept.push_back(&text);
        m_doc.SetInt(section, EntryKey(code, 0).c_str(), static_cast<long>(kept.size()));
        long number = 0;
        for (const std::wstring* text : kept)
            m_doc.SetString(section, EntryKey(code, ++number).c_str(), text->c_str());
    }
    m_doc.SetInt(section, (code + L"Column").c_str(), columns);
    return 1;
}
