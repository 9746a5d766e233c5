#pragma once

// The report run: the program runs once in continuous execution and is cut into processes at tool
// changes or sheet breaks; each process fills a CSV row and writes lines of the text report.

#include "nckernel/motion/ToolRunStatistics.h"
#include "nckernel/reports/ReportCells.h"

#include <functional>

#include <list>
#include <string>

// Report lines go to NC messages instead of the report text file (a simulation setting).
void SetReportLinesToMessages(bool on);
bool GetReportLinesToMessages();

// The line being built; WriteReportLine writes and clears it.
std::wstring& GetReportLine();
int WriteReportLine();
int ReopenReportFile();
// Closes the report text file and, when its path is set, opens it again empty (a rerun's report
// replaces the last one); 0, or -5 when a line was lost or the file cannot be opened.
int RestartReportFile();
// Closes the report text file (kernel shutdown).
void CloseReportTextFile();

// A run that a user stop ended: its processes stay open and the closing block is not written.
inline constexpr int kReportRunInterrupted = -2;
// A run the interpreter refused (no machine ready to run): the kernel's code for it.
inline constexpr int kReportRunRefused = -1004;
// A run that an alarm stopped before the program's end: the processes that ran are reported, the
// rest of the program is missing.
inline constexpr int kReportRunStoppedByAlarm = -3;

int RunProcessReport();
// The report run with the feed and Z optimisation and the load-based feed optimisation off, so that
// the report shows the program's own feeds and times; the user's switches come back on every way out.
int RunProcessReportAsProgrammed();
// The report slot of a channel: its turret, slot 0 for a channel or turret out of range.
int ReportSlotOfChannel(int channel);
// The sums of the tool's stretches in the run statistics made by the channels of the turret's slot
// (the current channel's when none is given): a turret's tools share numbers with the other
// turrets', not figures.
bool SumReportToolStretches(int32_t tool, ToolRunStretch& sum);
bool SumReportToolStretches(int32_t tool, int slot, ToolRunStretch& sum);
// Every tool entry of the report's magazine that the run used, in magazine order, with its sums.
void ForEachUsedReportTool(
    const std::function<void(tagToolList&, ReportToolStats&, const ToolRunStretch&)>& f);
// Forgets the report data of the runs so far: every tool's report statistics (its start Z becomes
// the machine's Z now), the machining-time accumulators, the per-tool stretches and the totals.
void ClearReportData();
// The product line of the closing block: the edition and the version with its build suffix.
std::wstring ReportProductLine();
int StartProcessReport(int processNumber, bool first);
int CloseProcessReport(bool first);
int FinishProcessReport();
int WriteMillToolSummary();
double SnapshotReportTimes();
// Stores the share since the last snapshot into the newest stretch; false without stretches.
bool FillOffsetStretchStats();
// Oldest stretch first.
std::list<OffsetStretch>& ReverseOffsetStretches();

// Run statistics as the report reads them (cumulative since the last reset).
struct ReportRunStatistics {
    double distance1 = 0.0, distance2 = 0.0, time1 = 0.0, time2 = 0.0;
    double toolChangeTotal = 0.0;
    double functions[3] = {};
    int toolChanges = 0;
};
// The run statistics of the current channel's turret: the sums of its channels' totals.
ReportRunStatistics ReadReportRunStatistics();
// The summary of the CSV file from the run so far: the program and machine files, the time totals,
// and the executed machine and optional stops with their times per stop.
void NoteReportSummary();

// The date text of the closing block (label 230), replaceable so that a fixed date can be used.
using ReportDateFn = std::wstring (*)();
void SetReportDateSource(ReportDateFn source);
