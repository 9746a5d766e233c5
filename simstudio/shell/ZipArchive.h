// A small ZIP archive writer (PKWARE APPNOTE 6.3: local headers, central directory, end record;
// no ZIP64): entries are stored, or deflated with zlib when that makes them smaller. Names are
// UTF-8 with '/' separators, flagged as UTF-8 (general-purpose bit 11).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CZipWriter {
public:
    // MS-DOS date and time of an entry (local time), as the format keeps them.
    struct DosStamp {
        std::uint16_t time = 0;
        std::uint16_t date = 0x21; // 1980-01-01
    };
    static DosStamp StampOf(int year, int month, int day, int hour, int minute, int second);

    CZipWriter() = default;
    ~CZipWriter();
    CZipWriter(const CZipWriter&) = delete;
    CZipWriter& operator=(const CZipWriter&) = delete;

    // Creates (replaces) the archive file.
    bool Open(const std::wstring& path);
    // One file entry of the bytes; false once anything failed or the format's limits are passed.
    bool AddFile(const std::string& name, const std::vector<std::uint8_t>& data, DosStamp stamp);
    // A folder entry ("name/").
    bool AddFolder(const std::string& name, DosStamp stamp);
    // Writes the central directory and the end record and closes the file; true when all of it
    // was written.
    bool Close();

private:
    struct Entry {
        std::string name;
        std::uint16_t method = 0;
        DosStamp stamp;
        std::uint32_t crc = 0;
        std::uint32_t packedSize = 0;
        std::uint32_t size = 0;
        std::uint32_t offset = 0;
        std::uint32_t externalAttributes = 0;
    };
    bool AddEntry(Entry entry, const std::vector<std::uint8_t>& stored);
    bool Write(const std::vector<std::uint8_t>& bytes);

    std::FILE* m_file = nullptr;
    std::vector<Entry> m_entries;
    std::uint64_t m_offset = 0;
    bool m_bFailed = false;
};

// Packs a folder into a new archive: the folder itself as the top entry and everything below it,
// named relative to the folder's parent. False when the archive could not be written whole.
bool ZipFolder(const std::wstring& folder, const std::wstring& archivePath);
