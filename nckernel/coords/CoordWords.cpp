#include "nckernel/coords/CoordWords.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/views/StatusItems.h"

#include <cmath>

namespace {

void NoPositionRecord(int, bool) {}

WorkSelectionDialect g_dialect{FanucSelectWork, FanucNotifyWorkChange};
PositionRecordWriter g_positionRecord = NoPositionRecord;

bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

} // namespace

NcWordSlot* BlockWord(wchar_t letter) {
    const int slot = NcWordSlotIndex(letter);
    if (slot < 0) return nullptr;
    NcWordSlot& w = GetNcWordTable().slots[slot];
    return w.setMark != 0 ? &w : nullptr;
}

bool IsUsableWord(const NcWordSlot* word) {
    return word && std::isfinite(word->value) && std::fabs(word->value) <= 1e12;
}

bool WordsUsable(const wchar_t* letters) {
    for (const wchar_t* p = letters; *p; ++p) {
        const NcWordSlot* w = BlockWord(*p);
        if (w && !IsUsableWord(w)) return false;
    }
    return true;
}

bool HasWord(wchar_t letter) {
    return BlockWord(letter) != nullptr;
}

double WordValue(wchar_t letter) {
    const NcWordSlot* w = BlockWord(letter);
    return w ? w->value : 0.0;
}

void ConsumeWords(const wchar_t* letters) {
    for (const wchar_t* p = letters; *p; ++p)
        for (NcWordSlot* w = BlockWord(*p); w; w = w->next)
            w->setMark = 0;
}

void SetWorkSelectionDialect(const WorkSelectionDialect& dialect) {
    g_dialect = dialect;
    if (!g_dialect.selectWork) g_dialect.selectWork = FanucSelectWork;
    if (!g_dialect.notifyChange) g_dialect.notifyChange = FanucNotifyWorkChange;
}

void SelectWorkThroughDialect(NcAddressGroup* group, NcCommandDef* def) {
    g_dialect.selectWork(group, def);
}

void NotifyWorkChangeThroughDialect(NcAddressGroup* group, NcCommandDef* def) {
    g_dialect.notifyChange(group, def);
}

void FanucSelectWork(NcAddressGroup*, NcCommandDef*) {
    CoordinateState& s = GetCoordinateState();
    ExtendedWorkNumber() = 0;
    WorkIndex() = -1;
    const double code = s.RequestedWorkCode;
    const NcWordSlot* p = BlockWord(L'P');
    const double pValue = IsUsableWord(p) ? std::trunc(p->value) : NAN;
    if (Near(code, 53)) {
        WorkIndex() = 0;
    } else if (Near(code, 54.1)) {
        if (pValue >= 1 && pValue <= 300) {
            WorkIndex() = pValue + 7;
            ExtendedWorkNumber() = pValue;
        }
    } else if (Near(code, 54.2)) {
        if (pValue >= 1 && pValue <= 8) {
            WorkIndex() = pValue + 307;
            ExtendedWorkNumber() = pValue;
            s.FixtureOffsetOn = 1;
        } else if (pValue <= 0) {
            s.FixtureOffsetOn = 0;
        }
    } else {
        for (int g = 54; g <= 59; ++g)
            if (Near(code, g)) WorkIndex() = g - 52;
    }
}

void FanucNotifyWorkChange(NcAddressGroup*, NcCommandDef*) {
    WorkIndex() = 1;
}

void SetPositionRecordWriter(PositionRecordWriter writer) {
    g_positionRecord = writer ? writer : NoPositionRecord;
}

void WritePositionRecord(int withOffsets, bool machineBlock) {
    g_positionRecord(withOffsets, machineBlock);
}

void NoteStatusItemChanged(int item) {
    if (item >= 0 && item < 32) GetCoordinateState().changedStatusItems |= 1u << item;
    MarkStatusItemChanged(item);
}
