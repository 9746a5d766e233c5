// Editing one component of the machine model from the component editor: its shape and its
// properties from text.
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"

#include "machmodel/machmodel.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/workactions/MachineModel.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

namespace {

// The three-axis mill fixture: the component records below are its own.
const std::wstring kComponentsSampleModel = std::wstring(L"" SIM_TEST_DATA_DIR) + L"/machmodel/three_axis_mill.msfx";
// Id of the component that most tests here edit. The record test below finds it under the name
// "Table", directly below component 0.
constexpr long kTable = 2;

// Edits go in through the gui functions and are read back through the vml functions of the model
// library, so a test does not rely on one gui call to confirm another. The fixture is loaded anew
// for each test, so edits do not carry over.
class MachineModelComponentsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
        // Slot 0 is a valid result and only a negative one is a failure. As a fatal assertion in
        // SetUp, a failed load keeps the test body from running against no model.
        ASSERT_GE(guiVmLoad(kComponentsSampleModel.c_str()), 0);
    }
    void TearDown() override {
        guiVmUnload();
        NcKernelTest::TearDown();
    }
    static tagVmComponents Component(long id) {
        tagVmComponents c{};
        // A helper that returns a value cannot use ASSERT, which needs a void function. If the
        // read fails, the test is marked failed and the caller gets the record as filled so far,
        // zeros at the start.
        EXPECT_EQ(vmlGetVmComp(GetKernelMachineModel().slot, id, &c), 0);
        return c;
    }
};

// The text is judged by its first character and not as a number: "01" and "0.5" switch a flag off
// although neither is zero, and "yes" switches it on.
TEST_F(MachineModelComponentsTest, FlagsAreOffOnlyForATextBeginningWithZero) {
    const struct {
        const wchar_t* text;
        long kind;
        int16_t on;
    } cases[] = {{L"0", 23, 0}, {L"1", 23, 1}, {L"01", 23, 0}, {L"yes", 23, 1},
                 {L"0", 22, 0}, {L"7", 22, 1}, {L"1", 21, 1},  {L"0.5", 21, 0}};
    for (const auto& c : cases) {
        // Copying wide characters one by one into a narrow string is enough here because the texts
        // are plain ASCII.
        SCOPED_TRACE(testing::Message() << c.kind << " " << std::string(c.text, c.text + std::wcslen(c.text)));
        ASSERT_EQ(guiSetVmCompProperty(kTable, c.text, c.kind), 0);
        const tagVmComponents comp = Component(kTable);
        // Kind 23 sets show, 22 sets colCheck, and the remaining kind in the table, 21, sets
        // transparent.
        EXPECT_EQ(c.kind == 23 ? comp.show : (c.kind == 22 ? comp.colCheck : comp.transparent), c.on);
    }
}

TEST_F(MachineModelComponentsTest, OffsetNameAndRefusals) {
    // Kind 7 is the y offset. 12.5 has an exact binary form, so the value read back can be
    // compared without a tolerance.
    ASSERT_EQ(guiSetVmCompProperty(kTable, L"12.5", 7), 0);
    EXPECT_EQ(Component(kTable).offset.y, 12.5);
    ASSERT_EQ(guiSetVmCompProperty(kTable, L"TABLE-2", 4), 0);
    EXPECT_EQ(std::wstring(Component(kTable).name), L"TABLE-2");
    // Three refusals have three results: -1 for a null text, -200 for a kind that cannot be set,
    // and the model's own -22003 for an unknown component.
    EXPECT_EQ(guiSetVmCompProperty(kTable, nullptr, 23), -1);
    // Kinds the editor does not set are refused before the model is asked.
    for (const long kind : {0L, 3L, 12L, 20L, 24L})
        EXPECT_EQ(guiSetVmCompProperty(kTable, L"1", kind), -200) << kind;
    EXPECT_EQ(guiSetVmCompProperty(77, L"1", 23), -22003);
}

