// Position snapshots around a collision check, re-basing after offset changes, the world box, the model
// record copy and the property setters that only check their arguments.
#include "machmodel/model/ModelFiles.h"

#include <cmath>
#include <memory>

#include "machmodel/model/vmmodel.h"

using namespace machmodel_test;

namespace {

// A fixed box of 20 at X 100 with a child 10 above it, and a box of 20 that the X axis moves.
std::string BoxesWithChild() {
    // The box is centred on its component's origin, so each one reaches 10 to either side. The
    // expected limits in the tests below rest on this.
    const std::string box = "COMP_PRIMTYPE BOX 20 20 20\nCOLLISION_CHECK YES\n";
    // Component 3 hangs under component 1 and so stands at 100, 0, 10, while component 2 starts at
    // the origin and is the only one the axis names.
    return "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_NAME Fixed\nCOMP_OFFSET 100 0 0\n" + box) +
           Comp(2, "ROOT", "COMP_NAME Moving\n" + box) + Comp(3, "1", "COMP_OFFSET 0 0 10\n" + box) +
           "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 2\nAXIS_END\n";
}

// EXPECT rather than ASSERT lets all three coordinates be reported before the test goes on; the
// label tells which position set was wrong.
void ExpectPoint(const qxpos& p, double x, double y, double z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-9) << what;
}

TEST(ComponentPositions, SaveCopiesTheCurrentSetAndClearsAllButTheLastMark) {
    auto c = std::make_unique<tagVmComponents>();
    c->worldPos = {1, 2, 3};
    c->accAngles = {0, 0, 90};
    c->curPos = {4, 5, 6};
    c->placedOffset = {7, 8, 9};
    c->curAngles = {10, 11, 12};
    // Setting every mark first makes a cleared mark distinguishable from one that was never set.
    for (int16_t& mark : c->movedBy)
        mark = 1;
    ASSERT_EQ(vmSavePrevPositions(c.get()), 0);
    ExpectPoint(c->prevPos.worldPos, 1, 2, 3, "world");
    ExpectPoint(c->prevPos.accAngles, 0, 0, 90, "accumulated angles");
    ExpectPoint(c->prevPos.curPos, 4, 5, 6, "current");
    ExpectPoint(c->prevPos.placedOffset, 7, 8, 9, "placed offset");
    ExpectPoint(c->prevPos.curAngles, 10, 11, 12, "current angles");
    // There is one run of marks, axes first by count and then special axes. Only index marks - 1
    // must survive the save, so the loop stops one short of it.
    const int marks = VM_AXIS_COUNT + VM_SPEC_AXIS_COUNT;
    for (int i = 0; i < marks - 1; ++i)
        EXPECT_EQ(c->movedBy[i], 0) << i;
    EXPECT_EQ(c->movedBy[marks - 1], 1);

    // The backup keeps both the moved current set and the previous one.
    c->worldPos = {50, 2, 3};
    c->curAngles = {0, 0, 45};
    // No save comes between the edit and the backup, so prevPos still holds the first values: the
    // backup must show X 50 while the backup of the previous set shows X 1.
    ASSERT_EQ(vmBackupPositions(c.get()), 0);
    ExpectPoint(c->backupPos.worldPos, 50, 2, 3, "backup world");
    ExpectPoint(c->backupPos.curAngles, 0, 0, 45, "backup angles");
    ExpectPoint(c->backupPrevPos.worldPos, 1, 2, 3, "backup of the previous world");
    ExpectPoint(c->backupPrevPos.curPos, 4, 5, 6, "backup of the previous current");

    EXPECT_EQ(vmSavePrevPositions(nullptr), -200);
    EXPECT_EQ(vmBackupPositions(nullptr), -200);
    // Either argument being null is refused, whichever side it is on.
    EXPECT_EQ(vmRebaseCompOffset(nullptr, c.get()), -200);
    EXPECT_EQ(vmRebaseCompOffset(c.get(), nullptr), -200);
}

