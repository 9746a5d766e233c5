// Editing the component tree, component properties and model options.
#include "machmodel/model/ModelFiles.h"

#include <cmath>
#include <cwchar>
#include <functional>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slview.h"

using namespace machmodel_test;

namespace {

std::vector<long> Children(long slot, long id) {
    std::vector<long> ids;
    for (long i = 0;; ++i) {
        const long child = vmlGetChildCompID(slot, id, i);
        if (child <= 0) break;
        ids.push_back(child);
    }
    return ids;
}

TEST(ComponentEdit, AddedComponentsTakeFreeIdsAndGoFirst) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    for (long want = 1; want <= 3; ++want)
        EXPECT_EQ(vmlAddComponet(slot, 0), want);
    EXPECT_EQ(Children(slot, 0), (std::vector<long>{3, 2, 1}));
    wchar_t name[64] = {};
    vmlGetCompName(slot, 2, name);
    EXPECT_STREQ(name, L"Component 2");
    EXPECT_EQ(vmlCheckModified(slot), 1);
    EXPECT_EQ(vmlAddComponet(slot, 42), -22004);
    EXPECT_EQ(vmlAddComponet(slot, 100), -200);
    // The default shape is a 100 box about the origin.
    tagfacets* facets = vmlGetVmCompFacets(slot, 1);
    ASSERT_NE(facets, nullptr);
    qxpos lo{}, hi{};
    vmlGetWorldMinMax(slot, &lo, &hi, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(lo.x, -50);
    EXPECT_DOUBLE_EQ(hi.z, 50);
    slDestroyFacets(facets);
    SLview view{};
    ASSERT_EQ(vmlSetViewMinMax(slot, &view), 0);
    EXPECT_DOUBLE_EQ(view.rangeMin[0], -50);
    EXPECT_DOUBLE_EQ(view.rangeMax[2], 50);
    EXPECT_EQ(vmlSetViewMinMax(slot, nullptr), -200);
    EXPECT_EQ(vmlDeleteComponent(slot, 2), 0);
    EXPECT_EQ(vmlAddComponet(slot, 0), 2) << "a freed ID is handed out again";
}

TEST(ComponentEdit, DeletingHandsTheChildrenToTheParent) {
    SlotsGuard guard;
    struct Case {
        bool deleteFirst;
        std::vector<long> expected;
    } cases[] = {{true, {5, 4, 2}}, {false, {3, 6}}};
    for (const Case& c : cases) {
        const long slot = vmlCreateVM(0);
        const long p = vmlAddComponet(slot, 0);  // 1
        const long b = vmlAddComponet(slot, p);  // 2
        const long a = vmlAddComponet(slot, p);  // 3: P's children are A, B
        vmlAddComponet(slot, a);                 // 4
        vmlAddComponet(slot, a);                 // 5: A's children are 5, 4
        const long b1 = vmlAddComponet(slot, b); // 6
        ASSERT_EQ(b1, 6);
        ASSERT_EQ(Children(slot, p), (std::vector<long>{3, 2}));
        EXPECT_EQ(vmlDeleteComponent(slot, c.deleteFirst ? a : b), 0);
        EXPECT_EQ(Children(slot, p), c.expected);
        long parent = 0;
        vmlGetCompPropN(slot, c.expected.back(), &parent, 2);
        EXPECT_EQ(parent, p);
    }
    EXPECT_EQ(vmlDeleteComponent(0, 77), -22003);
    EXPECT_EQ(vmlDeleteComponent(0, 0), -200) << "the root stays";
}

// Children handed to the parent stand where the parent puts them, at rest too: their rest positions
// (the initial placement, the world box, the set points) kept the deleted component's offset, so the
// model's box no longer held them and the initial position named a place they were not.
TEST(ComponentEdit, HandedChildrenRestWhereTheyNowStand) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    const long a = vmlAddComponet(slot, 0);
    const long b = vmlAddComponet(slot, a);
    const long c = vmlAddComponet(slot, b);
    ASSERT_EQ(vmlSetCompProperty(slot, a, L"100", 8), 0);
    ASSERT_EQ(vmlSetCompProperty(slot, b, L"300", 6), 0);
    ASSERT_EQ(vmlSetCompProperty(slot, c, L"40", 7), 0);
    ASSERT_EQ(vmlDeleteComponent(slot, a), 0);
    const struct {
        long id;
        qxpos at;
    } expected[] = {{b, {300, 0, 0}}, {c, {300, 40, 0}}};
    for (const auto& e : expected) {
        qxpos now{}, rest{};
        ASSERT_EQ(vmlGetVmCompGravPos(slot, e.id, &now, nullptr), 0);
        ASSERT_EQ(vmlGetVmCompGravPos0(slot, e.id, &rest, nullptr), 0);
        for (const qxpos& p : {now, rest}) {
            EXPECT_NEAR(p.x, e.at.x, 1e-9) << e.id;
            EXPECT_NEAR(p.y, e.at.y, 1e-9) << e.id;
            EXPECT_NEAR(p.z, e.at.z, 1e-9) << e.id;
        }
    }
    // The two 100 boxes, from (250, -50, -50) to (350, 90, 50).
    qxpos lo{}, hi{};
    ASSERT_EQ(vmlGetWorldMinMax(slot, &lo, &hi, nullptr, nullptr), 0);
    EXPECT_NEAR(lo.x, 250, 1e-9);
    EXPECT_NEAR(lo.z, -50, 1e-9);
    EXPECT_NEAR(hi.y, 90, 1e-9);
    EXPECT_NEAR(hi.z, 50, 1e-9);
}

