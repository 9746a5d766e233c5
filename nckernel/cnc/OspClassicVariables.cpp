/*
 * Maps variable names to live kernel storage through a constant table whose entries carry a
 * locator function, which turns an index into the address of a double or an int32_t. Reading and
 * writing both call the locator afresh on each access, so nothing is cached and a value changed
 * elsewhere in the kernel shows at once. Limits on the index live in the locators, while clamping,
 * diameter doubling and truncation live in the read and write functions. The few values without a
 * home in the kernel sit in one file-wide array that every user of the table shares.
 */
#include "nckernel/cnc/OspClassicVariables.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"

#include <cmath>
#include <cwchar>

namespace {

// Bounds the offsets reachable by name, well below the kToolOffsetCount elements each table holds.
constexpr int kStoredToolOffsets = 200;
constexpr double kPi = 3.141592653589793;

// Values the set keeps itself: VPAI, VRSTT, VMOFX, VMOFY, VMOFZ, VALRM.
double g_own[6] = {kPi, 0.0, 0.0, 0.0, 0.0, 0.0};

// Offset numbers start at 1 and the array at 0: number 1 is geometry[0], number 200 is
// geometry[199], while 0 and 201 give null. Wear is never reached from here.
double* ToolOffset(ToolOffsetTable& table, long index) {
    return index >= 1 && index <= kStoredToolOffsets ? &table.geometry[index - 1] : nullptr;
}

double* LengthOffset(long index) {
    return ToolOffset(LengthOffsetTable(), index);
}
double* DiameterOffset(long index) {
    return ToolOffset(DiameterOffsetTable(), index);
}

// A single value has no numbering, so any index up to 0 leads to it and any index from 1 up finds
// no element.
int32_t* ToolNumber(long index) {
    return index <= 0 ? &GetToolSelectionState().ToolNumber : nullptr;
}
int32_t* SelectedTool(long index) {
    return index <= 0 ? &GetToolSelectionState().SelectedToolNumber : nullptr;
}
double* WorkSystem(long index) {
    return index <= 0 ? &WorkIndex() : nullptr;
}

// Unlike the tool offsets, the number is the row itself: 3 addresses row 3. A negative index falls
// back to row 0, and the upper check keeps the access inside the table.
template <int axis> double* WorkZero(long index) {
    const long n = index < 0 ? 0 : index;
    return n < kWorkCoordCount ? &WorkCoordinateTable()[n].offset[axis] : nullptr;
}

template <int slot> double* Own(long index) {
    return index <= 0 ? &g_own[slot] : nullptr;
}

template <int axis> double* MachinePosition(long index) {
    return index <= 0 ? &GetNcPositionState().machine[axis] : nullptr;
}
template <int axis> double* SkipPosition(long index) {
    return index <= 0 ? &GetSkipPositions().machine[axis] : nullptr;
}
double* ModalD(long index) {
    return index <= 0 ? &GetToolOffsetState().ModalDCode : nullptr;
}
double* ModalH(long index) {
    return index <= 0 ? &GetToolOffsetState().ModalHCode : nullptr;
}
double* ModalF(long index) {
    return index <= 0 ? &GetFeedRateState().currentFeed : nullptr;
}

// Number n >= 1 is the code of modal group n + 1, below that group 1.
double* ModalG(long index) {
    // Number 29 reaches group 30, the last one allowed; number 30 would be group 31 and gives
    // null.
    const long group = index >= 1 ? index + 1 : 1;
    return group <= 30 ? &GetBlockStepState().gValues[group] : nullptr;
}
double* ModalM(long index) {
    return index <= 0 ? &GetNcInterpState().lastMCode : nullptr;
}
double* ModalS(long index) {
    return index <= 0 ? &GetNcInterpState().lastSCode : nullptr;
}
double* Attachment(long index) {
    return index <= 0 ? &GetToolSelectionState().LoadedAttachmentNumber : nullptr;
}

double* Nothing(long) {
    return nullptr;
}

// Each entry sets just one of the two locators, and the read and write functions pick the storage
// type by which one is not null. Names such as VTLCN and VATOL share a locator and so are two
// names for one value.
const ClassicVariableEntry kTable[] = {
    {L"VTOFH", LengthOffset, nullptr, 1, false},
    {L"VTOFD", DiameterOffset, nullptr, 1, false},
    {L"VGCOD", ModalG, nullptr, 1, false},
    {L"VMCOD", ModalM, nullptr, 1, false},
    {L"VSCOD", ModalS, nullptr, 1, false},
    {L"VATNT", Attachment, nullptr, 1, false},
    {L"VTLCN", nullptr, ToolNumber, 1, false},
    {L"VATOL", nullptr, ToolNumber, 1, false},
    {L"VTLNN", nullptr, SelectedTool, 1, true},
    {L"VNTOL", nullptr, SelectedTool, 1, true},
    {L"VACOD", WorkSystem, nullptr, 1, false},
    {L"VALRM", Own<5>, nullptr, 1, false},
    {L"VZOFX", WorkZero<0>, nullptr, 1, false},
    {L"VZOFY", WorkZero<1>, nullptr, 1, false},
    {L"VZOFZ", WorkZero<2>, nullptr, 1, false},
    {L"VZOFA", WorkZero<3>, nullptr, 1, false},
    {L"VZOFB", WorkZero<4>, nullptr, 1, false},
    {L"VZOFC", WorkZero<5>, nullptr, 1, false},
    {L"VZOFU", WorkZero<6>, nullptr, 1, false},
    {L"VZOFV", WorkZero<7>, nullptr, 1, false},
    {L"VZOFW", WorkZero<8>, nullptr, 1, false},
    {L"VAPAX", MachinePosition<0>, nullptr, 1, false, L'X'},
    {L"VAPAY", MachinePosition<1>, nullptr, 1, false, L'Y'},
    {L"VAPAZ", MachinePosition<2>, nullptr, 1, false, L'Z'},
    {L"VRCOX", MachinePosition<0>, nullptr, 1, false, L'X'},
    {L"VRCOY", MachinePosition<1>, nullptr, 1, false, L'Y'},
    {L"VRCOZ", MachinePosition<2>, nullptr, 1, false, L'Z'},
    {L"VSAPX", SkipPosition<0>, nullptr, 1, false, L'X'},
    {L"VSAPY", SkipPosition<1>, nullptr, 1, false, L'Y'},
    {L"VSAPZ", SkipPosition<2>, nullptr, 1, false, L'Z'},
    {L"VDCOD", ModalD, nullptr, 1, false},
    {L"VHCOD", ModalH, nullptr, 1, false},
    {L"VFCOD", ModalF, nullptr, 1, false},
    {L"VPAI", Own<0>, nullptr, 1, false},
    {L"VRSTT", Own<1>, nullptr, 1, false},
    {L"VMOFX", Own<2>, nullptr, 1, false},
    {L"VMOFY", Own<3>, nullptr, 1, false},
    {L"VMOFZ", Own<4>, nullptr, 1, false},
    {L"VDIN", Nothing, nullptr, 3, false},
    {L"VDOUT", Nothing, nullptr, 3, false},
};

} // namespace

