// Face mills and chamfer tools with a tip: their tip and shank solids, the facet sets combined with the
// holder, and their drawing.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/slcolor.h"
#include "cutsolid/slfacetdisplay.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "toolform/toolform.h"
#include "toolform/toolshape/ShowMode.h"
#include "toolform/toolshape/ToolShapeBuild.h"
#include "toolform/toolshape/ToolShapeEx.h"

namespace {

// Profiles a dialog passes unchecked: every value finite and of a size a tool can have.
bool UsableLine(const std::vector<udefps>& line) {
    return std::all_of(line.begin(), line.end(),
                       [](const udefps& e) { return std::isfinite(e.value) && std::fabs(e.value) < 1e7; });
}

// Fewer than two points make no outline: the solid would keep the sections it had (a new solid's
// default ring), a stand-in that cuts and boxes where no tool is.
bool HasOutline(const std::vector<udefps>& line) {
    return ConvertUdefps(line).size() >= 2;
}

} // namespace

long tagToolList::BuildShapeEx() {
    if (!IsUserDefToolEx() || IsFacemillParamMinus()) return -1001;
    if (!UsableLine(tipline) || !UsableLine(shankline)) return -1001;
    DeleteShapeCoreEx();
    const long reshaped = ReshapeLine();
    if (reshaped != 0 && !bShowErrorReshape) return reshaped;
    // The reshaped profile drives the solid; the profile as defined is kept for display.
    if (reshapedtip.empty() && !HasOutline(tipline)) {
        DeleteShape();
        return -1001;
    }
    edgeshape = new CQxlToolShapeEx;
    const long edge =
        reshapedtip.empty() ? edgeshape->Set(tipline) : edgeshape->Set(reshapedtip, ConvertUdefps(tipline));
    // A profile on the axis revolves into no surface: no mesh, and the box the solid starts with.
    if (edge != 0 || edgeshape->facet == nullptr) {
        DeleteShape();
        return edge != 0 ? edge : -1001;
    }
    if (reshapedshank.empty() && !HasOutline(shankline)) return -1001;
    shankshape = new CQxlToolShapeEx;
    const long shank = reshapedshank.empty() ? shankshape->Set(shankline)
                                             : shankshape->Set(reshapedshank, ConvertUdefps(shankline));
    if (shank != 0 || shankshape->facet == nullptr) {
        delete shankshape;
        shankshape = nullptr;
        return shank != 0 ? shank : -1001;
    }
    return 0;
}

long tagToolList::BuildShapeFacetEx() {
    if (!IsUserDefToolEx() || shape == nullptr) return -1001;
    delete facets;
    facets = new CQxlToolFacetsEx;
    const tagfacets* holder = shape->holderfacet;
    const tagfacets* edge = edgeshape ? edgeshape->GetFacet() : nullptr;
    const tagfacets* shank = shankshape ? shankshape->GetFacet() : nullptr;
    if (edgeshape) facets->tool = toolshape::UnionFacets(edge, shank);
    facets->whole = toolshape::UnionFacets(facets->tool, holder);
    facets->shankholder = toolshape::UnionFacets(shank, holder);
    toolshape::FinishJoinedFacets(facets->tool, edge, shank);
    toolshape::FinishJoinedFacets(facets->whole, facets->tool, holder);
    toolshape::FinishJoinedFacets(facets->shankholder, shank, holder);
    return 0;
}

bool tagToolList::BuildEdgeVolumeEx(std::vector<tagfacets*>& out, const qxpos& from, const qxpos& to,
                                    const tagSLm4x4s& posture) {
    return BuildVolumeEx(out, edgeshape, from, to, posture, cutcolor);
}

bool tagToolList::BuildEdgeVolumeEx(std::vector<tagfacets*>& out, const qxpos& from, const qxpos& to,
                                    const tagSLm4x4s& posture, long attr) {
    return BuildVolumeEx(out, edgeshape, from, to, posture, attr);
}

bool tagToolList::BuildShankVolumeEx(std::vector<tagfacets*>& out, const qxpos& from, const qxpos& to,
                                     const tagSLm4x4s& posture, long attr) {
    return BuildVolumeEx(out, shankshape, from, to, posture, attr);
}

bool tagToolList::BuildVolumeEx(std::vector<tagfacets*>& out, CQxlToolShapeEx* solid, const qxpos& from,
                                const qxpos& to, const tagSLm4x4s& posture, long attr) {
    out.clear();
    if (solid == nullptr) return false;
    // Normals turned inward: the volume is subtracted from the stock.
    solid->BuildVolumeFacet(from, to, posture, attr, true);
    return GetVolumeEx(out, solid);
}

bool tagToolList::GetVolumeEx(std::vector<tagfacets*>& out, const CQxlToolShapeEx* solid) const {
    out.clear();
    if (solid == nullptr || solid->GetVolumeCount() == 0) return false;
    const tagSLm4x4s toWorld = solid->GetMatrixToWCS();
    for (const tagfacets* set : {solid->frontvolume, solid->backvolume}) {
        if (set == nullptr) continue;
        tagfacets* copy = slCopyFacets(set);
        if (copy == nullptr) continue;
        slMultiM4x4Facets(copy, &toWorld);
        out.push_back(copy);
    }
    return !out.empty();
}

bool tagToolList::GetEdgeVolumeMatrixToWCS(tagSLm4x4s& out) const {
    if (edgeshape == nullptr) return false;
    out = edgeshape->GetMatrixToWCS();
    return true;
}

