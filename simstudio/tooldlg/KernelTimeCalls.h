// The kernel's time display, shared by the tool dialogs' and the tool list's kernel adapters.
#pragma once

#include "nckernel/GuiFiles.h"
#include "nckernel/reports/ReportTime.h"

#include <string>

inline int KernelTimeDisplayMode() {
    qxTimeDispSettingParam setting;
    ::guiGetTimeSetting(setting);
    return setting.mode;
}

inline std::wstring KernelTimeText(double minutes, const std::wstring& format) {
    CTimeConvert convert;
    std::wstring out;
    convert.TimeConvertStr(out, format, minutes);
    return out;
}