// The check saves where a moved component starts and backs up where the move takes it; afterwards the
// model is back at the start.
TEST(ComponentPositions, CollisionCheckRecordsStartAndTargetOfAMovedComponent) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write("boxes.msfx", BoxesWithChild()));
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(vmlSetColCheck(slot, 1), 0);
    // The remaining 14 entries are zero-initialised, so only the first axis is displaced.
    const double start[15] = {10};
    ASSERT_EQ(vmlTranslate(slot, start, nullptr, 0), 0);
    const double target[15] = {50};
    // The answer 0 means no collision: at X 50 the moving box spans 40 to 60 and the fixed one
    // begins at 90, which leaves 30 between them.
    ASSERT_EQ(vmlCollisionCheck(slot, target, nullptr, 0, 0x0E000000, false), 0);
    tagVmComponents record{};
    ASSERT_EQ(vmlGetVmComp(slot, 2, &record), 0);
    ExpectPoint(record.prevPos.worldPos, 10, 0, 0, "previous");
    ExpectPoint(record.backupPos.worldPos, 50, 0, 0, "backup");
    ExpectPoint(record.backupPrevPos.worldPos, 10, 0, 0, "backup of the previous");
    // Comparing the difference, 50 - 10 = 40, keeps the test independent of where curPos has its
    // zero.
    ExpectPoint(vmSub(record.backupPos.curPos, record.prevPos.curPos), 40, 0, 0, "current travel");
    ExpectPoint(record.worldPos, 10, 0, 0, "put back");
    // The fixed box did not move: start and target agree.
    ASSERT_EQ(vmlGetVmComp(slot, 1, &record), 0);
    // The record is a snapshot filled by the getter, so it had to be fetched again for component 1
    // before these checks.
    ExpectPoint(record.prevPos.worldPos, 100, 0, 0, "fixed previous");
    ExpectPoint(record.backupPos.worldPos, 100, 0, 0, "fixed backup");

    // A reset puts every position set back at the rest position.
    ASSERT_EQ(vmlResetVM(slot), 0);
    ASSERT_EQ(vmlGetVmComp(slot, 2, &record), 0);
    for (const qxpos& p : {record.worldPos, record.prevPos.worldPos, record.backupPos.worldPos,
                           record.backupPrevPos.worldPos})
        ExpectPoint(p, 0, 0, 0, "reset");
    // The current position returns to basePos, which is why it is compared with that field and not
    // with zero.
    ExpectPoint(record.backupPos.curPos, record.basePos.x, record.basePos.y, record.basePos.z, "reset current");
}

// An offset change re-bases the component and everything below it, keeps an axis displacement, and the
// world box is built anew from the static boxes.
TEST(ComponentPositions, OffsetChangeRebasesTheSubtreeAndRebuildsTheWorldBox) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write("boxes.msfx", BoxesWithChild()));
    ASSERT_EQ(slot, 0);
    qxpos lo{}, hi{}, centre{};
    double radius = 0;
    // The centre and radius outputs are optional, and null skips them. The maximum is 100 + 10 in
    // X from the fixed box and 10 + 10 in Z from its child.
    vmlGetWorldMinMax(slot, &lo, &hi, nullptr, nullptr);
    ExpectPoint(lo, -10, -10, -10, "loaded minimum");
    ExpectPoint(hi, 110, 10, 20, "loaded maximum");

    // The cases run in order on the same slot, each starting from the box the one before left. For
    // -200 the minimum is -200 - 10 = -210, while the maximum X of 10 comes from the moving box.
    struct Case {
        const wchar_t* x;
        qxpos lo, hi;
    } cases[] = {
        {L"0", {-10, -10, -10}, {10, 10, 20}},   // the box shrinks: nothing is left at X 110
        {L"-200", {-210, -10, -10}, {10, 10, 20}},
        {L"30", {-10, -10, -10}, {40, 10, 20}},
    };
    for (const Case& c : cases) {
        // Property 6 is the X offset, given as text. It replaces the old value: 30 after -200 puts
        // the component at 30, not at -170.
        ASSERT_EQ(vmlSetCompProperty(slot, 1, c.x, 6), 0) << c.x;
        const double x = vmWtof(c.x);
        qxpos rest{};
        // This getter gives the rest position; the one without the 0 gives the current position.
        // They agree here because no axis has been moved.
        vmlGetVmCompGravPos0(slot, 1, &rest, nullptr);
        ExpectPoint(rest, x, 0, 0, "edited rest");
        vmlGetVmCompGravPos0(slot, 3, &rest, nullptr);
        ExpectPoint(rest, x, 0, 10, "child rest");
        qxpos world{};
        vmlGetVmCompGravPos(slot, 3, &world, nullptr);
        ExpectPoint(world, x, 0, 10, "child world");
        vmlGetVmCompGravPos0(slot, 2, &rest, nullptr);
        // Component 2 hangs directly under the root, so an edit of component 1 must not reach it.
        ExpectPoint(rest, 0, 0, 0, "sibling rest");
        vmlGetWorldMinMax(slot, &lo, &hi, &centre, &radius);
        ExpectPoint(lo, c.lo.x, c.lo.y, c.lo.z, "minimum");
        ExpectPoint(hi, c.hi.x, c.hi.y, c.hi.z, "maximum");
        const qxpos mid{(c.lo.x + c.hi.x) / 2, (c.lo.y + c.hi.y) / 2, (c.lo.z + c.hi.z) / 2};
        ExpectPoint(centre, mid.x, mid.y, mid.z, "centre");
        // The radius is half the box diagonal. In the first case the centre is 0, 0, 5, the half
        // sizes are 10, 10, 15 and the radius is the root of 425, about 20.6.
        const qxpos d = vmSub(c.hi, mid);
        EXPECT_NEAR(radius, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1e-9);
    }

    // The recalculation alone gives the same box as the last edit left.
    tagVmMchStructures* model = vmGetModel(slot);
    ASSERT_NE(model, nullptr);
    // The planted box is far larger than the model. A recalculation that only widened the stored
    // limits would leave it as it is.
    model->worldMin = {-1e6, -1e6, -1e6};
    model->worldMax = {1e6, 1e6, 1e6};
    EXPECT_EQ(vmRecalcWorldBox(model), 0);
    vmlGetWorldMinMax(slot, &lo, &hi, nullptr, nullptr);
    ExpectPoint(lo, -10, -10, -10, "recalculated minimum");
    ExpectPoint(hi, 40, 10, 20, "recalculated maximum");
}

