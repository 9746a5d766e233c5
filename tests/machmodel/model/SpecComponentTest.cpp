// Spec components hung at set points at run time, set-spec lookups, rotary stations and the conversion
// of the initial position.
#include "machmodel/model/ModelFiles.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "cutsolid/slbass.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"

using namespace machmodel_test;

namespace {

constexpr uint32_t kToolSpec = VM_SPEC_TOOL | 0x1000;

// A 20 x 20 x 100 tool hanging 100 below the tool set point of the sample's spindle.
tagSpecCompInterfaces ToolRecord(tagfacets* shape, const wchar_t* name, uint32_t specId = kToolSpec) {
    tagSpecCompInterfaces r{};
    r.facets = shape;
    r.shapeKind = 1;
    r.setSpecKind = VM_SETSPEC_TOOL;
    r.setSpecNumber = 0;
    r.setPoint = 0;
    r.specId = specId;
    std::wcscpy(r.name, name);
    r.offset = {0, 0, -100};
    r.collisionCheck = 1;
    r.show = 1;
    return r;
}

struct ToolShape {
    ToolShape() {
        facets = slBoxFacets(20, 20, 100);
        slTransFacets(facets, {-10, -10, 0});
    }
    ~ToolShape() { slDestroyFacets(facets); }
    tagfacets* facets;
};

TEST(SpecComponents, SetSpecLookupsCheckKindAndNumber) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    struct Case {
        long kind, number, result;
    } cases[] = {{VM_SETSPEC_TOOL, 0, 5}, {VM_SETSPEC_TOOL, 11, 0},   {VM_SETSPEC_TOOL, 12, -200},
                 {VM_SETSPEC_WORK, 7, 0}, {VM_SETSPEC_WORK, 8, -200}, {VM_SETSPEC_SUB, 4, -200},
                 {0x08000000, 0, -200}};
    for (const Case& c : cases)
        EXPECT_EQ(vmlGetVmSetSpecCompID(slot, c.kind, c.number), c.result) << c.kind << " " << c.number;
    EXPECT_EQ(vmlGetVmSetSpecCompID(3, VM_SETSPEC_TOOL, 0), -200) << "an empty slot";
    EXPECT_EQ(vmlGetGroupEntryCompID(slot, VM_SETSPEC_TOOL, 0), 3) << "the column heads the spindle's group";
    long type = 0;
    EXPECT_EQ(vmlGetSetSpecType(slot, VM_SETSPEC_TOOL, 0, &type), 0);
    EXPECT_EQ(type, VM_SETSPEC_TOOL);
    EXPECT_EQ(vmlGetSetSpecType(slot, VM_SETSPEC_TOOL, 1, &type), -22004);
}

TEST(SpecComponents, AttachedToolHangsAtTheSetPointAndFollowsTheAxes) {
    SlotsGuard guard;
    ToolShape shape;
    const long slot = Load(MillPath());
    const tagSpecCompInterfaces record = ToolRecord(shape.facets, L"T1");
    ASSERT_EQ(vmlAttachSpecComponet(slot, &record), 0);
    const long id = vmlGetSpecCompID(slot, kToolSpec);
    EXPECT_EQ(id, 1000);
    qxpos p{};
    ASSERT_EQ(vmlGetVmCompGravPos(slot, id, &p, nullptr), 0);
    EXPECT_NEAR(p.z, 30, 1e-9);
    const double z[15] = {0, 0, -20};
    vmlTranslate(slot, z, nullptr, 0);
    vmlGetVmCompGravPos(slot, id, &p, nullptr);
    EXPECT_NEAR(p.z, 10, 1e-9);
    EXPECT_EQ(vmlGetSpecChildCompID(slot, 5, 0, 0), id);
    // The mounting flag follows the active set point.
    long flag = -1;
    vmlGetCompPropN(slot, id, &flag, 20);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(vmlSetActiveSetSpec(slot, VM_SETSPEC_TOOL, 0, 0), 0);
    vmlGetCompPropN(slot, id, &flag, 20);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(vmlSetActiveSetSpec(slot, VM_SETSPEC_TOOL, 0, 1), -200);
    // The caller's shape was copied.
    EXPECT_NE(vmlGetVmCompFacetsPtr(slot, id), shape.facets);
    EXPECT_EQ(vmlDettachSpecComponet(slot, kToolSpec), 0);
    EXPECT_EQ(vmlGetSpecCompID(slot, kToolSpec), -22003);
    EXPECT_EQ(vmlGetSpecChildCompID(slot, 5, 0, 0), 0);
    EXPECT_EQ(vmlDettachSpecComponet(slot, kToolSpec), -22003);
}

