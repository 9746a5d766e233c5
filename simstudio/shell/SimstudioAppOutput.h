// The program's console: job texts and progress to stdout, boxes and messages to stderr, as UTF-8.
#pragma once

#include "simstudio/shell/ShellKernel.h"

#include <mutex>

class CAppConsoleOutput final : public IShellOutput {
public:
    void Out(const std::wstring& line) override;
    void Err(const std::wstring& line) override;

private:
    std::mutex m_mutex; // workers' boxes and the loop's lines never interleave
};