// A component that a spec axis moves leaves that axis when it is deleted (the axis would keep the freed
// node).
TEST(ComponentEdit, DeletedComponentLeavesEverySpecAxis) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write("m.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "") + Comp(2, "ROOT", "") +
                                                      "SPAXIS_START 100\nAXIS_MOVE +Z_AXIS\nAXIS_COMP 1\n"
                                                      "AXIS_COMP 2\nSPAXIS_END\n"));
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(vmlDeleteComponent(slot, 1), 0);
    const double spec[16] = {15};
    EXPECT_EQ(vmlTranslate(slot, nullptr, spec, 0), 0);
    qxpos p{};
    vmlGetVmCompGravPos(slot, 2, &p, nullptr);
    EXPECT_DOUBLE_EQ(p.z, 15);
}

// A component given a new ID (property code 1 changes only the node's ID) keeps its place in the axes'
// lists under the old ID. Deleted by its new ID, the axes kept the entries of the freed node, and the
// next move of an axis read freed memory.
TEST(ComponentEdit, ComponentDeletedUnderANewIdLeavesEveryAxis) {
    const std::function<long(long)> renames[] = {
        [](long slot) { return vmlSetCompProperty(slot, 2, L"50", 1); },
        [](long slot) { return vmlSetCompPropN(slot, 2, 50, 1); }};
    for (const auto& rename : renames) {
        SlotsGuard guard;
        ModelFolder folder;
        const long slot = Load(folder.Write(
            "m.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "") + Comp(2, "ROOT", "") +
                          "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 1\nAXIS_COMP 2\nAXIS_END\n"
                          "SPAXIS_START 100\nAXIS_MOVE +Z_AXIS\nAXIS_COMP 2\nSPAXIS_END\n"));
        ASSERT_EQ(slot, 0);
        ASSERT_EQ(rename(slot), 0);
        ASSERT_EQ(vmlDeleteComponent(slot, 50), 0);
        long id = 0;
        EXPECT_EQ(vmlGetAxisComponet(slot, 0, 0, &id, nullptr), 1);
        EXPECT_EQ(id, 1);
        EXPECT_EQ(vmlGetAxisComponet(slot, 0, 1, &id, nullptr), 0) << "the deleted component left the axis";
        const double x[15] = {10};
        const double spec[16] = {5};
        EXPECT_EQ(vmlTranslate(slot, x, spec, 0), 0);
        qxpos p{};
        vmlGetVmCompGravPos(slot, 1, &p, nullptr);
        EXPECT_DOUBLE_EQ(p.x, 10);
    }
}

