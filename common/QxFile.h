// Text files in a code page, read and written through a temporary copy.
//
// Reading works on a private copy of the file; writing goes to a temporary file that replaces the
// target at Close, and only when something was written. Lines cross the interface as wide text and
// are converted to and from the file's code page (default 932). Without the binary flag the file is
// in text mode: CR LF reads as LF, the first 0x1A ends the input, and LF is written as CR LF.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class CQxCharConverter;

class CQxFile {
public:
    // Open modes, numbered like the stream open-mode bits that callers keep as numbers.
    static constexpr int ModeRead = 1;
    static constexpr int ModeWrite = 2;
    static constexpr int ModeAte = 4;
    static constexpr int ModeAppend = 8;
    static constexpr int ModeTruncate = 16;
    static constexpr int ModeBinary = 32;
    // Bytes read by one ReadBlock; its text never exceeds twice as many bytes.
    static constexpr unsigned BlockBytes = 32768;

    explicit CQxFile(int codePage = 932);
    virtual ~CQxFile();
    CQxFile(const CQxFile&) = delete;
    CQxFile& operator=(const CQxFile&) = delete;

    bool Open(const wchar_t* path, int mode);
    // False when the path does not exist; otherwise Open(path, ModeRead).
    bool OpenForRead(const wchar_t* path);
    bool OpenForWrite(const wchar_t* path);
    // Closes the file and, when something was written, moves the temporary copy onto the target.
    // False when that commit failed: the target then keeps its former content, and when the
    // written text is complete its temporary copy is kept (GetKeptTemporaryPath). Memory running out
    // during the commit is such a failure too.
    bool Close();
    // Closes the file without committing: a temporary copy is deleted and the target keeps its
    // former content. For writers whose text turned out incomplete.
    void Discard();

    // The next line without its line end; false at the end of the file or when the file is closed.
    // A line that cannot be held for want of memory throws std::bad_alloc (it is not taken as the
    // end of the file), as do the other reads.
    bool ReadLine(std::wstring& line);
    // The next line cut to length - 1 characters and terminated; null at the end or when closed.
    wchar_t* ReadLineToBuffer(wchar_t* buffer, unsigned length);
    // Everything from the current position as one text; the number of wide characters.
    size_t ReadAll(std::wstring& text);
    // Converts the next block of up to BlockBytes bytes into the buffer (no terminator; room for
    // 65,536 characters needed); the size of the text in bytes (twice its character count), 0 when
    // nothing could be read. A character cut by the block end is completed by the next block.
    size_t ReadBlock(wchar_t* buffer);

    // Appends the text (up to its first zero) in the file's code page; LF inside ends a line.
    void WriteString(const wchar_t* text);
    // Appends one character in the file's code page; nothing for a null pointer.
    void WriteChar(const wchar_t* ch);

    bool IsOpen() const;
    // Characters written since the file was opened that the code page has no code for; each was
    // written as the code page's substitute.
    size_t GetSubstitutionCount() const;
    bool IsEof() const { return m_eof; }
    int GetCodePage() const { return m_codePage; }
    // The temporary file that holds text a failed Close could not move onto its target.
    const std::wstring& GetKeptTemporaryPath() const { return m_keptTemporaryPath; }

    // A new unique path in the user's temporary folder: prefix and six characters.
    static bool MakeTempFileName(const wchar_t* prefix, std::wstring& path);
    // Turns a pattern ending in "XXXXXX" into a name that does not exist yet: a letter tried from
    // a to z, then five digits of the calling thread.
    static bool MakeUniqueName(const std::wstring& pattern, std::wstring& path);
    static bool Exists(const wchar_t* path);
    static bool IsDirectory(const wchar_t* path);
    static std::uint64_t GetFileSize(const wchar_t* path);

    // Opens with the kernel's file flags: 1 write (truncating), 2 read and write, 8 append, anything
    // else read; binary for 0x8000 without 0x4000. 0, or -5 when the file cannot be opened.
    static long OpenMode(CQxFile& file, const wchar_t* path, int flags);

private:
    bool OpenThroughTemporary(const std::wstring& path, int mode);
    bool OpenStream(const std::wstring& path, int mode);
    void WriteBytes(const std::string& bytes);

    int m_codePage;
    std::unique_ptr<CQxCharConverter> m_converter;
    std::unique_ptr<std::fstream> m_stream;
    std::wstring m_targetPath;
    std::wstring m_temporaryPath;
    bool m_written = false;
    bool m_textMode = true;
    bool m_eof = false;
    bool m_writeFailed = false;
    std::wstring m_keptTemporaryPath;
    std::string m_blockBytes; // reused by ReadBlock
    std::string m_lineBytes;  // reused by ReadLine
};

// True when the path names an existing file that is not read-only; false when its state cannot be
// read.
bool IsWritableFile(const wchar_t* path);