TEST(SpecComponents, LaterToolGoesFirstAndDetachAllEmptiesTheStation) {
    SlotsGuard guard;
    ToolShape shape;
    const long slot = Load(MillPath());
    const tagSpecCompInterfaces first = ToolRecord(shape.facets, L"T1", kToolSpec);
    const tagSpecCompInterfaces second = ToolRecord(shape.facets, L"T2", kToolSpec + 1);
    ASSERT_EQ(vmlAttachSpecComponet(slot, &first), 0);
    ASSERT_EQ(vmlAttachSpecComponet(slot, &second), 0);
    EXPECT_EQ(vmlGetSpecChildCompID(slot, 5, 0, 0), 1001);
    EXPECT_EQ(vmlGetSpecChildCompID(slot, 5, 0, 1), 1000);
    vmlSetActiveSetSpec(slot, VM_SETSPEC_TOOL, 0, 0);
    long flag = 0;
    vmlGetCompPropN(slot, 1000, &flag, 20);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), 2);
    EXPECT_EQ(vmlDettachAllSpecComponet(slot, VM_SETSPEC_TOOL, 0), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), 0);
    // The mounting IDs are free again.
    ASSERT_EQ(vmlAttachSpecComponet(slot, &first), 0);
    EXPECT_EQ(vmlGetSpecCompID(slot, kToolSpec), 1000);
}

// A detached component leaves every axis list, also that of an axis without a direction at the time:
// kept there, the entry named a freed component, and once the axis had a direction again its move
// wrote into it (or the next tool that took the ID was moved by an axis it was never given).
TEST(SpecComponents, DetachedComponentLeavesAnAxisWithoutDirection) {
    SlotsGuard guard;
    ToolShape shape;
    const long slot = Load(MillPath());
    const tagSpecCompInterfaces record = ToolRecord(shape.facets, L"T1");
    ASSERT_EQ(vmlAttachSpecComponet(slot, &record), 0);
    ASSERT_EQ(vmlSetAxisProperty(slot, 3, L"1", 300), 0); // +X
    ASSERT_EQ(vmlSetAxisComponet(slot, 3, 1000, nullptr), 0);
    ASSERT_EQ(vmlSetAxisProperty(slot, 3, L"0", 300), 0); // the axis is switched off for a while
    ASSERT_EQ(vmlDettachSpecComponet(slot, kToolSpec), 0);
    long id = -1;
    EXPECT_EQ(vmlGetAxisComponet(slot, 3, 0, &id, nullptr), 0) << "still listed: " << id;
    // The next tool takes the freed ID; the axis, switched on again, moves nothing.
    ASSERT_EQ(vmlAttachSpecComponet(slot, &record), 0);
    qxpos before{}, after{};
    ASSERT_EQ(vmlGetVmCompGravPos(slot, 1000, &before, nullptr), 0);
    ASSERT_EQ(vmlSetAxisProperty(slot, 3, L"1", 300), 0);
    const double x[15] = {0, 0, 0, 25};
    vmlTranslate(slot, x, nullptr, 0);
    ASSERT_EQ(vmlGetVmCompGravPos(slot, 1000, &after, nullptr), 0);
    EXPECT_NEAR(after.x, before.x, 1e-9);
}

// Mounted components belong to the kernel's set-ups and leave only by detaching. Deleted like a machine
// component, the tool was freed while its set point's chain still held it (the next walk read freed
// memory), and a tool mounted below another one kept its mounting ID taken.
TEST(SpecComponents, MountedComponentIsNotDeletedLikeAMachineComponent) {
    SlotsGuard guard;
    ToolShape shape;
    const long slot = Load(MillPath());
    const tagSpecCompInterfaces tool = ToolRecord(shape.facets, L"T1");
    ASSERT_EQ(vmlAttachSpecComponet(slot, &tool), 0);
    tagSpecCompInterfaces below = ToolRecord(shape.facets, L"T1 extension", kToolSpec + 1);
    ASSERT_EQ(vmlAttachChildSpecComponet(slot, kToolSpec, &below), 0);
    for (long id : {1000L, 1001L, 1099L, 100L, -5L})
        EXPECT_EQ(vmlDeleteComponent(slot, id), -200) << id;
    EXPECT_EQ(vmlGetSpecChildCompID(slot, 5, 0, 0), 1000);
    EXPECT_EQ(vmlGetChildCompID(slot, 1000, 0), 1001);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), 2);
    EXPECT_EQ(vmlDettachSpecComponet(slot, kToolSpec), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), 0);
}

