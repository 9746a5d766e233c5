/*
 * Draws the previews of a tool holder, a bite with its attachment, an index head attachment and an
 * edited outline, and works out the extents used to fit a view to them. The subjects are
 * file-level state which callers set through the returned references or, for the outline, through
 * SetPreviewOutline. Measuring and drawing are separate paths that build their transforms from the
 * same helpers, so a change to a part's placement usually has to be made in both. The outline also
 * keeps a current pick, which picking writes, drawing highlights and a new outline clears.
 */
#include "nckernel/views/PreviewHelpers.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slview.h"
#include "nckernel/GuiHolderCombine.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiIndexHead.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PointMarker.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/views/ViewPick.h"
#include "toolform/qxltoollib.h"
#include "toolform/qxoutlines.h"
#include "toolform/toolform.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Callers set this and the bite pointer through the references returned below. Nothing here copies
// or frees the objects, so they must outlive their use as preview, or the pointer must be set to
// null first.
tagHolderList* g_previewHolder = nullptr;
tagToolList* g_previewBite = nullptr;
// Entries 0-2 are the tool point, 3-5 the tool direction, 9 the tilt of the second axis in degrees
// and 10-12 its pivot.
double g_indexHeadParams[kIndexHeadPreviewParams] = {};
PreviewOutlinePick g_outlinePick;

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTiny = 1e-10;
// Kind 73 in the marker table: a point with the label "P", offset by (0, 5).
constexpr int16_t kToolTipMarker = 73;
constexpr uint32_t kToolTipMarkColour = 0x00FFFF; // yellow
constexpr long kAttachmentColour = 2;
constexpr long kAttachmentShaded = 20;
constexpr long kBiteShaded = 19; // insert and holder, shaded
constexpr int32_t kUniversalHead = 0x20000020;

// Whether the tool turns about Z (lathes, and machines whose lathe plane is neither 13 nor 17) rather
// than about X.
bool TurnsAboutZ() {
    const NcMachineSettings& m = GetNcMachineSettings();
    return m.lathe != 0 || (m.machinePlane != 13 && m.machinePlane != 17);
}

// Built for row vectors, so row 0 is where X goes: 90 degrees about Z gives row 0 = (0, 1, 0), X
// turned onto Y. About X, the same angle turns Y onto Z.
tagSLm4x4s TurnBy(double degrees, bool aboutZ) {
    tagSLm4x4s m{};
    slM4x4pReset(&m);
    const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    if (aboutZ) {
        m.m[0][0] = c, m.m[0][1] = s, m.m[1][0] = -s, m.m[1][1] = c;
    } else {
        m.m[1][1] = c, m.m[1][2] = s, m.m[2][1] = -s, m.m[2][2] = c;
    }
    return m;
}

// The current head's tool-mount matrix (three rows of x, y, z, t acting on column vectors) in the
// row-vector form, without its translation.
tagSLm4x4s HeadToolMount() {
    const double* t = CurrentChannelState().toolTransform;
    tagSLm4x4s m{};
    slM4x4pReset(&m);
    // Swapping row and column turns the column-vector matrix into the row-vector form. Entries 3,
    // 7 and 11, the translation, are never read.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[c][r] = t[r * 4 + c];
    return m;
}

// Null when the channel does not exist or its frame is switched off; callers then leave the holder
// step out. The pointer refers to the channel's own record, not to a copy.
const ToolSettingFrame* HolderPlacement() {
    const ToolChannelRecord* channel = GetToolChannel(CurrentToolChannel());
    return channel != nullptr && channel->frame.enabled ? &channel->frame : nullptr;
}

// The bite's mounting offset: minus the tool offset when the tool uses it, else minus the shape's
// mounting point turned into machine axes by the head.
qxpos BiteMountOffset(const tagToolList& tool) {
    // This branch does not read the shape; the other one dereferences it, so callers check
    // biteshape for null first.
    if (tool.usecutterxyz != 0) return {-tool.cutterxyz[0], -tool.cutterxyz[1], -tool.cutterxyz[2]};
    const tagBiteShape& b = *tool.biteshape;
    const tagSLm4x4s mount = HeadToolMount();
    const qxpos p = slMultiM3x3(qxpos{b.mountX, b.mountY, b.mountZ}, &mount);
    return {-p.x, -p.y, -p.z};
}

