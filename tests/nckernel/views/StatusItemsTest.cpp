// The status panel's items: what each item shows from the kernel's values, the change marks, the
// placing from project keys and from the settings page, and the panel's view of the shown items.

#include "nckernel/GuiStatus.h"
#include "nckernel/guiapi/GuiStatusInternal.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/views/RelativePick.h"
#include "nckernel/views/StatusItems.h"
#include "nckernel/views/StatusView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

// Stands in for the kernel: it answers the items' queries from public members that a test sets
// before it asks for an update. Tests of the kernel's own values drop it by passing nullptr to
// SetStatusItemSource.
class FakeSource : public StatusItemSource {
public:
    // Keyed by entry number: 0 and 1 stand behind X and Y when no conversion is on, 4 to 6 behind
    // A, B and C, 7 behind U and 9 behind W. A missing key means that the entry has no value.
    std::map<int, double> axes;
    std::map<int, double> offsets;
    // A flag of 1 marks a diameter axis, whose value is shown doubled.
    std::map<int, uint8_t> axisFlags;
    int conversion = 0;
    uint32_t productMode = 0;
    bool hasHeadB = false, hasHeadC = false;
    double headB = 0.0, headC = 0.0;
    bool alternative = false;
    bool diameterTurnMill = false;
    // Mutable because the const PendingFeedText hands out a writable pointer to it; the update
    // takes the text and leaves this string empty.
    mutable std::wstring pendingFeed;
    double time = 0.0;
    // Indexed by linear axis, 0 for X and 1 for Y. The two aux arrays below start with U at 0.
    double machine[3] = {}, previousMachine[3] = {}, origin[3] = {}, work[3] = {}, third[3] = {}, toolEnd[3] = {};
    double aux[3] = {}, previousAux[3] = {};
    int relativeMode = 0;
    double reference[3] = {}, relativeOrigin[3] = {};
    // Macro variables by number. A number that is not in the map is reported as having no value,
    // which the item shows as <null>.
    std::map<long, double> variables;
    std::wstring prefix = L"#";
    bool suppress = false;
    // Counts the notifications, so a test can tell one from several or none. Mutable because the
    // callback is const.
    mutable int notified = 0;

    // On a missing entry it returns false and leaves the three outputs untouched. A missing offset
    // or flag counts as 0, so a test may set just the value.
    bool AxisEntry(int k, double& value, double& offset, uint8_t& flags) const override {
        const auto it = axes.find(k);
        if (it == axes.end()) return false;
        value = it->second;
        offset = offsets.count(k) ? offsets.at(k) : 0.0;
        flags = axisFlags.count(k) ? axisFlags.at(k) : 0;
        return true;
    }
    int PlaneConversion() const override { return conversion; }
    uint32_t ProductMode() const override { return productMode; }
    bool IndexHeadB(double& a) const override { a = headB; return hasHeadB; }
    bool IndexHeadC(double& a) const override { a = headC; return hasHeadC; }
    bool AlternativeMoveMode() const override { return alternative; }
    bool DiameterTurnMill() const override { return diameterTurnMill; }
    // Gives the address of the member, not a copy, so the test can see that the update has emptied
    // it.
    std::wstring* PendingFeedText() const override { return &pendingFeed; }
    double MachiningTime() const override { return time; }
    double MachinePosition(int a) const override { return machine[a]; }
    double PreviousMachinePosition(int a) const override { return previousMachine[a]; }
    double CoordinateOrigin(int a) const override { return origin[a]; }
    double WorkPosition(int a) const override { return work[a]; }
    double ThirdOffset(int a) const override { return third[a]; }
    double ToolEndOffset(int a) const override { return toolEnd[a]; }
    double AuxAxis(int a) const override { return aux[a]; }
    double PreviousAuxAxis(int a) const override { return previousAux[a]; }
    int RelativeMode() const override { return relativeMode; }
    double RelativeReference(int a) const override { return reference[a]; }
    double RelativeOrigin(int a) const override { return relativeOrigin[a]; }
    bool MacroVariable(long n, double& v) const override {
        const auto it = variables.find(n);
        if (it == variables.end()) return false;
        v = it->second;
        return true;
    }
    std::wstring VariablePrefix() const override { return prefix; }
    bool SuppressChangeMarks() const override { return suppress; }
    // The T= mark shows that the text came through the source; to_wstring writes six decimals, so
    // 2.5 becomes T=2.500000.
    std::wstring TimeText(double minutes) const override { return L"T=" + std::to_wstring(minutes); }
    // Puts the id itself into the text, so a test can check which resource an item asked for: id
    // 1000 reads L1000.
    std::wstring ResourceText(long id) const override { return L"L" + std::to_wstring(id); }
    void NotifyStatusChanged() const override { ++notified; }
};

// Gives each test a new status record, default settings and the fake source. The record, the
// settings and the source pointer are reached through global functions, so what one test leaves
// there would otherwise reach the next.
class StatusItemsTest : public ::testing::Test {
protected:
    // The source goes in first, so that queries made while labels are resolved or the record is
    // created reach the fake.
    void SetUp() override {
        SetStatusItemSource(&source);
        GetStatusItemSettings() = StatusItemSettings{};
        ResolveStatusItemLabels();
        CreateStatusRecord();
    }
    // The source pointer must be taken back before the fixture ends, because it points to a member
    // that dies with the fixture. One test has already destroyed the record when this runs, so the
    // destroy call is then made a second time.
    void TearDown() override {
        DestroyStatusRecord();
        GetStatusItemSettings() = StatusItemSettings{};
        SetStatusItemSource(nullptr);
    }