// Taking a component's set points away takes off what hangs at them. Left in the model, the tools were
// reached by no walk and could not be detached; once their carrier (then without set points) was
// deleted, detaching one read the freed carrier.
TEST(SpecComponents, ClearingSetSpecInformationTakesOffTheMountedTools) {
    SlotsGuard guard;
    ToolShape shape;
    const long slot = Load(MillPath());
    vmlSetColCheck(slot, 1);
    const tagSpecCompInterfaces first = ToolRecord(shape.facets, L"T1");
    const tagSpecCompInterfaces second = ToolRecord(shape.facets, L"T2", kToolSpec + 1);
    ASSERT_EQ(vmlAttachSpecComponet(slot, &first), 0);
    ASSERT_EQ(vmlAttachSpecComponet(slot, &second), 0);
    const long group = vmlGetCompGroupNo(slot, 5);
    ASSERT_GE(group, 0);
    ASSERT_EQ(vmlClearSetSpecInfo(slot, group), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), 0);
    EXPECT_EQ(vmlGetSpecCompID(slot, kToolSpec), -22003);
    EXPECT_EQ(vmlGetSpecCompID(slot, kToolSpec + 1), -22003);
    // The group no longer names the tools: a check walks it without meeting them.
    const double into[15] = {0, 0, -40};
    EXPECT_EQ(vmlCollisionCheck(slot, into, nullptr, 0, 0x0E000000, false), 0);
    // The carrier, now without set points, may be deleted; the tools' IDs are gone with them.
    ASSERT_EQ(vmlDeleteComponent(slot, 5), 0);
    EXPECT_EQ(vmlDettachSpecComponet(slot, kToolSpec), -22003);
    EXPECT_EQ(vmlDettachSpecComponet(slot, kToolSpec + 1), -22003);
}

TEST(SpecComponents, AttachedToolCollidesWithTheTable) {
    SlotsGuard guard;
    ToolShape shape;
    const long slot = Load(MillPath());
    vmlSetColCheck(slot, 1);
    const tagSpecCompInterfaces record = ToolRecord(shape.facets, L"T1");
    ASSERT_EQ(vmlAttachSpecComponet(slot, &record), 0);
    vmlSetActiveSetSpec(slot, VM_SETSPEC_TOOL, 0, 0);
    const double above[15] = {0, 0, -25};
    EXPECT_EQ(vmlCollisionCheck(slot, above, nullptr, 0, 0x0E000000, false), 0);
    const double into[15] = {0, 0, -40};
    EXPECT_EQ(vmlCollisionCheck(slot, into, nullptr, 0, 0x0E000000, false), 1);
    tagVmColInterfaces pair{};
    ASSERT_EQ(vmlGetCollisionResult(slot, &pair), 1);
    EXPECT_STREQ(pair.name1, L"Table");
    EXPECT_STREQ(pair.name2, L"T1");
}

// A tool that collided is taken off and another mounted in its place (taking the freed spec ID): the
// new tool is tested like any other and its collision with the table reported.
TEST(SpecComponents, ToolMountedAfterACollidedOneIsTested) {
    SlotsGuard guard;
    ToolShape shape;
    const long slot = Load(MillPath());
    vmlSetColCheck(slot, 1);
    const double into[15] = {0, 0, -40};
    const tagSpecCompInterfaces first = ToolRecord(shape.facets, L"T1");
    ASSERT_EQ(vmlAttachSpecComponet(slot, &first), 0);
    ASSERT_EQ(vmlCollisionCheck(slot, into, nullptr, 0, 0x0E000000, false), 1);
    tagVmColInterfaces pair{};
    ASSERT_EQ(vmlGetCollisionResult(slot, &pair), 1);
    ASSERT_EQ(vmlDettachSpecComponet(slot, kToolSpec), 0);
    const tagSpecCompInterfaces second = ToolRecord(shape.facets, L"T2");
    ASSERT_EQ(vmlAttachSpecComponet(slot, &second), 0);
    ASSERT_EQ(vmlGetSpecCompID(slot, kToolSpec), 1000) << "the freed ID";
    EXPECT_EQ(vmlCollisionCheck(slot, into, nullptr, 0, 0x0E000000, false), 1);
    ASSERT_EQ(vmlGetCollisionResult(slot, &pair), 1);
    EXPECT_STREQ(pair.name1, L"Table");
    EXPECT_STREQ(pair.name2, L"T2");
}

TEST(SpecComponents, RotaryStationTurnsItsSetPoints) {
    struct Case {
        long direction;
        double angle;
        qxpos expected;
    } cases[] = {{0, 90, {10, 0, 5}}, {11, 90, {0, 10, 5}}, {12, 90, {0, -10, 5}}, {7, 180, {10, 0, -5}}};
    const qxpos centre{0, 0, 0};
    const qxpos point{10, 0, 5};
    for (const Case& c : cases) {
        qxpos out{};
        tagSLm4x4s m{};
        ASSERT_EQ(vmlCalcRotSetSpec(&centre, nullptr, &point, c.direction, c.angle, &out, &m), 0);
        EXPECT_NEAR(out.x, c.expected.x, 1e-9) << c.direction;
        EXPECT_NEAR(out.y, c.expected.y, 1e-9) << c.direction;
        EXPECT_NEAR(out.z, c.expected.z, 1e-9) << c.direction;
    }
    // A tilted station keeps every set point on the circle through the base point.
    const double tilt[3] = {30, 0, 0};
    const qxpos off{3, 4, 0};
    qxpos out{};
    vmlCalcRotSetSpec(&off, tilt, &point, 11, 77, &out, nullptr);
    const double r0 = std::hypot(point.x - off.x, point.y - off.y, point.z - off.z);
    EXPECT_NEAR(std::hypot(out.x - off.x, out.y - off.y, out.z - off.z), r0, 1e-9);
    EXPECT_EQ(vmlCalcRotSetSpec(nullptr, nullptr, &point, 11, 90, &out, nullptr), -1);
}

