// Picking in a kernel view: the camera loaded into GL and the selection bracket around the pick point,
// on an offscreen context.

#include "nckernel/views/ViewPick.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/views/PickFacets.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModelView.h"
#include "nckernel/support/OffscreenKernelView.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class ViewPick : public ::testing::Test, protected OffscreenKernelView {
protected:
    void SetUp() override { OpenView(); }
    void TearDown() override { CloseView(); }
    static void Square(double x, double y, double half, double z) {
        glBegin(GL_QUADS);
        glVertex3d(x - half, y - half, z);
        glVertex3d(x + half, y - half, z);
        glVertex3d(x + half, y + half, z);
        glVertex3d(x - half, y + half, z);
        glEnd();
    }
    // Picks at the window point (y from the top) over two named squares, the nearer one named 7.
    long PickAt(int x, int y, std::vector<PickHit>* hits) {
        view->pickPoint[0] = x;
        view->pickPoint[1] = y;
        EXPECT_EQ(BeginViewPick(view), 0);
        glLoadName(9);
        Square(0, 0, 20, 0);
        glLoadName(7);
        Square(0, 0, 10, 10); // nearer: the camera looks down -z
        return EndViewPick(view, hits);
    }
};

TEST_F(ViewPick, NearestNamedHitComesFirstAndEmptySpaceHasNone) {
    std::vector<PickHit> hits;
    ASSERT_EQ(PickAt(50, 50, &hits), 1);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].names[0], 7u);
    EXPECT_EQ(hits[1].names[0], 9u);
    PickHitsFarthestFirst() = true;
    ASSERT_EQ(PickAt(50, 50, &hits), 1);
    EXPECT_EQ(hits[0].names[0], 9u);
    PickHitsFarthestFirst() = false;
    // 15 units off the centre (about 12 pixels) only the larger square is under the pointer.
    ASSERT_EQ(PickAt(62, 38, &hits), 1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].names[0], 9u);
    EXPECT_EQ(PickAt(3, 3, &hits), 0);
    EXPECT_EQ(PickAt(50, 50, nullptr), 1);
}

// The machine-model layer's pick end counts the hits its names left, whatever they name.
TEST_F(ViewPick, MachineModelPickEndCountsTheHits) {
    const auto pickModel = [&](int x, int y) {
        view->pickPoint[0] = x;
        view->pickPoint[1] = y;
        EXPECT_EQ(BeginViewPick(view), 0);
        glLoadName(4);
        Square(0, 0, 20, 0);
        glLoadName(5);
        Square(0, 0, 10, 10);
        glLoadName(6);
        Square(0, 0, 5, 20);
        return EndMachineModelPick(view);
    };
    EXPECT_EQ(pickModel(50, 50), 3);
    EXPECT_EQ(pickModel(62, 38), 1);
    EXPECT_EQ(pickModel(3, 3), 0);
}

TEST_F(ViewPick, OverflowAndDegenerateBoxAreRefused) {
    FreeMessageList();
    ASSERT_EQ(InitMessageList(), 0);
    SetMessageWordText(L"pending");
    view->pickPoint[0] = view->pickPoint[1] = 50;
    ASSERT_EQ(BeginViewPick(view), 0);
    for (GLuint name = 1; name <= 300; ++name) { // four words a record: past the 1024 of the buffer
        glLoadName(name);
        Square(0, 0, 5, 0);
    }
    EXPECT_EQ(EndViewPick(view, nullptr), -9998);
    // The overflow is the cause the next message reports: its code word and the pending text.
    EXPECT_EQ(GetMessageWordText(), L"");
    PostNcMessage(-1984, -3, 0, 1);
    const NcMessageNode* posted = GetLastPostedMessage();
    ASSERT_NE(posted, nullptr);
    ASSERT_NE(posted->msg.cause, nullptr);
    EXPECT_EQ(posted->msg.cause->savedOrigin, 0x01000169);
    EXPECT_EQ(std::wstring(posted->msg.cause->savedText), L"pending");
    FreeMessageList();

    const double right = view->currentBox[3];
    view->currentBox[3] = view->currentBox[0];
    EXPECT_EQ(SetViewProjection(view, 0x111), -1);
    // An extent that is no number is no extent either.
    for (double bad : {std::nan(""), HUGE_VAL}) {
        view->currentBox[3] = bad;
        EXPECT_EQ(SetViewProjection(view, 0x111), -1) << bad;
        EXPECT_EQ(SetViewProjection(view, 0x1000), -1) << bad;
    }
    view->currentBox[3] = right;
    EXPECT_EQ(SetViewProjection(view, 0x111), 0);
    EXPECT_EQ(SetViewProjection(nullptr, 0x111), -1);
}

