#include "simstudio/shell/SimstudioAppOutput.h"

#include "platform/Utf8.h"

#include <cstdio>

void CAppConsoleOutput::Out(const std::wstring& line) {
    std::lock_guard<std::mutex> hold(m_mutex);
    std::fputs((platform::Utf8FromWide(line) + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void CAppConsoleOutput::Err(const std::wstring& line) {
    std::lock_guard<std::mutex> hold(m_mutex);
    std::fputs((platform::Utf8FromWide(line) + "\n").c_str(), stderr);
}