TEST_F(MachineModelComponentsTest, ShapeComesFromThePackAndAFailureNamesTheComponent) {
    const long slot = GetKernelMachineModel().slot;
    long type = 0;
    double sizes[13] = {};
    wchar_t path[260] = {};
    // The present shape is read first and sent back with one size altered, so the model is given a
    // type, sizes and path that belong together.
    ASSERT_EQ(vmlGetCompShapeProperty(slot, kTable, &type, sizes, path), 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    // The shape travels in fixed places of the pack: type in lValue[8], the thirteen sizes in
    // dValue[0] to dValue[12], the file path in path slot 0.
    pack->lValue[8] = static_cast<int32_t>(type);
    for (int i = 0; i < 13; ++i)
        pack->dValue[i] = sizes[i];
    pack->dValue[0] = sizes[0] + 40;
    SetPackPathAt(*pack, 0, path);
    ASSERT_EQ(guiSetVmCompShape(kTable, pack.get()), 0);
    double after[13] = {};
    long typeAfter = 0;
    ASSERT_EQ(vmlGetCompShapeProperty(slot, kTable, &typeAfter, after, path), 0);
    EXPECT_EQ(typeAfter, type);
    EXPECT_EQ(after[0], sizes[0] + 40);

    EXPECT_EQ(guiSetVmCompShape(kTable, nullptr), -1);
    // Taken just before the failing call, because the message word must be set while the number of
    // posted messages stays the same.
    const long posted = GetMessageTotalCount();
    EXPECT_EQ(guiSetVmCompShape(77, pack.get()), -22003);
    EXPECT_EQ(GetMessageWordText(), L"Component ID 77");
    EXPECT_EQ(GetMessageTotalCount(), posted) << "the caller posts the message";
}

TEST_F(MachineModelComponentsTest, CurrentComponentsShapeGoesIntoTheNextSlots) {
    long type = 0;
    double sizes[13] = {};
    wchar_t path[260] = {};
    ASSERT_EQ(vmlGetCompShapeProperty(GetKernelMachineModel().slot, kTable, &type, sizes, path), 0);
    // The shape getter takes no id; it reads whichever component is current, so this has to come
    // first.
    ASSERT_EQ(guiSetCurVmCompID(kTable), 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->lValue[0] = 5; // cleared first
    // The count is also the index of the next free slot: with 2 the path goes to slot 2 and the
    // count becomes 3.
    pack->lValue[4] = 2; // two paths already written
    ASSERT_EQ(guiGetVmCompShape(pack.get()), 0);
    EXPECT_EQ(pack->lValue[0], 1);
    EXPECT_EQ(pack->lValue[8], type);
    EXPECT_EQ(pack->lValue[2], 13);
    EXPECT_EQ(pack->lValue[4], 3);
    EXPECT_EQ(PackPathAt(*pack, 2), std::wstring(path));
    EXPECT_EQ(pack->dValue[0], sizes[0]);
    // A path count beyond the pack's slots writes no path.
    pack->lValue[4] = 40;
    // The call still succeeds and fills the rest; the count stays 40 and does not become 41.
    ASSERT_EQ(guiGetVmCompShape(pack.get()), 0);
    EXPECT_EQ(pack->lValue[4], 40);
    EXPECT_EQ(guiGetVmCompShape(nullptr), -1);
}

TEST_F(MachineModelComponentsTest, ComponentsAreAddedMovedAndDeleted) {
    // Spec components are told by id, and the limit lies between 999 and 1000. With the model
    // unloaded the same question gives -1, as the end of this test shows.
    EXPECT_EQ(guiIsSpecComp(999), 0);
    EXPECT_EQ(guiIsSpecComp(1000), 1);
    const long id = guiAddVmComp(0);
    ASSERT_GT(id, 0);
    wchar_t name[64] = {};
    ASSERT_EQ(guiGetVmCompName(id, name), 0);
    EXPECT_EQ(std::wstring(name), L"Component " + std::to_wstring(id));
    const long other = guiAddVmComp(0);
    ASSERT_GT(other, id);
    // Before the move neither component has the other below it. Afterwards the first child, index
    // 0, of the first one is the second.
    ASSERT_GE(guiMoveVmComp(other, id), 0); // the model's own positive result is passed on
    EXPECT_EQ(guiGetVmChildCompID(id, 0), other) << "the second hangs under the first";
    // The child is deleted before the component it hangs under, so each delete names a component
    // that still exists.
    ASSERT_EQ(guiDeleteVmComp(other), 0);
    ASSERT_EQ(guiDeleteVmComp(id), 0);
    EXPECT_NE(guiGetVmCompName(id, name), 0);
    // Unlike the shape setter, a failed add posts its message itself: the count rises by exactly
    // one, and the code is read from that last message.
    const long posted = GetMessageTotalCount();
    EXPECT_LT(guiAddVmComp(77), 0);
    ASSERT_EQ(GetMessageTotalCount(), posted + 1);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, -3202);
    guiVmUnload();
    EXPECT_EQ(guiIsSpecComp(1000), -1);
}

// The 44 places are one flat table. Tool lists start at place 8 in blocks of 12 set-ups, so list k
// (from 0) of tool set-up t (from 1) is at 8 + 12 * k + t - 1: place 13 for the first list of
// set-up 6, and 43, the last place, for the third list of set-up 12.
TEST_F(MachineModelComponentsTest, GroupedCollisionListsRoundTrip) {
    auto lists = std::make_unique<tagGUIVmSameGrpCol>();
    *lists = tagGUIVmSameGrpCol{};
    lists->ids[0][0] = 1;
    lists->ids[0][1] = kTable;
    lists->counts[0] = 2;       // first list of work set-up 1
    lists->ids[8 + 5][0] = 3;   // first list of tool set-up 6
    lists->counts[8 + 5] = 1;
    lists->ids[32 + 11][0] = 1; // third list of tool set-up 12
    lists->counts[32 + 11] = 1;
    ASSERT_EQ(guiSetVmSameCol(lists.get()), 0);
    auto back = std::make_unique<tagGUIVmSameGrpCol>();
    // Every id starts as 7, so the comparison of all 32 entries fails unless the getter also
    // writes zeros behind the counted ids.
    std::fill(&back->ids[0][0], &back->ids[0][0] + 44 * 32, 7);
    ASSERT_EQ(guiGetVmSameCol(back.get()), 0);
    for (int place = 0; place < 44; ++place) {
        SCOPED_TRACE(place);
        ASSERT_EQ(back->counts[place], lists->counts[place]);
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(back->ids[place][i], lists->ids[place][i]);
    }
    // A count of 0 removes the list.
    lists->counts[0] = 0;
    ASSERT_EQ(guiSetVmSameCol(lists.get()), 0);
    ASSERT_EQ(guiGetVmSameCol(back.get()), 0);
    EXPECT_EQ(back->counts[0], 0);
    EXPECT_EQ(back->ids[0][0], 0);
    EXPECT_EQ(guiGetVmSameCol(nullptr), -1);
    EXPECT_EQ(guiSetVmSameCol(nullptr), -1);
}

TEST_F(MachineModelComponentsTest, MountingGroupEntriesNameTheirComponentAndKind) {
    // The sample mill's groups: the machine's own (neither kind) and its work and tool mountings.
    bool work = false, tool = false;
    // Declared outside the loop because its final value, the first index past the last entry, is
    // used below to ask for an entry that does not exist.
    long n = 0;
    for (long id = 0, kind = 0; guiGetVmGroupEntryInfo(n, &id, &kind) == 0; ++n) {
        EXPECT_TRUE(kind >= -1 && kind <= 2) << kind;
        // Kind 1 is a work mounting, 0 a tool mounting, 2 counts as both, and -1 as neither.
        work = work || kind == 1 || kind == 2;
        tool = tool || kind == 0 || kind == 2;
    }
    EXPECT_GT(n, 0);
    EXPECT_TRUE(work);
    EXPECT_TRUE(tool);
    // Both outputs may be null, so a caller can ask merely whether an entry exists.
    EXPECT_EQ(guiGetVmGroupEntryInfo(0, nullptr, nullptr), 0);
    long id = 0, kind = 0;
    EXPECT_LT(guiGetVmGroupEntryInfo(n, &id, &kind), 0);
    EXPECT_EQ(guiGetCompGroupNo(0), 0);
}

// The property grid's record of the current component: the sample mill's base, table and spindle.
TEST_F(MachineModelComponentsTest, PropertyRecordOfTheCurrentComponent) {
    const long slot = GetKernelMachineModel().slot;
    // Colours are packed with the first component in the lowest byte: 76, 102, 153 gives 76 +
    // 26112 + 10027008 = 10053196.
    const struct {
        long id;
        int32_t parent, colour, setSpecKind;
        int16_t collision;
        double offsetZ;
        const wchar_t* name;
    } cases[] = {{1, 0, 127 | (127 << 8) | (127 << 16), 0, 0, -300.0, L"Base"},
                 {kTable, 0, 76 | (102 << 8) | (153 << 16), 1, 1, -25.0, L"Table"},
                 {5, 4, 229 | (229 << 8) | (229 << 16), 2, 1, -220.0, L"Spindle"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(guiSetCurVmCompID(c.id), 0);
        auto record = std::make_unique<tagGUIVmCompProperty>();
        // A nonzero fill makes a field the getter skips visible; the many expected zeros would
        // otherwise pass without being written.
        std::memset(record.get(), 0x5A, sizeof(tagGUIVmCompProperty));
        ASSERT_EQ(guiGetVmCompProperty(record.get()), 0);
        EXPECT_EQ(record->id, c.id);
        EXPECT_EQ(record->parentId, c.parent);
        EXPECT_EQ(record->shapeType, c.id == 5 ? 0x2202 : 0x2103);
        EXPECT_EQ(record->specValue, 0);
        EXPECT_EQ(record->colour, c.colour);
        EXPECT_EQ(record->collisionFlag, c.collision);
        EXPECT_EQ(record->showFlag, 1);
        EXPECT_EQ(record->transparentFlag, 0);
        EXPECT_EQ(record->zeroField, 0);
        EXPECT_EQ(std::wstring(record->name), c.name);
        EXPECT_EQ(record->secondPath[0], L'\0');
        EXPECT_EQ(record->offset.z, c.offsetZ);
        EXPECT_EQ(record->setSpecKind, c.setSpecKind);
        qxpos at{};
        tagSLm4x4s ignored{};
        ASSERT_EQ(vmlGetVmCompMchPos(slot, c.id, &at, &ignored), 0);
        EXPECT_EQ(record->machinePosition.x, at.x);
        EXPECT_EQ(record->machinePosition.z, at.z);
        // Without a set spec point the position must come back as zero, and there is no point to
        // ask the model for.
        if (c.setSpecKind == 0) {
            EXPECT_EQ(record->setSpecPosition.z, 0.0);
            continue;
        }
        qxpos point{};
        ASSERT_EQ(vmlGetCompSetSpecPointMchPos(slot, c.id, 0, &point, &ignored), 0);
        EXPECT_EQ(record->setSpecPosition.z, point.z);
    }
    // The position query alone refreshes only the positions.
    ASSERT_EQ(guiSetCurVmCompID(kTable), 0);
    auto record = std::make_unique<tagGUIVmCompProperty>();
    *record = tagGUIVmCompProperty{};
    record->machinePosition.x = 1e9;
    ASSERT_EQ(guiGetVmCompMchPos(record.get()), 0);
    EXPECT_NE(record->machinePosition.x, 1e9);
    // The kind started at 0, so it is refreshed along with the positions, while the name stays as
    // empty as it was.
    EXPECT_EQ(record->setSpecKind, 1);
    EXPECT_EQ(record->name[0], L'\0');
    EXPECT_EQ(guiGetVmCompProperty(nullptr), -1);
    EXPECT_EQ(guiGetVmCompMchPos(nullptr), -1);
    // Any id is accepted as current here, even one the model lacks; the failure appears only when
    // its record is read.
    ASSERT_EQ(guiSetCurVmCompID(77), 0);
    EXPECT_NE(guiGetVmCompProperty(record.get()), 0) << "no such component";
}

// A pick that hits a model component leaves its id for one read; other picks leave none, and
// without a model there is nothing to read.
TEST_F(MachineModelComponentsTest, PickedComponentIsReadOnce) {
    ResetPickState();
    EXPECT_EQ(guiGetVmPickedCompID(), 0);
    for (const int32_t kind : {kPickMachine, kPickStock, kPickItem}) {
        PickRecord* r = CreatePickRecord(kind, 1);
        ASSERT_NE(r, nullptr);
        // The same index is given for each kind of pick, so only the kind can decide whether an id
        // is left.
        r->objectIndex = kTable;
        r->depth = 0.5;
        AcceptPickCandidate(false);
        // The first read hands out the id and clears it, so the second gives 0. That differs from
        // -1, which means no model.
        EXPECT_EQ(guiGetVmPickedCompID(), kind == kPickMachine ? kTable : 0) << kind;
        EXPECT_EQ(guiGetVmPickedCompID(), 0) << kind;
    }
    ResetPickState();
    guiVmUnload();
    EXPECT_EQ(guiGetVmPickedCompID(), -1);
}

} // namespace