// The tool's attachment from the channel's list, built when its parts are not; null for none.
tagAttachment* BiteAttachment(const tagToolList& tool) {
    // The tool's attachment number counts from 1 and the list from 0; zero or less means no
    // attachment.
    if (tool.idxno <= 0) return nullptr;
    ToolChannelRecord* channel = GetToolChannel(CurrentToolChannel());
    if (channel == nullptr) return nullptr;
    tagAttachList* entry = qxlGetAttachList(&channel->attachments, tool.idxno - 1);
    if (entry == nullptr || entry->attachment == nullptr) return nullptr;
    tagAttachment* a = entry->attachment;
    // The parts are built on the first request and kept in the list's attachment, so later
    // previews reuse them.
    if (a->parts[0] == nullptr) qxlBuildAttachment(a);
    return a;
}

bool FacetBox(const tagfacets* facets, tagMinMax3& box) {
    qxpos lo{}, hi{};
    // On failure the box is left untouched, so the caller's preset values stand as the result.
    if (facets == nullptr || slGetMinMaxFacets(&lo, &hi, facets) != 0) return false;
    box = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    return true;
}

// The box only grows. For another box it is enough to pass its two extreme corners.
void Widen(tagMinMax3& box, const qxpos& p) {
    box.xmin = std::min(box.xmin, p.x), box.ymin = std::min(box.ymin, p.y), box.zmin = std::min(box.zmin, p.z);
    box.xmax = std::max(box.xmax, p.x), box.ymax = std::max(box.ymax, p.y), box.zmax = std::max(box.zmax, p.z);
}

// The display angle of an attachment by its type (degrees).
double AttachmentDisplayAngle(const tagAttachment& a) {
    // The angle sits at a different place in the values for each kind: kind 1 reads entry 7,
    // 0x20000020 entry 10. A missing definition or another kind counts as not turned.
    if (a.definition == nullptr) return 0.0;
    const double* v = a.definition->values;
    switch (a.definition->kind) {
    case 1: return v[7];
    case 2: return v[5];
    case 4:
    case 64: return v[6];
    case 0x20000008:
    case 0x20000080:
    case 0x20000010:
    case 0x20000100: return v[2];
    case 0x20000020:
    case 0x20000200: return v[10];
    default: return 0.0;
    }
}

void MultMatrix(const tagSLm4x4s& m) {
    // Row vectors with the translation in the fourth row are GL's column-major layout as stored.
    glMultMatrixd(&m.m[0][0]);
}

void MarkAtWindowPoint(QxViewCtx* view, const qxpos& at, int16_t marker, uint32_t colour) {
    // Projected before the overlay begins, while the matrices of the 3-D drawing are still
    // current; afterwards the point would be taken through the 2-D setup.
    const ViewWindowPoint w = ProjectToWindow(view, at);
    // Adding one half before the cut rounds to the nearest pixel: 10.6 becomes 11.1 and then 11.
    const int x = static_cast<int>(w.x + 0.5), y = static_cast<int>(w.y + 0.5);
    // A non-zero result means that the overlay was not begun, so it must not be ended either.
    if (BeginViewOverlay2D() != 0) return;
    DrawPointMarker(view, x, y, marker, colour);
    EndViewOverlay2D();
}

} // namespace

double PreviewAttachmentAngle(const tagAttachment& attachment) {
    return AttachmentDisplayAngle(attachment);
}

tagHolderList*& PreviewHolder() {
    return g_previewHolder;
}

tagToolList*& PreviewBiteTool() {
    return g_previewBite;
}

double* IndexHeadPreviewParams() {
    return g_indexHeadParams;
}

