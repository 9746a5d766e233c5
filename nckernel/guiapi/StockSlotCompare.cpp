// The model comparison on the compared slot's drawing: what the stock display needs to colour the
// stock by its bands, the design drawn over the stock and the outline of the design box.
#include "nckernel/guiapi/StockSlotCompare.h"

#include <GL/gl.h>

#include <algorithm>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassview.h"
#include "cutsolid/slfacetdisplay.h"
#include "cutsolid/slview.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/SectionDisplay.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "toolform/toolstock.h"

namespace {

// The thresholds up to the first that is not positive, at most three, with their band colours.
int LeadingBands(const double (&thresholds)[3], const int32_t (&colours)[3][3], double* list,
                 tagfloatpos* bandColours) {
    // The first threshold that is not positive ends the list even if later ones are set: {0.1, 0,
    // 0.5} gives one band. Entries past the count are left as the caller had them.
    int n = 0;
    while (n < 3 && thresholds[n] > 0.0) {
        list[n] = thresholds[n];
        bandColours[n] = {colours[n][0] / 255.0f, colours[n][1] / 255.0f, colours[n][2] / 255.0f};
        ++n;
    }
    return n;
}

// While the section clips the views, what is drawn over the stock is clipped with them.
class SectionClip {
public:
    SectionClip() {
        const SectionClipState& clip = GetSectionClipState();
        on_ = clip.active && GetSectionDisplaySettings().clipSection != 0;
        if (!on_) return;
        // OpenGL places the plane with the modelview matrix current at this call, so the object
        // has to be made before the caller turns or moves the matrix.
        glClipPlane(GL_CLIP_PLANE0, clip.plane);
        glEnable(GL_CLIP_PLANE0);
    }
    ~SectionClip() {
        if (on_) glDisable(GL_CLIP_PLANE0);
    }
    SectionClip(const SectionClip&) = delete;
    SectionClip& operator=(const SectionClip&) = delete;

private:
    bool on_ = false;
};

} // namespace

// The null tests let a caller that got true read s.compStock->bass directly, as the stock drawing
// does.
bool IsModelCompSlot(long slot) {
    const ModelCompSettings& s = GetModelCompSettings();
    return slot == s.target && s.compStock != nullptr && s.compStock->bass != nullptr;
}

// The switch alone is not enough: BuildModelCompViewBuffers sets it before building and leaves it
// set on failure, so both buffer pointers are tested too.
bool ShowsModelComp(const SLview* display) {
    return display != nullptr && display->buildMdlCmpBuf == 1 && display->mdlCmpBuf[0] != nullptr &&
           display->mdlCmpBuf[1] != nullptr && (GetModelCompSettings().drawShow & kModelCompShowBands) != 0;
}

long FillModelCompView(BassMdlcmpView& buffer) {
    const ModelCompSettings& s = GetModelCompSettings();
    buffer = BassMdlcmpView{};
    buffer.stock = s.compStock != nullptr ? s.compStock->bass : nullptr;
    // The box the last run compared in: samples outside a user area were not compared, so with the
    // area on they keep the stock's default colour.
    if (s.run) {
        s.run->grid.GetMinMax(buffer.boxMin, buffer.boxMax);
        buffer.clipBox = s.areaOn != 0 ? 1 : 0;
    } else if (GetModelCompBox(&buffer.boxMin, &buffer.boxMax) != 0) {
        // Without a run or a box, both corners are put at the origin in place of whatever the
        // failed call left.
        buffer.boxMin = buffer.boxMax = qxpos{0, 0, 0};
    }
    buffer.thresholdCount[0] = LeadingBands(s.gouge, s.gougeColour, buffer.threshold1, buffer.bandColour);
    // The uncut colours start at index 3 whatever the number of gouge bands, so one gouge band
    // leaves entries 1 and 2 unfilled.
    buffer.thresholdCount[1] = LeadingBands(s.uncut, s.uncutColour, buffer.threshold2, buffer.bandColour + 3);
    long flags = 0;
    // No bands give no flags. The stock drawing also compares this value with that of its last
    // draw and redraws whole when it changed.
    if (buffer.thresholdCount[0] > 0) flags |= kBassDrawCompare1;
    if (buffer.thresholdCount[1] > 0) flags |= kBassDrawCompare2;
    return flags;
}

