// The macro-debugger list file: per controller id, the column pairs of the variable panes and the
// expressions of the two watch lists, in "mdbg.xml" of the data folder. One object lives for one
// transfer; it writes the file when it is destroyed after a change.
#pragma once

#include "common/QxXML.h"

#include <string>
#include <vector>

class CMdbgFile {
public:
    // List kinds: 0 local, 1 common, 2 system variables, 3 and 4 the two watch lists.
    enum { kLocal = 0, kCommon = 1, kSystem = 2, kWatch1 = 3, kWatch2 = 4 };

    // Reads `dataFolder` + "mdbg.xml" and works in the section of `controllerId`.
    CMdbgFile(const std::wstring& dataFolder, long controllerId);
    virtual ~CMdbgFile();
    CMdbgFile(const CMdbgFile&) = delete;
    CMdbgFile& operator=(const CMdbgFile&) = delete;

    static bool GetListCode(int kind, std::wstring& code);
    // 1 when read; 0 when the file is not open or the kind has none. With `list`, the entries are
    // appended up to the first missing or empty one.
    int ReadLayout(int kind, long& columns, std::vector<std::wstring>* list);
    // 1 when written; 0 when the file is not open, was read only in part, or the kind has none. With
    // `list`, the old entries are removed and the list written in its order (blank texts, which
    // would read back empty and end the list, left out).
    int WriteLayout(int kind, long columns, const std::vector<std::wstring>* list);
    bool IsOpen() const { return m_bOpen != 0; }
    const std::wstring& Path() const { return m_strPath; }
    const std::wstring& Section() const { return m_strSection; }

private:
    CQxXML m_doc;
    std::wstring m_strPath;
    std::wstring m_strSection;
    int m_bOpen = 0;
    int m_bKeepFile = 0;
};