TEST(ComponentEdit, RecordCopyGivesTheRestPositionInMachineAxes) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write(
        "m.msfx", "MSFVER 2.0\nMCHAXIS_ANGLE 0 0 90\n" +
                      Comp(4, "ROOT", "COMP_NAME Table\nCOMP_OFFSET 10 0 0\nCOLLISION_CHECK YES\n")));
    ASSERT_EQ(slot, 0);
    tagVmComponents record{};
    ASSERT_EQ(vmlGetVmComp(slot, 4, &record), 0);
    EXPECT_STREQ(record.name, L"Table");
    EXPECT_EQ(record.colCheck, 1);
    EXPECT_EQ(record.shape, nullptr);
    EXPECT_EQ(record.place, nullptr);
    EXPECT_NEAR(record.restPos.x, 0, 1e-9);
    EXPECT_NEAR(record.restPos.y, 10, 1e-9);
    EXPECT_EQ(vmlGetVmComp(slot, 5, &record), -22003);
    EXPECT_EQ(vmlGetVmComp(slot, 4, nullptr), -200);
}

TEST(ComponentEdit, MovingRelinksAndRefusesCycles) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    const long a = vmlAddComponet(slot, 0);
    const long b = vmlAddComponet(slot, a);
    const long c = vmlAddComponet(slot, 0);
    EXPECT_EQ(vmlMoveComponent(slot, a, b), -200) << "under its own child";
    EXPECT_EQ(vmlMoveComponent(slot, a, a), -200);
    EXPECT_EQ(vmlMoveComponent(slot, b, c), 0);
    EXPECT_EQ(Children(slot, c), (std::vector<long>{b}));
    EXPECT_TRUE(Children(slot, a).empty());
    EXPECT_EQ(vmlMoveComponent(slot, b, 50), -22004);
}

// Moving a component re-anchors the whole tree; every component still stands where the axes put it.
TEST(ComponentEdit, MovingKeepsTheAxisPlacement) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text = "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_OFFSET 100 0 0\n") + Comp(2, "ROOT", "") +
                             Comp(3, "ROOT", "COMP_OFFSET 0 50 0\n") +
                             "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 2\nAXIS_END\n"
                             "AXIS_START 2\nAXIS_MOVE +Y_AXIS\nAXIS_COMP 3\nAXIS_END\n";
    const long slot = Load(folder.Write("move.msfx", text));
    ASSERT_EQ(slot, 0);
    const double v[15] = {30, 20};
    ASSERT_EQ(vmlTranslate(slot, v, nullptr, 0), 0);
    ASSERT_EQ(vmlMoveComponent(slot, 2, 1), 0);
    qxpos p{};
    vmlGetVmCompGravPos(slot, 2, &p, nullptr);
    EXPECT_NEAR(p.x, 130, 1e-9) << "its offset now counts from its new parent, and X still moves it 30";
    vmlGetVmCompGravPos(slot, 3, &p, nullptr);
    EXPECT_NEAR(p.y, 70, 1e-9) << "an untouched component keeps its Y move";
}

// An offset angle turns the component's shape as it is rebuilt. A rebuild that fails (the shape file
// gone) left the shape unturned while the edit answered success.
TEST(ComponentEdit, OffsetAngleWhoseShapeCannotBeRebuiltIsReported) {
    SlotsGuard guard;
    ModelFolder folder;
    folder.Write("part.stl", kTetraStl);
    const long slot = Load(folder.Write("m.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_PRIMTYPE STL part.stl\n") +
                                                      Comp(2, "ROOT", "COMP_PRIMTYPE BOX 10 20 30\n")));
    ASSERT_EQ(slot, 0);
    const tagfacets* before = vmlGetVmCompFacetsPtr(slot, 1);
    ASSERT_NE(before, nullptr);
    std::filesystem::remove(folder.Path() / "part.stl");
    std::filesystem::remove(folder.Path() / "part.crp");
    EXPECT_EQ(vmlSetCompProperty(slot, 1, L"30", 9), -21101);
    EXPECT_EQ(vmlGetVmCompFacetsPtr(slot, 1), before) << "the shape stays as it was";
    // A shape that is rebuilt answers success.
    EXPECT_EQ(vmlSetCompProperty(slot, 2, L"30", 9), 0);
    EXPECT_NE(vmlGetVmCompFacetsPtr(slot, 2), nullptr);
}