// A station turn must be a plain rotation by the station angle about one fixed line, whatever the tilt:
// angle 0 leaves a set point where it is, two turns add up, and the turn is by exactly the angle.
TEST(SpecComponents, TiltedStationTurnIsARotationByTheStationAngle) {
    const double tilts[][3] = {{30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {30, 45, 0}, {0, 20, -70}, {30, 45, 60}};
    const long directions[] = {7, 10, 11};
    const qxpos centre{5, -2, 8};
    const qxpos point{40, 10, -3};
    for (const double* t : tilts) {
        for (long dir : directions) {
            const std::string label = std::to_string(t[0]) + " " + std::to_string(t[1]) + " " +
                                      std::to_string(t[2]) + " dir " + std::to_string(dir);
            qxpos out{};
            tagSLm4x4s m0{}, m1{}, m2{}, m12{};
            ASSERT_EQ(vmlCalcRotSetSpec(&centre, t, &point, dir, 0, &out, &m0), 0);
            EXPECT_NEAR(out.x, point.x, 1e-9) << label;
            EXPECT_NEAR(out.y, point.y, 1e-9) << label;
            EXPECT_NEAR(out.z, point.z, 1e-9) << label;
            vmlCalcRotSetSpec(&centre, t, &point, dir, 25, nullptr, &m1);
            vmlCalcRotSetSpec(&centre, t, &point, dir, 50, nullptr, &m2);
            vmlCalcRotSetSpec(&centre, t, &point, dir, 75, nullptr, &m12);
            double trace = 0;
            for (int i = 0; i < 3; ++i) {
                trace += m1.m[i][i];
                for (int j = 0; j < 3; ++j) {
                    EXPECT_NEAR(m0.m[i][j], i == j ? 1 : 0, 1e-12) << label << " [" << i << "][" << j << "]";
                    double composed = 0;
                    for (int k = 0; k < 3; ++k)
                        composed += m1.m[i][k] * m2.m[k][j];
                    EXPECT_NEAR(composed, m12.m[i][j], 1e-12) << label << " [" << i << "][" << j << "]";
                }
            }
            EXPECT_NEAR(trace, 1 + 2 * std::cos(25 * M_PI / 180), 1e-12) << label;
        }
    }
}

// The station axis is the direction word's axis tilted like an axis frame: about X by a, then Y by b, then
// Z by c. Points on that line through the centre stay put, and the turn is right-handed for 7, 9 and 11.
TEST(SpecComponents, TiltedStationTurnsAboutTheTiltedAxis) {
    const double h = std::sqrt(0.5), q = std::sqrt(6.0) / 4;
    struct Case {
        double tilt[3];
        long direction;
        qxpos axis;
    } cases[] = {
        {{30, 0, 0}, 11, {0, -0.5, std::sqrt(3.0) / 2}},
        {{0, 45, 0}, 7, {h, 0, -h}},
        {{30, 45, 0}, 11, {q, -0.5, q}},
        {{30, 45, 0}, 7, {h, 0, -h}},
        {{0, 90, 90}, 9, {-1, 0, 0}},
        {{90, 0, 90}, 12, {1, 0, 0}},
    };
    const qxpos centre{5, -2, 8};
    const qxpos point{40, 10, -3};
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.tilt[0]) + " " + std::to_string(c.tilt[1]) + " " +
                                  std::to_string(c.tilt[2]) + " dir " + std::to_string(c.direction);
        const qxpos onAxis{centre.x + 50 * c.axis.x, centre.y + 50 * c.axis.y, centre.z + 50 * c.axis.z};
        qxpos out{};
        ASSERT_EQ(vmlCalcRotSetSpec(&centre, c.tilt, &onAxis, c.direction, 63, &out, nullptr), 0);
        EXPECT_NEAR(out.x, onAxis.x, 1e-9) << label;
        EXPECT_NEAR(out.y, onAxis.y, 1e-9) << label;
        EXPECT_NEAR(out.z, onAxis.z, 1e-9) << label;
        vmlCalcRotSetSpec(&centre, c.tilt, &point, c.direction, 63, &out, nullptr);
        const qxpos u{point.x - centre.x, point.y - centre.y, point.z - centre.z};
        const qxpos w{out.x - centre.x, out.y - centre.y, out.z - centre.z};
        const double sense =
            c.axis.x * (u.y * w.z - u.z * w.y) + c.axis.y * (u.z * w.x - u.x * w.z) + c.axis.z * (u.x * w.y - u.y * w.x);
        EXPECT_EQ(sense > 0, c.direction % 2 == 1) << label;
    }
}

