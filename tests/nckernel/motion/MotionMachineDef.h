#pragma once

// The Fanuc-style test mill of the motion tests and benchmarks: command rows of the kernel's table
// bound to G, M, D, H, F, N, S and T words, with their modal groups.

#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"

namespace motiontest {

inline NcCommandDef* Define(const wchar_t* keyword, const wchar_t* item, const wchar_t* option1 = nullptr,
                            const wchar_t* option2 = nullptr) {
    const wchar_t* options[kNcOptionCount] = {option1, option2};
    const int row = FindCommandRow(keyword);
    if (row < 0 || AddCommandDefinition(row, item[0], item, nullptr, options) != 0) return nullptr;
    return FindAddressGroup(item[0])->definitions;
}

inline constexpr const wchar_t* kMillAddresses =
    L"G2.0M2.0X4.3Y4.3Z4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L8.0Q4.3D4.0H4.0S5.0T4.0/";

inline void DeclareMachine(const wchar_t* addresses = kMillAddresses) {
    FreeCommandDefinitions();
    LayOutWordChains(GetNcWordTable());
    LayOutWordChains(GetNcWordSnapshot());
    const wchar_t* address[] = {L"ADDRESS", addresses};
    ApplyAddressLine(2, address);
    const wchar_t* motion[] = {L"MODAL_GROUP", L"1", L"G00", L"G01", L"G02", L"G03"};
    ApplyModalGroupLine(false, 6, motion);
    const wchar_t* distance[] = {L"MODAL_GROUP", L"3", L"G90", L"G91"};
    ApplyModalGroupLine(false, 4, distance);
    const wchar_t* comp[] = {L"MODAL_GROUP", L"7", L"G40", L"G41", L"G42"};
    ApplyModalGroupLine(false, 5, comp);
    const wchar_t* length[] = {L"MODAL_GROUP", L"8", L"G43", L"G49"};
    ApplyModalGroupLine(false, 4, length);
    const wchar_t* work[] = {L"MODAL_GROUP", L"14", L"G54", L"G55"};
    ApplyModalGroupLine(false, 4, work);
    GetNcAddressTable().interpolationGroup = 1;
    GetNcAddressTable().cycleGroup = 0;
    Define(L"RAPID_MOVE", L"G00");
    Define(L"CUTTING_MOVE", L"G01");
    Define(L"CLW_MOVE", L"G02");
    Define(L"CCW_MOVE", L"G03");
    Define(L"DWELL", L"G04");
    Define(L"SELECT_ABS", L"G90");
    Define(L"SELECT_INCR", L"G91");
    Define(L"RADIUS_COMP_CANCEL", L"G40");
    Define(L"RADIUS_COMP_LEFT", L"G41");
    Define(L"RADIUS_COMP_RIGHT", L"G42");
    Define(L"LENGTH_COMP_ON", L"G43");
    Define(L"LENGTH_COMP_CANCEL", L"G49");
    Define(L"SELECT_WORK54", L"G54");
    Define(L"SELECT_WORK55", L"G55");
    Define(L"FEEDRATE", L"F");
    Define(L"SEQUENCE_NUMBER", L"N");
    Define(L"SET_CUTTER_DIAMETER_OFFSET", L"D");
    Define(L"SET_CUTTER_LENGTH_OFFSET", L"H");
    Define(L"SPINDLE_SPEED", L"S");
    Define(L"SPINDLE_CLW", L"M03");
    Define(L"SPINDLE_OFF", L"M05");
    Define(L"COOLANT_ON", L"M08");
    Define(L"COOLANT_OFF", L"M09");
    Define(L"TOOL_NUMBER", L"T");
    Define(L"CHANGE_TOOL", L"M06");
    Define(L"MACHINE_STOP", L"M00");
    Define(L"REWIND_STOP", L"M30");
}

// The mill with rotary axes A and C bound to their words.
inline void DeclareRotaryMill() {
    DeclareMachine(L"G2.0M2.0X4.3Y4.3Z4.3A4.3B4.3C4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L8.0Q4.3D4.0H4.0S5.0T4.0/");
    Define(L"A_AXIS", L"A");
    Define(L"C_AXIS", L"C");
}

} // namespace motiontest