// The table is static, so the pointer and the addresses of its entries stay valid for the whole
// run and may be stored.
const ClassicVariableEntry* ClassicVariableTable(size_t* count) {
    if (count != nullptr) *count = sizeof(kTable) / sizeof(kTable[0]);
    return kTable;
}

const ClassicVariableEntry* FindClassicVariable(const wchar_t* name) {
    if (name == nullptr) return nullptr;
    for (const ClassicVariableEntry& e : kTable)
        if (std::wcscmp(e.name, name) == 0) return &e;
    return nullptr;
}

double ReadClassicVariable(const ClassicVariableEntry& e, long index) {
    if (e.accessClass == 3) return 0.0;
    double v = 0.0;
    if (e.real != nullptr) {
        if (const double* p = e.real(index)) v = *p;
    } else if (e.integer != nullptr) {
        if (const int32_t* p = e.integer(index)) v = *p;
    }
    // The clamp and the doubling change only the returned value, not the storage. With the flag
    // bit set for the letter, a stored 12.5 reads 25. The test for a letter of 0 comes first, so
    // entries without one never look up a word slot.
    if (e.neverNegative && v < 0.0) v = 0.0;
    if (e.diameterLetter != 0 && (GetNcWordTable().slots[NcWordSlotIndex(e.diameterLetter)].flags & 1) != 0)
        v *= 2.0;
    return v;
}

void WriteClassicVariable(const ClassicVariableEntry& e, long index, double value) {
    if (e.accessClass == 3 || !std::isfinite(value)) return;
    if (e.real != nullptr) {
        double* p = e.real(index);
        // This return also protects the flag update below: DiameterOffset gives an address only
        // for 1 to 200, so index - 1 stays within 0 to 199 there.
        if (p == nullptr) return;
        *p = value;
        // A diameter written here is the program's own: the tool's radius no longer replaces it.
        if (e.real == DiameterOffset) GetOffsetTables().setFlags[index - 1] = 1;
    } else if (e.integer != nullptr && std::fabs(value) < 2147483647.0) {
        // Truncation goes toward zero: 7.9 stores 7 and -7.9 stores -7. The magnitude test above
        // keeps the cast within the 32-bit range; a larger value is dropped and the old one stays.
        if (int32_t* p = e.integer(index)) *p = static_cast<int32_t>(std::trunc(value));
    }
}

void ResetClassicVariables() {
    // VPAI is an ordinary writable slot in this set, so a program can overwrite it and the reset
    // has to put pi back. The loop starts at 1 to leave that slot alone.
    g_own[0] = kPi;
    for (int i = 1; i < 6; ++i)
        g_own[i] = 0.0;
}
