// Profile builder: a frustum from three sizes, a profile text file of from, line and arc commands, or a
// drawing's outline.
#include "cutsolid/slrevolved.h"
#include "cutsolid/slwireframe.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <new>
#include <string>
#include <vector>

#include "common/QxFile.h"
#include "cutsolid/facets/facetinternal.h"
#include "cutsolid/revolved/rvlinternal.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slutil.h"

using namespace cutsolid::revolved;

namespace {

enum ProfileCode {
    kXyPlane = 0,
    kXzPlane = 7,
    kFrom = 100,
    kLine = 101,
    kArcClw = 102,
    kArcCcw = 103,
    kArc3 = 104,
};

const tagSLdeflang kProfileWords[] = {
    {L"xzplane", kXzPlane, nullptr, 0}, {L"XZPLANE", kXzPlane, nullptr, 0},
    {L"zxplane", kXzPlane, nullptr, 0}, {L"ZXPLANE", kXzPlane, nullptr, 0},
    {L"xyplane", kXyPlane, nullptr, 0}, {L"XYPLANE", kXyPlane, nullptr, 0},
    {L"from", kFrom, nullptr, 0},       {L"FROM", kFrom, nullptr, 0},
    {L"line", kLine, nullptr, 0},       {L"LINE", kLine, nullptr, 0},
    {L"arcclw", kArcClw, nullptr, 0},   {L"ARCCLW", kArcClw, nullptr, 0},
    {L"arcccw", kArcCcw, nullptr, 0},   {L"ARCCCW", kArcCcw, nullptr, 0},
    {L"arc3", kArc3, nullptr, 0},       {L"ARC3", kArc3, nullptr, 0},
    {nullptr, 0, nullptr, 0},
};

constexpr long kBadItem = -101;
constexpr long kBadCount = -6;
constexpr size_t kLineChars = 255;

// One command of the file: from, line or arc with its values.
struct ProfileCommand {
    int code;
    double v[4];
};

bool StartsLikeNumber(const wchar_t* s) {
    return (*s >= L'0' && *s <= L'9') || *s == L'+' || *s == L'-';
}

// Reads every command of the file, checking each line as the first pass does.
long ReadCommands(const wchar_t* path, std::vector<ProfileCommand>& out) {
    if (path == nullptr || *path == 0) return -5;
    CQxFile file(932);
    if (!file.Open(path, CQxFile::ModeRead)) return -5;
    std::wstring text;
    std::vector<wchar_t> line(kLineChars + 1);
    std::vector<tagSLitem> items(SL_ITEM_COUNT);
    int lastDrawn = -1; // the last line or arc command, repeated by number lines
    long rc = 0;
    while (rc == 0 && file.ReadLine(text)) {
        const size_t n = text.size() < kLineChars ? text.size() : kLineChars;
        std::wmemcpy(line.data(), text.data(), n);
        line[n] = 0;
        // A cut through a word outside a comment (a value written past the line's end) would read a
        // wrong value: such a line is refused.
        if (text.size() > kLineChars && !std::iswspace(static_cast<wint_t>(text[kLineChars - 1])) &&
            !std::iswspace(static_cast<wint_t>(text[kLineChars])) &&
            std::wmemchr(line.data(), L'#', n) == nullptr) {
            rc = kBadItem;
            break;
        }
        const int count = slGetItem(line.data(), items.data(), L'#');
        if (count == 0) continue;
        if (count < 0) {
            rc = kBadItem;
            break;
        }
        const long row = slWhichWord(kProfileWords, items[0]);
        int code = row >= 0 ? kProfileWords[row].code : -1;
        int first = 1;
        if (code < 0) {
            if (!StartsLikeNumber(items[0]) || lastDrawn < 0) {
                rc = kBadItem;
                break;
            }
            code = lastDrawn;
            first = 0;
        }
        const int values = count - first;
        ProfileCommand cmd{code, {0, 0, 0, 0}};
        bool finite = true;
        for (int k = 0; k < values && k < 4; ++k) {
            cmd.v[k] = std::wcstod(items[first + k], nullptr);
            // A value with a tail (1,5 or 10mm) would be read only as far as it goes.
            finite = finite && cutsolid::facets::IsNumberText(items[first + k]) && std::isfinite(cmd.v[k]);
        }
        if (!finite) {
            // "nan" or an overflowing number: no outline can be built from it.
            rc = kBadItem;
            break;
        }
        switch (code) {
        case kXzPlane:
            if (count != 1) rc = kBadItem;
            continue;
        case kFrom:
            if (values != 2 || cmd.v[0] < 0.0 || cmd.v[1] != 0.0) rc = kBadItem;
            break;
        case kLine:
            if (values != 2) rc = kBadCount;
            lastDrawn = code;
            break;
        case kArcClw:
        case kArcCcw:
            if (values != 4) rc = kBadCount;
            lastDrawn = code;
            break;
        default: // the XY plane and three-point arcs are not supported
            rc = kBadItem;
            break;
        }
        if (rc == 0) out.push_back(cmd);
    }
    file.Close();
    return rc;
}

// Current and start point of a pass over the commands, in (x, z).
struct PassState {
    double x = 0.0, z = 0.0;
    double startX = -1.0, startZ = 0.0;
    bool sawFrom = false;
};

void AppendLine(double x0, double z0, double x1, double z1, long colour) {
    slRvl2Lines(RVL_LINE, qxpos{x0, 0, z0}, qxpos{x1, 0, z1}, qxpos{0, 0, 0}, static_cast<int32_t>(colour), 0,
                tagRvlAux{}, AppendRvlPiece, 1);
}

// Follows the commands from the state; with emit set every line and arc is appended to the target.
void RunPass(const std::vector<ProfileCommand>& cmds, PassState& s, bool emit, long colour,
             int32_t arcCount) {
    for (const ProfileCommand& c : cmds) {
        switch (c.code) {
        case kFrom:
            s.x = s.startX = c.v[0];
            s.z = s.startZ = c.v[1];
            s.sawFrom = true;
            break;
        case kLine:
            if (emit) AppendLine(s.x, s.z, c.v[0], c.v[1], colour);
            s.x = c.v[0];
            s.z = c.v[1];
            break;
        case kArcClw:
        case kArcCcw:
            if (emit) {
                // Clockwise with X to the right and Z upward is the direction of increasing angle.
                const int32_t kind = c.code == kArcClw ? RVL_ARC_CCW : RVL_ARC_CW;
                slRvl2Lines(kind, qxpos{s.x, 0, s.z}, qxpos{c.v[0], 0, c.v[1]},
                            qxpos{s.x + c.v[2], 0, s.z + c.v[3]}, static_cast<int32_t>(colour), 0,
                            tagRvlAux{}, AppendRvlPiece, arcCount);
            }
            s.x = c.v[0];
            s.z = c.v[1];
            break;
        default:
            break;
        }
    }
}

long BuildFromProfileFile(tagRvls* rvl, const wchar_t* path, long colour) {
    std::vector<ProfileCommand> cmds;
    long rc = ReadCommands(path, cmds);
    if (rc != 0) return rc;
    PassState s;
    RunPass(cmds, s, false, colour, rvl->stepCount);
    // Without a start point the closing lines would run to x = -1, off the half plane.
    if (!s.sawFrom) return kBadItem;
    const bool closed = s.x == s.startX && s.z == s.startZ;
    RunPass(cmds, s, true, colour, rvl->stepCount);
    if (!closed) {
        // An open outline is closed through the origin on the axis, then back to its start.
        if (s.x != 0.0 || s.z != 0.0) {
            AppendLine(s.x, s.z, 0.0, 0.0, colour);
            s.x = s.z = 0.0;
        }
        if (s.x != s.startX || s.z != s.startZ) AppendLine(s.x, s.z, s.startX, s.startZ, colour);
    }
    if (RvlAppendDropped()) return -6;
    if (rvl->forms != nullptr && RvlOrientation(rvl->forms) < 0.0) return slReverseRvl(rvl, RVL_NRM_KEEP);
    return 0;
}

void BuildFrustum(double a, double b, double c, long colour) {
    AppendLine(0, 0, b / 2, 0, colour);
    AppendLine(b / 2, 0, a / 2, c, colour);
    AppendLine(a / 2, c, 0, c, colour);
    AppendLine(0, c, 0, 0, colour);
}

// The profile of an STL mesh: the mesh read with the colour, turned into its outer half-plane loop.
long BuildFromStl(tagRvls* rvl, const wchar_t* path, long colour) {
    SLfacet* mesh = slCreateFacet();
    if (mesh == nullptr) return -6;
    long rc = slBuildFacetSTL(mesh, path, colour, {0, 0, 0});
    if (rc == 0) rc = CnvToRvlProfile(rvl, mesh, 2, 0.0);
    slDestroyFacet(mesh);
    return rc;
}

// The outline of a drawing (X along the axis, Y the radius), laid against the axis end.
long BuildFromDxf(tagRvls* rvl, const wchar_t* path, long colour) {
    if (path == nullptr) return -5;
    tagWireframe* wireframe = slCreateWireFrame();
    if (wireframe == nullptr) return -6;
    std::wstring name(path);
    long rc = slBuildWireFrameDXF(wireframe, nullptr, name.data());
    if (rc == 0) rc = slMakeWireframeOnLineList(wireframe, 0, rvl->subGrid);
    if (rc == 0) rc = slChangRotOneLineWireFrame(wireframe, WF_CW);
    if (rc == 0) rc = slCnvWireFrameToRvl(rvl, wireframe, 101, 1);
    slDestroyWireFrame(wireframe);
    if (rc == 0) slUnitColorRvl(rvl, colour);
    return rc;
}

} // namespace

