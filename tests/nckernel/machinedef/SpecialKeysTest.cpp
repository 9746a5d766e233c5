/*
 * Feeds machine-file lines, macro option strings and command definitions to the code that turns
 * them into settings, then reads the slots they set in the global switch, integer and real arrays.
 * Each test resets the arrays once and runs its steps in order on the same state.
 */
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/SpecialKeys.h"

#include <gtest/gtest.h>

namespace {

long Key(const wchar_t* line) {
    const int n = SplitMachineLine(line);
    return ApplySpecialKey(n, line);
}

} // namespace

TEST(SpecialKeys, KeysSetTheirSlots) {
    ResetMachineSwitches();
    EXPECT_EQ(Key(L"NC_PARAM ATN 2"), -200);
    EXPECT_EQ(GetNcMachineFileReader().offendingOrigin, 340 | (9L << 24));
    EXPECT_EQ(Key(L"NC_PARAM ATN 1"), 0);
    EXPECT_EQ(machineSwitches[2], 1);
    EXPECT_EQ(Key(L"NC_PARAM ROTSYSVAL_A 1"), 0);
    EXPECT_EQ(machineSwitches[20], 1);
    // The reset leaves slots 9 to 11 at -1; this key changes the first two and must not touch the
    // third.
    EXPECT_EQ(Key(L"NC_PARAM REFROT 5"), 0);
    EXPECT_EQ(machineIntegers[9], 0);
    EXPECT_EQ(machineIntegers[10], 0);
    EXPECT_EQ(machineIntegers[11], -1);
    EXPECT_EQ(Key(L"NC_PARAM FXTO 2 LN2 7"), 0);
    EXPECT_EQ(machineIntegers[5], 7);
    EXPECT_EQ(Key(L"NC_PARAM FXTO 4 LN2 7"), -200);
    EXPECT_EQ(Key(L"NC_PARAM FXTO 2 ln2 7"), -200);
    EXPECT_EQ(Key(L"NC_PARAM SETD_OFFSET SET_TNO"), 0);
    EXPECT_EQ(machineIntegers[13], 3);
    // An unknown word is no error here: the slot goes from -1 to 0.
    EXPECT_EQ(Key(L"NC_PARAM SETL_OFFSET nothing"), 0);
    EXPECT_EQ(machineIntegers[14], 0);
    // The given 0 is stored as 1, unlike ATN above, where 1 stays 1.
    EXPECT_EQ(Key(L"NC_PARAM NAT 0"), 0);
    EXPECT_EQ(machineSwitches[0], 1);
    EXPECT_EQ(Key(L"NC_PARAM FPTX 0.25"), 0);
    EXPECT_EQ(machineReals[4], 0.25);
    EXPECT_EQ(Key(L"NC_PARAM FPTX nan"), -200);
    EXPECT_EQ(Key(L"NC_PARAM ARCROTMAX 99999999999"), -200);
    EXPECT_EQ(Key(L"NC_PARAM NOPE 1"), -200);
    EXPECT_EQ(GetNcMachineFileReader().offendingOrigin, 340 | (14L << 24));
    EXPECT_EQ(Key(L"NC_PARAM MIRROR_COORD WORK"), 0);
    EXPECT_EQ(machineIntegers[16], 1);
}

TEST(SpecialKeys, MacroOptionStrings) {
    ResetMachineSwitches();
    // Each digit goes to the switch at its position, so 0101 turns on switches 1 and 3.
    EXPECT_EQ(ApplyMacroOptionString(L"%0101"), 0);
    EXPECT_EQ(machineSwitches[0], 0);
    EXPECT_EQ(machineSwitches[1], 1);
    EXPECT_EQ(machineSwitches[3], 1);
    machineIntegers[1] = 42;
    // The second group fills the integers from slot 0, one per digit, so the 42 in slot 1
    // survives.
    EXPECT_EQ(ApplyMacroOptionString(L"%1%2"), 0);
    EXPECT_EQ(machineSwitches[0], 1);
    EXPECT_EQ(machineIntegers[0], 2);
    EXPECT_EQ(machineIntegers[1], 42);
    // Here a single group of nine digits lands in the integers, the ninth in slot 8.
    EXPECT_EQ(ApplyMacroOptionString(L"%123456789"), 0);
    EXPECT_EQ(machineIntegers[8], 9);
    EXPECT_EQ(ApplyMacroOptionString(L"%12"), -200);
    EXPECT_EQ(ApplyMacroOptionString(L"%10101%1"), -200);
    EXPECT_EQ(ApplyMacroOptionString(L"%1%2%3"), -200);
}

TEST(SpecialKeys, DefinitionOptionsTurnSwitchesOn) {
    ResetMachineSwitches();
    FreeCommandDefinitions();
    const wchar_t* address[] = {L"ADDRESS", L"GMH"};
    ASSERT_EQ(ApplyAddressLine(2, address), 0);
    const wchar_t* comp6[kNcOptionCount] = {L"vec", L"CP"};
    ASSERT_EQ(AddCommandDefinition(FindCommandRow(L"LENGTH_COMP6_ON"), L'G', L"G43.4", L"vec", comp6), 0);
    const wchar_t* length[kNcOptionCount] = {L"SET_LENGTH"};
    ASSERT_EQ(AddCommandDefinition(FindCommandRow(L"SET_CUTTER_LENGTH_OFFSET"), L'H', L"H", L"", length), 0);
    // Works from the definitions in the table, so both must be added first, under letters already
    // declared.
    ApplyDefinitionOptions();
    EXPECT_EQ(machineSwitches[56], 1);
    EXPECT_EQ(machineSwitches[41], 1);
    EXPECT_EQ(machineSwitches[42], 0);
    // SET_LENGTH reaches the same slot that SETL_OFFSET sets.
    EXPECT_EQ(machineIntegers[14], 1);
    FreeCommandDefinitions();
}
