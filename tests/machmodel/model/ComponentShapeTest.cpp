// Component shapes, assembly points, collision shapes and the model check.
#include "machmodel/model/ModelFiles.h"

#include "cutsolid/slfacets.h"

#include <limits>

using namespace machmodel_test;

namespace {

void ExpectBox(tagfacets* set, qxpos lo, qxpos hi, const char* what) {
    ASSERT_NE(set, nullptr) << what;
    EXPECT_NEAR(set->min.x, lo.x, 1e-9) << what;
    EXPECT_NEAR(set->min.y, lo.y, 1e-9) << what;
    EXPECT_NEAR(set->min.z, lo.z, 1e-9) << what;
    EXPECT_NEAR(set->max.x, hi.x, 1e-9) << what;
    EXPECT_NEAR(set->max.y, hi.y, 1e-9) << what;
    EXPECT_NEAR(set->max.z, hi.z, 1e-9) << what;
}

TEST(ComponentShape, PrimitivesAreBuiltFromTheirSizeValues) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    const long id = vmlAddComponet(slot, 0);
    ExpectBox(vmlGetVmCompFacetsPtr(slot, id), {-50, -50, -50}, {50, 50, 50}, "default box");
    struct Case {
        long type;
        int index[3];
        double value[3];
        qxpos lo, hi;
    } cases[] = {
        {0x2103, {0, 1, 4}, {10, 20, 30}, {-5, -10, -15}, {5, 10, 15}},
        {0x2202, {1, 5, 5}, {40, 25, 25}, {-20, -20, 0}, {20, 20, 25}},
    };
    for (const Case& c : cases) {
        double sizes[13] = {};
        for (int k = 0; k < 3; ++k)
            sizes[c.index[k]] = c.value[k];
        ASSERT_EQ(vmlSetCompShapeProperty(slot, id, &c.type, sizes, nullptr), 0);
        ExpectBox(vmlGetVmCompFacetsPtr(slot, id), c.lo, c.hi, "primitive");
        long type = 0;
        double back[13] = {};
        wchar_t path[260] = {};
        ASSERT_EQ(vmlGetCompShapeProperty(slot, id, &type, back, path), 0);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(back[c.index[1]], c.value[1]);
    }
    // NONE keeps the shape built last.
    const long none = 0;
    tagfacets* before = vmlGetVmCompFacetsPtr(slot, id);
    ASSERT_EQ(vmlSetCompShapeProperty(slot, id, &none, nullptr, nullptr), 0);
    EXPECT_EQ(vmlGetVmCompFacetsPtr(slot, id), before);
    // A shape file that is not there fails and keeps the shape too.
    const long stl = 0x2e80;
    EXPECT_EQ(vmlSetCompShapeProperty(slot, id, &stl, nullptr, L"/nonexistent/x.stl"), -21101);
    EXPECT_EQ(vmlGetVmCompFacetsPtr(slot, id), before);
    EXPECT_EQ(vmlSetCompShapeProperty(slot, id, &stl, nullptr, nullptr), -5) << "empty path";
}

// Side and hole counts are stored as reals: one beyond any count (or not a number) is refused like a
// count the builders cannot make, and the shape built last stays.
// A new shape for a component that the axes have moved (here the spindle, carried by Z): the
// component stays where the axes put it.
TEST(ComponentShape, NewShapeKeepsTheAxisPlacement) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    ASSERT_EQ(slot, 0);
    const double z[15] = {0, 0, -100};
    ASSERT_EQ(vmlTranslate(slot, z, nullptr, 0), 0);
    const long cylinder = 0x2202;
    double sizes[13] = {};
    sizes[1] = 60;
    sizes[5] = 100;
    ASSERT_EQ(vmlSetCompShapeProperty(slot, 5, &cylinder, sizes, nullptr), 0);
    qxpos p{};
    vmlGetVmCompGravPos(slot, 5, &p, nullptr);
    EXPECT_NEAR(p.z, 130 - 100, 1e-9);
    ASSERT_EQ(vmlUpdateCompShape(slot, 4), 0);
    vmlGetVmCompGravPos(slot, 5, &p, nullptr);
    EXPECT_NEAR(p.z, 130 - 100, 1e-9) << "the head's spindle";
    vmlGetVmCompGravPos(slot, 4, &p, nullptr);
    EXPECT_NEAR(p.z, 350 - 100, 1e-9) << "the head";
}

