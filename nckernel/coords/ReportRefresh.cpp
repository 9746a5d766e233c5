#include "nckernel/coords/ReportRefresh.h"

#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportColumns.h"
#include "nckernel/reports/ReportRun.h"

#include <algorithm>

namespace {

constexpr long kOriginNoProcessData = 0x1000118;

// A loaded main program with more than blanks and line ends.
bool HasProcessData() {
    const NcTextBuffer& b = GetNcTextBuffer();
    if (b.textGeneration < 0 || b.mainEnd == kNoTextPos) return false;
    const wchar_t* text = b.Data();
    return std::any_of(text + 1, text + b.mainEnd, [](wchar_t c) { return c > L' '; });
}

} // namespace

int RefreshReportRows() {
    if (!HasProcessData()) {
        // Also empties the pending text when there is no list to keep it.
        SetMessageOrigin(kOriginNoProcessData);
        return -1004;
    }
    BuildProcessReportRows();
    return RunProcessReportAsProgrammed();
}
