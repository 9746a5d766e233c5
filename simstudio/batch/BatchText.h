// Texts of the batch: program strings by id and wide formatting of log lines.
#pragma once

#include <cstdint>
#include <string>

// The program string `id` as wide text (empty when the table has none).
std::wstring BatchText(std::uint32_t id);
// A log line formatted with the program's wide format rules ("%s" takes a wide string).
std::wstring FormatBatchText(const wchar_t* format, ...);
