/*
 * Writes the displayed tool path as a DXF drawing, with tool trace circles and hole circles added
 * according to the simulation settings. WriteToolPathDxf rebuilds the path coloured by tool, walks
 * its stored entries through a ToolPathWriter, writes the file and rebuilds the display in the
 * user's own colours. Points are first shifted by the drawing origin and then turned by the plane
 * transform, and the holes go through the same two steps so that they fit the path. The writer
 * carries the previous point and the current layer from entry to entry, so the entries must arrive
 * in path order.
 */
#include "nckernel/dxf/ToolPathDxf.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dxf/DxfCtrl.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/guiapi/GuiCutColours.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/ToolPathDisplay.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/ToolTraceCircles.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/ToolPathSegments.h"

#include "common/QxFormat.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "toolform/qxlholelist.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double kTiny = 1e-10;
constexpr int32_t kNullPath = -5;
constexpr int32_t kNoToolPath = -9998;
constexpr int32_t kWriteFailed = -1;
constexpr long kOriginNullPath = 0x100010B;
constexpr long kOriginNoStore = 0x200010B;
constexpr long kOriginNoView = 0x300010B;
constexpr int kPathKindToolPathDxf = 12;
constexpr int kHoleColourEntry = 20;
constexpr int kHoleErrorColourEntry = 21;

struct Rgb {
    uint8_t r, g, b;
};

// The AutoCAD colour index palette, 1 to 255 (slot 0 unused): seven named colours, two greys, 24
// hue rows of five brightness levels each in a full and a pale form, and six grey steps.
std::array<Rgb, 256> BuildAciPalette() {
    std::array<Rgb, 256> p{};
    // Entry 7 is held as black, so a colour of 0, 0, 0 finds index 7 as an exact match.
    const Rgb named[10] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0},  {0, 255, 0},     {0, 255, 255},
                           {0, 0, 255},   {255, 0, 255}, {0, 0, 0},      {128, 128, 128}, {192, 192, 192}};
    for (int i = 1; i < 10; ++i)
        p[static_cast<size_t>(i)] = named[i];
    const double levels[5] = {255, 204, 153, 127, 76};
    for (int i = 10; i < 250; ++i) {
        // The tens give the hue row and the units the step within it. Index 34 is row 2, step 4:
        // level 153 and hue 0.5, so sector 0 with f 0.5, which gives 153, 76, 0 after rounding
        // down.
        const int hue = (i - 10) / 10, step = (i - 10) % 10;
        const double v = levels[step / 2];
        // Rows lie 15 degrees apart and a sector spans 60, so h runs from 0 to 5.75 and the
        // default case below handles sector 5.
        const double h = hue * 15.0 / 60.0;
        const int sector = static_cast<int>(h);
        const double f = h - sector;
        double c[3] = {};
        switch (sector) {
        case 0: c[0] = v, c[1] = v * f, c[2] = 0; break;
        case 1: c[0] = v * (1 - f), c[1] = v, c[2] = 0; break;
        case 2: c[0] = 0, c[1] = v, c[2] = v * f; break;
        case 3: c[0] = 0, c[1] = v * (1 - f), c[2] = v; break;
        case 4: c[0] = v * f, c[1] = 0, c[2] = v; break;
        default: c[0] = v, c[1] = 0, c[2] = v * (1 - f); break;
        }
        uint8_t out[3];
        for (int k = 0; k < 3; ++k) {
            const double full = std::floor(c[k]);
            // Odd steps are the pale form, moved halfway towards the level: index 10 is 255, 0, 0
            // and index 11 becomes 255, 127, 127.
            out[k] = static_cast<uint8_t>(step % 2 == 0 ? full : std::floor(full + (v - full) / 2));
        }
        p[static_cast<size_t>(i)] = {out[0], out[1], out[2]};
    }
    const uint8_t greys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        p[static_cast<size_t>(250 + i)] = {greys[i], greys[i], greys[i]};
    return p;
}

const std::array<Rgb, 256>& AciPalette() {
    static const std::array<Rgb, 256> palette = BuildAciPalette();
    return palette;
}

tagSLm4x4s FromRows(const double m[16]) {
    tagSLm4x4s t;
    // The values are copied row by row without transposing, so a matrix with its translation in
    // the last column must be transposed before it comes here.
    std::memcpy(&t.m[0][0], m, sizeof t.m);
    return t;
}

