// The run number: an exclusive, non-blocking lock on a named file per edition and version. A crash
// frees it with the process, so the file is never removed.
#pragma once

#include <string>

class CRunNumberLock {
public:
    CRunNumberLock() = default;
    CRunNumberLock(const CRunNumberLock&) = delete;
    CRunNumberLock& operator=(const CRunNumberLock&) = delete;
    ~CRunNumberLock() { Release(); }

    // The lock name of a run number: edition word, the digit, the version in seven digits.
    static std::string LockName(const std::string& edition, int run, long version);
    // Takes run number 0, else 1 when `allowSecond`; -1 when none is free or the folder is unusable.
    int Take(const std::string& folder, const std::string& edition, long version, bool allowSecond);
    void Release();
    int RunNumber() const { return m_run; }

private:
    int m_fd = -1;
    int m_run = -1;
};

// The folder of the run-number locks: $XDG_RUNTIME_DIR/simstudio/ when that is set and absolute,
// else `fallback` (the data folder).
std::string RunLockFolder(const char* runtimeDir, const std::string& fallback);
