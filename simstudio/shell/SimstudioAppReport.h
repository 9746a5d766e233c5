// The exit report to the program that started a batch run: 512 bytes on an inherited descriptor.
#pragma once

#include <string>

// The report's 512 bytes: "%ld,%ld,%ld" in UTF-16LE, zero-padded.
std::string ExitReportBytes(long errors, long warnings, long batchState);
// Writes the report to `fd` without blocking for more than `limitMs` in all; SIGPIPE is ignored for
// the write. True when all 512 bytes went out.
bool WriteExitReport(int fd, long errors, long warnings, long batchState, int limitMs = 5000);
