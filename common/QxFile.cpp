#include "common/QxFile.h"

#include "common/QxCharConverter.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char kEndOfText = 0x1A;
constexpr const wchar_t* kTemporaryPrefix = L"qxf-";

std::ios::openmode StreamMode(int mode) {
    // Always binary underneath: the text-mode translation is done here, identically everywhere.
    std::ios::openmode m = std::ios::binary;
    if (mode & CQxFile::ModeRead) m |= std::ios::in;
    if (mode & CQxFile::ModeWrite) m |= std::ios::out;
    if (mode & CQxFile::ModeAte) m |= std::ios::ate;
    if (mode & CQxFile::ModeAppend) m |= std::ios::app;
    if (mode & CQxFile::ModeTruncate) m |= std::ios::trunc;
    return m;
}

// Text-mode reading of a run of bytes: CR LF becomes LF; the first 0x1A ends the text.
// Returns true when 0x1A was met.
bool TranslateTextInput(std::string& bytes) {
    bool endOfText = false;
    if (auto stop = bytes.find(kEndOfText); stop != std::string::npos) {
        bytes.resize(stop);
        endOfText = true;
    }
    size_t out = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        bytes[out++] = bytes[i];
    }
    bytes.resize(out);
    return endOfText;
}

// std::getline, except that a line that could not be held for want of memory throws std::bad_alloc:
// the stream takes the failure as the end of the input, and the caller would go on with a file cut
// short as if it had been read whole.
bool GetLine(std::istream& in, std::string& line) {
    const std::ios::iostate mask = in.exceptions();
    if (in.bad()) return false;
    in.exceptions(mask | std::ios::badbit); // the stream then rethrows what stopped the read
    try {
        std::getline(in, line);
    } catch (const std::bad_alloc&) {
        in.exceptions(mask);
        throw;
    } catch (const std::exception&) {
        // A read error of the file itself (std::ios::failure): as before, no further line.
        in.exceptions(mask);
        return false;
    }
    in.exceptions(mask);
    return !in.fail();
}

