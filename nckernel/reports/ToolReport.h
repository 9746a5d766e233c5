#pragma once

// The text tool report of the last run and the per-tool CSV report.

#include <string>

// 0, or -1 after the first line that could not be written (message -3918 with its code).
int WriteToolReport();
// Builds one row per tool used (report kind 0) and, with a path, writes the CSV file.
int WriteCsvReport(const std::wstring* path);