qxpos Sub(const qxpos& a, const qxpos& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

qxpos Plus(const qxpos& a, const qxpos& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

qxpos Cross(const qxpos& a, const qxpos& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool SamePoint(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) <= kTiny && std::fabs(a.y - b.y) <= kTiny && std::fabs(a.z - b.z) <= kTiny;
}

int32_t ColourIndexOfEntry(int entry) {
    const tagColorMap* map = KernelColorMap();
    // Without a colour map, or with an entry outside it, the layer falls back to black.
    if (!map || entry < 0 || entry >= kColorMapEntries) return NearestDxfColorIndex(0, 0, 0);
    return NearestDxfColorIndex(map[entry].red, map[entry].green, map[entry].blue);
}

// The origin of the drawing: the work coordinate's offsets with its U, V, W offsets folded onto
// their base axes, halved X under diameter programming, turned into the machine frame off the XY
// base plane.
qxpos DrawingOrigin(int32_t workCoord) {
    // A number outside the work coordinate table gives a zero origin, so the drawing keeps the
    // coordinates of the path.
    if (workCoord < 1 || workCoord >= kWorkCoordCount) return {0, 0, 0};
    const WorkCoordEntry& w = WorkCoordinateTable()[workCoord];
    double o[3] = {w.offset[0], w.offset[1], w.offset[2]};
    const NcMachineAxes& axes = GetNcMachineAxes();
    for (int i = 3; i < kNcAxisCount; ++i) {
        const NcAxisRecord& a = axes.axes[i];
        if (a.letter != L'U' && a.letter != L'V' && a.letter != L'W') continue;
        // Base axis codes 0x38, 0x39 and 0x3A select o[0], o[1] and o[2]; an axis with another
        // base is left out. U, V and W read offsets 6, 7 and 8.
        const int base = a.baseAxis - 0x38;
        if (base >= 0 && base < 3) o[base] += w.offset[6 + (a.letter - L'U')];
    }
    // The halving comes after the folding, so an offset folded onto X is halved with it: 20 plus 4
    // gives 12.
    if (GetCoordinateState().DiameterProgramming) o[0] /= 2.0;
    if (MachinePlane() != 10) {
        const double* m = CurrentChannelState().angleMatrix;
        // The loop overwrites o row by row, so the old values are kept aside; without the copies
        // the second row would use the new X.
        const double x = o[0], y = o[1], z = o[2];
        for (int r = 0; r < 3; ++r)
            o[r] = m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3];
    }
    return {o[0], o[1], o[2]};
}

// Converts the walked tool path into shapes of the drawing.
class ToolPathWriter {
public:
    ToolPathWriter(CDxfCtrl& ctrl, int32_t planeAndFlags, const qxpos& origin, const QxViewCtx* view)
        : m_ctrl(ctrl), m_plane(planeAndFlags & kToolPathDxfPlaneMask),
          m_noRapid((planeAndFlags & kToolPathDxfNoRapid) != 0), m_origin(origin),
          m_transform(ToolPathDxfTransform(m_plane)) {
        // The hide lists are consulted whether or not the view's filter is on.
        if (view) {
            for (int i = 0; i < kToolPathHideLists; ++i)
                m_filter.hideLists[i] = view->hideLists[i];
            m_filter.filterOn = 1;
        }
    }

    // Adapter for the callback of WalkPathPointList: context is the writer, and returning true
    // keeps the walk going even after entries that draw nothing.
    static bool Visit(const uint8_t* header, const double* points, int32_t count, void* context) {
        static_cast<ToolPathWriter*>(context)->Entry(header, points, count);
        return true;
    }

private:
    // The result is shifted but not yet turned. m_previous is kept in the same state, so Turn has
    // to be applied exactly once, when a shape is made.
    qxpos Point(const double* points, int32_t i) const {
        return Sub(qxpos{points[3 * i], points[3 * i + 1], points[3 * i + 2]}, m_origin);
    }
    qxpos Turn(const qxpos& p) const { return slMultiM3x3(p, &m_transform); }

    void Entry(const uint8_t* header, const double* points, int32_t count) {
        const uint8_t kind = header[kSegmentKindByte];
        // Such entries are ignored entirely: they do not move the previous point either.
        if (kind >= 5 || count < 1) return;
        const qxpos last = Point(points, count - 1);
        const ToolPathAttributes a = GetToolPathAttributes(header);
        tagSegmentAttr attr;
        const int32_t fields[6] = {a.toolNo, a.workCoord, a.plane, a.modal, a.displayClass, a.displayFlags};
        std::memcpy(attr.value, fields, sizeof attr.value);
        const bool rapid = kind == 2 || kind == 4;
        if (IsToolPathSegmentHidden(&m_filter, attr) || (rapid && m_noRapid)) {
            // A skipped move still moves the previous point, so the next visible move starts where
            // the tool really is and not at the end of the last drawn one.
            m_previous = last;
            return;
        }
        // Kind 0 draws nothing and only sets the point from which the next move starts.
        if (kind != 0) {
            const uint8_t colour = header[kSegmentColourByte];
            // Only kinds 3 and 4 can open a layer; kinds 1 and 2 go to the current one and are
            // dropped while there is none. Returning to an earlier colour opens a new layer, so
            // colours 4, 6, 4 give layers 1, 2 and 3. The initial -1 equals no byte, so the first
            // colour always opens one.
            if ((kind == 3 || kind == 4) && colour != m_layerColour) NewLayer(colour);
            if (m_layer) AddShapes(header, points, count, rapid ? L"DASHED" : L"", a.modal);
        }
        m_previous = last;
        m_noPrevious = false;
    }

    void NewLayer(uint8_t colour) {
        ++m_layerCounter;
        m_layer = m_ctrl.GetLayer(FormatToWstringIntLit(L"%d", m_layerCounter));
        m_layer->lineType = L"Continuous";
        m_layer->colour = ColourIndexOfEntry(colour);
        m_layerColour = colour;
    }

    void Add(std::unique_ptr<CDxfShape> shape, const wchar_t* lineType) {
        shape->lineType = lineType;
        m_layer->AddShape(std::move(shape));
    }

    void AddShapes(const uint8_t* header, const double* points, int32_t count, const wchar_t* lineType, int32_t motion) {
        const qxpos end = Point(points, count - 1);
        // A single point with one of the two low motion bits set is a straight move from the
        // previous point. At the start of the path there is no such point, so only the position is
        // remembered.
        if (count == 1 && (motion & 3) != 0) {
            if (!m_noPrevious) Add(std::make_unique<CDxfLine>(Turn(m_previous), Turn(end)), lineType);
            return;
        }
        // The position of the motion record is copied out of the header bytes with memcpy, because
        // the byte pointer does not guarantee the alignment of an int64_t.
        int64_t offset;
        std::memcpy(&offset, header + 32, sizeof offset);
        mof_records head;
        double values[kMofMaxValues + 1] = {};
        // A record that cannot be read leaves only the drawn points: they become a polyline.
        if (getmofrec(offset, &head, values) != 0 || !IsPlainArc(head, values)) {
            AddPolyline(points, count, lineType);
            return;
        }
        AddArc(head, values, points, count, lineType);
    }

    static bool IsPlainArc(const mof_records& head, const double* v) {
        const bool arcType = (head.kind >= 5 && head.kind <= 7) || (head.kind >= 9 && head.kind <= 11);
        // The value count is tested as well because the buffer starts zeroed: a short record would
        // otherwise pass the two zero tests with values it never had.
        return arcType && head.ValueCount() >= 12 && std::fabs(v[9]) < kTiny && std::fabs(v[11]) < kTiny;
    }

    void AddPolyline(const double* points, int32_t count, const wchar_t* lineType) {
        auto polyline = std::make_unique<CDxfPolyline>();
        // In DXF, flag 8 marks a 3D polyline, and its vertices carry the matching flag 32. The
        // vertices follow as separate shapes, so nothing else may be added to the layer before the
        // closing CDxfSeqEnd.
        polyline->flags = 8;
        Add(std::move(polyline), lineType);
        // The first entry of a path has no earlier point: its own points start the polyline.
        if (!m_noPrevious) m_layer->AddShape(std::make_unique<CDxfVertex>(Turn(m_previous), 32));
        for (int32_t i = 0; i < count; ++i)
            m_layer->AddShape(std::make_unique<CDxfVertex>(Turn(Point(points, i)), 32));
        m_layer->AddShape(std::make_unique<CDxfSeqEnd>());
    }

    void AddArc(const mof_records& head, const double* v, const double* points, int32_t count, const wchar_t* lineType) {
        // For an opening arc of kinds 9 to 11 this makes the start equal to q, so the cross
        // product vanishes and the arc is written as a polyline.
        const qxpos s = m_noPrevious ? Point(points, 0) : m_previous;
        const qxpos e = Point(points, count - 1);
        // The record gives the centre relative to the arc's end. The end is already shifted by the
        // origin, so the centre needs no shift of its own.
        const qxpos c = Plus(e, qxpos{v[6], v[7], v[8]});
        qxpos f = s, g = e, q = Point(points, 0);
        // A DXF arc runs counterclockwise about its normal. Kinds up to 7 are therefore written
        // from end to start, with q the point just before the end; the others run from the start
        // with q the first point. Either way q is the neighbour of f on the arc, and the cross
        // product of the two radii gives the matching normal.
        if (head.kind <= 7) {
            f = e;
            g = s;
            q = count >= 2 ? Point(points, count - 2) : s;
        }
        // The points are turned before the cross product, so the normal comes out in the drawing's
        // frame, like the centre.
        f = Turn(f), g = Turn(g), q = Turn(q);
        const qxpos tc = Turn(c);
        const qxpos n = Cross(Sub(f, tc), Sub(q, tc));
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // An arc whose points lie on one line with its centre has no plane: its points are written.
        if (!(length > kTiny)) {
            AddPolyline(points, count, lineType);
            return;
        }
        // Adding 0 turns the cross product's negative zeros into zeros, so files read 0.000000.
        const qxpos normal{n.x / length + 0.0, n.y / length + 0.0, n.z / length + 0.0};
        // With a plane selected, only arcs facing straight along Z, in either direction, remain
        // arcs; tilted ones become polylines. Plane code 0 accepts any normal.
        if (m_plane != 0 && std::fabs(1.0 - std::fabs(normal.z)) > kTiny) {
            AddPolyline(points, count, lineType);
            return;
        }
        // Coinciding ends mean a full turn, which an arc entity with equal angles could not
        // express. The radius is the distance between the record's first two value pairs: (0, 0)
        // and (3, 4) give 5.
        if (SamePoint(f, g)) {
            const double r = std::sqrt((v[3] - v[1]) * (v[3] - v[1]) + (v[2] - v[0]) * (v[2] - v[0]));
            Add(std::make_unique<CDxfCircle>(r, tc, normal), lineType);
            return;
        }
        auto arc = std::make_unique<CDxfArc>();
        arc->SetFromPoints(f, g, tc, normal);
        Add(std::move(arc), lineType);
    }

    CDxfCtrl& m_ctrl;
    int32_t m_plane;
    bool m_noRapid;
    qxpos m_origin;
    tagSLm4x4s m_transform;
    QxViewCtx m_filter;
    qxpos m_previous{0, 0, 0};
    bool m_noPrevious = true;
    int32_t m_layerCounter = 0;
    int32_t m_layerColour = -1;
    CDxfLayer* m_layer = nullptr;
};

} // namespace

