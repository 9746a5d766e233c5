#pragma once

// One NC program text of a channel's file slot: its label and path, its line store over the
// interpreter's program text buffer, its edit state, and the records that follow its lines.
// Lines are numbered from 0; columns count characters without the end-of-line character.

#include "nckernel/nckernel_export.h"

#include <cstdint>
#include <string>
#include <vector>

class CNcData;
class CNcDataObjectOld;

// A record bound to one line of one text; line -1 means the line is gone.
class NCKERNEL_API CNcDataLineInfo {
public:
    CNcDataLineInfo(CNcData* owner, int64_t line) : m_owner(owner), m_line(line) {}
    virtual ~CNcDataLineInfo();
    CNcDataLineInfo(const CNcDataLineInfo&) = delete;
    CNcDataLineInfo& operator=(const CNcDataLineInfo&) = delete;

    virtual int OnInsertLines(int64_t line, int64_t count);
    virtual int OnDeleteLines(int64_t line, int64_t count);
    virtual int OnChangeLine(int64_t line);

    CNcData* GetOwner() const { return m_owner; }
    void SetOwner(CNcData* owner) { m_owner = owner; }
    int64_t GetLineNo() const { return m_line; }

protected:
    CNcData* m_owner;
    int64_t m_line;
};

// The DNC word table entries applied to a line when it was read (40 bits).
class NCKERNEL_API CNcDataLineDnc : public CNcDataLineInfo {
public:
    CNcDataLineDnc(CNcData* owner, int64_t line) : CNcDataLineInfo(owner, line) {}
    int OnChangeLine(int64_t line) override;

    void SetBit(int i) { m_bits[i / 8] |= static_cast<uint8_t>(1u << (i % 8)); }
    bool GetBit(int i) const { return (m_bits[i / 8] >> (i % 8)) & 1u; }

    // The line as the file had it and as it was loaded, when known: while the line holds the
    // loaded text it is written as the file had it. Undoing replacements instead could not tell a
    // replaced word from the same text written in the file. Such a record stays on its line
    // through edits of it, so that an edit taken back is seen as such.
    void SetSourceText(const std::wstring& source, const std::wstring& loaded) {
        m_source = source;
        m_loaded = loaded;
        m_hasSource = true;
    }
    const std::wstring* GetSourceText() const { return m_hasSource ? &m_source : nullptr; }
    const std::wstring& GetLoadedText() const { return m_loaded; }
    // The file's own lines (line feeds between them) of a line that holds the continuation
    // character or was joined from several: while the line holds the loaded text it is written
    // back as these lines, not split by the continued-block rule.
    void SetFileLines(const std::wstring& lines) {
        m_fileLines = lines;
        m_hasFileLines = true;
    }
    const std::wstring* GetFileLines() const { return m_hasFileLines ? &m_fileLines : nullptr; }

private:
    uint8_t m_bits[6] = {};
    bool m_hasSource = false;
    bool m_hasFileLines = false;
    std::wstring m_source;
    std::wstring m_loaded;
    std::wstring m_fileLines;
};

class NCKERNEL_API CNcData {
public:
    CNcData();
    virtual ~CNcData();
    CNcData(const CNcData&) = delete;
    CNcData& operator=(const CNcData&) = delete;

    long Load(const wchar_t* path, int keepPath);
    long AppendTextFromFile(const wchar_t* path);
    long LoadMaclib(bool quiet);
    long Save(const wchar_t* path);
    long OutPut(const wchar_t* path);

    int64_t GetLineCount() const;
    int GetLine(int64_t line, std::wstring& out) const;
    const wchar_t* GetLineChars(int64_t line, long& length) const;
    long GetLineLength(int64_t line) const;
    int InsertLine(int64_t line, const std::wstring& text);
    int DeleteLine(int64_t line);
    int SetLineText(int64_t line, const std::wstring& text);
    int64_t InsertText(int64_t line, long column, const std::wstring& text);
    int64_t DeleteText(int64_t line, long column, int64_t endLine, long endColumn);

    void SetBreakPoint(int64_t line, int on);
    int IsBreakPoint(int64_t line) const;
    void SetBookmark(int64_t line, int on);
    int IsBookmark(int64_t line) const;
    int IsMaclib(int64_t line) const;
    int IsMaclib() const { return m_maclib; }
    int IsShow() const { return m_show; }
    void SetShow(int show) { m_show = show; }
    int IsModified() const { return m_modified; }
    int IsSaved() const { return m_saved; }

    int GetLabel(std::wstring& out) const;
    int GetFileName(std::wstring& out) const;
    void SetLabel(const std::wstring& label) { m_label = label; }
    void SetFileName(const std::wstring& path) { m_path = path; }
    int IsEmpty() const;

    int64_t GetExecLine() const;
    int64_t GetLineFromPtr(int64_t position) const;
    // Buffer offset of the line's first character, -1 when none.
    int64_t GetLinePtr(int64_t line) const;
    long SearchToolPath(int64_t line) const;

    void AddLineInfo(CNcDataLineInfo* info);
    void RemoveLineInfo(CNcDataLineInfo* info);
    uint32_t GetLineFlags(int64_t line) const;

    // Marks the text changed or not (the store's edits and saves).
    void SetModified(int modified) { m_modified = modified; }
    void SetSaved(int saved) { m_saved = saved; }

private:
    friend class CNcDataTestAccess;
    friend class CNcDataManager; // renumbering reads the program as it would be written

    void Initialize();
    CNcDataObjectOld* CreateObj();
    int AddLine(const std::wstring& text);
    int IsDncReplace(int64_t line) const;
    void UpdateLines();
    long ReadData(const wchar_t* path, int append);
    long WriteData(const wchar_t* path);
    long ConvChar(std::wstring& text, int reverse) const;
    CNcDataLineDnc* DncReplace(int64_t line, std::wstring& text);
    int GetLineDnc(int64_t line, std::wstring& out) const;
    void BindLoadedDncLines(const std::wstring& path, int64_t firstLine);
    std::wstring GetProgramText() const;
    void CheckLineStatus(int64_t line) {}
    void RebuildFromBuffer();
    void BuildIndexIfStale(bool post);
    void Changed();

    int m_maclib = 0;
    int m_modified = 0;
    int m_saved = 1;
    int m_show = 1;
    CNcDataObjectOld* m_obj = nullptr;
    std::vector<CNcDataLineDnc*> m_dncLines;
    std::vector<CNcDataLineInfo*> m_lineInfos;
    std::wstring m_label;
    std::wstring m_path;
};
