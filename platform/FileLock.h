// An advisory lock file (flock) held for a scope, so that two processes do not interleave a
// read-change-write of the same file.
#pragma once

#include <string>

namespace platform {

class FileLock {
public:
    // Creates the lock file when missing and waits for the exclusive lock. Without a lock file that
    // can be opened the lock is not held (IsHeld false) and the caller goes on unprotected.
    explicit FileLock(const std::wstring& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace platform
