// Batch exports of the cutting-load report and the work properties.
#include "nckernel/GuiWork.h"

#include "cutsolid/slbass.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <string>

namespace {

constexpr long Origin(long place, long index) {
    return (index << 24) | place;
}

// "<path without its extension>.csv": cut at the last '.' unless a separator follows it.
std::wstring CsvPathOf(const wchar_t* path) {
    std::wstring csv(path != nullptr ? path : L"");
    csv.resize(std::min<size_t>(csv.size(), 259));
    const size_t dot = csv.find_last_of(L'.');
    if (dot != std::wstring::npos && csv.find_first_of(L"/\\", dot) == std::wstring::npos) csv.resize(dot);
    return csv + L".csv";
}

} // namespace

long guiBatchSetCutVolume(int on) {
    const tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
    if (magazine == nullptr || magazine->tools == nullptr) return on != 0 ? -1 : 0;
    CuttingLoadTotals& load = GetCuttingLoadTotals();
    load.calculation = on != 0;
    load.perRevolution = false;
    for (tagToolList* t = magazine->tools; t != nullptr; t = t->next)
        if (t->kind == L'T') t->cutvolumeshort = on != 0 ? 1 : 0;
    return 0;
}

void guiBatchReportCutVolume(const wchar_t* path) {
    CuttingLoadTotals& load = GetCuttingLoadTotals();
    if (!load.calculation) return;
    const std::wstring csv = CsvPathOf(path);
    // Asynchronous cuts fill in the records' volumes as pool tasks.
    if (IsDexelEdition()) slBassThreadPoolWait();
    if (const long r = WriteGraphCsv(csv.c_str()); r < 0) {
        SetMessageWordText(csv);
        PostNcMessage(-1962, r, Origin(108, 1), 0);
    }
    load.calculation = false;
}

void guiOutputWorkProperty(int16_t flags) {
    OutputWorkProperties(static_cast<uint16_t>(flags));
}
