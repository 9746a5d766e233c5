// The kernel's exports that the thickness check dialog calls (NcThickCalls in the program).
#pragma once

#include "nckernel/GuiPackParams.h"

#include <string>

class ThickCalls {
public:
    virtual ~ThickCalls() = default;
    virtual double guiGetThickSetting() { return 0; }
    // The kernel's file path of a file kind and index.
    virtual std::wstring GetPathName(long /*kind*/, long /*index*/) { return {}; }
    virtual void SetPathName(long /*kind*/, long /*index*/, const std::wstring& /*path*/) {}
    virtual bool guiCheckStdWrk(const std::wstring& /*path*/) { return false; }
    virtual void guiInitProgressWJ(tagGUIPackParams* /*pack*/) {}
    virtual void guiProgressCancelWJ(int /*cancel*/) {}
    virtual long guiEnthickModel() { return -1; }
};
