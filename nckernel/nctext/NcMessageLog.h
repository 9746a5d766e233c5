#pragma once

// The text outputs of the message list: the message log file, the batch communication log and the
// macro-debugger part trace. Each is opened for appending on its first line and stays open.

#include <string>

void WriteMessageLog(const std::wstring& lines);
void WritePartTrace(const std::wstring& line);