// Creates a new, empty temporary in a folder other users may share: no link at the name is followed,
// nothing already there is taken over, and only the user can read what will be written to it.
bool CreatePrivateFile(const std::wstring& path) {
    const int fd = ::open(platform::NativePath(path).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// A new temporary under the pattern ("...XXXXXX"), its name found and its file created at once. The
// digits of a name identify the calling thread only modulo 100000: a name that was merely found free
// could be found by another thread or process before either made the file, and both then wrote and
// committed one file, one target getting the other's text.
bool ClaimTemporary(const std::wstring& pattern, std::wstring& path) {
    for (int attempt = 0; attempt < 26; ++attempt) {
        if (!CQxFile::MakeUniqueName(pattern, path)) break;
        if (CreatePrivateFile(path)) return true;
        if (errno != EEXIST) break; // taken since it was found: the next letter
    }
    path.clear();
    return false;
}

// A new temporary in the user's temporary folder, as MakeTempFileName names it.
bool ClaimTemporaryInTempFolder(std::wstring& path) {
    std::wstring folder;
    if (!platform::GetTempFolder(folder)) return false;
    return ClaimTemporary(folder + kTemporaryPrefix + L"XXXXXX", path);
}

// Puts the temporary's bytes in the target's place and removes the temporary; false, the temporary
// kept, when that failed, for want of memory too: the written text must not be lost with an exception.
// The target keeps its permissions; a new one gets those of an ordinary new file, not the private ones
// of the temporary.
bool CommitTemporary(const std::wstring& temporary, const std::wstring& target) noexcept {
    try {
        const std::string native = platform::NativePath(temporary);
        platform::UniqueFd in(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
        platform::ReplacingFile out;
        if (in.get() < 0 || !out.Open(target)) return false;
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const long long n = platform::ReadUpTo(in.get(), buffer.data(), buffer.size());
            if (n < 0) return false;
            if (n == 0) break;
            if (!platform::WriteAll(out.get(), buffer.data(), static_cast<size_t>(n))) return false;
        }
        if (!out.Commit()) return false;
        ::unlink(native.c_str());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

CQxFile::CQxFile(int codePage) : m_codePage(codePage) {}

CQxFile::~CQxFile() {
    // A destructor cannot pass an exception on: memory running out in a close (the commit, the
    // removal of a temporary) ended the program.
    try {
        Close();
    } catch (const std::bad_alloc&) {
    }
}

bool CQxFile::IsOpen() const {
    return m_stream && m_stream->is_open();
}

bool CQxFile::OpenStream(const std::wstring& path, int mode) {
    // A folder opens as a stream here but never reads or writes: it is no file.
    if (platform::IsDirectory(path)) return false;
    m_stream = std::make_unique<std::fstream>();
    m_stream->open(platform::NativePath(path), StreamMode(mode));
    return m_stream->is_open();
}

bool CQxFile::Open(const wchar_t* path, int mode) {
    if (!path || !*path) return false;
    if (IsOpen()) Close();
    m_converter = std::make_unique<CQxCharConverter>(m_codePage);
    m_targetPath.clear();
    m_temporaryPath.clear();
    m_keptTemporaryPath.clear();
    m_written = false;
    m_writeFailed = false;
    m_eof = false;
    m_textMode = (mode & ModeBinary) == 0;

    const std::wstring target(path);
    // Only regular files are read or written: paths come from data files too, and one naming a pipe
    // or a device must fail instead of hanging the program or filling the temporary folder. A write
    // starts from a copy of the target too (that of a terminal waited for typed input), and its
    // temporary could never replace a device.
    if (platform::IsSpecialFile(target)) return false;
    // Memory running out part way (the copy, the stream) throws: the temporary made so far, a copy of
    // the file, goes with the failed open instead of staying in the temporary folder.
    try {
        bool open = false;
        if (mode & ModeTruncate) {
            if (ClaimTemporaryInTempFolder(m_temporaryPath)) open = OpenStream(m_temporaryPath, mode);
        } else {
            open = OpenThroughTemporary(target, mode);
        }
        if (!open && (mode & ModeWrite)) {
            // No temporary folder to use: opened in place, the target would be cut before a write
            // could fail, so the temporary is made beside it instead.
            if (!m_temporaryPath.empty()) platform::RemoveFile(m_temporaryPath);
            m_temporaryPath.clear();
            const size_t slash = target.find_last_of(L"/\\");
            const std::wstring folder =
                slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
            if (ClaimTemporary(folder + L"." + kTemporaryPrefix + L"XXXXXX", m_temporaryPath))
                open = (mode & ModeTruncate) ? OpenStream(m_temporaryPath, mode)
                                             : OpenThroughTemporary(target, mode);
        }
        if (!open) {
            if (!m_temporaryPath.empty()) platform::RemoveFile(m_temporaryPath);
            m_temporaryPath.clear();
            open = OpenStream(target, mode);
        }
        if (!open) {
            m_stream.reset();
            return false;
        }
        m_targetPath = target;
        return true;
    } catch (...) {
        m_stream.reset();
        if (!m_temporaryPath.empty()) platform::RemoveFile(m_temporaryPath);
        m_temporaryPath.clear();
        throw;
    }
}

bool CQxFile::OpenThroughTemporary(const std::wstring& path, int mode) {
    // A temporary already claimed (beside the target) is used as it is. The copy is renamed onto the
    // claimed file, so the name is never free while the copy is made.
    if (m_temporaryPath.empty() && !ClaimTemporaryInTempFolder(m_temporaryPath)) return false;
    switch (platform::QueryPath(path)) {
    case platform::PathStatus::Exists:
        if (!platform::CopyFileReplace(path, m_temporaryPath, false)) return false;
        break;
    case platform::PathStatus::Missing:
        // A missing file is then opened directly, which fails for reading.
        if (mode & ModeRead) return false;
        break;
    case platform::PathStatus::Error:
        return false;
    }
    return OpenStream(m_temporaryPath, mode);
}

bool CQxFile::OpenForRead(const wchar_t* path) {
    if (!path || platform::QueryPath(path) != platform::PathStatus::Exists) return false;
    return Open(path, ModeRead);
}

bool CQxFile::OpenForWrite(const wchar_t* path) {
    return Open(path, ModeWrite | ModeTruncate);
}

bool CQxFile::Close() {
    if (!IsOpen()) return true;
    m_stream->close();
    if (m_stream->fail() && m_written) m_writeFailed = true;
    m_stream.reset();

    bool ok = true;
    if (m_written && !m_temporaryPath.empty()) {
        if (m_writeFailed) {
            // The temporary holds an incomplete text: the target must stay as it was.
            ok = false;
            platform::RemoveFile(m_temporaryPath);
        } else if (!CommitTemporary(m_temporaryPath, m_targetPath)) {
            ok = false;
            m_keptTemporaryPath = std::move(m_temporaryPath); // moved: no allocation to fail here
        }
    } else {
        if (m_written && m_writeFailed) ok = false;
        if (!m_temporaryPath.empty()) platform::RemoveFile(m_temporaryPath);
    }
    m_targetPath.clear();
    m_temporaryPath.clear();
    m_written = false;
    m_writeFailed = false;
    return ok;
}

void CQxFile::Discard() {
    if (!IsOpen()) return;
    m_stream->close();
    m_stream.reset();
    if (!m_temporaryPath.empty()) platform::RemoveFile(m_temporaryPath);
    m_targetPath.clear();
    m_temporaryPath.clear();
    m_written = false;
    m_writeFailed = false;
}

bool CQxFile::ReadLine(std::wstring& line) {
    if (!IsOpen() || m_eof) return false;
    std::string& bytes = m_lineBytes;
    if (!GetLine(*m_stream, bytes)) {
        m_eof = true;
        return false;
    }
    const bool endedByLineFeed = !m_stream->eof();
    if (!endedByLineFeed) m_eof = true;
    if (m_textMode) {
        if (auto stop = bytes.find(kEndOfText); stop != std::string::npos) {
            m_eof = true;
            if (stop == 0) return false;
            bytes.resize(stop);
        } else if (endedByLineFeed && !bytes.empty() && bytes.back() == '\r') {
            bytes.pop_back();
        }
    }
    line = m_converter->ToWide(bytes);
    return true;
}

wchar_t* CQxFile::ReadLineToBuffer(wchar_t* buffer, unsigned length) {
    if (!buffer || length == 0) return nullptr;
    std::wstring line;
    if (!ReadLine(line)) return nullptr;
    size_t n = std::min<size_t>(line.size(), length - 1);
    std::wmemcpy(buffer, line.data(), n);
    buffer[n] = L'\0';
    return buffer;
}

size_t CQxFile::ReadAll(std::wstring& text) {
    text.clear();
    if (!IsOpen() || m_eof) return 0;
    std::string bytes;
    char chunk[BlockBytes];
    while (m_stream->read(chunk, sizeof chunk) || m_stream->gcount() > 0)
        bytes.append(chunk, static_cast<size_t>(m_stream->gcount()));
    m_eof = true;
    if (m_textMode) TranslateTextInput(bytes);
    text = m_converter->ToWide(bytes);
    return text.size();
}

size_t CQxFile::ReadBlock(wchar_t* buffer) {
    if (!IsOpen() || !buffer) return 0;
    std::string& bytes = m_blockBytes;
    bytes.resize(BlockBytes);
    size_t count = 0;
    if (!m_eof) {
        m_stream->clear();
        m_stream->read(bytes.data(), BlockBytes);
        if (m_stream->bad()) return 0;
        count = static_cast<size_t>(m_stream->gcount());
        if (m_stream->eof()) m_eof = true;
    }
    bytes.resize(count);
    if (m_textMode) {
        // A CR at the end of the block may pair with an LF at the start of the next: the LF joins this
        // block, so that the pair reads as one LF and a CR before it (CR CR LF) stays.
        if (!m_eof && !bytes.empty() && bytes.back() == '\r' && m_stream->peek() == '\n')
            bytes.push_back(static_cast<char>(m_stream->get()));
        if (TranslateTextInput(bytes)) m_eof = true;
    }
    const size_t n =
        m_converter->ToWideNInto(bytes.data(), static_cast<int>(bytes.size()), buffer, 2 * BlockBytes, m_eof);
    return 2 * n;
}

void CQxFile::WriteBytes(const std::string& bytes) {
    if (bytes.empty() || !IsOpen()) return;
    m_written = true;
    if (!m_textMode) {
        m_stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    } else {
        std::string out;
        out.reserve(bytes.size() + bytes.size() / 16);
        for (char c : bytes) {
            if (c == '\n') out += '\r';
            out += c;
        }
        m_stream->write(out.data(), static_cast<std::streamsize>(out.size()));
    }
    if (!*m_stream) m_writeFailed = true;
}

size_t CQxFile::GetSubstitutionCount() const {
    return m_converter ? m_converter->GetSubstitutionCount() : 0;
}

void CQxFile::WriteString(const wchar_t* text) {
    if (!text || !*text || !IsOpen()) return;
    WriteBytes(m_converter->FromWide(text));
}

void CQxFile::WriteChar(const wchar_t* ch) {
    if (!ch || !IsOpen()) return;
    WriteBytes(m_converter->FromWide(std::wstring(1, *ch)));
}

bool CQxFile::MakeTempFileName(const wchar_t* prefix, std::wstring& path) {
    std::wstring folder;
    if (!platform::GetTempFolder(folder)) return false;
    return MakeUniqueName(folder + (prefix ? prefix : L"") + L"XXXXXX", path);
}

bool CQxFile::MakeUniqueName(const std::wstring& pattern, std::wstring& path) {
    constexpr size_t kTail = 6;
    if (pattern.size() < kTail || pattern.compare(pattern.size() - kTail, kTail, L"XXXXXX") != 0)
        return false;
    std::wstring name = pattern;
    const size_t at = name.size() - kTail;
    const std::wstring digits = std::to_wstring(100000 + platform::CurrentThreadNumber()).substr(1);
    name.replace(at + 1, 5, digits);
    for (wchar_t letter = L'a'; letter <= L'z'; ++letter) {
        name[at] = letter;
        if (platform::QueryPath(name) == platform::PathStatus::Missing) {
            path = name;
            return true;
        }
    }
    return false;
}

bool CQxFile::Exists(const wchar_t* path) {
    return path && platform::PathExists(path);
}

bool CQxFile::IsDirectory(const wchar_t* path) {
    return path && platform::IsDirectory(path);
}

std::uint64_t CQxFile::GetFileSize(const wchar_t* path) {
    return path ? platform::FileSize(path) : 0;
}

long CQxFile::OpenMode(CQxFile& file, const wchar_t* path, int flags) {
    int mode;
    if (flags & 1)
        mode = ModeWrite | ModeTruncate;
    else if (flags & 2)
        mode = ModeRead | ModeWrite;
    else if (flags & 8)
        mode = ModeWrite | ModeAppend;
    else
        mode = ModeRead;
    if ((flags & 0x8000) && !(flags & 0x4000)) mode |= ModeBinary;
    return file.Open(path, mode) ? 0 : -5;
}

bool IsWritableFile(const wchar_t* path) {
    return path && platform::IsWritableFile(path);
}
