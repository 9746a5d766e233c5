// The date-stamp texts the system writes into files and reports.
#pragma once

#include <ctime>

namespace cutsolid {

enum class DateStamp { Date, Iges, Today, TodaySec, TodaySecEx };

// Formats the local time t (null: the conversion failed) into out; 0, or -1 after writing the
// failure text of the stamp.
long FormatDateStamp(DateStamp kind, const std::tm* t, wchar_t* out, unsigned long long capacity);

} // namespace cutsolid