    // The found row is used as an index without a check, so pass only keys that the table holds.
    StatusItemCell& Cell(const wchar_t* key) { return GetStatusRecord()->cells[FindStatusItemByKey(key)]; }
    // Shows exactly the given items, in this order, through the project's keys.
    void Show(const std::vector<std::wstring>& keys) { guiSetStatItemPrj(keys, {}, {}, L"000"); }
    // Each call runs one update pass before it reads the text. State that an update uses up, such
    // as the pending feed, therefore moves on with each call, and two equal calls in a row can
    // give different texts.
    std::wstring Shown(const wchar_t* key) {
        UpdateStatusItemsQuiet();
        return Cell(key).display;
    }
    // View entries carry no key, so each is traced back by comparing its value pointer with the
    // address of each cell's display text. This works because the view points into the record; an
    // entry that pointed to a copy would come out as "?".
    std::vector<std::wstring> ViewKeys() {
        std::vector<std::wstring> keys;
        const tagStatNCView* v = guiStatNC_GetView(0);
        for (int32_t i = 0; i < v->count; ++i) {
            const tagStatNCViewEntry& e = v->entries[i];
            EXPECT_NE(e.label, nullptr);
            EXPECT_NE(e.value, nullptr);
            EXPECT_NE(e.flags, nullptr);
            std::wstring key = L"?";
            for (int r = 0; r < kStatusItemCount; ++r)
                if (GetStatusRecord()->cells[r].display == e.value) key = StatusItemRowAt(r).key;
            keys.push_back(key);
        }
        return keys;
    }

    FakeSource source;
};

// Lookup is by exact text: lower case, a trailing blank and the empty string are all refused. The
// macro slots run from MACRO00 to MACRO29, so MACRO30 is the first one past the end.
TEST_F(StatusItemsTest, KeysAreExactAndCoverTheTable) {
    const struct {
        const wchar_t* name;
        bool known;
    } cases[] = {{L"X", true},          {L"x", false},        {L"SIMSPEED", true}, {L"MACRO00", true},
                 {L"MACRO29", true},    {L"MACRO30", false},  {L"", false},        {L"SELWORK5X", true},
                 {L"MOVEMODE ", false}, {L"MC_ZVAL", true}};
    for (const auto& c : cases)
        EXPECT_EQ(guiIsStatName(c.name), c.known) << c.name;
    // The row found by key also carries a code and a label id, which are separate numbers: 107 and
    // 78 for MACRO07.
    EXPECT_EQ(StatusItemRowAt(FindStatusItemByKey(L"MACRO07")).code, 107);
    EXPECT_EQ(StatusItemRowAt(FindStatusItemByKey(L"MACRO07")).labelId, 78);
    EXPECT_EQ(StatusItemRowAt(FindStatusItemByKey(L"WDELTA")).labelId, 38);
}

// An empty key list brings back the default layout and not an empty panel. Product modes 0x10 and
// 0x02 put A, B and C after Z, which makes 13 items out of 10.
TEST_F(StatusItemsTest, DefaultLayoutFollowsTheProductMode) {
    const std::vector<std::wstring> plain = {L"X",       L"Y",        L"Z",         L"MOVEMODE", L"TNO",
                                             L"FEEDRATE", L"SPINDLE", L"LENGTHCOM", L"DIACOM",   L"COOLNT"};
    // The new record already has its default places; the view must be built from them before it
    // can be read.
    BuildStatusView(0);
    EXPECT_EQ(ViewKeys(), plain); // as created
    Show({});
    EXPECT_EQ(ViewKeys(), plain);
    for (uint32_t mode : {0x10u, 0x02u}) {
        source.productMode = mode;
        Show({});
        const std::vector<std::wstring> rotary = {L"X",        L"Y",       L"Z",         L"A",      L"B",
                                                  L"C",        L"MOVEMODE", L"TNO",      L"FEEDRATE", L"SPINDLE",
                                                  L"LENGTHCOM", L"DIACOM",  L"COOLNT"};
        EXPECT_EQ(ViewKeys(), rotary) << mode;
    }
}

// Keys that are unknown, empty or in the wrong case are skipped, and so are CYCLESTART and
// SIMSPEED, though the table knows them. Skipped keys use up no place: in the second case TTIME
// and SEQNO end up first and second out of six keys. Reading the project data back gives the same
// list as the view.
TEST_F(StatusItemsTest, ProjectKeysPlaceItemsInOrder) {
    const struct {
        std::vector<std::wstring> keys;
        std::vector<std::wstring> shown;
    } cases[] = {
        {{L"X", L"CYCLESTART", L"Z"}, {L"X", L"Z"}},
        {{L"SIMSPEED", L"TTIME", L"nothing", L"", L"x", L"SEQNO"}, {L"TTIME", L"SEQNO"}},
        // A key given twice shows its item once, at its later place, and leaves no gap.
        {{L"X", L"Y", L"X"}, {L"Y", L"X"}},
        {{L"A", L"A", L"A", L"B"}, {L"A", L"B"}},
    };
    for (const auto& c : cases) {
        Show(c.keys);
        EXPECT_EQ(ViewKeys(), c.shown);
        std::vector<std::wstring> items, macros, texts;
        std::wstring rollover;
        guiGetStatItemPrj(items, macros, texts, rollover);
        EXPECT_EQ(items, c.shown);
        // The name and text lists come back at full size, 30 and 7, although Show passed both
        // empty.
        EXPECT_EQ(macros.size(), 30u);
        EXPECT_EQ(texts.size(), 7u);
    }
}

// The index in the macro list is the slot number, so macros[3] belongs to MACRO03. Surplus input
// is cut: of eight texts seven are kept, and of the rollover string 0101 the first three
// characters, one each for A, B and C.
TEST_F(StatusItemsTest, ProjectDataRoundTripsWithMacroNamesAndRollover) {
    std::vector<std::wstring> macros(30);
    macros[3] = L"500";
    guiSetStatItemPrj({L"MACRO03", L"MACRO04", L"X"}, macros, {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"},
                      L"0101");
    std::vector<std::wstring> items, outMacros, texts;
    std::wstring rollover;
    guiGetStatItemPrj(items, outMacros, texts, rollover);
    // MACRO04 has no variable name: it is placed but not written to the project.
    EXPECT_EQ(items, (std::vector<std::wstring>{L"MACRO03", L"X"}));
    EXPECT_EQ(outMacros[3], L"500");
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"1", L"2", L"3", L"4", L"5", L"6", L"7"}));
    EXPECT_EQ(rollover, L"010");
    // The label is the variable prefix followed by the slot's variable name.
    EXPECT_EQ(Cell(L"MACRO03").label, L"#500");
}