TEST(ComponentShape, CountsBeyondAnyShapeAreRefused) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    const long id = vmlAddComponet(slot, 0);
    const long prism = 0x2604, cylinder = 0x2304; // PRISM, CYLINDEREX
    double sizes[13] = {};
    sizes[1] = 40, sizes[5] = 25, sizes[8] = 6;
    ASSERT_EQ(vmlSetCompShapeProperty(slot, id, &prism, sizes, nullptr), 0);
    tagfacets* before = vmlGetVmCompFacetsPtr(slot, id);
    ASSERT_NE(before, nullptr);
    const double inf = std::numeric_limits<double>::infinity();
    for (const double count : {1e300, -1e300, inf, std::numeric_limits<double>::quiet_NaN(), 1e19}) {
        double bad[13] = {};
        bad[1] = 40, bad[5] = 25, bad[8] = count;
        EXPECT_EQ(vmlSetCompShapeProperty(slot, id, &prism, bad, nullptr), -21101) << count;
        bad[8] = 0, bad[2] = 10, bad[10] = count;
        EXPECT_EQ(vmlSetCompShapeProperty(slot, id, &cylinder, bad, nullptr), -21101) << count;
        EXPECT_EQ(vmlGetVmCompFacetsPtr(slot, id), before) << count;
    }
}

TEST(ComponentShape, GetterLeavesOutputsForTheRoot) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    long type = 77;
    double sizes[13] = {};
    wchar_t path[260] = {};
    EXPECT_EQ(vmlGetCompShapeProperty(slot, 0, &type, sizes, path), 0);
    EXPECT_EQ(type, 77);
    EXPECT_EQ(vmlGetCompShapeProperty(slot, 100, &type, sizes, path), -200);
    EXPECT_EQ(vmlGetCompShapeProperty(slot, 5, &type, sizes, path), -22003);
    EXPECT_EQ(vmlGetCompShapeProperty(slot, 1, nullptr, sizes, path), -200);
}

// Legacy assembly points anchor a component by a point of its box on a point of its parent's.
TEST(ComponentShape, AssemblyPointsAnchorOnTheParent) {
    SlotsGuard guard;
    ModelFolder folder;
    tagExtInterfaces ext{};
    ext.axisNumbers[0] = ext.axisNumbers[1] = ext.axisNumbers[2] = -1;
    struct Case {
        const char* own;
        const char* parent;
        qxpos expected;
    } cases[] = {
        {"BOTTOM-CENTER-CENTER", "TOP-CENTER-CENTER", {0, 0, 80}},
        {"BOTTOM-FRONT-LEFT", "TOP-BACK-RIGHT", {60, 70, 80}},
        {"CENTER-CENTER-LEFT", "CENTER-CENTER-RIGHT", {60, 0, 0}},
        {"NO-SUCH-POINT", "TOP-CENTER-CENTER", {0, 0, 50}},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_PRIMTYPE BOX\n"
                                             "COMP_SIZE 100 100 100\nCOMP_END\n"
                                             "COMP_START\nCOMP_ID 2\nPARENT_ID 1\nCOMP_PRIMTYPE BOX\n"
                                             "COMP_SIZE 20 40 60\nCOMP_ASSMP ") +
                                 c.own + "\nPARENT_ASSMP " + c.parent + "\nCOMP_END\n";
        vmlSetExtIF(&ext);
        const long slot = Load(folder.Write("a.msf", text));
        ASSERT_EQ(slot, 0) << c.own;
        qxpos p{};
        vmlGetVmCompGravPos(slot, 2, &p, nullptr);
        EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.own;
        EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.own;
        EXPECT_NEAR(p.z, c.expected.z, 1e-9) << c.own;
        // The points are used once: rebuilding the shape does not move the component again.
        ASSERT_EQ(vmlUpdateCompShape(slot, 2), 0);
        vmlGetVmCompGravPos(slot, 2, &p, nullptr);
        EXPECT_NEAR(p.z, c.expected.z, 1e-9) << c.own;
        vmlUnloadVM(slot);
    }
}

