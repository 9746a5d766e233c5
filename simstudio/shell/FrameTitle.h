// The main window's title: the command line's own title, or the program, edition, year and
// platform; with the customisation it was started for.
#pragma once

#include <cstdint>
#include <string>

struct FrameTitleInputs {
    std::wstring customTitle; // the command line's title option; empty when not given
    std::wstring frameTitle;  // the program's name
    std::wstring edition;     // the edition word
    std::uint32_t productMode = 0;
    bool hideVersion = false; // the setting "HideVersion"
    bool sorbane = false;     // the frame's customisation flag (start option 41)
    bool kosterbrand = false; // start option 42
};

std::wstring FrameWindowTitle(const FrameTitleInputs& in);
