#pragma once

// Machining times are kept in minutes; these turn them into the display texts of the one time-unit
// setting: 0 seconds, 1 minutes, 2 hours, 3 hours-minutes-seconds.

#include "nckernel/nckernel_export.h"

#include <cstddef>
#include <string>

class NCKERNEL_API CTimeConvert {
public:
    CTimeConvert() = default;
    virtual ~CTimeConvert();

    // Converts with the kernel's unit (recorded in lastUnit); units 0 to 2 use format, unit 3 gives
    // the hours-minutes-seconds text; any other unit leaves out unchanged.
    void TimeConvertStr(std::wstring& out, std::wstring format, double minutes);

    int unit = 1;
    int lastUnit = 1;
};

// The kernel's own instance: its unit is the time-unit setting.
CTimeConvert& GetKernelTimeConvert();

// The report's number format ("%.4lf" until the decimals change it).
const std::wstring& GetReportNumberFormat();
void SetReportNumberFormat(const std::wstring& format);

// Time t in the display unit for units 0 to 2 (rounded to 4 decimals first for 0 and 2).
double ConvertToUnit(int unit, double minutes);

void FormatReportTime(std::wstring& out, double minutes);
// Unit 3: eight blanks and the hours-minutes-seconds text, the width of a "%16.4lf" field.
void FormatTimeValue(std::wstring& out, const std::wstring& format, double minutes);
// A label with two time conversions. A label that cannot take both values is written as text with
// the values appended.
void FormatTimePair(std::wstring& out, const std::wstring& format, double minutes1, double minutes2);
// A label whose conversion number `index` (from 0) takes a time: in unit 3 that conversion is
// replaced by the time's text as FormatTimeValue gives it, and true is returned; otherwise the
// format is left for the value ConvertToUnit gives.
bool PutTimeTextInFormat(std::wstring& format, size_t index, double minutes);
// The report's running total: in the display unit for units 0 and 2, in minutes for 1 and 3.
void FormatAccumulatedTime(std::wstring& out, double accumulated);
// "%02ld:%02ld:%02ld"; hours are not wrapped. A time that is not finite or beyond the 64-bit
// seconds range gives "--:--:--".
void FormatHms(std::wstring& out, double minutes);