TEST_F(ViewPick, RayUnderTheWindowPointMeetsThePlacedFacets) {
    tagfacets* box = slBoxFacets(40, 40, 20);
    ASSERT_NE(box, nullptr);
    qxpos lo, hi;
    ASSERT_EQ(slGetMinMaxFacets(&lo, &hi, box), 0);
    // The box's middle under the window centre (the plan view looks at the origin).
    const qxpos centred{-(lo.x + hi.x) / 2, -(lo.y + hi.y) / 2, 0};
    const int32_t middle[2] = {50, 50}, corner[2] = {3, 3};
    qxpos point{}, normal{};
    ASSERT_EQ(PickPointOnFacets(box, centred, nullptr, middle, &point, &normal, 0), 1);
    EXPECT_NEAR(point.z, hi.z, 1e-6) << "the top face, nearest to the camera";
    EXPECT_NEAR(point.x, 0.0, 1.5);
    EXPECT_NEAR(normal.z, 1.0, 1e-6);
    EXPECT_EQ(PickPointOnFacets(box, centred, nullptr, corner, &point, &normal, 0), 0);
    // Shifted away by the offset, or turned by the matrix, the box leaves the ray.
    EXPECT_EQ(PickPointOnFacets(box, {centred.x + 100, centred.y, 0}, nullptr, middle, &point, &normal, 0), 0);
    tagSLm4x4s shift{};
    for (int i = 0; i < 4; ++i)
        shift.m[i][i] = 1.0;
    shift.m[3][1] = 100.0;
    EXPECT_EQ(PickPointOnFacets(box, centred, &shift, middle, &point, &normal, 0), 0);

    // A section plane through the box, facing the camera, starts the ray inside: the first face met
    // from inside is a back face, so nothing is picked; facing away it leaves the top face.
    PickSectionPlane& plane = GetPickSectionPlane();
    plane.point = {0, 0, (lo.z + hi.z) / 2};
    plane.normal = {0, 0, -1};
    EXPECT_EQ(PickPointOnFacets(box, centred, nullptr, middle, &point, &normal, 1), 0);
    plane.normal = {0, 0, 1};
    EXPECT_EQ(PickPointOnFacets(box, centred, nullptr, middle, &point, &normal, 1), 1);
    plane = PickSectionPlane{};

    EXPECT_EQ(PickPointOnFacets(nullptr, centred, nullptr, middle, &point, &normal, 0), -1);
    EXPECT_EQ(PickPointOnFacets(box, centred, nullptr, nullptr, &point, &normal, 0), -1);
    slDestroyFacets(box);
}

// A section plane that the ray's line meets outside the view volume moves no end of the ray out of
// it: facets behind the viewer or beyond the far plane, which the view does not show, are never
// picked, and a plane that cuts the whole ray away leaves nothing to pick.
TEST_F(ViewPick, SectionPlaneOutsideTheViewKeepsTheRayInsideIt) {
    tagfacets* box = slBoxFacets(40, 40, 20);
    ASSERT_NE(box, nullptr);
    qxpos lo, hi;
    ASSERT_EQ(slGetMinMaxFacets(&lo, &hi, box), 0);
    const int32_t middle[2] = {50, 50};
    struct Case {
        double boxZ, planeZ, normalZ;
    } cases[] = {
        {10000, 20000, -1},   // plane behind the viewer, the side towards the view kept
        {-10000, -20000, 1},  // plane beyond the far end, the side towards the view kept
        {-10000, -20000, -1}, // the whole ray on the side cut away
        {10000, 20000, 1},    // likewise
    };
    PickSectionPlane& plane = GetPickSectionPlane();
    for (const Case& c : cases) {
        const qxpos placed{-(lo.x + hi.x) / 2, -(lo.y + hi.y) / 2, c.boxZ};
        plane.point = {0, 0, c.planeZ};
        plane.normal = {0, 0, c.normalZ};
        qxpos point{}, normal{};
        EXPECT_EQ(PickPointOnFacets(box, placed, nullptr, middle, &point, &normal, 1), 0)
            << c.boxZ << " " << c.planeZ << " " << c.normalZ;
    }
    plane = PickSectionPlane{};
    slDestroyFacets(box);
}

} // namespace
