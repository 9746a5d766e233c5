/*
 * Lists the files of a folder that match a type's wildcards and turns ticked rows into paths. The
 * second line of the type's text supplies the description and the patterns, parted by bars. Fill
 * must run before ChosenPaths, whose ticks refer to rows of the sorted m_files.
 */
#include "simstudio/workui/VmBatchAddModel.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

namespace {

wchar_t Lower(wchar_t c) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

bool MatchFrom(const std::wstring& name, std::size_t n, const std::wstring& pattern, std::size_t p) {
    while (p < pattern.size()) {
        if (pattern[p] == L'*') {
            // The star tries every remaining tail of the name, including the empty one, so "a*"
            // also matches "a".
            for (std::size_t k = n; k <= name.size(); ++k)
                if (MatchFrom(name, k, pattern, p + 1)) return true;
            return false;
        }
        if (n >= name.size()) return false;
        if (pattern[p] != L'?' && Lower(pattern[p]) != Lower(name[n])) return false;
        ++p;
        ++n;
    }
    // The pattern must use up the whole name: "*.nc" doesn't match "a.ncx".
    return n == name.size();
}

// Compares without regard to case, so "b" sorts after "A" and before "C".
bool TextLess(const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) { return Lower(x) < Lower(y); });
}

} // namespace

std::wstring VmBatchAddModel::SecondLine(const std::wstring& text) {
    const std::size_t first = text.find(L'\n');
    if (first == std::wstring::npos) return {};
    const std::size_t end = text.find(L'\n', first + 1);
    return text.substr(first + 1, end == std::wstring::npos ? std::wstring::npos : end - first - 1);
}

std::wstring VmBatchAddModel::Description(int type) const {
    if (type < 0 || type >= kTypes) return {};
    const std::wstring line = SecondLine(m_texts[type]);
    // Without a bar, find gives npos and the whole line is the description.
    return line.substr(0, line.find(L'|'));
}

// A second line of "Parts|*.nc;*.tap|x" gives "*.nc" and "*.tap". Without a bar the result is a
// single empty pattern, which Matches rejects, so Fill lists nothing.
std::vector<std::wstring> VmBatchAddModel::Patterns(int type) const {
    if (type < 0 || type >= kTypes) return {};
    const std::wstring line = SecondLine(m_texts[type]);
    std::wstring text;
    if (const std::size_t bar = line.find(L'|'); bar != std::wstring::npos) {
        const std::size_t next = line.find(L'|', bar + 1);
        text = line.substr(bar + 1, next == std::wstring::npos ? std::wstring::npos : next - bar - 1);
    }
    std::vector<std::wstring> patterns;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = text.find(L';', start);
        patterns.push_back(
            text.substr(start, semi == std::wstring::npos ? std::wstring::npos : semi - start));
        if (semi == std::wstring::npos) break;
        start = semi + 1;
    }
    return patterns;
}

bool VmBatchAddModel::Matches(const std::wstring& name, const std::wstring& pattern) {
    return !pattern.empty() && MatchFrom(name, 0, pattern, 0);
}

void VmBatchAddModel::Fill(const std::wstring& folder, int type) {
    m_files.clear();
    if (folder.empty() || type < 0 || type >= kTypes) return;
    // The folder's plain files once, then each pattern in order over them.
    std::vector<std::wstring> names;
    std::error_code error;
    // The error_code forms keep an unreadable folder from throwing; the loop ends and the names
    // read so far are used.
    for (std::filesystem::directory_iterator it(platform::NativePath(folder), error), end;
         !error && it != end; it.increment(error)) {
        std::error_code kindError;
        // If the entry's kind can't be determined, is_directory returns false and the entry stays
        // in the list.
        if (it->is_directory(kindError)) continue;
        names.push_back(platform::WideFromNative(it->path().filename().string()));
    }
    // A name that matches two patterns is added once for each.
    for (const std::wstring& pattern : Patterns(type))
        for (const std::wstring& name : names)
            if (name != L"." && name != L".." && Matches(name, pattern)) m_files.push_back(name);
    // Stable, so names that differ only in case keep the order in which they were added.
    std::stable_sort(m_files.begin(), m_files.end(), TextLess);
}

std::wstring VmBatchAddModel::Join(const std::wstring& folder, const std::wstring& name) {
    // A folder in this system's own form takes its separator; any other the backslash.
    const bool native = folder.find(L'/') != std::wstring::npos && folder.find(L'\\') == std::wstring::npos;
    // "/a/b" is joined with a slash; "C:\a", a mix of both separators and a name with neither get
    // the backslash.
    return folder + (native ? L"/" : L"\\") + name;
}

std::vector<std::wstring> VmBatchAddModel::ChosenPaths(const std::wstring& folder,
                                                       const std::vector<bool>& ticked) const {
    std::vector<std::wstring> paths;
    // Stops at the shorter list, so rows without a tick entry count as not chosen.
    for (std::size_t row = 0; row < m_files.size() && row < ticked.size(); ++row)
        if (ticked[row]) paths.push_back(Join(folder, m_files[row]));
    return paths;
}