// Places taken from the settings page need not be consecutive. The view sorts by place and closes
// the gaps: 0, 3 and 7 become entries 0, 1 and 2, in that order whatever the table's order is.
TEST_F(StatusItemsTest, AGapInTheSettingsPlacesKeepsEveryItemInTheView) {
    tagStatSettingItems items;
    guiGetStatSetting(0, &items);
    for (auto& item : items.items)
        item.position = -1;
    items.items[FindStatusItemByKey(L"Z")].position = 7;
    items.items[FindStatusItemByKey(L"TNO")].position = 0;
    items.items[FindStatusItemByKey(L"Y")].position = 3;
    guiSetStatSetting(0, &items);
    EXPECT_EQ(ViewKeys(), (std::vector<std::wstring>{L"TNO", L"Y", L"Z"}));
    // Applying the page sends one notification for the whole page, not one per item placed.
    EXPECT_EQ(source.notified, 1);
}

// Follows the settings page both ways: the image filled from the record, then an edited image
// applied to it. Channels 2 and 1 are used in turn, and both work on the same record.
TEST_F(StatusItemsTest, SettingsImageCarriesTheItems) {
    tagStatSettingItems items;
    source.prefix = L"VAR_";
    guiGetStatSetting(2, &items);
    // The image holds three characters of the prefix, so the fourth one of VAR_ is dropped.
    EXPECT_EQ(std::wstring(items.prefix), L"VAR");
    for (int i = 0; i < kStatusItemCount; ++i) {
        const tagStatSettingItem& item = items.items[i];
        // The index is the table row and the id is that row's code. The items with codes 38 and 39
        // are the two that the page may not edit.
        EXPECT_EQ(item.index, i);
        EXPECT_EQ(item.id, StatusItemRowAt(i).code);
        EXPECT_EQ(item.editable, item.id == 38 || item.id == 39 ? 0 : 1) << i;
    }
    // Places count from 0, so MOVEMODE comes at 3 after X, Y and Z. TTIME is not in the default
    // layout and has -1.
    EXPECT_EQ(items.items[FindStatusItemByKey(L"MOVEMODE")].position, 3);
    EXPECT_EQ(items.items[FindStatusItemByKey(L"MOVEMODE")].defaultPosition, 3);
    EXPECT_EQ(items.items[FindStatusItemByKey(L"TTIME")].position, -1);

    // A macro slot named on the page shows the variable with the prefix.
    source.prefix = L"#";
    source.variables[120] = -2.25;
    // This refers into the local image; the edits reach the record when the image is applied.
    // Place 10 puts the macro after the ten default items at 0 to 9.
    tagStatSettingItem& macro = items.items[FindStatusItemByKey(L"MACRO05")];
    macro.position = 10;
    std::wcscpy(macro.variable, L"120");
    guiSetStatSetting(1, &items);
    EXPECT_EQ(Cell(L"MACRO05").label, L"#120");
    // The text is read straight from the cell with no update call in between, so applying the page
    // must itself refresh the items.
    EXPECT_EQ(std::wstring(Cell(L"MACRO05").display), L"-2.2500");
    // A channel outside 0-4 changes nothing.
    items.items[FindStatusItemByKey(L"MACRO05")].position = -1;
    // The image asks to hide the macro, but with channel 5 it is refused as a whole and the item
    // stays shown.
    guiSetStatSetting(5, &items);
    EXPECT_TRUE(Cell(L"MACRO05").flags & kStatusFlagShown);
}

// Labels are made when the items are placed, so a later change of prefix needs the rename call to
// rebuild them. Both limits are 15 characters: the 18-digit name keeps 15, and with VAR in front
// the label has room for just 12 of those.
TEST_F(StatusItemsTest, RenameRelabelsShownMacroItems) {
    std::vector<std::wstring> macros(30);
    macros[0] = L"123456789012345678"; // cut to 15 characters
    macros[1] = L"7";
    guiSetStatItemPrj({L"MACRO00", L"MACRO01"}, macros, {}, L"");
    EXPECT_EQ(Cell(L"MACRO00").variable, L"123456789012345");
    source.prefix = L"VAR";
    guiStatNC_RenameMacroView(0);
    EXPECT_EQ(Cell(L"MACRO01").label, L"VAR7");
    EXPECT_EQ(Cell(L"MACRO00").label, L"VAR123456789012");
    const tagStatNCView* v = guiStatNC_GetView(0);
    ASSERT_EQ(v->count, 2);
    // Entry 1 is MACRO01, the second key placed. The view gives the new label without being built
    // again by the test.
    EXPECT_EQ(std::wstring(v->entries[1].label), L"VAR7");
}

// The valid channels, 0 to 4, share one view: the pointer taken for channel 3 also shows what is
// done through channels 0 and 4. The pointer outlives the view's contents, since destroying
// empties the structure and the next placing fills the same one.
TEST_F(StatusItemsTest, ViewOfAnInvalidChannelIsLeftAsItWas) {
    Show({L"X", L"Y"});
    const tagStatNCView* v = guiStatNC_GetView(3);
    // A refused channel returns -1 and leaves the two entries in place; a valid one returns 0.
    EXPECT_EQ(guiStatNC_CreateView(5), -1);
    EXPECT_EQ(v->count, 2);
    EXPECT_EQ(guiStatNC_CreateView(4), 0);
    EXPECT_EQ(v->count, 2);
    guiStatNC_DestroyView(0);
    EXPECT_EQ(v->count, 0);
    EXPECT_EQ(v->entries, nullptr);
    Show({});
    // Ten is the size of the default layout without rotary axes.
    EXPECT_EQ(v->count, 10);
}