// The distance is the sum of the three channel differences, and a tie keeps the lower index. Pure
// red matches both 1 and 10 and returns 1; 250, 0, 0 has distance 5 to index 1 and returns it too.
// Index 0 is never returned.
int32_t NearestDxfColorIndex(uint8_t red, uint8_t green, uint8_t blue) {
    const auto& p = AciPalette();
    int32_t best = 1, bestDistance = -1;
    for (int32_t i = 1; i < 256; ++i) {
        const Rgb& c = p[static_cast<size_t>(i)];
        const int32_t d = std::abs(red - c.r) + std::abs(green - c.g) + std::abs(blue - c.b);
        if (d == 0) return i;
        if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

tagSLm4x4s ToolPathDxfTransform(int32_t planeCode) {
    tagSLm4x4s p;
    BuildPlaneTypeMatrix(planeCode & kToolPathDxfPlaneMask, p);
    // On the XY base plane the angle matrix plays no part and the plane matrix alone is enough.
    if (MachinePlane() == 10) return p;
    double inverse[16], turned[16];
    InvertMatrix4(inverse, CurrentChannelState().angleMatrix);
    // The angle matrix keeps its translation in the last column while tagSLm4x4s keeps it in the
    // fourth row, hence the transposing before FromRows.
    TransposeMatrix4(turned, inverse);
    return slM4x4Concate(FromRows(turned), p);
}

void AddHoleCirclesToDxf(CDxfCtrl& ctrl, const CDxfLineType* lineType, int32_t planeCode, const qxpos& origin) {
    tagHoleList* list = GetKernelHoleList();
    if (!GetGuiSimSettings().holeCheck || !list) return;
    bool any = false;
    for (int g = 0; g < kHoleGroupCount && !any; ++g)
        for (long c = 0; c < list->groups[g].count && !any; ++c)
            any = list->groups[g].buckets && list->groups[g].buckets[c];
    if (!any) return;
    const tagSLm4x4s t = ToolPathDxfTransform(planeCode);
    for (int g = 0; g < kHoleFreeGroup; ++g) {
        const tagHoleGroup& group = list->groups[g];
        if (!group.buckets) continue;
        // The cells form an n by n grid. The second limit keeps the index within the cells that
        // the group reports.
        for (long c = 0; c < group.n * group.n && c < group.count; ++c) {
            for (tagHole* hole = group.buckets[c]; hole; hole = hole->next) {
                // Holes with the low state bit set get no circle. SetCurrentHoleDir sets that bit
                // with both of its states, 1 and 3, so holes of a direction selected there are
                // left out.
                if (hole->state & 1) continue;
                const bool failed = hole->flags != 0;
                CDxfLayer* layer = ctrl.GetLayer(failed ? L"HoleError" : L"Hole");
                layer->lineType = lineType ? lineType->name : std::wstring();
                layer->colour = ColourIndexOfEntry(failed ? kHoleErrorColourEntry : kHoleColourEntry);
                // The centre is shifted and then turned like the path's points. The direction
                // below is only turned, since a shift would falsify it.
                const qxpos centre = slMultiM3x3(Sub(hole->first, origin), &t);
                const qxpos normal = slMultiM3x3(qxlGetDirectionHole(hole), &t);
                layer->AddShape(std::make_unique<CDxfCircle>(hole->maxToolDia / 2.0, centre, normal));
            }
        }
    }
}

// Returns 0 on success, -5 for a null path, -9998 without an active view or a stored path, and -1
// when the file could not be written. The first two checks come before the kernel path and the
// display are touched.
int32_t WriteToolPathDxf(const wchar_t* path, int32_t planeAndFlags, int32_t workCoord) {
    CDxfCtrl ctrl;
    if (path == nullptr) {
        SetMessageOrigin(kOriginNullPath);
        return kNullPath;
    }
    const int active = GetKernelViewTable().active;
    const QxViewCtx* view = GetKernelView(active);
    if (!view) {
        SetMessageOrigin(kOriginNoView);
        return kNoToolPath;
    }
    SetKernelPath(kPathKindToolPathDxf, 4, path, kPathStore | kPathDeriveFolder);

    // Tool colours for the layers: the path is rebuilt coloured by tool, then the user's mode returns.
    int16_t& colourMode = GetGuiSimSettings().lineColorMode;
    const int16_t savedMode = colourMode;
    colourMode = 1;
    RebuildToolPathDisplay();
    // The mode is restored before the first possible return. The display itself stays coloured by
    // tool until the next rebuild, so both exits below rebuild it.
    colourMode = savedMode;

    if (!GetPathPointListFirstBlock()) {
        SetMessageOrigin(kOriginNoStore);
        RebuildToolPathDisplay();
        return kNoToolPath;
    }
    // The pointer is used again for the hole layers at the end, so it has to stay valid across the
    // second AddLineType.
    const CDxfLineType* continuous = ctrl.AddLineType(0);
    ctrl.AddLineType(1);
    const int32_t plane = planeAndFlags & kToolPathDxfPlaneMask;
    const qxpos origin = DrawingOrigin(workCoord);
    ToolPathWriter writer(ctrl, planeAndFlags, origin, view);
    // The walk must come before the final rebuild: the writer opens its layers by the colour bytes
    // of the entries, and these stand for tools only until then.
    WalkPathPointList(&ToolPathWriter::Visit, &writer);
    if (GetGuiSimSettings().radiusShow != 0) AddTraceCirclesToDxf(ctrl, L"ToolRadius", view, planeAndFlags, origin);
    AddHoleCirclesToDxf(ctrl, continuous, planeAndFlags, origin);
    // A drawing that could not be written is a failure for the caller to report, not a success.
    const int32_t written = ctrl.Write(path, plane != 0 ? 1 : 0);
    // The rebuild runs whether or not the writing succeeded, so a failed export also leaves the
    // user's colours on screen.
    RebuildToolPathDisplay();
    return written != 0 ? kWriteFailed : 0;
}