// The station's spec axis carries the station's tilt: turning it by a set point's station angle brings
// the base set point to where that set point was placed.
TEST(SpecComponents, StationSpecAxisTurnsTheBaseSetPointOntoTheOthers) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    const long id = vmlAddComponet(slot, 0);
    tagSetSpecInterfaces info{};
    info.componentId = static_cast<int32_t>(id);
    info.count = 3;
    info.baseSetPoint = 0;
    info.kind = VM_SETSPEC_TOOL | VM_ROTSTATION_FLAG | 1;
    info.stationDirection = 11;
    info.stationTilt[0] = 30;
    info.stationTilt[1] = 45;
    info.stationCentre = {10, 20, 30};
    info.points[0].position = {110, 20, 30};
    for (int i = 0; i < 3; ++i) {
        info.present[i] = 1;
        info.points[i].stationAngle = 120.0 * i;
    }
    ASSERT_EQ(vmlSetSetSpecInfo(slot, &info), 0);
    for (int i = 1; i < 3; ++i) {
        qxpos placed{}, turned{};
        ASSERT_EQ(vmlGetCompSetSpecPointMchPos(slot, id, i, &placed, nullptr), 0);
        const double machine[15] = {};
        double spec[16] = {};
        spec[3] = 120.0 * i;
        ASSERT_GE(vmlTranslate(slot, machine, spec, 0), 0);
        ASSERT_EQ(vmlGetCompSetSpecPointMchPos(slot, id, 0, &turned, nullptr), 0);
        EXPECT_NEAR(turned.x, placed.x, 1e-9) << i;
        EXPECT_NEAR(turned.y, placed.y, 1e-9) << i;
        EXPECT_NEAR(turned.z, placed.z, 1e-9) << i;
        spec[3] = 0;
        vmlTranslate(slot, machine, spec, 0);
    }
}

TEST(SpecComponents, SetSpecInformationIsGivenOnce) {
    SlotsGuard guard;
    const long slot = vmlCreateVM(-1);
    const long id = vmlAddComponet(slot, 0);
    tagSetSpecInterfaces info{};
    info.componentId = static_cast<int32_t>(id);
    info.count = 4;
    info.baseSetPoint = 0;
    info.kind = VM_SETSPEC_TOOL | VM_ROTSTATION_FLAG | 2;
    info.stationDirection = 11;
    info.points[0].position = {100, 0, 0};
    for (int i = 0; i < 4; ++i) {
        info.present[i] = 1;
        info.points[i].stationAngle = 90.0 * i;
    }
    ASSERT_EQ(vmlSetSetSpecInfo(slot, &info), 0);
    EXPECT_EQ(vmlSetSetSpecInfo(slot, &info), -200);
    // Set point 1 lies a quarter turn on; the station defines spec axis 4.
    qxpos p{};
    ASSERT_EQ(vmlGetCompSetSpecPoint(slot, id, 1, &p, nullptr), 0);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 100, 1e-9);
    EXPECT_EQ(vmlGetCompSetSpecPoint(slot, id, 4, &p, nullptr), -200);
    long dirs[16] = {};
    vmlGetAllSpecAxisDir(slot, dirs);
    EXPECT_EQ(dirs[4], 11);
    double angle = 0;
    EXPECT_EQ(vmlGetSetSpecDiff(slot, VM_SETSPEC_TOOL, 2, 3, &angle), -22004) << "groups not yet rebuilt";
    ASSERT_EQ(vmlRebuildVmCompTreeGroup(slot), 0);
    EXPECT_EQ(vmlGetSetSpecDiff(slot, VM_SETSPEC_TOOL, 2, 3, &angle), 0);
    EXPECT_EQ(angle, 270);
    EXPECT_EQ(vmlCheckModified(slot), 1);
}

TEST(SpecComponents, InitialPositionPutsTheToolPointAtTheOrigin) {
    SlotsGuard guard;
    const long slot = Load(MillPath());
    qxpos position{0, 0, 50};
    ASSERT_EQ(vmlConvertInitPosition(slot, &position), 0);
    qxpos tool{}, work{};
    ASSERT_EQ(vmlGetSetSpecPointMchPos(slot, VM_SETSPEC_TOOL, 0, 0, &tool, nullptr), 0);
    ASSERT_EQ(vmlGetSetSpecPointMchPos(slot, VM_SETSPEC_WORK, 0, 0, &work, nullptr), 0);
    EXPECT_NEAR(tool.x, 0, 1e-9);
    EXPECT_NEAR(tool.y, 0, 1e-9);
    EXPECT_NEAR(tool.z, 0, 1e-9);
    EXPECT_NEAR(work.z - tool.z, 50, 1e-9);
    double values[15] = {};
    vmlGetAllAxisValue(slot, values);
    EXPECT_EQ(values[2], 0);
    // A model without a tool set-spec component cannot be converted.
    vmlUnloadVM(slot);
    const long bare = vmlCreateVM(-1);
    vmlAddComponet(bare, 0);
    EXPECT_EQ(vmlConvertInitPosition(bare, &position), -22006);
}