bool tagToolList::GetShankVolumeMatrixToWCS(tagSLm4x4s& out) const {
    if (shankshape == nullptr) return false;
    out = shankshape->GetMatrixToWCS();
    return true;
}

void tagToolList::ClearEdgeVolumeEx() {
    if (edgeshape) edgeshape->ClearVolumeFacet();
}

void tagToolList::ClearShankVolumeEx() {
    if (shankshape) shankshape->ClearVolumeFacet();
}

long tagToolList::CheckRampingAngle1(const qxpos& move, const tagSLm4x4s& posture) const {
    if (checkramping == 0 || type != kToolFaceMill) return 0;
    const qxpos axis = slMultiM3x3(qxpos{0, 0, -1}, &posture);
    const double la = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const double lm = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
    if (la <= 0 || lm <= 0) return 0;
    const double c = std::clamp((axis.x * move.x + axis.y * move.y + axis.z * move.z) / (la * lm), -1.0, 1.0);
    const double a = std::acos(c) * 57.29577951308232;
    if (std::fabs(a) < 1e-10 || std::fabs(a - 90) < 1e-10 || a <= 0 || a >= 90) return 0;
    // A descent equal to the limit already fails.
    return 90 - a - rampingangle > -1e-10 ? -1 : 0;
}

long tagToolList::CheckRampingAngle2(const qxpos& move, const tagSLm4x4s& posture) const {
    if (checkramping == 0 || type != kToolFaceMill) return 0;
    const qxpos local = slMultiM3x3(move, &posture);
    const double h = std::hypot(local.x, local.y), v = local.z;
    if (std::fabs(h) < 1e-10 || std::fabs(v) < 1e-10 || v > 0) return 0;
    const double descent = std::atan(std::fabs(v) / h) * 57.29577951308232;
    return descent + 1e-10 > rampingangle ? -1 : 0;
}

qxpos tagToolList::GetEdgeShapeVertexPos(unsigned long col, unsigned long step) const {
    return edgeshape ? edgeshape->GetToolVertexPos(col, step) : qxpos{0, 0, 0};
}

const qxpos* tagToolList::GetEdgeShapeVertexNrms(unsigned long col, unsigned long step) const {
    return edgeshape ? edgeshape->GetToolVertexNrms(col, step) : nullptr;
}

long tagToolList::GetEdgeShapeVertexCount() const {
    return edgeshape ? edgeshape->GetToolVertexCount() : 0;
}

void tagToolList::DrawVolume(long flags, bool shaded) const {
    if (edgeshape) edgeshape->DrawVolumeFacet(flags, shaded);
}

void tagToolList::DumpEdgeVolumeFacet() const {
    DumpEdgeVolumeFacet(L"", L"Edge-FrontVolumeFacet", L"Edge-BackVolumeFacet");
}

void tagToolList::DumpEdgeVolumeFacet(const std::wstring& folder, const std::wstring& front,
                                      const std::wstring& back) const {
    if (edgeshape) edgeshape->DumpVolumeFacet(folder, front, back);
}

void tagToolList::DumpShankVolumeFacet() const {
    DumpShankVolumeFacet(L"", L"Shank-FrontVolumeFacet", L"Shank-BackVolumeFacet");
}

void tagToolList::DumpShankVolumeFacet(const std::wstring& folder, const std::wstring& front,
                                       const std::wstring& back) const {
    if (shankshape) shankshape->DumpVolumeFacet(folder, front, back);
}

void tagToolList::DumpEdgeBuildVolume() const {
    if (edgeshape) edgeshape->DumpOutBuildVolume();
}

void tagToolList::DumpShankBuildVolume() const {
    if (shankshape) shankshape->DumpOutBuildVolume();
}

namespace toolshape {

long BeginToolShow(long flags) {
    const long mode = (flags & 0x10) ? 257 : 258;
    slRender(mode);
    if (flags & 0x20) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    }
    return mode;
}

void EndToolShow(long flags) {
    if (!(flags & 0x20)) return;
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

} // namespace toolshape

void tagToolList::Draw(long flags, long edgecolor, long shankcolor, long holdercolor) const {
    const long mode = toolshape::BeginToolShow(flags);
    const bool shaded = (flags & 0x10) != 0;
    auto drawSolid = [&](const CQxlToolShapeEx* solid, long colour) {
        slSetColor(static_cast<int>(colour));
        solid->DrawFacet(shaded);
    };
    if ((flags & 0x1) && edgeshape) {
        drawSolid(edgeshape, edgecolor);
        if (shankshape) drawSolid(shankshape, shankcolor);
    }
    if ((flags & 0x2) && shape) {
        slSetColor(static_cast<int>(holdercolor));
        slShowFacets(shape->holderfacet, mode);
    }
    toolshape::EndToolShow(flags);
}

void tagToolList::DrawOutline(long edgecolor, long shankcolor) const {
    if (!edgeshape) return;
    // A tip that could not be reshaped is shown in the warning colour.
    slSetColor(static_cast<int>(reshapedtip.empty() ? 6 : edgecolor));
    edgeshape->DrawSection(0);
    edgeshape->DrawSection(18);
    if (shankshape) {
        slSetColor(static_cast<int>(shankcolor));
        shankshape->DrawSection(0);
        shankshape->DrawSection(18);
    }
    glPointSize(5.0f);
    glBegin(GL_POINTS);
    glVertex3d(0, 0, 0);
    glVertex3d(tipposx, 0, 0);
    glVertex3d(0, 0, shankposz);
    glEnd();
}
