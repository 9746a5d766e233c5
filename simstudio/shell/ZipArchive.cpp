#include "simstudio/shell/ZipArchive.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <sys/stat.h>
#include <zlib.h>

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50, kCentralSignature = 0x02014b50, kEndSignature = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 20;          // 2.0: deflate and folders
constexpr std::uint16_t kVersionMadeBy = (3u << 8) | 30; // Unix attributes, 3.0
constexpr std::uint16_t kUtf8Names = 0x0800;
constexpr std::uint16_t kStored = 0, kDeflated = 8;
constexpr std::uint64_t kLimit32 = 0xFFFFFFFFull;
constexpr std::size_t kMaxEntries = 0xFFFF;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Raw deflate (no zlib wrapper), as the format stores it; empty when it fails.
bool Deflate(const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& packed) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    packed.resize(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END;
}

CZipWriter::DosStamp StampOfFile(const std::filesystem::path& path) {
    struct stat st;
    std::tm local{};
    if (::stat(path.c_str(), &st) != 0 || !::localtime_r(&st.st_mtime, &local)) return {};
    return CZipWriter::StampOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec);
}

} // namespace

CZipWriter::DosStamp CZipWriter::StampOf(int year, int month, int day, int hour, int minute, int second) {
    DosStamp stamp;
    // The format counts years from 1980 in seven bits.
    year = std::clamp(year, 1980, 2107);
    stamp.date = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    stamp.time = static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
    return stamp;
}

CZipWriter::~CZipWriter() {
    if (m_file) std::fclose(m_file);
}

bool CZipWriter::Open(const std::wstring& path) {
    if (m_file) return false;
    m_file = std::fopen(platform::NativePath(path).c_str(), "wb");
    m_entries.clear();
    m_offset = 0;
    m_bFailed = m_file == nullptr;
    return !m_bFailed;
}

bool CZipWriter::Write(const std::vector<std::uint8_t>& bytes) {
    if (m_bFailed || !m_file) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) m_bFailed = true;
    m_offset += bytes.size();
    return !m_bFailed;
}

bool CZipWriter::AddEntry(Entry entry, const std::vector<std::uint8_t>& stored) {
    if (m_bFailed || !m_file) return false;
    // Without ZIP64 records offsets, sizes and the entry count have to fit their fields.
    if (m_entries.size() >= kMaxEntries || m_offset > kLimit32 || stored.size() > kLimit32 ||
        entry.name.size() > 0xFFFF) {
        m_bFailed = true;
        return false;
    }
    entry.offset = static_cast<std::uint32_t>(m_offset);
    entry.packedSize = static_cast<std::uint32_t>(stored.size());
    std::vector<std::uint8_t> header;
    Put32(header, kLocalSignature);
    Put16(header, kVersionNeeded);
    Put16(header, kUtf8Names);
    Put16(header, entry.method);
    Put16(header, entry.stamp.time);
    Put16(header, entry.stamp.date);
    Put32(header, entry.crc);
    Put32(header, entry.packedSize);
    Put32(header, entry.size);
    Put16(header, static_cast<std::uint32_t>(entry.name.size()));
    Put16(header, 0);
    header.insert(header.end(), entry.name.begin(), entry.name.end());
    if (!Write(header) || !Write(stored)) return false;
    m_entries.push_back(std::move(entry));
    return true;
}

bool CZipWriter::AddFile(const std::string& name, const std::vector<std::uint8_t>& data, DosStamp stamp) {
    if (data.size() > kLimit32) {
        m_bFailed = true;
        return false;
    }
    Entry entry;
    entry.name = name;
    entry.stamp = stamp;
    entry.size = static_cast<std::uint32_t>(data.size());
    entry.crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size())));
    entry.externalAttributes = (0100644u << 16);
    std::vector<std::uint8_t> packed;
    if (!data.empty() && Deflate(data, packed) && packed.size() < data.size()) {
        entry.method = kDeflated;
        return AddEntry(std::move(entry), packed);
    }
    entry.method = kStored;
    return AddEntry(std::move(entry), data);
}

bool CZipWriter::AddFolder(const std::string& name, DosStamp stamp) {
    Entry entry;
    entry.name = name.empty() || name.back() != '/' ? name + "/" : name;
    entry.stamp = stamp;
    // The folder attribute of MS-DOS beside the Unix mode.
    entry.externalAttributes = (040755u << 16) | 0x10;
    return AddEntry(std::move(entry), {});
}

bool CZipWriter::Close() {
    if (!m_file) return false;
    const std::uint64_t start = m_offset;
    std::vector<std::uint8_t> directory;
    for (const Entry& e : m_entries) {
        Put32(directory, kCentralSignature);
        Put16(directory, kVersionMadeBy);
        Put16(directory, kVersionNeeded);
        Put16(directory, kUtf8Names);
        Put16(directory, e.method);
        Put16(directory, e.stamp.time);
        Put16(directory, e.stamp.date);
        Put32(directory, e.crc);
        Put32(directory, e.packedSize);
        Put32(directory, e.size);
        Put16(directory, static_cast<std::uint32_t>(e.name.size()));
        Put16(directory, 0); // extra field
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, e.externalAttributes);
        Put32(directory, e.offset);
        directory.insert(directory.end(), e.name.begin(), e.name.end());
    }
    if (start + directory.size() > kLimit32) m_bFailed = true;
    Write(directory);
    std::vector<std::uint8_t> end;
    Put32(end, kEndSignature);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<std::uint32_t>(m_entries.size()));
    Put16(end, static_cast<std::uint32_t>(m_entries.size()));
    Put32(end, static_cast<std::uint32_t>(directory.size()));
    Put32(end, static_cast<std::uint32_t>(start));
    Put16(end, 0);
    Write(end);
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return closed && !m_bFailed;
}

bool ZipFolder(const std::wstring& folder, const std::wstring& archivePath) {
    namespace fs = std::filesystem;
    std::string native = platform::NativePath(folder);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    const fs::path top(native);
    std::error_code ec;
    if (!fs::is_directory(top, ec)) return false;
    // Sorted names give the same archive for the same folder.
    std::vector<fs::path> below;
    for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec)) below.push_back(it->path());
    if (ec) return false;
    std::sort(below.begin(), below.end());
    CZipWriter zip;
    if (!zip.Open(archivePath)) return false;
    const fs::path base = top.parent_path();
    bool ok = zip.AddFolder(top.filename().string(), StampOfFile(top));
    for (const fs::path& path : below) {
        if (!ok) break;
        const std::string name = path.lexically_relative(base).generic_string();
        std::error_code typeError;
        if (fs::is_directory(fs::symlink_status(path, typeError))) {
            ok = zip.AddFolder(name, StampOfFile(path));
            continue;
        }
        if (!fs::is_regular_file(fs::symlink_status(path, typeError))) continue; // links and devices stay out
        std::ifstream in(path, std::ios::binary);
        if (!in) continue; // a file that went away is left out
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ok = zip.AddFile(name, data, StampOfFile(path));
    }
    return zip.Close() && ok;
}