// An update compares the new text with the one shown before. A difference sets the change mark,
// and equal text clears it at the next update.
TEST_F(StatusItemsTest, ChangeMarksFollowTheText) {
    Show({L"X"});
    source.axes[0] = 5.0;
    UpdateStatusItems();
    EXPECT_EQ(std::wstring(Cell(L"X").display), L"5.0000");
    EXPECT_TRUE(Cell(L"X").flags & kStatusFlagChanged);
    // The count is one after this first full update, so placing items through project keys sent no
    // notification.
    EXPECT_EQ(source.notified, 1);
    UpdateStatusItems();
    EXPECT_EQ(Cell(L"X").flags & 0x0F, 0); // unchanged text: the mark goes
    source.axes[0] = 6.0;
    // Suppressing affects the mark alone: the text still moves from 5.0000 to 6.0000, while the
    // low four bits stay 0.
    source.suppress = true;
    UpdateStatusItems();
    EXPECT_EQ(std::wstring(Cell(L"X").display), L"6.0000");
    EXPECT_EQ(Cell(L"X").flags & 0x0F, 0);

    // A hidden item's mark ages one bit per update; bits 5-7 stay.
    StatusItemCell& hidden = Cell(L"SEQNO");
    // Bits 5 to 7 are set by hand here, to show that neither marking, ageing nor clearing touches
    // them.
    hidden.flags |= 0x00E0;
    // Code 20 reaches SEQNO, which is not among the shown items. The mark goes in as 2, not 1, so
    // it outlasts the next update: the low bits run 2, 1, 0.
    MarkStatusItemChanged(20);
    EXPECT_EQ(hidden.flags, 0x00E2);
    UpdateStatusItems();
    EXPECT_EQ(hidden.flags, 0x00E1);
    UpdateStatusItems();
    EXPECT_EQ(hidden.flags, 0x00E0);
    MarkStatusItemChanged(777); // unknown: nothing
    ClearStatusItemChangeFlags();
    EXPECT_EQ(hidden.flags, 0x00E0);
}

// The shown value is the entry less its offset, doubled on a diameter axis: 12.5 - 2.0 = 10.5, or
// 21 with the flag. The offset must come off before the doubling; the other order would give 23.
// Under conversions 1249 and 1250 an item reads another axis's entry, and the flag goes with the
// entry: Z reading entry 0 shows 8 as 16.
TEST_F(StatusItemsTest, AxisValues) {
    const struct {
        const wchar_t* key;
        int entry;
        double value, offset;
        uint8_t flags;
        int conversion;
        const wchar_t* shown;
    } cases[] = {
        {L"X", 0, 12.5, 2.0, 0, 0, L"10.5000"},
        {L"X", 0, 12.5, 2.0, 1, 0, L"21.0000"}, // diameter axis
        {L"Y", 1, 1e-11, 0.0, 0, 0, L"0.0000"},
        {L"Y", 1, -3.0, 0.0, 0, 0, L"-3.0000"},
        {L"X", 1, 7.0, 0.0, 0, 1249, L"7.0000"}, // X shows entry 1
        {L"Z", 0, 8.0, 0.0, 1, 1249, L"16.0000"},
        {L"X", 2, 9.0, 0.0, 0, 1250, L"9.0000"},
        {L"Y", 1, 4.0, 0.0, 0, 1250, L"4.0000"},
        {L"U", 7, 1.25, 0.0, 0, 0, L"1.2500"},
        {L"W", 9, 2.0, 0.5, 0, 0, L"1.5000"},
    };
    Show({L"X", L"Y", L"Z", L"U", L"W"});
    for (const auto& c : cases) {
        // Just the case's own entry has a value, so an item that read the wrong entry would show
        // 0.0000. Offsets and flags of earlier cases may stay, because they are not looked at for
        // an entry without a value.
        source.axes.clear();
        source.axes[c.entry] = c.value;
        source.offsets[c.entry] = c.offset;
        source.axisFlags[c.entry] = c.flags;
        source.conversion = c.conversion;
        EXPECT_EQ(Shown(c.key), c.shown) << c.key << " " << c.entry;
    }
    source.axes.clear();
    source.offsets.clear();
    source.axisFlags.clear();
    source.conversion = 0;
    EXPECT_EQ(Shown(L"X"), L"0.0000"); // no value
    SetStatusNumberDigits(3);
    source.axes[0] = 1.0;
    EXPECT_EQ(Shown(L"X"), L"1.000");
    // One digit still gives two decimals, so the setting has a lower limit of 2.
    SetStatusNumberDigits(1);
    EXPECT_EQ(Shown(L"X"), L"1.00");
}

// The rollover string has one character for each of A, B and C. A 1 brings angles above 180 down
// by a full turn: 270 becomes -90 and 190 becomes -170. Exactly 180 is kept, so the limit itself
// does not roll over.
TEST_F(StatusItemsTest, RotaryValues) {
    Show({L"A", L"B", L"C"});
    source.axes = {{4, 270.0}, {5, 270.0}, {6, 190.0}};
    GetStatusItemSettings().rollover = L"010";
    EXPECT_EQ(Shown(L"A"), L"270.0000");
    EXPECT_EQ(Shown(L"B"), L"-90.0000");
    EXPECT_EQ(Shown(L"C"), L"190.0000");
    GetStatusItemSettings().rollover = L"111";
    source.axes[4] = 180.0;
    EXPECT_EQ(Shown(L"A"), L"180.0000");
    EXPECT_EQ(Shown(L"C"), L"-170.0000");
    // The index head's angles replace B, and C when C's is not zero.
    source.hasHeadB = true;
    source.headB = 45.0;
    source.hasHeadC = true;
    // A head angle of zero on C is treated as no angle, so C goes on showing its own axis value,
    // rolled over to -170.
    source.headC = 0.0;
    EXPECT_EQ(Shown(L"B"), L"45.0000");
    EXPECT_EQ(Shown(L"C"), L"-170.0000");
    source.headC = 30.0;
    EXPECT_EQ(Shown(L"C"), L"30.0000");
    // With product mode 0x20 B shows zero, although the axis entry (270) and the head (45) both
    // still hold angles.
    source.productMode = 0x20;
    EXPECT_EQ(Shown(L"B"), L"0.0000");
}