// With both pointers given the call only measures and draws nothing; otherwise it only draws.
long DrawHolderPreview(qxpos* min, qxpos* max) {
    // While the combined holder's page edits a combination, the preview shows that instead.
    CHolderCombine& combine = CHolderCombine::GetInstance();
    if (combine.IsEnable() != 0) {
        // If the combination has no extent, a fixed box of -100 to 100 in x and 0 to 100 in y and
        // z stands in, and the call still succeeds.
        if (min != nullptr && max != nullptr) {
            if (!combine.GetMinMax(*min, *max)) {
                *min = {-100, 0, 0};
                *max = {100, 100, 100};
            }
            return 0;
        }
        combine.DrawOutLine();
    }
    // While a combination is being edited the ordinary holder is suppressed, so only the origin
    // point follows the combination's outline.
    tagHolderList* holder = combine.IsEnable() != 0 ? nullptr : g_previewHolder;
    if (min != nullptr && max != nullptr) {
        if (holder == nullptr) {
            // No outline widens the box: an empty extent, which the fit replaces by its default.
            *min = {0, 0, 0};
            *max = {0, 100, 0};
            return 0;
        }
        *min = {std::numeric_limits<double>::max(), 0, 0};
        *max = {std::numeric_limits<double>::lowest(), 100, std::numeric_limits<double>::lowest()};
        // x starts with its limits reversed, so the first outline point sets both. y starts at 0
        // to 100 and the lower z limit at 0, so the box covers these whatever the outline.
        qxlGetMinMaxHolderOutline(holder, 0.0, *min, *max);
        // A combination whose parts are all gone widens nothing: hand out the empty extent as
        // without a holder, not the far limits the box started from (they fit to no finite view).
        if (min->x > max->x) {
            *min = {0, 0, 0};
            *max = {0, 100, 0};
        }
        return 0;
    }
    if (holder != nullptr) {
        glLineWidth(2.0f);
        slSetColorRGB(0.9f, 0.9f, 0.9f);
        qxlDrawHolderOutline(holder, 0.0);
    }
    // Marks the origin, with or without a holder. Smoothing and point size are not restored
    // afterwards.
    glEnable(GL_POINT_SMOOTH);
    glPointSize(6.0f);
    glBegin(GL_POINTS);
    glVertex3d(0.0, 0.0, 0.0);
    glEnd();
    return 0;
}

void GetBiteRotation(tagSLm4x4s* matrix) {
    if (matrix == nullptr) return;
    // The preview turns against the setting angle: a tool set at 30 degrees is turned by -30.
    // Without a tool the matrix is a turn by zero, so callers still get a usable one.
    const double angle = g_previewBite != nullptr ? g_previewBite->setangle : 0.0;
    *matrix = TurnBy(-angle, TurnsAboutZ());
}