TEST(ComponentEdit, PropertiesByCode) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot =
        Load(folder.Write("m.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_COLOR 0.2 0.2 0.2\n") +
                                        "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 1\nAXIS_END\n"));
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(vmlSetCompProperty(slot, 1, L"255", 5), 0);
    float rgba[4] = {};
    vmlGetCompColor(slot, 1, rgba);
    EXPECT_EQ(rgba[0], 1.0f);
    EXPECT_EQ(rgba[1], 0.0f);
    EXPECT_EQ(rgba[2], 0.0f);
    const std::wstring longName(100, L'q');
    EXPECT_EQ(vmlSetCompProperty(slot, 1, longName.c_str(), 4), 0);
    wchar_t name[64] = {};
    vmlGetCompName(slot, 1, name);
    EXPECT_EQ(std::wcslen(name), 63u);
    EXPECT_EQ(vmlSetCompProperty(slot, 1, L"x", 99), -200);
    // An offset change keeps the axis displacement already applied.
    const double x[15] = {10};
    vmlTranslate(slot, x, nullptr, 0);
    EXPECT_EQ(vmlSetCompProperty(slot, 1, L"50", 6), 0);
    qxpos p{};
    vmlGetVmCompGravPos(slot, 1, &p, nullptr);
    EXPECT_DOUBLE_EQ(p.x, 60);
    qxpos lo{}, hi{};
    vmlGetWorldMinMax(slot, &lo, &hi, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(lo.x, 0) << "the static box sits at the new rest position 50";
    // Switches: the check counter sees the collision flag.
    EXPECT_EQ(vmlGetComponentCount(slot, 0x03), 0);
    EXPECT_EQ(vmlSetCompProperty(slot, 1, L"x", 22), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x03), 1);
    EXPECT_EQ(vmlSetCompProperty(slot, 1, L"0", 22), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x03), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x01), 1);
}

// A value that is no finite number would be stored where the model can no longer be saved (and a
// placement or a stroke check would compare against it): the edit is refused and changes nothing.
TEST(ComponentEdit, EditsThatAreNoFiniteNumberAreRefused) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    const qxpos noNumber{std::nan(""), 0, 0}, infinite{0, 0, HUGE_VAL};
    const struct {
        const char* what;
        std::function<long()> edit;
    } refused[] = {
        {"offset X nan", [&] { return vmlSetCompProperty(slot, 2, L"nan", 6); }},
        {"offset Z inf", [&] { return vmlSetCompProperty(slot, 2, L"inf", 8); }},
        {"offset Y -inf", [&] { return vmlSetCompProperty(slot, 2, L"-inf", 7); }},
        {"offset angle X nan", [&] { return vmlSetCompProperty(slot, 2, L"nan", 9); }},
        {"offset angle Z inf", [&] { return vmlSetCompProperty(slot, 2, L"inf", 11); }},
        {"upper limit nan", [&] { return vmlSetAxisProperty(slot, 0, L"nan", 302); }},
        {"lower limit nan", [&] { return vmlSetAxisProperty(slot, 0, L"nan", 303); }},
        {"tilt A inf", [&] { return vmlSetAxisProperty(slot, 0, L"inf", 304); }},
        {"tilt C nan", [&] { return vmlSetAxisProperty(slot, 0, L"nan", 306); }},
        {"machine angle nan", [&] { return vmlSetMchAxisAngle(slot, &noNumber); }},
        {"machine angle inf", [&] { return vmlSetMchAxisAngle(slot, &infinite); }},
    };
    tagVmComponents before{};
    ASSERT_EQ(vmlGetVmComp(slot, 2, &before), 0);
    tagVmAxisElms axisBefore{};
    ASSERT_EQ(vmlGetAxisProperty(slot, 0, &axisBefore), 0);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.edit(), -200);
        EXPECT_EQ(vmlCheckModified(slot), 0);
        tagVmComponents now{};
        ASSERT_EQ(vmlGetVmComp(slot, 2, &now), 0);
        EXPECT_EQ(now.offset.x, before.offset.x);
        EXPECT_EQ(now.offset.y, before.offset.y);
        EXPECT_EQ(now.offset.z, before.offset.z);
        EXPECT_EQ(now.offsetAngles.x, before.offsetAngles.x);
        EXPECT_EQ(now.offsetAngles.z, before.offsetAngles.z);
        tagVmAxisElms axis{};
        ASSERT_EQ(vmlGetAxisProperty(slot, 0, &axis), 0);
        EXPECT_EQ(axis.upper, axisBefore.upper);
        EXPECT_EQ(axis.lower, axisBefore.lower);
        EXPECT_EQ(axis.tilt[0], axisBefore.tilt[0]);
        EXPECT_EQ(axis.tilt[2], axisBefore.tilt[2]);
        qxpos angles{1, 1, 1};
        ASSERT_EQ(vmlGetMchAxisAngle(slot, &angles), 0);
        EXPECT_EQ(angles.x, 0);
        EXPECT_EQ(angles.z, 0);
    }
    // An infinite stroke limit is no limit on that side, as a machine file may give it: still taken.
    EXPECT_EQ(vmlSetAxisProperty(slot, 0, L"inf", 302), 0);
    EXPECT_EQ(vmlSaveVM(slot, (folder.Path() / "m.msfx").wstring().c_str(), VM_FORMAT_MSFX, 0), 0);
}

