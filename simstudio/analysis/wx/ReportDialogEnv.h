// What the report dialogs take from the program: the kernel calls, the number format, the custom
// process-sheet layout switch and the frame's services. The opener fills one.
#pragma once

#include <functional>
#include <string>

class HoleReportCalls;
class ReportCalls;

struct ReportDialogEnv {
    ReportCalls* kernel = nullptr;
    HoleReportCalls* holes = nullptr;
    // The application's number format ("%.4lf").
    std::wstring numberFormat = L"%.4lf";
    // Settings key "ProcessSheetCustom" = 1.
    bool customLayout = false;
    std::function<void()> showMessages;
    std::function<bool(const std::wstring&)> openFileInViewer;
    // The report choices to the settings file ("OrderCutHist" and "DecimalCutHist").
    std::function<void()> saveCutHistoryChoice;
    // The loaded-files pane's text-report entry.
    std::function<void()> refreshTextReport;
};