long GetBitePreviewBounds(long subMode, qxpos* min, qxpos* max) {
    // Modes 0 to 3 are accepted. On -1, here or for a tool without a shape, the caller's min and
    // max are not written.
    if (min == nullptr || max == nullptr || subMode < 0 || subMode > 3) return -1;
    const tagToolList* tool = g_previewBite;
    if (tool == nullptr || tool->biteshape == nullptr) return -1;
    *min = {-200, -200, -200};
    *max = {200, 200, 200};
    tagSLm4x4s rotation{};
    GetBiteRotation(&rotation);
    // The offset is turned by the setting angle first, as in DrawBitePreview, so that it can be
    // added to the box after the box has been turned.
    qxpos t = slMultiM3x3(BiteMountOffset(*tool), &rotation);
    const tagSLm4x4s placement = slM4x4Concate(rotation, HeadToolMount());
    const ToolSettingFrame* holder = HolderPlacement();
    const tagBiteShape& shape = *tool->biteshape;
    // Modes 1 and 3 measure the attachment and the whole bite, the others the insert alone. The
    // zeros in the results keep the origin inside: with no attachment, a bite from 15 to 40 in x
    // gives 0 to 40.
    if (subMode == 1 || subMode == 3) {
        // Starts as an empty box at the origin, which remains when there is no attachment or its
        // first part has no facets, and then widens nothing.
        tagMinMax3 attachment{0, 0, 0, 0, 0, 0};
        if (tagAttachment* a = BiteAttachment(*tool); a != nullptr) FacetBox(a->parts[0], attachment);
        tagMinMax3 bite{0, 0, 0, 0, 0, 0};
        FacetBox(shape.allFacets, bite);
        slRotate3DMinMaxD(&bite, &placement);
        if (holder != nullptr) {
            t = slMultiM3x3(t, &holder->matrix);
            slRotate3DMinMaxD(&bite, &holder->matrix);
            slRotate3DMinMaxD(&attachment, &holder->matrix);
        }
        *min = {std::min({attachment.xmin, bite.xmin + t.x, 0.0}), std::min({attachment.ymin, bite.ymin + t.y, 0.0}),
                std::min({attachment.zmin, bite.zmin + t.z, 0.0})};
        *max = {std::max({attachment.xmax, bite.xmax + t.x, 0.0}), std::max({attachment.ymax, bite.ymax + t.y, 0.0}),
                std::max({attachment.zmax, bite.zmax + t.z, 0.0})};
        return 0;
    }
    tagMinMax3 insert{};
    // Without insert facets the default cube from -200 to 200 stays in place and the call still
    // reports success.
    if (!FacetBox(shape.insertFacets, insert)) return 0;
    slRotate3DMinMaxD(&insert, &placement);
    if (holder != nullptr) slRotate3DMinMaxD(&insert, &holder->matrix);
    *min = {insert.xmin + t.x, insert.ymin + t.y, insert.zmin + t.z};
    *max = {insert.xmax + t.x, insert.ymax + t.y, insert.zmax + t.z};
    return 0;
}

long DrawBitePreview(QxViewCtx* view) {
    tagToolList* tool = g_previewBite;
    if (tool == nullptr || tool->biteshape == nullptr) return 0;
    tagSLm4x4s rotation{};
    GetBiteRotation(&rotation);
    const qxpos offset = BiteMountOffset(*tool);
    tagAttachment* attachment = BiteAttachment(*tool);
    const ToolSettingFrame* holder = HolderPlacement();

    glPushMatrix();
    // The outer level holds the holder's frame for both the bite and the attachment; the inner
    // level below belongs to the bite alone.
    if (holder != nullptr) MultMatrix(holder->matrix);
    glPushMatrix();
    // The translation is issued before the rotation, so GL does not turn it; the offset has to be
    // turned by hand first.
    const qxpos t = slMultiM3x3(offset, &rotation);
    glTranslated(t.x, t.y, t.z);
    MultMatrix(slM4x4Concate(rotation, HeadToolMount()));
    qxlShowBite(kBiteShaded, tool->biteshape, tool->cutcolor, 0);
    // The tool tip sits at the origin of the tool's drawing.
    MarkAtWindowPoint(view, {0, 0, 0}, kToolTipMarker, kToolTipMarkColour);
    // Comes after the mark, whose projection needs the bite's matrix. The attachment is then
    // placed from the holder's frame again.
    glPopMatrix();
    if (attachment != nullptr && attachment->placement != nullptr) {
        // The attachment's own display angle less the setting angle, so it follows the tool's
        // turn: 90 on a tool set at 30 gives 60.
        const double turn = AttachmentDisplayAngle(*attachment) - tool->setangle;
        const tagSLm4x4s combined =
            slM4x4Concate(TurnBy(turn, TurnsAboutZ()), attachment->placement->orientation);
        if (tool->usecutterxyz == 1) {
            qxpos back = slMultiM3x3(qxpos{-tool->cutterxyz[0], -tool->cutterxyz[1], -tool->cutterxyz[2]}, &combined);
            if (holder != nullptr) {
                // The holder's matrix is already on the stack and would turn this shift as well.
                // Applying its inverse first cancels that, so the shift keeps the direction it had
                // before the holder.
                const tagSLm4x4s inverse = slM4x4Inverse(holder->matrix);
                back = slMultiM3x3(back, &inverse);
            }
            glTranslated(back.x, back.y, back.z);
        }
        MultMatrix(combined);
        qxlShowAttachment(attachment, kAttachmentColour, kAttachmentShaded);
    }
    glPopMatrix();
    return 0;
}