TEST(ComponentPositions, OffsetChangeKeepsTheAxisDisplacementOfAMovedChild) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write(
        "m.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "") + Comp(2, "1", "COMP_OFFSET 0 5 0\n") +
                      "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 2\nAXIS_END\n"));
    ASSERT_EQ(slot, 0);
    const double x[15] = {7};
    ASSERT_EQ(vmlTranslate(slot, x, nullptr, 0), 0);
    // Property 8 is the Z offset. The parent rises by 20 and takes the child along, while the
    // child keeps its own Y offset of 5 and the 7 from the axis.
    ASSERT_EQ(vmlSetCompProperty(slot, 1, L"20", 8), 0);
    qxpos p{};
    vmlGetVmCompGravPos(slot, 2, &p, nullptr);
    ExpectPoint(p, 7, 5, 20, "moved child after its parent's offset change");
    // Property 7 is the Y offset: the child goes from 5 to 3, and both the axis travel and the
    // parent's height must remain.
    ASSERT_EQ(vmlSetCompProperty(slot, 2, L"3", 7), 0);
    vmlGetVmCompGravPos(slot, 2, &p, nullptr);
    ExpectPoint(p, 7, 3, 20, "moved child after its own offset change");
}

TEST(ComponentPositions, ModelCopySharesTheTree) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    ASSERT_GE(slot, 0);
    const long id = vmlAddComponet(slot, 0);
    ASSERT_EQ(vmlSetMchName(slot, L"Mill"), 0);
    ASSERT_EQ(vmlSetHiLightComp(slot, id), 0);
    auto copy = std::make_unique<tagVmMchStructures>();
    ASSERT_EQ(vmlGetVmMch(slot, copy.get()), 0);
    EXPECT_STREQ(copy->name, L"Mill");
    EXPECT_EQ(copy->modified, 1);
    ASSERT_NE(copy->highlighted, nullptr);
    EXPECT_EQ(copy->highlighted->id, id);
    // The list pointers are equal, so the copy has no tree of its own and reaches the components
    // of the model in the slot.
    EXPECT_EQ(copy->list, vmGetModel(slot)->list);
    EXPECT_TRUE(copy->compIds.test(static_cast<size_t>(id)));
    EXPECT_EQ(vmlGetVmMch(slot, nullptr), -200);
    EXPECT_EQ(vmlGetVmMch(4, copy.get()), -200);
    // A slot number within range but without a model gives -21003, unlike the out-of-range 4
    // above. The expression picks a slot other than the one just created.
    EXPECT_EQ(vmlGetVmMch(slot == 0 ? 1 : 0, copy.get()), -21003);
}

// The float, double and text setters check their arguments only: nothing changes, not even the
// modified flag.
TEST(ComponentPositions, ArgumentOnlySettersChangeNothing) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write("m.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_OFFSET 5 0 0\n")));
    ASSERT_EQ(slot, 0);
    // IDs 0 to 99 pass whether or not the component exists, as 99 shows; 100 and -1 are refused.
    // The literal slot 0 relies on the load having returned 0.
    struct Case {
        long slot, id;
        const wchar_t* text;
        long expected;
    } cases[] = {
        {0, 1, L"9", 0},    {0, 0, L"9", 0},    {0, 99, L"9", 0},   {2, 1, L"9", 0}, // empty slot: 0
        {4, 1, L"9", -200}, {-1, 1, L"9", -200}, {0, 100, L"9", -200}, {0, -1, L"9", -200},
    };
    for (const Case& c : cases) {
        for (long code : {1L, 6L, 23L}) {
            EXPECT_EQ(vmlSetCompPropF(c.slot, c.id, 9.0f, code), c.expected) << c.slot << " " << c.id;
            EXPECT_EQ(vmlSetCompPropD(c.slot, c.id, 9.0, code), c.expected) << c.slot << " " << c.id;
            EXPECT_EQ(vmlSetCompPropStr(c.slot, c.id, c.text, code), c.expected) << c.slot << " " << c.id;
        }
    }
    EXPECT_EQ(vmlSetCompPropStr(0, 1, nullptr, 6), -200);
    EXPECT_EQ(vmlCheckModified(slot), 0);
    tagVmComponents record{};
    ASSERT_EQ(vmlGetVmComp(slot, 1, &record), 0);
    // Code 6 with the value 9 was accepted above, yet the X offset is still the 5 read from the
    // file.
    EXPECT_DOUBLE_EQ(record.offset.x, 5);
    EXPECT_EQ(record.show, 1);
}

} // namespace