// Items are put together from numbered text slots, with a slash between the parts that are not
// empty; a lone part gets no slash. The order is fixed: for SPINDLE slot 20, then 7, then 10, and
// AXIS-MODE at the end. In the alternative move mode slot 0 takes the place of slot 1 in MOVEMODE.
TEST_F(StatusItemsTest, ComposedTexts) {
    Show({L"MOVEMODE", L"FEEDRATE", L"SPINDLE", L"LENGTHCOM", L"DIACOM", L"COOLNT", L"TNO", L"SELPLANE",
          L"SELWORK5X", L"SEQNO", L"MC_ZVAL"});
    const struct {
        std::map<int, std::wstring> texts;
        bool alternative, turnMill;
        const wchar_t* key;
        const wchar_t* shown;
    } cases[] = {
        {{{1, L"G01"}, {6, L"G90"}}, false, false, L"MOVEMODE", L"G01/G90"},
        {{{0, L"G12.1"}, {1, L"G01"}, {6, L"G90"}}, true, false, L"MOVEMODE", L"G12.1/G90"},
        {{{6, L"G91"}}, false, false, L"MOVEMODE", L"G91"},
        {{{1, L"G00"}}, false, false, L"MOVEMODE", L"G00"},
        {{{9, L"F100"}, {14, L"G94"}}, false, false, L"FEEDRATE", L"F100/G94"},
        {{{9, L"F100"}}, false, false, L"FEEDRATE", L"F100"},
        {{{7, L"M03"}, {10, L"S1200"}}, false, false, L"SPINDLE", L"M03/S1200"},
        {{{10, L"S1200"}}, false, false, L"SPINDLE", L"S1200"},
        {{{7, L"M05"}}, false, false, L"SPINDLE", L"M05"},
        {{{7, L"M03"}, {10, L"S1200"}, {20, L"G96"}}, false, false, L"SPINDLE", L"G96/M03/S1200"},
        {{{20, L"G96"}}, false, false, L"SPINDLE", L"G96"},
        {{{7, L"M03"}}, false, true, L"SPINDLE", L"M03/AXIS-MODE"},
        {{}, false, true, L"SPINDLE", L"AXIS-MODE"},
        {{{4, L"G43"}, {3, L"H01/5.0000"}}, false, false, L"LENGTHCOM", L"G43/H01/5.0000"},
        {{{3, L"H01/5.0000"}}, false, false, L"LENGTHCOM", L"H01/5.0000"},
        {{{5, L"G41"}, {2, L"D02/3.0000"}}, false, false, L"DIACOM", L"G41/D02/3.0000"},
        {{{2, L"D02/3.0000"}}, false, false, L"DIACOM", L"D02/3.0000"},
        {{{8, L"M08"}}, false, false, L"COOLNT", L"M08"},
        {{{15, L"T12"}}, false, false, L"TNO", L"T12"},
        {{{16, L"G17"}}, false, false, L"SELPLANE", L"G17"},
        {{{17, L"G54"}}, false, false, L"SELWORK5X", L"G54"},
        {{{18, L"N100"}}, false, false, L"SEQNO", L"N100"},
        {{{19, L"Z-5"}}, false, false, L"MC_ZVAL", L"Z-5"},
    };
    for (const auto& c : cases) {
        // The slots keep their text from one case to the next, so all are emptied first; a
        // leftover G96 in slot 20 would otherwise show up in later SPINDLE cases.
        for (int n = 0; n < kStatusTextSlots; ++n)
            StatusItemText(n)[0] = 0;
        for (const auto& [n, t] : c.texts)
            std::wcscpy(StatusItemText(n), t.c_str());
        source.alternative = c.alternative;
        source.diameterTurnMill = c.turnMill;
        EXPECT_EQ(Shown(c.key), c.shown) << c.key << " " << c.shown;
    }
}

// An update builds the feed text from slot 9 before it takes over the pending one. The first call
// therefore still shows F100 but already empties the source's string, and the second shows F250.
TEST_F(StatusItemsTest, PendingFeedShowsFromTheNextUpdate) {
    Show({L"FEEDRATE"});
    std::wcscpy(StatusItemText(9), L"F100");
    source.pendingFeed = L"F250";
    EXPECT_EQ(Shown(L"FEEDRATE"), L"F100");
    EXPECT_TRUE(source.pendingFeed.empty());
    EXPECT_EQ(Shown(L"FEEDRATE"), L"F250");
}

// Checks the items that are computed from several positions. The inputs differ from one another,
// so a term left out or taken with the wrong sign changes the result.
TEST_F(StatusItemsTest, PositionsDeltasAndTimes) {
    Show({L"XRELATIVE", L"YRELATIVE", L"ZRELATIVE", L"XTOOLEND", L"YTOOLEND", L"ZTOOLEND", L"XWORK", L"RCYCLE",
          L"XDELTA", L"YDELTA", L"UDELTA", L"TTIME"});
    source.machine[0] = 100.0;
    source.origin[0] = 30.0;
    source.reference[0] = 5.0;
    source.work[0] = 40.0;
    source.relativeOrigin[0] = 2.0;
    source.third[0] = 0.5;
    const struct {
        int mode;
        const wchar_t* shown;
    } relative[] = {{0, L"65.0000"}, {1, L"37.0000"}, {2, L"37.5000"}};
    for (const auto& c : relative) {
        source.relativeMode = c.mode;
        EXPECT_EQ(Shown(L"XRELATIVE"), c.shown) << c.mode;
    }
    EXPECT_EQ(Shown(L"XWORK"), L"40.0000");

    // Tool end: rounded to thousandths, halves away from zero, also beyond a 32-bit count.
    const struct {
        double axis, offset;
        const wchar_t* shown;
    } toolEnd[] = {{0.0625, 0.0, L"0.0630"}, {-0.0625, 0.0, L"-0.0630"}, {1.0, 0.25, L"1.2500"},
                   {3000000.0, 0.0625, L"3000000.0630"}};
    for (const auto& c : toolEnd) {
        source.axes[1] = c.axis;
        source.toolEnd[1] = c.offset;
        EXPECT_EQ(Shown(L"YTOOLEND"), c.shown) << c.axis;
    }

    SetStatusNumberDigits(3);
    // The plus sign follows the real difference and not the rounded text: a move of 0.00001 shows
    // +0.000, while no move at all shows 0.000 without a sign.
    source.machine[0] = 10.00001;
    source.previousMachine[0] = 10.0;
    EXPECT_EQ(Shown(L"XDELTA"), L"+0.000");
    source.machine[1] = 4.0;
    source.previousMachine[1] = 4.0;
    EXPECT_EQ(Shown(L"YDELTA"), L"0.000");
    // The U axis's move is taken off the X delta.
    source.aux[0] = 3.0;
    source.previousAux[0] = 1.0;
    // X moved from 10 to 15 and U from 1 to 3, so the X delta is 5 - 2 = 3.
    source.machine[0] = 15.0;
    EXPECT_EQ(Shown(L"UDELTA"), L"+2.000");
    EXPECT_EQ(Shown(L"XDELTA"), L"+3.000");
    // U is back at its previous value, so its delta loses the sign.
    source.aux[0] = 1.0;
    EXPECT_EQ(Shown(L"UDELTA"), L"0.000");

    source.time = 1e-11;
    EXPECT_EQ(Shown(L"TTIME"), L"T=0.000000");
    source.time = 2.5;
    EXPECT_EQ(Shown(L"TTIME"), L"T=2.500000");
}

