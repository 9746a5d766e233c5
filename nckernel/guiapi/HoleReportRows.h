#pragma once

// The hole report as kind 2 of the report sheet exports: one row per hole and process.

struct tagGUIPackParams;
struct tagHoleProcess;

long HoleReportRowCount(const tagGUIPackParams& pack);
long HoleReportHeader(tagGUIPackParams& pack);
// 1 for a row, 0 past the last one.
long HoleReportRow(tagGUIPackParams& pack);

// The program text of the block that machined the process, and its kind in id; null (id -1)
// without a process or when the block lies outside the program store.
const wchar_t* HoleProcessBlockText(const tagHoleProcess* process, long* id);
