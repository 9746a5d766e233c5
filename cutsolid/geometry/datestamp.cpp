// Date stamps from the current local time, and the locale and progress settings of the library.
#include "cutsolid/slutil.h"

#include <atomic>
#include <clocale>
#include <cstdio>
#include <string>

#include "cutsolid/geometry/datestamp.h"
#include "cutsolid/geometry/processstate.h"
#include "cutsolid/geometry/widetext.h"

namespace cutsolid {

namespace {

const char* const kWeekdays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                 "thursday", "friday", "saturday"};

long StampNow(DateStamp kind, wchar_t* out, unsigned long long capacity) {
    if (!out) return -1;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    const bool converted = now != std::time_t(-1) && localtime_r(&now, &local) != nullptr;
    return FormatDateStamp(kind, converted ? &local : nullptr, out, capacity);
}

std::atomic<int*> g_abortFlag{nullptr};
std::atomic<SLprogressFunc> g_progress{nullptr};

} // namespace

long FormatDateStamp(DateStamp kind, const std::tm* t, wchar_t* out, unsigned long long capacity) {
    if (!out) return -1;
    if (!t) {
        CopyTruncated(kind == DateStamp::Today ? L"0000-00-00(XXX) 00:00" : L"", out, capacity);
        return -1;
    }
    const int year = t->tm_year + 1900;
    const int month = t->tm_mon + 1;
    const char* weekday = t->tm_wday >= 0 && t->tm_wday < 7 ? kWeekdays[t->tm_wday] : "";
    char text[96];
    switch (kind) {
    case DateStamp::Date:
        std::snprintf(text, sizeof text, "%.2d-%.2d-%.2d(%.3s) %.2d:%.2d:%.2d", year, month, t->tm_mday,
                      weekday, t->tm_hour, t->tm_min, t->tm_sec);
        break;
    case DateStamp::Iges:
        // The IGES global section wants exactly YYMMDD.HHNNSS after the 13H prefix.
        std::snprintf(text, sizeof text, "13H%02d%02d%02d.%02d%02d%02d", year % 100, month, t->tm_mday,
                      t->tm_hour, t->tm_min, t->tm_sec);
        break;
    case DateStamp::Today:
        std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d(%.3s) %.2d:%.2d", year, month, t->tm_mday, weekday,
                      t->tm_hour, t->tm_min);
        break;
    case DateStamp::TodaySec:
        std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", year, month, t->tm_mday, t->tm_hour,
                      t->tm_min, t->tm_sec);
        break;
    case DateStamp::TodaySecEx:
        std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", year, month, t->tm_mday, t->tm_hour,
                      t->tm_min, t->tm_sec);
        break;
    }
    const std::string narrow = text;
    CopyTruncated(std::wstring(narrow.begin(), narrow.end()), out, capacity);
    return 0;
}

int* ProcessAbortFlag() {
    return g_abortFlag.load(std::memory_order_acquire);
}

SLprogressFunc ProcessProgressFunction() {
    return g_progress.load(std::memory_order_acquire);
}

} // namespace cutsolid

using cutsolid::DateStamp;

long slGetDate(wchar_t* result, unsigned long long capacity) {
    return cutsolid::StampNow(DateStamp::Date, result, capacity);
}

long slGetDateIges(wchar_t* result, unsigned long long capacity) {
    return cutsolid::StampNow(DateStamp::Iges, result, capacity);
}

long slGetDateToday(wchar_t* result, unsigned long long capacity) {
    return cutsolid::StampNow(DateStamp::Today, result, capacity);
}

long slGetDateTodaySec(wchar_t* result, unsigned long long capacity) {
    return cutsolid::StampNow(DateStamp::TodaySec, result, capacity);
}

long slGetDateTodaySecEx(wchar_t* result, unsigned long long capacity) {
    return cutsolid::StampNow(DateStamp::TodaySecEx, result, capacity);
}

void slSetLocale() {
    std::setlocale(LC_ALL, "");
    // Numbers in files and texts are read and written locale-free: LC_NUMERIC stays "C".
    std::setlocale(LC_NUMERIC, "C");
}

void slInitProcess(int* abortFlag, SLprogressFunc progress) {
    cutsolid::g_abortFlag.store(abortFlag, std::memory_order_release);
    cutsolid::g_progress.store(progress, std::memory_order_release);
}
