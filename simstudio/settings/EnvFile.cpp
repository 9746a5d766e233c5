#include "simstudio/settings/EnvFile.h"

#include "common/QxFormat.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "simstudio/settings/EnvFileDocument.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/KernelCalls.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Larger files are no settings file of ours; reading them would only cost memory and time.
constexpr std::uint64_t kMaxSettingsFileBytes = 16u << 20;

KernelCalls& AbsentKernel() {
    static KernelCalls none;
    return none;
}

std::wstring EditionSection(uint32_t flags) {
    if (flags & 0x8) return L"Turn";
    if (flags & 0x4) return L"Tool";
    if (flags & 0x1) return L"Solid";
    if (flags & 0x2) return L"Tirso";
    if (flags & 0x10) return L"Kiv";
    if (flags & 0x20) return L"Vorn";
    return L"";
}

std::wstring Formatted(const wchar_t* format, long value) {
    wchar_t buffer[64] = {};
    FormatWideString(buffer, 64, format, value);
    return buffer;
}

// A key name of a numbered family, formatted as the file's key names always were.
std::wstring KeyName(const wchar_t* format, const wchar_t* prefix, long a, long b = 0) {
    wchar_t buffer[128] = {};
    FormatWideString(buffer, 128, format, prefix, a, b);
    return buffer;
}

} // namespace

namespace envkeys {

const wchar_t* const kCommon = L"Common";
const wchar_t* const kSystem = L"System";

std::wstring Text(CQxXML& doc, const std::wstring& section, const std::wstring& key) {
    if (section.empty()) return {};
    return doc.GetString(section.c_str(), key.c_str(), L"");
}

int32_t Int(CQxXML& doc, const std::wstring& section, const std::wstring& key, int32_t defaultValue) {
    const std::wstring text = Text(doc, section, key);
    return text.empty() ? defaultValue : EnvParseInt(text);
}

void Remove(CQxXML& doc, const std::wstring& section, const std::wstring& key) {
    if (section.empty()) return;
    doc.DeleteKey(section.c_str(), key.c_str());
}

bool Storable(const std::wstring& text) {
    // Surrogates (a file name's byte escapes among them) go into the file as character references.
    for (const wchar_t c : text)
        if (static_cast<std::uint32_t>(c) > 0x10FFFF) return false;
    return true;
}

unsigned& UnstoredValues() {
    thread_local unsigned count = 0;
    return count;
}

void Put(CQxXML& doc, const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    if (section.empty()) return;
    // A value that is no text cannot be written as it is; the last value the file could hold is the
    // better one to keep.
    if (!Storable(value)) {
        ++UnstoredValues();
        return;
    }
    Remove(doc, section, key);
    if (!value.empty()) doc.SetString(section.c_str(), key.c_str(), value.c_str());
}

void PutInt(CQxXML& doc, const std::wstring& section, const std::wstring& key, int32_t value) {
    Put(doc, section, key, EnvFormatInt(value));
}

std::wstring Cell(const wchar_t* prefix, int row, int slot) {
    return KeyName(L"%s%02ld%02ld", prefix, row, slot);
}

std::wstring Numbered3(const wchar_t* prefix, int n) {
    return KeyName(L"%s%03ld", prefix, n);
}

std::wstring Numbered(const wchar_t* prefix, long n) {
    return KeyName(L"%s%ld", prefix, n);
}

std::wstring Numbered2(const wchar_t* prefix, int n) {
    return KeyName(L"%s%02ld", prefix, n);
}

std::wstring LanguageSuffix(int language) {
    return language == 1 ? L"EN" : language == 2 ? L"ZH" : L"";
}

void DiscardChanges(CQxXML& doc) {
    // Loading the empty path leaves an empty, unmodified document that has nowhere to save to.
    doc.Load(L"");
}

} // namespace envkeys

std::wstring CEnvFile::FileNameForVersion(int v) {
    long n = v;
    if (v >= 22)
        n = v + 1998;
    else if (v >= 18)
        n = v + 1997;
    else if (v >= 16)
        n = v + 1995;
    return Formatted(L"simstudio%4ld.xml", n);
}

CEnvFile::CEnvFile(const EnvFileContext& context)
    : m_context(context), m_values(context.values),
      m_kernel(context.kernel ? context.kernel : &AbsentKernel()) {
    static EnvValues unused;
    if (!m_values) m_values = &unused;
    m_version = static_cast<int>(m_kernel->guiGetMajorVersion());
    m_path = m_context.dataFolder + FileNameForVersion(m_version);
    m_editionSection = EditionSection(m_context.editionFlags);
    std::fill(&m_keyCode[0], &m_keyCode[0] + 20, -1);
    std::fill(&m_keyOperation[0][0], &m_keyOperation[0][0] + 160, -1);
    std::fill(&m_dragOperation[0][0], &m_dragOperation[0][0] + 128, -1);
    std::fill(&m_dragOption[0][0], &m_dragOption[0][0] + 128, 0);
}

bool CEnvFile::FileExists(const std::wstring& path) {
    return platform::PathExists(path);
}

void CEnvFile::MigrateOldFile() {
    if (FileExists(m_path)) return;
    std::wstring folder = m_context.dataFolder;
    // The copy lands beside the target and is renamed over it: never half a file.
    for (int n = m_version - 1; n >= 16; --n) {
        const std::wstring older = folder + FileNameForVersion(n);
        if (FileExists(older)) {
            platform::CopyFileReplace(older, m_path);
            return;
        }
    }
    const std::wstring from = L"Orvane Technology", to = L"Orvane Products";
    for (size_t at = folder.find(from); at != std::wstring::npos; at = folder.find(from, at + to.size()))
        folder.replace(at, from.size(), to);
    const std::wstring oldest = folder + Formatted(L"simstudio%2ld.xml", 15);
    if (FileExists(oldest)) platform::CopyFileReplace(oldest, m_path);
}

bool CEnvFile::OpenDocument(CQxXML& doc, bool forWriting) {
    if (!m_rootName.empty()) doc.SetRootName(m_rootName.c_str());
    const std::uint64_t size = platform::FileSize(m_path);
    if (size > kMaxSettingsFileBytes) return false;
    const bool whole = doc.Load(m_path.c_str());
    if (!doc.IsLoaded()) return false;
    if (!forWriting || size == 0) return true;
    // A rewrite keeps only what was read: a file under another root, with a repeated section or with
    // bytes that are not UTF-8 would lose content, so it is left alone.
    if (!whole) return false;
    std::string bytes;
    bytes.resize(static_cast<size_t>(size));
    platform::UniqueFd fd(open(platform::NativePath(m_path).c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0 ||
        platform::ReadUpTo(fd.get(), bytes.data(), bytes.size()) != static_cast<long long>(size))
        return false;
    std::wstring wide;
    return platform::WideFromUtf8Strict(bytes, wide);
}
