#pragma once

// The text outputs of the message list: the message log file, the batch communication log and the
// macro-debugger part trace. Each is opened for appending on its first line and stays open.

#include <string>

// Appends text to the message log as a line (its own line feeds kept, one added when missing).
void WriteLogLine(const std::wstring& text);
void CloseMessageLog();
// The log closed and opened again empty (a rerun's log replaces the last one).
void RestartMessageLog();

// The macro debugger's part trace: lines reach it only while it is open (it never opens itself on
// a write, so that a closed trace stays as the user left it). Opening empties the file; false when
// it cannot be opened (it is closed then).
bool OpenPartTrace(const std::wstring& path);
void ClosePartTrace();
bool PartTraceOpen();
void WritePartTrace(const std::wstring& line);

// The alarm lines written to the batch communication log since its name was set.
long GetCommLogLineCount();
// Appends text to the batch communication log as it is (no line end added).
void WriteCommLogText(const std::wstring& text);