// The kernel's own values behind the items that read the channel's coordinate, cycle and mode state.
TEST_F(StatusItemsTest, KernelSourceGivesTheChannelsValues) {
    // Without a source set by the test, the items read the kernel's own state.
    SetStatusItemSource(nullptr);
    ResetStatusItems(); // no spindle or other texts left by earlier runs
    CoordinateState& cs = GetCoordinateState();
    NcInterpreterState& interp = GetNcInterpreterState();
    DrillCycleState& drill = GetDrillCycleState();
    RelativePickReference& relative = GetRelativePickReference();
    // These are copies by value, while the names above them are references to the live state.
    // Making these references as well would leave nothing to restore from.
    const CoordinateState keptCoords = cs;
    const bool keptTurnMill = interp.turnMill;
    const DrillCycleState keptDrill = drill;
    const RelativePickReference keptRelative = relative;
    double* p = ProgramPosition();
    const double keptPosition[3] = {p[0], p[1], p[2]};

    Show({L"X", L"Y", L"Z", L"XRELATIVE", L"RCYCLE", L"ZCYCLE", L"SPINDLE"});
    p[0] = 10.0, p[1] = 20.0, p[2] = 30.0;
    // Relative mode 2 adds the local offset that its origin leaves out.
    relative.mode = 2;
    relative.reference[0] = 1.0;
    relative.origin[0] = 4.0;
    cs.LocalOffset[0] = 0.5;
    // 10 - 1 + 4 + 0.5 = 13.5, the same rule as mode 2 with the fake source: position less
    // reference, plus origin, plus the separate offset.
    EXPECT_EQ(Shown(L"XRELATIVE"), L"13.5000");
    drill.rLevel = 2.5;
    drill.bottomLevel = -7.25;
    EXPECT_EQ(Shown(L"RCYCLE"), L"2.5000");
    EXPECT_EQ(Shown(L"ZCYCLE"), L"-7.2500");
    // The conversions that trade the linear axes show them traded.
    const struct {
        int mode;
        const wchar_t *x, *y, *z;
    } conversions[] = {{0, L"10.0000", L"20.0000", L"30.0000"},
                       {1249, L"20.0000", L"30.0000", L"10.0000"},
                       {1250, L"30.0000", L"20.0000", L"10.0000"},
                       {1248, L"10.0000", L"20.0000", L"30.0000"}};
    // The three positions differ, so each text tells which axis it came from. 1249 moves all three
    // around (X shows Y, Y shows Z, Z shows X), 1250 swaps X and Z and leaves Y, and 1248 changes
    // nothing.
    for (const auto& c : conversions) {
        cs.conversionMode = c.mode;
        EXPECT_EQ(Shown(L"X"), c.x) << c.mode;
        EXPECT_EQ(Shown(L"Y"), c.y) << c.mode;
        EXPECT_EQ(Shown(L"Z"), c.z) << c.mode;
    }
    // Diameter programming with turn-milling shows the axis mode after the spindle texts.
    const struct {
        int16_t diameter;
        bool turnMill;
        const wchar_t* shown;
    } modes[] = {{1, true, L"AXIS-MODE"}, {0, true, L""}, {1, false, L""}};
    // Both conditions are needed: with either one off the item is empty, since the reset above
    // left no spindle texts.
    for (const auto& c : modes) {
        cs.DiameterProgramming = c.diameter;
        interp.turnMill = c.turnMill;
        EXPECT_EQ(Shown(L"SPINDLE"), c.shown) << c.diameter << c.turnMill;
    }

    cs = keptCoords;
    interp.turnMill = keptTurnMill;
    drill = keptDrill;
    relative = keptRelative;
    p[0] = keptPosition[0], p[1] = keptPosition[1], p[2] = keptPosition[2];
}

