// A cap on the size of the files this process writes, as a full disk would set, for the life of the
// object: writes past it fail with EFBIG (SIGXFSZ is ignored meanwhile) instead of ending the process.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace testsupport {

class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit capped = m_saved;
        capped.rlim_cur = bytes;
        m_capped = ::setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    ~FileSizeCap() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;
    // False when the cap could not be set: a test that relies on it must not pass by accident.
    bool Capped() const { return m_capped; }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
    bool m_capped = false;
};

} // namespace testsupport
