// The user-defined points kept between sessions: up to fifteen named points with their show flags,
// held by the kernel as setting group 9, in "userdefpoint.xml". One object lives for one transfer;
// it writes the file when it is destroyed after a change.
#pragma once

#include "common/QxXML.h"

#include <cstdint>
#include <string>

struct tagGUIPackParams;

// The kernel's settings calls the file needs (group 9 in the parameter pack).
class IUdefPointKernel {
public:
    virtual ~IUdefPointKernel() = default;
    virtual long guiGetSimSetting(long group, tagGUIPackParams* pack) = 0;
    virtual long guiSetSimSetting(long group, tagGUIPackParams* pack, std::uint8_t force) = 0;
};

class CUdefPointFile {
public:
    static constexpr long kMaxPoints = 15;

    CUdefPointFile(const std::wstring& path, IUdefPointKernel& kernel);
    virtual ~CUdefPointFile();
    CUdefPointFile(const CUdefPointFile&) = delete;
    CUdefPointFile& operator=(const CUdefPointFile&) = delete;

    // The file's points to the kernel; false when the file cannot be read (the kernel keeps its own).
    bool LoadPoints();
    // The kernel's points into the document; false when the file cannot be read (nothing is written,
    // no file is made). A kernel that refuses leaves the document as it was.
    bool SavePoints();

private:
    // Loads the file into the document; false when there is no file or it does not parse.
    bool ReadDocument();

    CQxXML m_doc;
    std::wstring m_strPath;
    IUdefPointKernel& m_kernel;
};