// An axis declared as a diameter axis holds the radius of what the program writes: the panel shows
// it doubled, as the program wrote it; the other linear axes show their values as they are.
TEST_F(StatusItemsTest, KernelSourceShowsDiameterAxesDoubled) {
    SetStatusItemSource(nullptr);
    ResetStatusItems();
    NcChannelTable& channels = GetNcChannelTable();
    NcMachineAxes& axes = GetNcMachineAxes();
    const NcChannelTable keptChannels = channels;
    const NcMachineAxes keptAxes = axes;
    CoordinateState& cs = GetCoordinateState();
    const int keptConversion = cs.conversionMode;
    // A conversion left on would trade the axes, and the texts could no longer be matched to the
    // declared kinds.
    cs.conversionMode = 0;
    double* p = ProgramPosition();
    const double keptPosition[3] = {p[0], p[1], p[2]};
    ASSERT_GE(channels.current, 0);
    NcChannelRecord& record = channels.records[channels.current];
    // -1 marks an empty place in both lists. They are cleared first, so that just the three axes
    // entered below belong to the channel.
    std::fill(std::begin(record.firstAxes), std::end(record.firstAxes), -1);
    std::fill(std::begin(record.secondAxes), std::end(record.secondAxes), -1);
    // The lists hold axis numbers counted from 1, so number 1 means axes.axes[0].
    record.secondAxes[0] = 1, record.secondAxes[1] = 2, record.secondAxes[2] = 3;
    Show({L"X", L"Y", L"Z"});
    p[0] = 12.5, p[1] = 4.0, p[2] = -3.0;
    const struct {
        int32_t x, y, z; // the kinds the three axes are declared with
        const wchar_t *shownX, *shownY, *shownZ;
    } cases[] = {
        {110, 111, 112, L"12.5000", L"4.0000", L"-3.0000"}, // X_AXIS, Y_AXIS, Z_AXIS
        {137, 111, 112, L"25.0000", L"4.0000", L"-3.0000"}, // DIA_X_AXIS
        {138, 146, 149, L"25.0000", L"8.0000", L"-6.0000"}, // INCR_DIA_X, DIA_Y, INCR_DIA_Z
    };
    for (const auto& c : cases) {
        axes.axes[0].code = c.x, axes.axes[1].code = c.y, axes.axes[2].code = c.z;
        EXPECT_EQ(Shown(L"X"), c.shownX) << c.x;
        EXPECT_EQ(Shown(L"Y"), c.shownY) << c.y;
        EXPECT_EQ(Shown(L"Z"), c.shownZ) << c.z;
    }
    channels = keptChannels;
    axes = keptAxes;
    cs.conversionMode = keptConversion;
    p[0] = keptPosition[0], p[1] = keptPosition[1], p[2] = keptPosition[2];
}

// The machine file reader keeps a channel's axes in its axis list (secondAxes; the paired list stays
// -1): the U, V and W items show the values of the channel's axes with those letters.
TEST_F(StatusItemsTest, KernelSourceFindsTheChannelsUvwAxes) {
    SetStatusItemSource(nullptr);
    ResetStatusItems();
    NcChannelTable& channels = GetNcChannelTable();
    NcMachineAxes& axes = GetNcMachineAxes();
    AxisValueState& values = GetAxisValueState();
    const NcChannelTable keptChannels = channels;
    const NcMachineAxes keptAxes = axes;
    const AxisValueState keptValues = values;
    ASSERT_GE(channels.current, 0);
    NcChannelRecord& record = channels.records[channels.current];
    Show({L"U", L"V", L"W", L"UDELTA", L"WDELTA"});
    // The second case lists axes 6, 1 and 4 out of order and without 5, so V shows zero. The last
    // one gives V through the paired list, behind an empty place, so the search must go on past a
    // -1.
    const struct {
        std::vector<int32_t> channelAxes, paired; // axis numbers, 1-based
        const wchar_t *u, *v, *w, *uDelta, *wDelta;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, {}, L"1.2500", L"2.5000", L"-3.7500", L"+0.5000", L"0.0000"},
        {{6, 1, 4}, {}, L"1.2500", L"0.0000", L"-3.7500", L"+0.5000", L"0.0000"},
        {{1, 2, 3}, {}, L"0.0000", L"0.0000", L"0.0000", L"0.0000", L"0.0000"},
        {{1, 2, 3}, {-1, 5}, L"0.0000", L"2.5000", L"0.0000", L"0.0000", L"0.0000"},
    };
    const wchar_t letters[] = {L'X', L'Y', L'Z', L'U', L'V', L'W'};
    for (int i = 0; i < 6; ++i) {
        axes.axes[i].letter = letters[i];
        // Entries start from defaults, so values left by earlier work cannot show up in the
        // deltas.
        values.axes[i] = AxisValueEntry{};
    }
    // The item shows programValue, and its delta is current less previous: 2.0 - 1.5 = +0.5 for U.
    // For W both are -1.0, which gives 0.0000 without a sign.
    values.axes[3].programValue = 1.25, values.axes[3].current = 2.0, values.axes[3].previous = 1.5;
    values.axes[4].programValue = 2.5;
    values.axes[5].programValue = -3.75, values.axes[5].current = -1.0, values.axes[5].previous = -1.0;
    for (const auto& c : cases) {
        std::fill(std::begin(record.firstAxes), std::end(record.firstAxes), -1);
        std::fill(std::begin(record.secondAxes), std::end(record.secondAxes), -1);
        // The lists have a fixed size and the copies are not checked against it, so a new case
        // must fit. Places after the copied numbers keep the -1 from the fill.
        std::copy(c.channelAxes.begin(), c.channelAxes.end(), record.secondAxes);
        std::copy(c.paired.begin(), c.paired.end(), record.firstAxes);
        // Names the case in a failure message by the sizes of its two lists.
        const std::wstring seen = std::to_wstring(c.channelAxes.size()) + L" axes, " +
                                  std::to_wstring(c.paired.size()) + L" paired";
        EXPECT_EQ(Shown(L"U"), c.u) << seen;
        EXPECT_EQ(Shown(L"V"), c.v) << seen;
        EXPECT_EQ(Shown(L"W"), c.w) << seen;
        EXPECT_EQ(Shown(L"UDELTA"), c.uDelta) << seen;
        EXPECT_EQ(Shown(L"WDELTA"), c.wDelta) << seen;
    }
    channels = keptChannels;
    axes = keptAxes;
    values = keptValues;
}

// A macro item shows <null> both when its slot has no variable name (MACRO03) and when the named
// variable has no value (MACRO02 after the erase).
TEST_F(StatusItemsTest, MacroItemsAndStates) {
    std::vector<std::wstring> macros(30);
    macros[2] = L"100";
    guiSetStatItemPrj({L"MACRO02", L"MACRO03"}, macros, {}, L"");
    source.variables[100] = 1.5;
    EXPECT_EQ(Shown(L"MACRO02"), L"1.5000");
    EXPECT_EQ(Shown(L"MACRO03"), L"<null>");
    source.variables.erase(100);
    EXPECT_EQ(Shown(L"MACRO02"), L"<null>");

    tagStatSettingItems items;
    guiGetStatSetting(0, &items);
    // Project keys skip these two items, but the settings page can place them.
    items.items[FindStatusItemByKey(L"CYCLESTART")].position = 5;
    items.items[FindStatusItemByKey(L"SIMSPEED")].position = 6;
    guiSetStatSetting(0, &items);
    EXPECT_EQ(std::wstring(Cell(L"CYCLESTART").display), L"L1000");
    EXPECT_EQ(std::wstring(Cell(L"SIMSPEED").display), L"L1002");
    // The argument is brought down to a flag: 7 is stored as 1. The call itself changes the text
    // from resource 1000 to 1001 and sets the mark; no update is asked for here.
    guiSetCycleStart(7);
    EXPECT_EQ(GetStatusItemSettings().cycleStart, 1);
    EXPECT_EQ(std::wstring(Cell(L"CYCLESTART").display), L"L1001");
    EXPECT_TRUE(Cell(L"CYCLESTART").flags & kStatusFlagChanged);
}