void DrawAttachmentPreview(QxViewCtx* view) {
    tagAttachment* a = IndexHeadPreviewAttachment();
    if (a == nullptr) return;
    const double* p = g_indexHeadParams;
    const qxpos toolPoint{p[0], p[1], p[2]};
    const qxpos direction{p[3], p[4], p[5]};
    glPushMatrix();
    // The inner level confines matrix changes made while the attachment is shown; the outer one
    // confines the display turn applied below.
    glPushMatrix();
    qxlShowAttachment(a, kAttachmentColour, kAttachmentShaded);
    glPopMatrix();
    slRender(2);
    slSetColorRGB(1.0f, 0.0f, 0.0f);
    // With the depth test off, the axis, the arrow and the point show through the solid drawn
    // before them. It is switched on again right after the arrow.
    glDisable(GL_DEPTH_TEST);
    glRotated(AttachmentDisplayAngle(*a), 0, 0, 1);
    if (a->definition != nullptr && a->definition->kind == kUniversalHead) {
        // The second rotation axis: a stippled line along Y from the pivot, tilted about X.
        glPushMatrix();
        glTranslated(p[10], p[11], p[12]);
        // Issued after the translation, so the line tilts about the pivot and not about the
        // origin. Pivot (0, 0, 50) with a tilt of 90 turns the line from Y to Z, and it ends at
        // (0, 0, 350).
        glRotated(p[9], 1, 0, 0);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0x0F0F);
        glBegin(GL_LINES);
        glVertex3d(0, 0, 0);
        glVertex3d(0, 300, 0);
        glEnd();
        // Switched off again so that the arrow is not drawn dashed.
        glDisable(GL_LINE_STIPPLE);
        glPointSize(4.0f);
        glBegin(GL_POINTS);
        glVertex3d(0, 0, 0);
        glEnd();
        glPopMatrix();
    }
    slDrawArrowGL(toolPoint, direction, 100, 2);
    glEnable(GL_DEPTH_TEST);
    // Projected while the display turn is still on the stack, so that the pixel matches the
    // arrow's tool point; after the overlay begins or the matrix is popped it would not.
    const ViewWindowPoint w = ProjectToWindow(view, toolPoint);
    const int x = static_cast<int>(w.x + 0.5), y = static_cast<int>(w.y + 0.5);
    glPointSize(4.0f);
    if (BeginViewOverlay2D() == 0) {
        glBegin(GL_POINTS);
        glVertex2i(x, y);
        glEnd();
        if (view != nullptr && view->slView != nullptr) slDrawStringGL(view->slView, L"P", x, y + 5);
        EndViewOverlay2D();
    }
    glPopMatrix();
}

void FitAttachmentPreview(QxViewCtx* view) {
    const tagAttachment* a = IndexHeadPreviewAttachment();
    if (view == nullptr || a == nullptr) return;
    // The parts are not built here: until they exist, nothing is fitted and the view keeps its
    // camera.
    if (a->parts[0] == nullptr && a->parts[1] == nullptr) return;
    // Starting from the origin keeps it in the fitted box even when both parts lie to one side of
    // it.
    tagMinMax3 box{0, 0, 0, 0, 0, 0};
    for (int part = 0; part < 2; ++part) {
        tagMinMax3 b{};
        // A part without facets is skipped, and the other one alone decides the extent.
        if (!FacetBox(a->parts[part], b)) continue;
        // A turned part reaches as far as any of its eight corners, not only its two extremes.
        if (a->placement != nullptr) slRotate3DMinMaxD(&b, &a->placement->partTransforms[part]);
        Widen(box, {b.xmin, b.ymin, b.zmin});
        Widen(box, {b.xmax, b.ymax, b.zmax});
    }
    const tagSLm4x4s turn = TurnBy(-AttachmentDisplayAngle(*a), true);
    Widen(box, slMultiM3x3(qxpos{g_indexHeadParams[0], g_indexHeadParams[1], g_indexHeadParams[2]}, &turn));
    // A box that is flat in one axis is not used and the view stays as it is.
    if (box.xmax - box.xmin <= kTiny || box.ymax - box.ymin <= kTiny || box.zmax - box.zmin <= kTiny) return;
    const double fit[6] = {box.xmin, box.ymin, box.zmin, box.xmax, box.ymax, box.zmax};
    // The scope has to be a named object that lives until the fit returns; a temporary would be
    // destroyed before the call.
    ViewFitBoxScope scope(fit);
    FitViewToScene(view);
}