TEST(ComponentShape, CollisionShapeKindKeepsOrFollowsTheStore) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    const long id = vmlAddComponet(slot, 0);
    EXPECT_EQ(vmlSetColCheckCompShape(slot, 0, 1), -200);
    EXPECT_EQ(vmlSetColCheckCompShape(slot, 9, 1), -22003);
    // Kind 4 (a B-rep the store lacks) is stored: the component drops out of the checks.
    ASSERT_EQ(vmlSetColCheckCompShape(slot, id, 4), 0);
    ASSERT_EQ(vmlSetColCheck(slot, 1), 0);
    vmlSetCompProperty(slot, id, L"1", 22);
    const long other = vmlAddComponet(slot, 0);
    vmlSetCompProperty(slot, other, L"1", 22);
    vmlSetCompProperty(slot, other, L"30", 6);
    // An axis moving the other box makes the pair one to test.
    ASSERT_EQ(vmlSetAxisProperty(slot, 0, L"1", 300), 0);
    ASSERT_EQ(vmlSetAxisComponet(slot, 0, other, nullptr), 0);
    EXPECT_EQ(vmlCollisionCheck(slot, nullptr, nullptr, 0, 0, false), 0);
    // Kind 7 takes the kind of the store, which holds facets: the overlapping boxes collide.
    ASSERT_EQ(vmlSetColCheckCompShape(slot, id, 7), 0);
    EXPECT_EQ(vmlCollisionCheck(slot, nullptr, nullptr, 0, 0, false), 1);
}

TEST(ComponentShape, ModelCheckListsDefinitionFaults) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text = "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_PRIMTYPE STL missing.stl\n") +
                             "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_LIMIT ON 0 0.00001\nAXIS_END\n";
    const long slot = Load(folder.Write("check.msfx", text));
    ASSERT_EQ(slot, 0);
    const long count = vmlErrorCheck(slot);
    struct Expected {
        long code, severity, number;
    } expected[] = {{-22502, 2, 0}, {-22503, 0, 0}, {-22007, 1, 1},
                    {-22504, 1, 1}, {-22005, 0, 0}, {-22006, 0, 0}};
    EXPECT_EQ(count, 6);
    const tagVmErrList* e = vmlGetErrList(slot, 0);
    for (const Expected& x : expected) {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->code, x.code);
        EXPECT_EQ(e->severity, x.severity);
        EXPECT_EQ(e->number, x.number);
        e = vmlGetErrList(slot, 1);
    }
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(vmlGetErrList(slot, 1), nullptr) << "past the end: no cursor";
    EXPECT_EQ(vmlClearErrorList(slot), 0);
    EXPECT_EQ(vmlGetErrList(slot, 0), nullptr);
    // Neither the shipped sample machine nor the tests' mill has a fault.
    const long sample = Load(SamplePath("vertical_mill_3axis.msfx"));
    EXPECT_EQ(vmlErrorCheck(sample), 0);
    const long mill = Load(MillPath());
    EXPECT_EQ(vmlErrorCheck(mill), 0);
    // Limits edited the wrong way round with the check on: every value is over travel; the check names
    // the axis.
    ASSERT_EQ(vmlSetAxisProperty(mill, 1, L"100", 303), 0);
    ASSERT_EQ(vmlSetAxisProperty(mill, 1, L"-100", 302), 0);
    EXPECT_EQ(vmlErrorCheck(mill), 1);
    const tagVmErrList* reversed = vmlGetErrList(mill, 0);
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->code, -22002);
    EXPECT_EQ(reversed->number, 1);
    // Limits one least increment apart are no fault, also where the difference of the two numbers
    // falls just short of it in binary; a little less apart is one.
    struct Limits {
        const wchar_t *lower, *upper;
        long faults;
    } limits[] = {{L"10", L"10.0001", 0}, {L"-300.0001", L"-300", 0}, {L"10", L"10.00009", 1}};
    for (const Limits& l : limits) {
        ASSERT_EQ(vmlClearErrorList(mill), 0);
        ASSERT_EQ(vmlSetAxisProperty(mill, 1, l.lower, 303), 0);
        ASSERT_EQ(vmlSetAxisProperty(mill, 1, l.upper, 302), 0);
        EXPECT_EQ(vmlErrorCheck(mill), l.faults) << l.lower << L" " << l.upper;
    }
    const long empty = vmlCreateVM(-1);
    EXPECT_EQ(vmlErrorCheck(empty), 2) << "no axis, no component: the check ends there";
}

} // namespace