// Attaches work spec component 0: the facets as its shape, or else the stock as a cut stock work.
long AttachWork(long slot, tagfacets* facets, SLbass* stock = nullptr, bool collisionCheck = false) {
    tagSpecCompInterfaces work{};
    work.facets = facets;
    work.stock = stock;
    work.shapeKind = stock ? 2 : 1;
    work.setSpecKind = VM_SETSPEC_WORK;
    work.specId = VM_SPEC_WORK;
    work.collisionCheck = collisionCheck ? 1 : 0;
    std::wcscpy(work.name, stock ? L"stock" : L"work");
    return vmlAttachSpecComponet(slot, &work);
}

// The work of the touch tests: a box 0..50, 0..50, 0..20 attached as work spec component 0.
long AttachTouchWork(long slot) {
    tagfacets* box = slBoxFacets(50, 50, 20);
    const long r = AttachWork(slot, box);
    slDestroyFacets(box);
    return r;
}

// A model of the touch tests: the work set point at the origin and component 2, the probe, of the
// lines given.
std::string TouchModel(const std::string& probe) {
    return "MSFVER 2.0\n" + Comp(1, "ROOT", "COMP_SETPOINT WORK 0 0 0 0\n") + Comp(2, "ROOT", probe);
}

// The probe of the machine file moves down until it touches the work attached to the table.
TEST(SpecComponents, TouchStockMovesTheProbeOntoTheWork) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text =
        TouchModel("COMP_PRIMTYPE BOX 10 10 10\nCOMP_OFFSET 10 10 100\nVM_TOUCH_STOCK -GZ\n");
    const long slot = Load(folder.Write("touch.msfx", text));
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(vmlTouchStock(slot), -200) << "no work yet";
    ASSERT_EQ(AttachTouchWork(slot), 0);
    ASSERT_EQ(vmlTouchStock(slot), 0);
    qxpos p{};
    vmlGetVmCompGravPos(slot, 2, &p, nullptr);
    EXPECT_NEAR(p.z, 25, 1e-6) << "the probe's bottom rests on the work's top at 20";
    EXPECT_NEAR(p.x, 10, 1e-9);
    // Touching again starts from the probe's own position: the same result.
    ASSERT_EQ(vmlTouchStock(slot), 0);
    vmlGetVmCompGravPos(slot, 2, &p, nullptr);
    EXPECT_NEAR(p.z, 25, 1e-6);
}

// The companions of the touch setting survive a save: after reading the written file back the
// companion still moves with the probe.
TEST(SpecComponents, TouchCompanionsSurviveASave) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text =
        TouchModel("COMP_PRIMTYPE BOX 10 10 10\nCOMP_OFFSET 10 10 100\nVM_TOUCH_STOCK -GZ 3\n") +
        Comp(3, "ROOT", "COMP_PRIMTYPE BOX 4 4 4\nCOMP_OFFSET 30 30 200\n");
    const long first = Load(folder.Write("companion.msfx", text));
    ASSERT_EQ(first, 0);
    const auto saved = folder.Path() / "saved.msfx";
    ASSERT_EQ(vmlSaveVM(first, saved.wstring().c_str(), VM_FORMAT_MSFX, 0), 0);
    vmlUnloadVM(first);
    const long slot = Load(saved);
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(AttachTouchWork(slot), 0);
    ASSERT_EQ(vmlTouchStock(slot), 0);
    qxpos probe{}, companion{};
    vmlGetVmCompGravPos(slot, 2, &probe, nullptr);
    vmlGetVmCompGravPos(slot, 3, &companion, nullptr);
    EXPECT_NEAR(probe.z, 25, 1e-6);
    EXPECT_NEAR(companion.z, 125, 1e-6) << "the companion moves down with the probe";
}

// A companion with an ID outside 0 to 99 is renumbered on load and still moves with the probe.
TEST(SpecComponents, TouchCompanionFollowsItsRenumberedId) {
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text =
        TouchModel("COMP_PRIMTYPE BOX 10 10 10\nCOMP_OFFSET 10 10 100\nVM_TOUCH_STOCK -GZ 150\n") +
        Comp(150, "ROOT", "COMP_PRIMTYPE BOX 4 4 4\nCOMP_OFFSET 30 30 200\n");
    const long slot = Load(folder.Write("companion.msfx", text));
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(AttachTouchWork(slot), 0);
    ASSERT_EQ(vmlTouchStock(slot), 0);
    qxpos companion{};
    ASSERT_EQ(vmlGetVmCompGravPos(slot, 3, &companion, nullptr), 0) << "150 takes the lowest free ID";
    EXPECT_NEAR(companion.z, 125, 1e-6) << "the companion moves down with the probe";
}

