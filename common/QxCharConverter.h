// Conversion between wide text and byte strings of one Windows code page, through ICU.
#pragma once

#include <string>
#include <vector>

struct UConverter;

class CQxBaseCharConverter {
public:
    explicit CQxBaseCharConverter(int codePage) : m_codePage(codePage) {}
    virtual ~CQxBaseCharConverter() = default;

    int GetCodePage() const { return m_codePage; }
    // ICU name of the converter: "windows-<code page>", empty for code page 0 (ICU's default).
    const std::string& GetName() const { return m_name; }

protected:
    int m_codePage;
    std::string m_name;
};

class CQxCharConverter : public CQxBaseCharConverter {
public:
    // Never fails: an unknown code page leaves the converter without a handle, and every conversion
    // then gives an empty string.
    explicit CQxCharConverter(int codePage);
    ~CQxCharConverter() override;
    CQxCharConverter(const CQxCharConverter&) = delete;
    CQxCharConverter& operator=(const CQxCharConverter&) = delete;

    // Builds the name for the code page and opens it; null on an ICU error, whose code is stored in
    // *error when given. Warnings count as success.
    UConverter* OpenConverter(int codePage, int* error);
    bool HasHandle() const { return m_handle != nullptr; }

    // The text up to its first zero character, in the code page. A character the code page has no
    // code for takes the code page's substitute and is counted (GetSubstitutionCount).
    std::string FromWide(const std::wstring& text);
    // Characters substituted by FromWide since the converter was made.
    size_t GetSubstitutionCount() const { return m_substituted; }
    // The bytes up to the first zero byte, as wide text.
    std::wstring ToWide(const std::string& bytes);
    // All `count` bytes (zero bytes included) as wide text. With flush, a sequence cut at the end of
    // the run is substituted; without it, the converter keeps it and completes it on the next call.
    std::wstring ToWideN(const char* bytes, int count, bool flush = true);
    // As ToWideN, into a caller's buffer of `capacity` characters (no terminator): the number of
    // characters stored. For streaming large runs without allocating per call.
    size_t ToWideNInto(const char* bytes, int count, wchar_t* out, size_t capacity, bool flush);

private:
    // The bytes to hand ICU for `count` input bytes: the input itself, or a copy with the PC control
    // swap undone (kept in m_bytes).
    const char* PrepareInput(const char* bytes, size_t count);

    UConverter* m_handle = nullptr;
    // ICU's IBM-derived tables (its "windows-932" among them) exchange 0x1A, 0x1C and 0x7F with
    // U+001C, U+007F and U+001A, as IBM PC code pages do; Windows keeps them as themselves.
    bool m_swapsPcControls = false;
    std::vector<char16_t> m_units; // reused by ToWideNInto
    std::string m_bytes;           // reused by PrepareInput
    size_t m_substituted = 0;

    friend struct SubstitutionNote;
};