TEST(ComponentEdit, MinimumMarginRaisesTheMarginOnlyPastIt) {
    SlotsGuard guard;
    ModelFolder folder;
    const long slot = Load(folder.Write("m.msfx", "MSFVER 2.0\n" + Comp(1, "ROOT", "")));
    struct Case {
        const wchar_t* text;
        double minMargin, margin;
    } cases[] = {{L"1.0", 1.0, 3.0}, {L"2.0", 2.0, 4.0}, {L"1.0", 1.0, 3.0}};
    for (const Case& c : cases) {
        ASSERT_EQ(vmlSetVmOption(slot, c.text, 102), 0);
        tagVmOptions o{};
        vmlGetVmOption(slot, &o);
        EXPECT_DOUBLE_EQ(o.minMargin, c.minMargin);
        EXPECT_DOUBLE_EQ(o.margin, c.margin);
    }
    // A minimum margin that leaves the collision check no step length is refused; both margins stay.
    for (const wchar_t* text : {L"-1", L"0", L"-0.5", L"nan", L"inf", L"abc"}) {
        EXPECT_EQ(vmlSetVmOption(slot, text, 102), -200) << text;
        tagVmOptions o{};
        vmlGetVmOption(slot, &o);
        EXPECT_EQ(o.minMargin, 1.0) << text;
        EXPECT_EQ(o.margin, 3.0) << text;
    }
    vmlSetVmOption(slot, L"130", 106);
    tagVmOptions o{};
    vmlGetVmOption(slot, &o);
    EXPECT_EQ(o.transparency, 100);
    EXPECT_EQ(o.alpha, 0.0f);
}

TEST(ComponentEdit, SameGroupListsAndHighlight) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    vmlAddComponet(slot, 0);
    tagVmSameGrpCol record{};
    record.ids[0] = 1;
    record.count = 1;
    EXPECT_EQ(vmlSetSameGrpCol(slot, static_cast<long>(VM_SPEC_TOOL), 3, &record), 0);
    tagVmSameGrpCol out{};
    vmlGetSameGrpCol(slot, static_cast<long>(VM_SPEC_TOOL), 3, &out);
    EXPECT_EQ(out.count, 1);
    EXPECT_EQ(out.ids[0], 1);
    record.count = 0;
    vmlSetSameGrpCol(slot, static_cast<long>(VM_SPEC_TOOL), 3, &record);
    out.count = 9;
    vmlGetSameGrpCol(slot, static_cast<long>(VM_SPEC_TOOL), 3, &out);
    EXPECT_EQ(out.count, 0) << "freed";
    out.count = 9;
    vmlGetSameGrpCol(slot, static_cast<long>(VM_SPEC_TOOL), 12, &out);
    EXPECT_EQ(out.count, 9) << "nothing selected: untouched";
    EXPECT_EQ(vmlSetHiLightComp(slot, 1), 0);
    EXPECT_EQ(vmlSetHiLightComp(slot, 5), -22003);
}

} // namespace