long slBuildRvl(tagRvls* rvl, long kind, double a, double b, double c, const wchar_t* path, long colour) {
    if (rvl == nullptr) return -1;
    rvl->color = static_cast<int32_t>(colour);
    // A profile the solid still holds goes back to the pool rather than being lost.
    if (rvl->forms != nullptr) slFreeRvlForm(rvl->forms);
    rvl->forms = nullptr;
    SetRvlAppendTarget(&rvl->forms);
    long rc = 0;
    try {
        switch (kind) {
        case RVL_BUILD_FRUSTUM:
            // A size below zero turns the outline round or puts it beyond the axis; one that is no
            // number leaves part of an outline, its pieces being skipped.
            if (!(a >= 0 && b >= 0 && c >= 0) || !std::isfinite(a) || !std::isfinite(b) ||
                !std::isfinite(c)) {
                rc = -101;
                break;
            }
            BuildFrustum(a, b, c, colour);
            if (RvlAppendDropped()) rc = -6;
            break;
        case RVL_BUILD_PROFILE_FILE:
            rc = BuildFromProfileFile(rvl, path, colour);
            break;
        case RVL_BUILD_STL:
            rc = BuildFromStl(rvl, path, colour);
            break;
        case RVL_BUILD_DXF:
            rc = BuildFromDxf(rvl, path, colour);
            break;
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        rc = -6;
    }
    SetRvlAppendTarget(nullptr);
    if (rc != 0 && rvl->forms != nullptr) {
        slFreeRvlForm(rvl->forms);
        rvl->forms = nullptr;
    }
    return rc;
}