CQxOutlines& PreviewOutline() {
    static CQxOutlines outline;
    return outline;
}

PreviewOutlinePick& PreviewOutlineSelection() {
    return g_outlinePick;
}

long SetPreviewOutline(const std::vector<udefparam>& points) {
    PreviewOutline().Clear();
    PreviewOutline().Set(points);
    // The pick numbers refer to edges and elements of the old outline, so they are dropped with
    // it.
    g_outlinePick = {};
    return 0;
}

void DrawPreviewOutline(QxViewCtx*, long drawFlags) {
    const CQxOutlines& outline = PreviewOutline();
    // A pick pass draws only the selection form and leaves early, so the highlight does not add
    // hits of its own.
    if ((static_cast<uint32_t>(drawFlags) & kDrawPickBits) != 0) {
        outline.DrawSelection(CQxEdge::DRAW_ALL);
        return;
    }
    outline.Draw(CQxEdge::DRAW_ALL);
    // Element 0 stands for nothing picked, so the edge number alone never causes a highlight.
    if (g_outlinePick.element != 0)
        outline.DrawEdge(static_cast<long>(g_outlinePick.edge), static_cast<int>(g_outlinePick.element), true);
}

long PickPreviewOutline(QxViewCtx* view) {
    std::vector<PickHit> hits;
    const long result = EndViewPick(view, &hits);
    // Any result but 1 returns before the reset, so the previous selection survives it.
    if (result != 1) return result;
    g_outlinePick = {};
    for (const PickHit& hit : hits) {
        // The first name of a hit is the edge and the second the element; a name that is absent
        // counts as 0. Hits with more than two names are ignored.
        const unsigned long edge = hit.count > 0 ? hit.names[0] : 0;
        const unsigned long element = hit.count > 1 ? hit.names[1] : 0;
        if (hit.count > 2) continue;
        // The highest element wins, then the lowest edge: hits (edge 4, element 1), (2, 3) and (1,
        // 3) end as edge 1, element 3. While no element is found, each hit without one replaces
        // the last.
        const bool better = element > g_outlinePick.element ||
                            (element == g_outlinePick.element && edge < g_outlinePick.edge) ||
                            (element == 0 && g_outlinePick.element == 0);
        if (better) g_outlinePick = {edge, element};
    }
    return result;
}

void GetPreviewOutlineBounds(qxpos* min, qxpos* max) {
    if (min == nullptr || max == nullptr) return;
    *min = {0, 0, 0};
    *max = {1, 0, 1};
    const CQxOutlines& outline = PreviewOutline();
    // The start box of 0 to 1 in x and z only grows, so an empty outline still has a size and the
    // origin stays inside. Vertices from 5 to 20 in x and -3 to 8 in z give 0 to 20 and -3 to 8; y
    // stays 0.
    for (long i = 0; i < outline.GetCount(); ++i) {
        qxpos v{};
        if (!outline.GetVertex(i, v)) continue;
        min->x = std::min(min->x, v.x), min->z = std::min(min->z, v.z);
        max->x = std::max(max->x, v.x), max->z = std::max(max->z, v.z);
    }
}