// The reset empties the slots and also the text on show, which is read here without a further
// update.
TEST_F(StatusItemsTest, ResetClearsTheTexts) {
    Show({L"COOLNT"});
    std::wcscpy(StatusItemText(8), L"M08");
    // Slot 22 is the last one; 23 gives a null pointer. The text placed here checks that the reset
    // reaches the end of the slots.
    std::wcscpy(StatusItemText(22), L"kept elsewhere");
    UpdateStatusItems();
    ResetStatusItems();
    EXPECT_EQ(std::wstring(Cell(L"COOLNT").display), L"");
    EXPECT_EQ(StatusItemText(22)[0], 0);
    EXPECT_EQ(StatusItemText(23), nullptr);
}

// With no record the calls do nothing rather than fail, and no notification is sent. Creating the
// view still returns 0 and leaves it empty, so that result does not mean there are items to show.
TEST_F(StatusItemsTest, WithoutARecordNothingHappens) {
    DestroyStatusRecord();
    tagStatSettingItems items;
    // A marker value: if the getter wrote to the image without a record, 1234 would be gone.
    items.items[0].position = 1234;
    guiGetStatSetting(0, &items);
    EXPECT_EQ(items.items[0].position, 1234);
    UpdateStatusItems();
    MarkStatusItemChanged(0);
    guiSetStatSetting(0, &items);
    EXPECT_EQ(guiStatNC_CreateView(0), 0);
    EXPECT_EQ(guiStatNC_GetView(0)->count, 0);
    EXPECT_EQ(source.notified, 0);
    // Callers that write into a slot must first check for this null pointer.
    EXPECT_EQ(StatusItemText(0), nullptr);
}

// The word formatters need no record or source, just a buffer of kStatusTextChars characters, so
// this runs without the fixture.
TEST(StatusWordFormat, WordsOfTheHandlers) {
    wchar_t out[kStatusTextChars];
    const struct {
        double value;
        // With 0 the trailing zeros after the decimal point are dropped, and the point too if
        // nothing follows it; zeros before it stay, so 100 gives S100. With 1 all four decimals
        // are kept.
        int keep;
        const wchar_t* text;
    } reals[] = {{100.0, 0, L"S100"},    {0.5, 0, L"S0.5"},   {12.5, 0, L"S12.5"},    {1500.0, 0, L"S1500"},
                 {12.5, 1, L"S12.5000"}, {-0.25, 0, L"S-0.25"}, {0.0, 0, L"S0"}};
    for (const auto& c : reals) {
        FormatStatusWordReal(out, L'S', c.value, c.keep);
        EXPECT_EQ(std::wstring(out), c.text) << c.value;
    }
    const struct {
        int32_t value, width;
        const wchar_t* text;
    } ints[] = {{12, 10, L"T12"}, {1234, 4, L"T34"}, {-5, 10, L"T-5"}};
    for (const auto& c : ints) {
        FormatStatusWordInt(out, L'T', c.value, c.width);
        EXPECT_EQ(std::wstring(out), c.text) << c.value;
    }
    FormatStatusWordText(out, L'M', L"03");
    EXPECT_EQ(std::wstring(out), L"M03");
    FormatStatusWordText(out, L'M', std::wstring(400, L'9').c_str()); // cut, not lost
    // The 255 characters include the letter M, so 254 of the 400 nines are kept.
    EXPECT_EQ(std::wcslen(out), 255u);
    // The format receives the letter for %s and then the number for %04ld, which pads 12 to 0012.
    FormatStatusWordFmt(out, L'P', L"%s%04ld", 12);
    EXPECT_EQ(std::wstring(out), L"P0012");
}

// The section settings are global and apart from the status record, so the test resets them before
// and after. Angles are stored from 0 up to but not including 360.
TEST(TurningSection, AnglesAreBroughtIntoOneTurn) {
    ResetTurningSectionSettings();
    // The starting values differ from the defaults checked below, so a getter that wrote nothing
    // would be noticed.
    long mode = 0, type = 9;
    double begin = 1.0, end = 1.0;
    guiGetSolidDispT(&mode, &begin, &end, &type);
    EXPECT_EQ(mode, 6);
    EXPECT_EQ(begin, 0.0);
    EXPECT_EQ(end, 150.0);
    EXPECT_EQ(type, 0);
    const struct {
        double in, stored;
    } cases[] = {{-30.0, 330.0}, {720.0, 0.0}, {360.0 - 1e-12, 0.0}, {45.0, 45.0}, {-725.0, 355.0}};
    for (const auto& c : cases) {
        double a = c.in;
        // A null pointer leaves that setting alone. The angle is also written back through the
        // pointer, so the caller sees what was stored: -725 plus three turns gives 355, and a
        // value within 1e-12 of a full turn becomes 0.
        guiSetSolidDispT(nullptr, &a, nullptr, nullptr);
        EXPECT_DOUBLE_EQ(a, c.stored) << c.in;
        double got = -1.0;
        guiGetSolidDispT(nullptr, &got, nullptr, nullptr);
        EXPECT_DOUBLE_EQ(got, c.stored) << c.in;
    }
    mode = 3;
    guiSetSolidDispT(&mode, nullptr, nullptr, nullptr);
    guiGetSolidDispT(&mode, nullptr, &end, nullptr);
    EXPECT_EQ(mode, 3);
    // Setting the mode alone has left the end angle at its default.
    EXPECT_EQ(end, 150.0);
    ResetTurningSectionSettings();
}

} // namespace
