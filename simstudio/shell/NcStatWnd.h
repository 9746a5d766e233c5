// One NC program pane without its window: the files of one channel in the kernel's program store,
// opened, added and emptied as the pane's commands do.
#pragma once

#include <string>
#include <vector>

class CNcStatWnd {
public:
    explicit CNcStatWnd(long channel) : m_channel(channel) {}

    enum OpenMode { kReplace = 0, kAdd = 1, kEmpty = 2 };
    // Opens the files: replace makes the first one the channel's program and appends the others to
    // its text (with no files it empties the program, as kEmpty does); add appends each file that is
    // not the program already (to an empty channel as replace does). 0, or the first failing load's
    // status; -1 when add had nothing to append.
    long OpenFiles(int mode, const std::vector<std::wstring>& paths);
    // Makes `path` the channel's program; an empty path empties it.
    long LoadFile(const std::wstring& path);
    // Appends the file's text to the channel's program.
    long AddFile(const std::wstring& path);
    long Channel() const { return m_channel; }
    long FileCount() const;

private:
    long m_channel;
};
