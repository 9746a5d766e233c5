#include "nckernel/reports/ReportTime.h"

#include "cutsolid/slutil.h"
#include "nckernel/nctext/NcMessageFormat.h"

#include <cmath>
#include <cwchar>

namespace {

CTimeConvert g_kernelTime;
std::wstring g_numberFormat = L"%.4lf";

std::wstring FormatValue(const std::wstring& format, double value) {
    const NcMessageArg arg(value);
    return FormatNcMessage(format.c_str(), &arg, 1);
}

// Reads one conversion at p (just after '%'); its letter, or 0 for "%%". p ends after it.
wchar_t ReadConversion(const wchar_t*& p) {
    if (*p == L'%') {
        ++p;
        return 0;
    }
    while (*p && !std::wcschr(L"diouxXeEfFgGaAcCsSpn", *p))
        ++p;
    return *p ? *p++ : L'?';
}

// True when format holds exactly two conversions and both take a floating value.
bool TakesTwoReals(const std::wstring& format) {
    int reals = 0;
    for (const wchar_t* p = format.c_str(); *p;) {
        if (*p++ != L'%') continue;
        const wchar_t c = ReadConversion(p);
        if (c == 0) continue;
        if (!std::wcschr(L"eEfFgGaA", c)) return false;
        ++reals;
    }
    return reals == 2;
}

} // namespace

CTimeConvert::~CTimeConvert() = default;

CTimeConvert& GetKernelTimeConvert() {
    return g_kernelTime;
}

const std::wstring& GetReportNumberFormat() {
    return g_numberFormat;
}

void SetReportNumberFormat(const std::wstring& format) {
    g_numberFormat = format;
}

double ConvertToUnit(int unit, double minutes) {
    switch (unit) {
    case 0:
        return slRoundNum(minutes, -4) * 60.0;
    case 2:
        return slRoundNum(minutes, -4) / 60.0;
    default:
        return minutes;
    }
}

void FormatHms(std::wstring& out, double minutes) {
    const double seconds = std::round(slRoundNum(minutes, -4) * 60.0);
    // 2^63 seconds: past it (or without a number) there is no count of seconds to show.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.2e18) {
        out = L"--:--:--";
        return;
    }
    const long long s = static_cast<long long>(seconds);
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
    out = buffer;
}

void CTimeConvert::TimeConvertStr(std::wstring& out, std::wstring format, double minutes) {
    const int u = GetKernelTimeConvert().unit;
    lastUnit = u;
    if (u == 3)
        FormatHms(out, minutes);
    else if (u >= 0 && u <= 2)
        out = FormatValue(format, ConvertToUnit(u, minutes));
}

void FormatReportTime(std::wstring& out, double minutes) {
    GetKernelTimeConvert().TimeConvertStr(out, g_numberFormat, minutes);
}

void FormatTimeValue(std::wstring& out, const std::wstring& format, double minutes) {
    const int u = GetKernelTimeConvert().unit;
    if (u == 3) {
        std::wstring hms;
        FormatHms(hms, minutes);
        out = L"        " + hms;
    } else if (u >= 0 && u <= 2) {
        out = FormatValue(format, ConvertToUnit(u, minutes));
    }
}

void FormatTimePair(std::wstring& out, const std::wstring& format, double minutes1, double minutes2) {
    const int u = GetKernelTimeConvert().unit;
    if (u < 0 || u > 3) return;
    if (u == 3) {
        std::wstring t1, t2;
        FormatHms(t1, minutes1);
        FormatHms(t2, minutes2);
        t1 = L"        " + t1;
        t2 = L"        " + t2;
        // The places of the first two conversions; a "%%" is a percent sign, no place for a time.
        size_t places[2] = {std::wstring::npos, std::wstring::npos};
        size_t found = 0;
        for (const wchar_t* p = format.c_str(); *p && found < 2;) {
            if (*p++ != L'%') continue;
            const size_t at = static_cast<size_t>(p - 1 - format.c_str());
            if (ReadConversion(p) != 0) places[found++] = at;
        }
        if (found < 2) {
            out = format + L" " + t1 + L" " + t2;
            return;
        }
        std::wstring s = format;
        s.insert(places[1], t2);
        s.insert(places[0], t1);
        for (size_t at; (at = s.find(L"%16.4lf")) != std::wstring::npos;)
            s.erase(at, 7);
        // No formatting follows: the label's "%%" becomes the one sign the other units show.
        for (size_t at = 0; (at = s.find(L"%%", at)) != std::wstring::npos; ++at)
            s.erase(at, 1);
        out = s;
        return;
    }
    const double v1 = ConvertToUnit(u, minutes1), v2 = ConvertToUnit(u, minutes2);
    if (!TakesTwoReals(format)) {
        out = format + L" " + FormatValue(g_numberFormat, v1) + L" " + FormatValue(g_numberFormat, v2);
        return;
    }
    const NcMessageArg args[2] = {v1, v2};
    out = FormatNcMessage(format.c_str(), args, 2);
}

bool PutTimeTextInFormat(std::wstring& format, size_t index, double minutes) {
    if (GetKernelTimeConvert().unit != 3) return false;
    size_t seen = 0;
    for (const wchar_t* p = format.c_str(); *p;) {
        if (*p++ != L'%') continue;
        const wchar_t* start = p - 1;
        if (ReadConversion(p) == 0) continue;
        if (seen++ != index) continue;
        std::wstring text;
        FormatTimeValue(text, L"", minutes);
        const size_t at = static_cast<size_t>(start - format.c_str());
        format.replace(at, static_cast<size_t>(p - start), text);
        return true;
    }
    return false;
}

void FormatAccumulatedTime(std::wstring& out, double accumulated) {
    const int u = GetKernelTimeConvert().unit;
    if (u == 3)
        FormatHms(out, accumulated);
    else if (u >= 0 && u <= 2)
        out = FormatValue(g_numberFormat, accumulated);
}
