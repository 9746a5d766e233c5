// The cutting-load switches and the batch exports of the cutting-load report and work properties.
#include "nckernel/GuiWork.h"
#include "nckernel/GuiSettings.h"

#include "cutsolid/slbass.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "platform/Utf16.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// Packs the index above the low 24 bits: place 108 with index 1 gives 0x0100006C. A place of 2^24
// or more would run into the index.
constexpr long Origin(long place, long index) {
    return (index << 24) | place;
}

constexpr int32_t kLoadCalculation = 0x1000, kLoadPerRevolution = 0x2000, kLoadMaximumOnly = 0x4000,
                  kLoadFeedOptimisation = 0x8000, kLoadTurning = 0x10000;

bool TakeSwitch(bool& field, int32_t word, int32_t bit) {
    const bool on = (word & bit) != 0;
    const bool changed = field != on;
    field = on;
    return changed;
}

// "<path without its extension>.csv": cut at the last '.' unless a separator follows it.
// The path limit of the files the kernel names; a longer one is refused, never cut into the name of
// another file.
constexpr size_t kPathLimit = 259;

// "run.nc" gives "run.csv", but "v1.2/run" gives "v1.2/run.csv" because its last dot sits in a
// folder name. A null path gives ".csv".
std::wstring CsvPathOf(const wchar_t* path) {
    std::wstring csv(path != nullptr ? path : L"");
    const size_t dot = csv.find_last_of(L'.');
    if (dot != std::wstring::npos && csv.find_first_of(L"/\\", dot) == std::wstring::npos) csv.resize(dot);
    return csv + L".csv";
}

} // namespace

// Without tools, switching on fails, switching off succeeds, and the load switches stay as they
// were in both cases. With tools, per-revolution goes off either way, and tools of a kind other
// than T keep their flag.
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

long guiSetLoadSetting(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    CuttingLoadTotals& load = GetCuttingLoadTotals();
    const int32_t word = pack->lValue[8];
    bool changed = TakeSwitch(load.calculation, word, kLoadCalculation);
    // The |= runs its right side even when changed is already true; a short-circuiting || would
    // leave the later switches unstored.
    changed |= TakeSwitch(load.perRevolution, word, kLoadPerRevolution);
    changed |= TakeSwitch(load.maximumOnly, word, kLoadMaximumOnly);
    changed |= TakeSwitch(load.feedOptimisation, word, kLoadFeedOptimisation);
    pack->bFlag[1] = changed ? 1 : 0;
    return 0;
}

long guiGetLoadSetting(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    const CuttingLoadTotals& load = GetCuttingLoadTotals();
    const bool lathe = GetNcMachineSettings().lathe != 0;
    // This bit is reported on every machine; the option bits stay 0 outside the branch below even
    // when their switches are on.
    int32_t word = load.calculation ? kLoadCalculation : 0;
    // The options only apply to the turning load of the Kiv edition.
    if (lathe && (GetEditionBits() & kEditionKiv)) {
        word |= kLoadTurning;
        if (load.perRevolution) word |= kLoadPerRevolution;
        if (load.maximumOnly) word |= kLoadMaximumOnly;
        if (load.feedOptimisation) word |= kLoadFeedOptimisation;
    }
    pack->lValue[8] = word;
    pack->lValue[9] = static_cast<int32_t>(CountToolChannels());
    pack->bFlag[0] = lathe ? 1 : 0;
    return 0;
}

long guiBatchReportCutVolume(const wchar_t* path) {
    CuttingLoadTotals& load = GetCuttingLoadTotals();
    if (!load.calculation) return 0;
    const std::wstring csv = CsvPathOf(path);
    // Asynchronous cuts fill in the records' volumes as pool tasks.
    if (IsDexelEdition()) slBassThreadPoolWait();
    // Measured on the given path in UTF-16 units, before the extension changes: 259 units pass,
    // 260 are refused and nothing is written.
    const bool tooLong = path != nullptr && platform::Utf16Length(path) > kPathLimit;
    const long written = tooLong ? -1 : WriteGraphCsv(csv.c_str());
    if (written < 0) {
        SetMessageWordText(tooLong ? std::wstring(path) : csv);
        PostNcMessage(-1962, written, Origin(108, 1), 0);
    }
    // Cleared after a failed write too, so another call returns 0 without a report until the
    // calculation is switched on again.
    load.calculation = false;
    return written < 0 ? written : 0;
}

void guiOutputWorkProperty(int16_t flags) {
    // The cast keeps a set top bit from reading as a negative number: -32768 is passed as 32768.
    OutputWorkProperties(static_cast<uint16_t>(flags));
}