void DrawModelCompDesign() {
    const ModelCompSettings& s = GetModelCompSettings();
    if ((s.designKind != 1 && s.designKind != 2) || s.designMesh == nullptr) return;
    const SectionClip clip;
    // Placed as the comparison places it: turned, then moved to the placement reference.
    glPushMatrix();
    // OpenGL applies the matrix issued last to the vertices first, hence the translation before
    // the rotation. With a reference of (100, 0, 0) and a quarter turn about Z, (10, 0, 0) goes to
    // (100, 10, 0); the other order would give (0, 110, 0).
    glTranslated(s.reference.x, s.reference.y, s.reference.z);
    if (AnyAngleTurned(s.angles)) glMultMatrixd(&s.rotation.m[0][0]);
    slShowFacets(s.designMesh, kSLshowShaded | kSLshowTranslucent);
    glPopMatrix();
}

void DrawBoxOutline(const ModelCompSettings& s, float width) {
    const SectionClip clip;
    GLfloat kept = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &kept);
    glLineWidth(width);
    glColor3f(0.6784314f, 0.5176471f, 0.4627451f);
    // Only the reference is added; the angles are not applied here, so the outline stays parallel
    // to the axes.
    const qxpos& o = s.reference;
    const double x0 = s.designMin.x + o.x, y0 = s.designMin.y + o.y, z0 = s.designMin.z + o.z;
    const double x1 = s.designMax.x + o.x, y1 = s.designMax.y + o.y, z1 = s.designMax.z + o.z;
    for (const double z : {z0, z1}) {
        glBegin(GL_LINE_LOOP);
        glVertex3d(x0, y0, z);
        glVertex3d(x1, y0, z);
        glVertex3d(x1, y1, z);
        glVertex3d(x0, y1, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (const double x : {x0, x1})
        for (const double y : {y0, y1}) {
            glVertex3d(x, y, z0);
            glVertex3d(x, y, z1);
        }
    glEnd();
    glLineWidth(kept);
}

void DrawModelCompAreaMap() {
    ModelCompSettings& s = GetModelCompSettings();
    // The run is made on first need, and a failure draws nothing. A result of 0 must mean that
    // s.run is set, as it is dereferenced next.
    if (!s.run && CreateModelCompRun() != 0) return;
    ModelCompRun& run = *s.run;
    const int show = s.drawShow;
    auto colour = [&] {
        glColor3f(run.gridColour[0] / 255.0f, run.gridColour[1] / 255.0f, run.gridColour[2] / 255.0f);
    };
    GLfloat kept = 1.0f;
    if ((show & 0x4) != 0) {
        glGetFloatv(GL_LINE_WIDTH, &kept);
        slRender(2);
        colour();
        glLineWidth(1.0f);
        glEnable(GL_CULL_FACE);
        run.grid.DrawContours();
        glDisable(GL_CULL_FACE);
        glLineWidth(kept);
    }
    // A negative count becomes 0 before the cast, which would otherwise make it huge. Both lists
    // must cover every cell, even when only one kind is shown, or no cell is drawn.
    const auto cells = static_cast<size_t>(std::max(0L, run.grid.GetAreaCount()));
    if ((show & 0x18) == 0 || run.gougeMax.size() < cells || run.uncutMax.size() < cells) return;
    glGetFloatv(GL_LINE_WIDTH, &kept);
    colour();
    glLineWidth(1.0f);
    for (size_t i = 0; i < cells; ++i) {
        // Show bit 0x8 asks for gouge cells and 0x10 for uncut ones; a cell reached by both is
        // drawn once.
        const bool gouge = (show & 0x8) != 0 && run.gougeMax[i].reached != 0;
        if (gouge || ((show & 0x10) != 0 && run.uncutMax[i].reached != 0)) run.grid.Draw(static_cast<long>(i));
    }
    glLineWidth(kept);
}

long BuildModelCompViewBuffers() {
    for (int i = 0; i < kKernelMainViews; ++i) {
        QxViewCtx* view = GetKernelView(i);
        if (view == nullptr || view->dexelView == nullptr) continue;
        view->dexelView->buildMdlCmpBuf = 1;
        // The first failure ends the loop: views already built keep their buffers and later ones
        // are not touched.
        if (slBuildBassViewMdlCmpBuf(view->dexelView) != 0) {
            SetMessageOrigin(ModelCompOrigin(365, 1));
            return -100;
        }
    }
    return 0;
}

long DestroyModelCompViewBuffers() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    for (int i = 0; i < kKernelMainViews; ++i) {
        QxViewCtx* view = GetKernelView(i);
        if (view == nullptr || view->dexelView == nullptr) continue;
        // Switched off before the buffers go, so that ShowsModelComp already answers false for
        // this display.
        view->dexelView->buildMdlCmpBuf = 0;
        if (slDestroyBassViewMdlCmpBuf(view->dexelView) != 0) {
            SetMessageOrigin(ModelCompOrigin(366, 1));
            return -100;
        }
    }
    return 0;
}
