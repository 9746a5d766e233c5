#pragma once

// The hole report as kind 2 of the report sheet exports: one row per hole and process.

struct tagGUIPackParams;

long HoleReportRowCount(const tagGUIPackParams& pack);
long HoleReportHeader(tagGUIPackParams& pack);
// 1 for a row, 0 past the last one.
long HoleReportRow(tagGUIPackParams& pack);
