#include "cadbridge/convert/ModelFormat.h"

#include <algorithm>
#include <array>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cadbridge {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view SkipLeadingBlanks(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// ISO 10303-21 exchange files open with this keyword.
bool LooksLikeStep(std::string_view head) {
    return SkipLeadingBlanks(head).substr(0, 13) == "ISO-10303-21;";
}

// IGES fixed format: 80-column records, the section letter in column 73 and a sequence number in
// columns 74-80. A file opens with the start section (S), or with the global section (G) when the
// start section is empty.
bool LooksLikeIges(std::string_view head) {
    const std::size_t end = head.find('\n');
    if (end == std::string_view::npos) return false;
    std::string_view line = head.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() != 80) return false;
    if (line[72] != 'S' && line[72] != 'G') return false;
    for (std::size_t i = 73; i < 80; ++i) {
        if (line[i] != ' ' && (line[i] < '0' || line[i] > '9')) return false;
    }
    return line[79] >= '0' && line[79] <= '9';
}

// Binary STL: 80-byte header, 32-bit triangle count, 50 bytes per triangle. The size must match
// exactly, which also tells a binary file whose header starts with "solid" from an ASCII one.
bool LooksLikeBinaryStl(std::string_view head, std::uint64_t fileSize) {
    if (fileSize < 84 || head.size() < 84) return false;
    std::uint64_t count = 0;
    for (int i = 3; i >= 0; --i)
        count = (count << 8) | static_cast<unsigned char>(head[80 + i]);
    return 84 + 50 * count == fileSize;
}

// Keywords in lower or upper case (mesh tools write both).
bool StartsWithKeyword(std::string_view text, std::string_view lower, std::string_view upper) {
    return text.substr(0, lower.size()) == lower || text.substr(0, upper.size()) == upper;
}

bool LooksLikeAsciiStl(std::string_view head) {
    const std::string_view text = SkipLeadingBlanks(head);
    if (!StartsWithKeyword(text, "solid", "SOLID")) return false;
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) return false;
    return StartsWithKeyword(SkipLeadingBlanks(text.substr(lineEnd + 1)), "facet", "FACET");
}

bool HasStlExtension(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".stl";
}

// Columns 1-32 of the terminate record: "S", "G", "D", "P", each followed by its count in 7 columns.
bool ParseIgesCounts(std::string_view record, std::array<std::uint64_t, 4>& counts) {
    constexpr std::string_view kLetters = "SGDP";
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        if (record[8 * i] != kLetters[i]) return false;
        std::string_view digits = record.substr(8 * i + 1, 7);
        while (!digits.empty() && digits.front() == ' ')
            digits.remove_prefix(1);
        if (digits.empty()) return false;
        std::uint64_t value = 0;
        for (char d : digits) {
            if (d < '0' || d > '9') return false;
            value = value * 10 + static_cast<std::uint64_t>(d - '0');
        }
        counts[i] = value;
    }
    return true;
}

} // namespace

bool IgesRecordsComplete(const std::string& utf8Path) {
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in) return false;
    constexpr std::string_view kSections = "SGDP";
    std::array<std::uint64_t, 4> seen{};
    std::array<std::uint64_t, 4> declared{};
    bool terminated = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines, and the end-of-file mark (Ctrl-Z) of old DOS writers, hold no record.
        if (std::all_of(line.begin(), line.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) <= ' '; }))
            continue;
        if (terminated || line.size() < 73) return false; // records after the end, or a broken one
        const std::size_t section = kSections.find(line[72]);
        if (section != std::string_view::npos) {
            ++seen[section];
        } else if (line[72] == 'T') {
            if (!ParseIgesCounts(line, declared)) return false;
            terminated = true;
        } else {
            return false;
        }
    }
    // The directory and parameter sections hold the entities; a writer's slip in the other two
    // counts loses nothing.
    return !in.bad() && terminated && seen[2] == declared[2] && seen[3] == declared[3];
}

ModelFormat DetectModelFormat(std::string_view head, std::uint64_t fileSize) {
    if (LooksLikeStep(head)) return ModelFormat::Step;
    if (LooksLikeIges(head)) return ModelFormat::Iges;
    if (LooksLikeBinaryStl(head, fileSize)) return ModelFormat::Stl;
    if (LooksLikeAsciiStl(head)) return ModelFormat::Stl;
    return ModelFormat::Unknown;
}

ModelFormat DetectModelFileFormat(const std::string& utf8Path) {
    // Non-blocking: a pipe named as the model must not hang the open (it is refused below).
    const int fd = ::open(utf8Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ModelFormat::Unknown;
    struct stat info {};
    std::string head(kFormatProbeBytes, '\0');
    std::size_t got = 0;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    while (ok && got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n < 0) ok = false;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!ok) return ModelFormat::Unknown;
    head.resize(got);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const ModelFormat format = DetectModelFormat(head, size);
    // A binary STL has no signature, and many writers leave its triangle count wrong or zero; when the
    // name says STL and there is room for the header, the STL reader downstream gets to judge it.
    if (format == ModelFormat::Unknown && size >= 84 && HasStlExtension(utf8Path)) return ModelFormat::Stl;
    return format;
}

} // namespace cadbridge