// A jaw on the table overlaps the work: the work is tested against the components that the work's
// same-group record lists, also when the jaw's ID in the file lies outside 0 to 99 and is renumbered
// (the record follows it).
TEST(SpecComponents, WorkIsCheckedAgainstTheComponentsOfItsSameGroupRecord) {
    for (const int jaw : {3, 150}) {
        SCOPED_TRACE(jaw);
        SlotsGuard guard;
        ModelFolder folder;
        const std::string text =
            "MSFVER 2.0\nCOLCHK_SPECID " + std::to_string(jaw) + " 200 WORK 0\n" +
            Comp(1, "ROOT",
                 "COMP_SETPOINT WORK 0 0 0 0\nCOMP_PRIMTYPE BOX 100 100 10\nCOMP_OFFSET 0 0 -5\n") +
            Comp(jaw, "1", "COMP_PRIMTYPE BOX 10 10 10\nCOMP_OFFSET 0 0 5\nCOLLISION_CHECK YES\n") +
            "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 1\nAXIS_END\n";
        const long slot = Load(folder.Write("jaw.msfx", text));
        ASSERT_EQ(slot, 0);
        vmlSetColCheck(slot, 1);
        tagfacets* box = slBoxFacets(50, 50, 20);
        ASSERT_EQ(AttachWork(slot, box, nullptr, true), 0);
        slDestroyFacets(box);
        EXPECT_EQ(vmlCollisionCheck(slot, nullptr, nullptr, 0, 0x0E000000, false), 1);
        tagVmColInterfaces pair{};
        ASSERT_EQ(vmlGetCollisionResult(slot, &pair), 1);
        EXPECT_STREQ(pair.name1, L"work");
        EXPECT_EQ(pair.id2, jaw == 3 ? 3 : 2) << "150 takes the lowest free ID";
        // An ID that no component takes does not stay in the record.
        tagVmSameGrpCol record{};
        ASSERT_EQ(vmlGetSameGrpCol(slot, static_cast<long>(VM_SPEC_WORK), 0, &record), 0);
        ASSERT_EQ(record.count, 1);
        EXPECT_EQ(record.ids[0], pair.id2);
    }
}

// A probe whose lines meet no triangle of the work (beside it, or with no shape of its own) found no
// touch: it stays where the reset put it instead of being thrown the start distance away.
TEST(SpecComponents, TouchStockThatFindsNoWorkLeavesTheProbe) {
    struct Case {
        const char* probe;
        qxpos rest;
    };
    const Case cases[] = {
        {"COMP_PRIMTYPE BOX 10 10 10\nCOMP_OFFSET 500 10 100\n", {500, 10, 100}},
        {"COMP_PRIMTYPE STL missing.stl\nCOMP_OFFSET 10 10 100\n", {10, 10, 100}},
    };
    for (const Case& c : cases) {
        SlotsGuard guard;
        ModelFolder folder;
        const std::string text = TouchModel(std::string(c.probe) + "VM_TOUCH_STOCK -GZ\n");
        const long slot = Load(folder.Write("miss.msfx", text));
        ASSERT_EQ(slot, 0) << c.probe;
        ASSERT_EQ(AttachTouchWork(slot), 0) << c.probe;
        ASSERT_EQ(vmlTouchStock(slot), 0) << c.probe;
        qxpos p{};
        vmlGetVmCompGravPos(slot, 2, &p, nullptr);
        EXPECT_NEAR(p.x, c.rest.x, 1e-9) << c.probe;
        EXPECT_NEAR(p.y, c.rest.y, 1e-9) << c.probe;
        EXPECT_NEAR(p.z, c.rest.z, 1e-9) << c.probe;
    }
}

// A cut stock as the work piece: a block 50 x 50 x 20 from the stock engine at the work set point.
struct StockWork {
    SLbass* stock = slCreateBass();
    StockWork() {
        EXPECT_EQ(slDbgBuildBassBox(stock, 50, 50, 20, 1, qxpos{0, 0, 0}), 0);
        EXPECT_EQ(slBuildAABBTreeModelBass(stock), 0);
    }
    ~StockWork() { slDestroyBass(stock); }
    long Attach(long slot) const { return AttachWork(slot, nullptr, stock, true); }
};

std::string OffsetLine(qxpos p) {
    return "COMP_OFFSET " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + "\n";
}

// The probe (a cube of 10 about its position) travels toward the stock from each side and stops with
// its leading face on the stock's face.
TEST(SpecComponents, TouchStockOntoAStockWorkFromEverySide) {
    StockWork work;
    struct Case {
        const char* kind;
        qxpos from, to;
    };
    const Case cases[] = {
        {"-GZ", {10, 10, 100}, {10, 10, 25}}, {"+GZ", {10, 10, -100}, {10, 10, -5}},
        {"+GX", {-60, 10, 10}, {-5, 10, 10}}, {"-GX", {100, 10, 10}, {55, 10, 10}},
        {"+GY", {10, -60, 10}, {10, -5, 10}}, {"-GY", {10, 100, 10}, {10, 55, 10}},
    };
    for (const Case& c : cases) {
        SlotsGuard guard;
        ModelFolder folder;
        const std::string text = TouchModel("COMP_PRIMTYPE BOX 10 10 10\n" + OffsetLine(c.from) +
                                            "VM_TOUCH_STOCK " + c.kind + "\n");
        const long slot = Load(folder.Write("touch.msfx", text));
        ASSERT_EQ(slot, 0) << c.kind;
        ASSERT_EQ(work.Attach(slot), 0) << c.kind;
        ASSERT_EQ(vmlTouchStock(slot), 0) << c.kind;
        qxpos p{};
        vmlGetVmCompGravPos(slot, 2, &p, nullptr);
        EXPECT_NEAR(p.x, c.to.x, 1e-3) << c.kind;
        EXPECT_NEAR(p.y, c.to.y, 1e-3) << c.kind;
        EXPECT_NEAR(p.z, c.to.z, 1e-3) << c.kind;
    }
}

// A cube of 10 moved by X across the stock work: a pass through the stock is a collision also when the
// move ends clear of it; a pass whose bottom stays more than the minimum margin above the top is not.
TEST(SpecComponents, MoveAcrossAStockWorkCollidesOnlyWhenItComesWithinTheMargin) {
    StockWork work;
    struct Case {
        double z, targetX;
        long result;
    };
    const Case cases[] = {{10, 110, 1}, {10, 30, 1}, {25.4, 110, 1}, {25.6, 110, 0}, {25.6, 30, 0}, {10, -20, 0}};
    for (const Case& c : cases) {
        SlotsGuard guard;
        ModelFolder folder;
        const std::string text =
            TouchModel("COMP_PRIMTYPE BOX 10 10 10\nCOLLISION_CHECK YES\n" + OffsetLine({-30, 25, c.z})) +
            "AXIS_START 1\nAXIS_MOVE +X_AXIS\nAXIS_COMP 2\nAXIS_END\n";
        const long slot = Load(folder.Write("across.msfx", text));
        ASSERT_EQ(slot, 0);
        vmlSetColCheck(slot, 1);
        ASSERT_EQ(work.Attach(slot), 0);
        const double v[15] = {c.targetX};
        EXPECT_EQ(vmlCollisionCheck(slot, v, nullptr, 0, 0x0E000000, false), c.result)
            << c.z << " " << c.targetX;
        tagVmColInterfaces pair{};
        EXPECT_EQ(vmlGetCollisionResult(slot, &pair), c.result) << c.z << " " << c.targetX;
    }
}

// A stock work whose search tree was never built is still touched: the probe comes to rest on it
// instead of staying where it was with the touch reported done.
TEST(SpecComponents, TouchStockOntoAStockWorkWithoutItsTree) {
    SLbass* stock = slCreateBass();
    ASSERT_EQ(slDbgBuildBassBox(stock, 50, 50, 20, 1, qxpos{0, 0, 0}), 0);
    SlotsGuard guard;
    ModelFolder folder;
    const std::string text =
        TouchModel("COMP_PRIMTYPE BOX 10 10 10\nCOMP_OFFSET 10 10 100\nVM_TOUCH_STOCK -GZ\n");
    const long slot = Load(folder.Write("touch.msfx", text));
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(AttachWork(slot, nullptr, stock), 0);
    ASSERT_EQ(vmlTouchStock(slot), 0);
    qxpos p{};
    vmlGetVmCompGravPos(slot, 2, &p, nullptr);
    EXPECT_NEAR(p.z, 25, 1e-3);
    vmlUnloadVM(slot);
    slDestroyBass(stock);
}

// A facet work touched along one direction: only the work ahead of the probe stops it. Work behind
// the probe (a bridge above a probe going down, a block below a probe going up) plays no part.
TEST(SpecComponents, TouchStockIgnoresFacetWorkBehindTheProbe) {
    struct Case {
        const char* what;
        const char* kind;
        bool bridge; // a second block 150 to 170 above the table
        double restZ;
    } cases[] = {
        {"down under a bridge", "-GZ", true, 25},
        {"up from above the block", "+GZ", false, 100},
        {"up under a bridge", "+GZ", true, 145},
    };
    for (const Case& c : cases) {
        SlotsGuard guard;
        ModelFolder folder;
        const std::string text =
            TouchModel(std::string("COMP_PRIMTYPE BOX 10 10 10\nCOMP_OFFSET 10 10 100\nVM_TOUCH_STOCK ") +
                       c.kind + "\n");
        const long slot = Load(folder.Write("bridge.msfx", text));
        ASSERT_EQ(slot, 0) << c.what;
        tagfacets* shape = slBoxFacets(50, 50, 20);
        if (c.bridge) {
            tagfacets* bridge = slBoxFacets(50, 50, 20);
            ASSERT_EQ(slTransFacets(bridge, qxpos{0, 0, 150}), 0);
            ASSERT_EQ(slCombineFacets(&shape, bridge), 0);
            slDestroyFacets(bridge);
        }
        ASSERT_EQ(AttachWork(slot, shape), 0) << c.what;
        slDestroyFacets(shape);
        ASSERT_EQ(vmlTouchStock(slot), 0) << c.what;
        qxpos p{};
        vmlGetVmCompGravPos(slot, 2, &p, nullptr);
        EXPECT_NEAR(p.z, c.restZ, 1e-6) << c.what;
    }
}

} // namespace
