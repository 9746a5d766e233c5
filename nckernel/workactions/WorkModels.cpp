#include "nckernel/workactions/WorkModels.h"

#include "cadbridge/cadbridge.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slrevolved.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlotWorkSolids.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/MachineModelPush.h"
#include "nckernel/workactions/ProcessScratch.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkRevolved.h"
#include "nckernel/workactions/WorkSave.h"
#include "toolform/toolstock.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <numbers>
#include <vector>

namespace {

constexpr int kWorkPathKind = 4;

// The item on the machine model; a refusal is posted with the item's name.
long AttachOrReport(int slot, int kind, tagWrkJigItem* item, long origin) {
    const long r = AttachWorkJigToMachineModel(slot, kind, item);
    if (r != 0) {
        SetMessageWordText(item->name);
        PostNcMessage(-3201, r, origin, 0);
    }
    return r;
}

bool g_stockBuildsDeferred = false;

// A lathe by its machine definition (LATHE), whatever toolform's mill-turn switch says.
bool MillTurn() {
    return GetNcMachineSettings().lathe != 0;
}

void FreeForms(tagWrkJigShape& shape) {
    shape.facets = slDestroyFacets(shape.facets);
    if (shape.rvl != nullptr) shape.rvl = slDestroyRvl(shape.rvl);
}

void ResetShapeToDefault(tagWrkJigShape& shape) {
    for (double& p : shape.param)
        p = 0;
    if (MillTurn()) {
        shape.form = kShapeCylinder;
        shape.param[1] = shape.param[5] = 100;
    } else {
        shape.form = kShapeBox;
        shape.param[0] = shape.param[1] = shape.param[4] = 100;
    }
    FreeForms(shape);
}

// The parameter shapes through the primitives, at the origin; null for a code that is not one.
tagfacets* BuildParameterShape(const tagWrkJigShape& s) {
    const double* p = s.param;
    slSetPrimitiveAttr(0, 0, 0, 0);
    switch (s.form) {
    case kShapeBox:
        return slBoxFacets(p[0], p[1], p[4]);
    case kShapeCylinder:
    case kShapeChuckBar:
        return slCylinderFacets(p[1], p[5]);
    case 0x2304:
        return slCylinderExFacets(p[1], p[2], p[5], ShapeCountParameter(p[10]), p[11]);
    case 0x2403:
        return slConeFacets(p[1], p[2], p[5]);
    case 0x2506:
        return slConeExFacets(p[1], p[2], p[3], p[5], ShapeCountParameter(p[10]), p[11]);
    case 0x2604:
        return slPrismFacets(p[1], p[5], ShapeCountParameter(p[8]), p[9]);
    case 0x2707:
        return slPrismExFacets(p[1], p[2], p[5], ShapeCountParameter(p[8]), p[9], ShapeCountParameter(p[10]), p[11]);
    case 0x2805:
        return slPyramidFacets(p[1], p[2], p[5], ShapeCountParameter(p[8]), p[9]);
    case 0x2908:
        return slPyramidExFacets(p[1], p[2], p[3], p[5], ShapeCountParameter(p[8]), p[9], ShapeCountParameter(p[10]), p[11]);
    case 0x2a02:
        return slFilletFacets(p[1], p[12]);
    case 0x2b05:
        return slFilletExFacets(p[1], p[12], p[2], ShapeCountParameter(p[10]), p[11]);
    case kShapeCylinderX:
    case kShapeCylinderY: {
        tagfacets* f = slCylinderFacets(p[1], p[5]);
        tagSLm4x4s m{};
        slM4x4pReset(&m);
        if (s.form == kShapeCylinderX)
            slM4x4pRotY(&m, -std::numbers::pi / 2);
        else
            slM4x4pRotX(&m, std::numbers::pi / 2);
        if (f != nullptr) slMultiM4x4Facets(f, &m);
        return f;
    }
    default:
        return nullptr;
    }
}

// A CAD model through the outside converter; the STL it writes is left in place.
long LoadStepFacets(tagWrkJigShape& shape, bool& converterFailed) {
    OCCExecute converter(shape.param[1], shape.param[2]);
    wchar_t stl[kWorkPathLen] = {};
    converterFailed = false;
    if (const long r = converter.Perform(shape.path, stl, 1); r != 0) {
        converterFailed = true;
        return r;
    }
    // The last error outlives a failed build: only a null set reads it.
    slResetFacetError();
    shape.facets = slBuildFacetsSTL(stl, 0, qxpos{0, 0, 0});
    if (shape.facets != nullptr) return 0;
    const long r = slGetFacetLastError();
    return r == 0 ? -1200 : r;
}

// The message origins of a failed facet build.
constexpr ShapeFailureOrigins kFacetFailureOrigins{0x030001AF, 0x020001AF, 0x010001AF,
                                                   0x040001AF, 0x050001AF, 0x060001AF};

bool IsFileShape(int32_t form) {
    return form == kShapeStl || form == kShapeJigStl || form == kShapeChuckStl || form == kShapeJawStl;
}

// The solid's full turn as a facet set; null when it cannot be made.
tagfacets* RevolvedFacets(const tagRvls* rvl) {
    tagfacets* f = slCreateFacets(0);
    if (f != nullptr && slCnvRvlToFacets(f, rvl, 0.0) != 0) f = slDestroyFacets(f);
    return f;
}

// A revolved-solid profile file or a drawing's outline, turned into facets; the solid is not kept.
long ProfileFileFacets(const tagWrkJigShape& shape, long divisions, tagfacets*& out) {
    tagRvls* rvl = slCreateRvl();
    if (rvl == nullptr) return -6;
    if (divisions > 0) slSetRvlStepAngle(rvl, 360.0 / static_cast<double>(divisions));
    const long kind = shape.form == kShapeRvl ? RVL_BUILD_PROFILE_FILE : RVL_BUILD_DXF;
    const long r = slBuildRvl(rvl, kind, 1, 1, 1, shape.path, 0);
    if (r == 0) out = RevolvedFacets(rvl);
    slDestroyRvl(rvl);
    return r;
}

// Whether every vertex is a number within a quarter of the float range: the normals and the bounding
// sphere kept with the facets are floats, so a model beyond that (sizes of 1e300, or no number) could
// be neither placed nor checked against the tool.
bool HoldableFacets(const tagfacets& facets) {
    constexpr double kLimit = std::numeric_limits<float>::max() / 4.0;
    for (int32_t b = 0; b < facets.blockCount; ++b)
        for (int32_t i = 0; i < facets.blockSizes[b]; ++i)
            if (!(std::abs(facets.vtxBlocks[b][i]) <= kLimit)) return false;
    return true;
}

// AABB trees and box of a built facet set; a failed box, or a model that cannot be held, frees the
// facets (bad code returned).
long FinishFacets(tagfacets*& facets, const wchar_t* name, long treeOrigin, long boxCode) {
    if (facets != nullptr && !HoldableFacets(*facets)) {
        PostNcMessage(boxCode, -9998, 0x100001A4, 0, std::wstring(name));
        facets = slDestroyFacets(facets);
        return -9998;
    }
    if (const long tree = slBuildAABBTreeModelFacets(facets); tree != 0)
        PostNcMessage(-1750, tree, treeOrigin, 0, std::wstring(name) + L" ," + std::to_wstring(tree));
    if (const long box = slSetMinMaxFacets(facets); box != 0) {
        PostNcMessage(boxCode, box, 0x100001A4, 0, std::wstring(name));
        facets = slDestroyFacets(facets);
        return box;
    }
    return 0;
}

// The chuck's jaws in its clamping state, added to the chuck's facets of the mode; 0 or the error
// (posted, jaw facets freed).
long AddJawFacets(tagWrkJigItem* chuck, int mode, long code, long origin) {
    tagWrkJigShape& jaw = chuck->jaw;
    jaw.param[4] = chuck->chucking != 0 ? chuck->clampval : 0;
    const long r = LoadWorkModelFacets(&jaw, 0, mode);
    tagfacets*& jawFacets = mode == 0 ? jaw.facets : jaw.turnFacets;
    if (r != 0) {
        PostNcMessage(code, r, origin, 0, std::wstring(chuck->name));
        jawFacets = slDestroyFacets(jawFacets);
        return r;
    }
    slCombineFacets(mode == 0 ? &chuck->shape.facets : &chuck->shape.turnFacets, jawFacets);
    return 0;
}

// Facets, AABB trees and box of a jig or chuck shape, a chuck's with its jaws and, in mill-turn
// mode, its revolved view; errors posted with the item's name. The last error, 0 when none.
long BuildItemFacets(int slot, int kind, tagWrkJigItem* item) {
    // Off the model first: an item whose new shape fails must not be checked in its old one.
    DetachWorkJigSpecComp(kind, item->id);
    FreeForms(item->shape);
    if (item->jaw.rvl != nullptr) item->jaw.rvl = slDestroyRvl(item->jaw.rvl);
    long r = LoadWorkModelFacets(&item->shape, 0, 0);
    if (r != 0) {
        PostNcMessage(-3919, r, 0x0D0001A4, 0, std::wstring(item->name));
        item->shape.facets = slDestroyFacets(item->shape.facets);
        item->flags = 0;
        return r;
    }
    const bool chuck = kind == kKindChuck;
    const bool jaw = chuck && item->jaw.form != 0;
    long result = 0;
    bool contact = false;
    if (jaw) {
        result = AddJawFacets(item, 0, -3919, 0x0E0001A4);
        contact = result == 0 && MillTurn();
    }
    if (const long box = FinishFacets(item->shape.facets, item->name, 0x0F0001A4, -3919); box != 0) return box;
    if (chuck && MillTurn()) {
        r = LoadWorkModelFacets(&item->shape, 0, 1);
        if (r == 0 && jaw) {
            if (const long j = AddJawFacets(item, 1, -3920, 0x110001A4); j != 0) result = j;
        }
        if (r == 0) r = FinishFacets(item->shape.turnFacets, item->name, 0x120001A4, -3920);
        else {
            PostNcMessage(-3920, r, 0x100001A4, 0, std::wstring(item->name));
            item->shape.turnFacets = slDestroyFacets(item->shape.turnFacets);
        }
        if (r != 0) {
            item->flags = 0;
            return r;
        }
    }
    if (contact) ApplyChucksToTurningStocks(slot, nullptr);
    return result;
}

void SetRotationMatrix(tagWrkJigItem* item) {
    if (IsItemTurned(item->rot)) {
        if (item->rotMatrix == nullptr) item->rotMatrix = new tagSLm4x4s;
        *item->rotMatrix = BuildStockRotationMatrix(item->rot);
    } else {
        delete item->rotMatrix;
        item->rotMatrix = nullptr;
    }
}

WorkShapeRecord HookRecord(tagWrkJigShape& shape) {
    WorkShapeRecord r;
    r.shapeCode = shape.form;
    r.precisionLevel = shape.fineness;
    r.facets = shape.facets;
    r.rvl = shape.rvl;
    r.source = &shape;
    return r;
}

// The build hook on the shape; the hook builds the facets the shape lacks, as finely as the start
// options ask.
long BuildThroughHook(int32_t id, tagWrkJigShape& shape) {
    WorkShapeRecord record = HookRecord(shape);
    BuildFailureFlag() = 0;
    const long r = GetKernelStockHooks().buildFromWork(id, &record);
    if (r != 0) return r;
    return BuildFailureFlag() != 0 ? -1 : 0;
}

// Materialises the parametric work as its standard-stock file, which becomes the work's file.
void SaveStdStock(tagWrkJigItem* work, long origin) {
    const std::wstring path = StdStockFileName(work->id);
    if (SaveWorkItemToFile(work->id, 1, path.c_str(), 0) < 0) {
        PostNcMessage(-9998, 0, origin, 0);
        return;
    }
    SetKernelPath(kWorkPathKind, work->id, path,
                  kPathStore | kPathSlot | kPathDeriveFolder | kPathFolderSlot);
}

long BuildWorkShape(tagWrkJigItem* work, int retry) {
    if (GetKernelStockHooks().buildFromWork != nullptr) {
        long r = BuildThroughHook(work->id, work->shape);
        if (r != 0) {
            if (retry == 0) return r;
            ResetShapeToDefault(work->shape);
            r = BuildThroughHook(work->id, work->shape);
            if (r != 0) {
                PostNcMessage(-9001, r, 0x010001A4, 0);
                return r;
            }
        }
        SaveStdStock(work, 0x020001A4);
        return 0;
    }
    if (work->shape.facets == nullptr) {
        long r = LoadWorkModelFacets(&work->shape, 0, 0);
        if (r < 0) {
            SetMessageWordText(work->name);
            PostNcMessage(-3909, r, 0x030001A4, 0);
            if (retry == 0) return -1;
            ResetShapeToDefault(work->shape);
            r = LoadWorkModelFacets(&work->shape, 0, 0);
            if (r < 0) {
                PostNcMessage(-9001, r, 0x040001A4, 0);
                return r;
            }
        }
        if (work->shape.facets == nullptr) {
            SetMessageWordText(work->name);
            PostNcMessage(-3909, -9998, 0x050001A4, 0);
            return -1;
        }
    }
    return 0;
}

// Loads the stock from the work's file; on failure rebuilds it from the shape or the default box.
long LoadWorkFromFile(tagWrkJigItem* work) {
    const LoadStockHookFn load = GetKernelStockHooks().loadFromFile;
    if (load == nullptr) return 0;
    const std::wstring path = GetKernelPath(kWorkPathKind, work->id);
    if (load(work->id, path.c_str(), &work->pos, work->rot) >= 0) return 0;
    SetMessageWordText(path);
    PostNcMessage(-3909, 0, 0x060001A4, 0);
    // A standard stock is the shape made a stock: one that is gone is built from the shape again,
    // and only a shape that cannot be built gives way to the default.
    bool rebuilt = false;
    if (GetKernelStockHooks().buildFromWork != nullptr) rebuilt = BuildThroughHook(work->id, work->shape) == 0;
    if (!rebuilt) {
        ResetShapeToDefault(work->shape);
        if (const long r = BuildThroughHook(work->id, work->shape); r != 0) {
            PostNcMessage(-9001, r, 0x070001A4, 0);
            return r;
        }
    }
    SaveStdStock(work, 0x080001A4);
    const std::wstring std = GetKernelPath(kWorkPathKind, work->id);
    if (const long r = load(work->id, std.c_str(), &work->pos, work->rot); r < 0) {
        PostNcMessage(-9001, r, 0x090001A4, 0);
        return r;
    }
    return 0;
}

// The sizes of a work's shape that its display solid takes; a shape read from a model file takes
// the work's own box.
WorkSolidShape DisplaySolidShape(const tagWrkJigItem& work) {
    const double* p = work.shape.param;
    WorkSolidShape s;
    s.shapeCode = work.shape.form;
    const bool box = s.shapeCode == kShapeBox;
    s.first = box ? p[0] : p[1];
    s.second = box ? p[1] : p[2];
    s.boxHeight = p[4];
    s.height = p[5];
    s.sideCount = p[8];
    s.sideAngle = p[9];
    s.filletHeight = p[12];
    const int32_t f = s.shapeCode;
    if (f == kShapeRvl || f == kShapeDxf || f == kShapeStl || f == kShapeSwp || f == kShapeIges) {
        double lo[3] = {}, hi[3] = {};
        GetWorkJigItemMinMax(work.id, lo, hi, qxpos{0, 0, 0});
        s.boxMin = qxpos{lo[0], lo[1], lo[2]};
        s.boxMax = qxpos{hi[0], hi[1], hi[2]};
    }
    return s;
}

// The display solid of the work: from its shape while the work is its shape (no file, or its
// standard stock), else a box of its extent. A shape the display cannot show leaves none.
void BuildWorkDisplaySolid(const tagWrkJigItem& work) {
    if ((GetEditionBits() & (kEditionTool | kEditionKiv | kEditionVorn)) == 0) return;
    const std::wstring path = GetKernelPath(kWorkPathKind, work.id);
    if (IsStdStockName(path.c_str())) {
        const WorkSolidShape shape = DisplaySolidShape(work);
        BuildWorkSolid(work.id, &shape, &work.pos, work.rotMatrix);
        return;
    }
    double lo[3] = {}, hi[3] = {};
    GetWorkJigItemMinMax(work.id, lo, hi, qxpos{0, 0, 0});
    WorkSolidShape extent;
    extent.shapeCode = kShapeBox;
    extent.first = hi[0] - lo[0];
    extent.second = hi[1] - lo[1];
    extent.boxHeight = hi[2] - lo[2];
    BuildWorkSolid(work.id, &extent, &work.pos, nullptr);
}

} // namespace

WorkStockBuildsDeferred::WorkStockBuildsDeferred() : m_kept(g_stockBuildsDeferred) {
    g_stockBuildsDeferred = true;
}

WorkStockBuildsDeferred::~WorkStockBuildsDeferred() {
    g_stockBuildsDeferred = m_kept;
}

std::wstring StdStockFileName(int32_t id) {
    std::wstring folder = GetNcKernelSettings().appDataFolder;
    if (folder.empty()) folder = GetNcKernelSettings().workFolder;
    // Never the current directory: an unset folder falls back to the system's temporary one.
    if (folder.empty()) platform::GetTempFolder(folder);
    // The run number alone is no one's own: another process may use the same folder.
    folder = ProcessScratchFolder(folder);
    return folder + L"_qx$stdstock__" + std::to_wstring(GetKernelRunNumber()) +
           std::to_wstring(static_cast<long>(id));
}

long LoadWorkModelFacets(tagWrkJigShape* shape, long divisions, int mode) {
    if (shape == nullptr) return -1;
    tagfacets*& out = mode == 0 ? shape->facets : shape->turnFacets;
    out = slDestroyFacets(out);
    if (divisions > 0) slSetPrimitiveCircleSplit(divisions);
    const int32_t form = shape->form;
    long result = 0;
    bool converterFailed = false;
    if (mode != 0) {
        // The revolved view of chucks and jaws: the bar as it is, everything else through its
        // revolved solid.
        if (form == kShapeChuckBar)
            out = BuildParameterShape(*shape);
        else if (BuildShapeRevolvedSolid(shape, divisions) == 0)
            out = RevolvedFacets(shape->rvl);
        else
            result = -9998;
    } else if (form == kShapeStep) {
        result = LoadStepFacets(*shape, converterFailed);
    } else if (IsFileShape(form)) {
        slResetFacetError();
        out = slBuildFacetsSTL(shape->path, 0, qxpos{0, 0, 0});
        result = out != nullptr ? 0 : slGetFacetLastError();
        if (out == nullptr && result == 0) result = -1200;
        if (out != nullptr && form == kShapeJawStl) {
            tagSLm4x4s m{};
            slM4x4pReset(&m);
            slM4x4pRotZ(&m, shape->param[9] * std::numbers::pi / 180.0);
            slMultiM4x4Facets(out, &m);
            slTransFacets(out, qxpos{0, 0, shape->param[7]});
        }
    } else if (form == kShapeSwp) {
        slResetFacetError();
        out = slBuildFacetsSweep(shape->path, 0, qxpos{0, 0, 0});
        result = out != nullptr ? 0 : slGetFacetLastError();
        if (out == nullptr && result == 0) result = -1200;
    } else if (form == kShapeRvl || form == kShapeDxf || form == kShapeChuckDxf) {
        result = ProfileFileFacets(*shape, divisions, out);
    } else if (form == kShapeJawOuter || form == kShapeJawInner || form == kShapeJawBlock ||
               form == kShapeJawDxf) {
        std::vector<tagfposuv> profile;
        result = std::min(BuildJawProfile(shape, &profile, false), 0L);
        out = SweepJawProfile(shape, profile, false);
        if (out != nullptr) slTransFacets(out, qxpos{0, 0, shape->param[7]});
    } else if (form != 0) {
        // Codes the kernel does not build (CAD files other than STEP) fail.
        out = BuildParameterShape(*shape);
    }
    if (divisions > 0) slResetPrimitiveCircleSplit();
    // The converter's own result is passed on as it is.
    if (converterFailed) return result;
    if (result < 0 || (result == 0 && out == nullptr))
        return MapShapeFailure(result == 0 ? -9998 : result, *shape, kFacetFailureOrigins);
    return result;
}

long BuildOneWorkItem(int slot, tagWrkJigItem* work, int retry) {
    if (work == nullptr) return -1;
    if (MillTurn()) {
        if (work->shape.form == kShapeCylinderX || work->shape.form == kShapeCylinderY)
            work->shape.form = kShapeCylinder;
        if (IsItemTurned(work->rot)) work->rot[0] = work->rot[1] = work->rot[2] = 0;
    }
    if (g_stockBuildsDeferred) {
        work->flags |= kItemChanged;
        return 0;
    }
    const std::wstring path = GetKernelPath(kWorkPathKind, work->id);
    // A standard stock built here is saved and read back at once, and the read builds its box tree.
    const StockTreeLeftToRead leftToRead(path.empty() && GetKernelStockHooks().loadFromFile != nullptr);
    bool detached = false;
    if (path.empty()) {
        if (work->shape.form == 0) return 0;
        // A work whose new shape or stock fails stays off the model rather than in its old form.
        DetachWorkJigSpecComp(kKindWork, work->id);
        detached = true;
        if ((work->flags & kItemChanged) != 0) FreeForms(work->shape);
        if (const long r = BuildWorkShape(work, retry); r != 0) return r;
        work->flags = (work->flags & ~kItemSaved) | kItemChanged;
    }
    if ((work->flags & kItemChanged) != 0) {
        if (!detached && GetKernelStockHooks().loadFromFile != nullptr) DetachWorkJigSpecComp(kKindWork, work->id);
        if (const long r = LoadWorkFromFile(work); r != 0) return r;
        PlaceAndAttachWorkItem(slot, work);
        MarkWorkStockBaseline(work->id);
    }
    work->flags = 0;
    return 0;
}

namespace {

// The works of every set-up, or the first of the id; the last nonzero result.
long BuildWorkItems(int32_t id, int retry) {
    long result = 0;
    for (int s = 0; s < kWudCount; ++s) {
        tagWUD* wud = GetWorkJigList(s);
        if (wud == nullptr) continue;
        for (tagWrkJigItem* work = wud->works; work != nullptr; work = work->next) {
            if (id >= 0 && work->id != id) continue;
            if (const long r = BuildOneWorkItem(s, work, retry); r != 0) result = r;
            if (id >= 0) return result;
        }
    }
    return result;
}

} // namespace

long BuildWorkModels(int32_t id, int retry) {
    const long result = BuildWorkItems(id, retry);
    if (id < 0) AttachToolPathComponent();
    // The revolved forms just built or read turn as finely as the chord tolerance asks.
    GuiSimSettings& settings = GetGuiSimSettings();
    if (settings.specRvlTolerance != 0) {
        settings.rvlTolerance = std::max(settings.rvlTolerance, 0.01);
        for (long slot = 0; slot < kStockSlotCount; ++slot)
            SetRvlDivisionFromTolerance(slot, settings.rvlTolerance);
    }
    return result;
}

long PlaceAndAttachWorkItem(int slot, tagWrkJigItem* work) {
    qxpos at = work->pos;
    ProgramToMachinePoint(&at);
    if (IsDexelEdition())
        if (QXLstock* stock = GetStockSlot(work->id);
            stock != nullptr && qxlSetStockSettingPos(stock, at) != 0)
            SetMessageOrigin(0x01000179);
    SetRotationMatrix(work);
    BuildWorkDisplaySolid(*work);
    const long r = AttachOrReport(slot, kKindWork, work, 0x050001AB);
    if (MillTurn())
        if (tagWUD* wud = GetWorkJigList(slot); wud != nullptr) ApplyChucksToTurningStock(work, wud->chucks);
    return r;
}

long PlaceAndAttachJigItem(int slot, int kind, tagWrkJigItem* item) {
    SetRotationMatrix(item);
    return AttachOrReport(slot, kind, item, 0x060001AB);
}

long RebuildJigModels() {
    long result = 0;
    for (int s = 0; s < kWudCount; ++s) {
        tagWUD* wud = GetWorkJigList(s);
        if (wud == nullptr) continue;
        for (tagWrkJigItem* jig = wud->jigs; jig != nullptr; jig = jig->next) {
            if (jig->shape.form == 0) continue;
            if ((jig->flags & kItemChanged) != 0 || jig->shape.facets == nullptr)
                if (const long r = BuildItemFacets(s, kKindJig, jig); r != 0) {
                    result = r;
                    continue;
                }
            PlaceAndAttachJigItem(s, kKindJig, jig);
            jig->flags = 0;
        }
    }
    return result;
}

long BuildJigOrChuckItem(int slot, int kind, tagWrkJigItem* item) {
    if (item == nullptr) return -1;
    if (item->shape.form == 0) return 0;
    long result = 0;
    if ((item->flags & kItemChanged) != 0 || item->shape.facets == nullptr) {
        result = BuildItemFacets(slot, kind, item);
        // Without facets the item stays off the model until it changes again.
        if (item->shape.facets == nullptr) return result;
    }
    PlaceAndAttachJigItem(slot, kind, item);
    item->flags = 0;
    return result;
}

namespace {

// The stocks present: the leading filled entries of the stock table; one in the other editions.
long PresentStockCount() {
    if (!IsDexelEdition()) return 1;
    long n = 0;
    while (n < kStockSlotCount && GetStockSlot(n) != nullptr)
        ++n;
    return n;
}

} // namespace

long RebuildWorkAndJigModels() {
    const long before = PresentStockCount();
    const long works = BuildWorkModels(-1, 1);
    // The views' stock images are sized by the number of stocks: a work more or less needs them anew.
    if (PresentStockCount() != before)
        for (int v = 0; v < 6; ++v) // the main views
            if (QxViewCtx* view = GetKernelView(v); view != nullptr) BuildStockViewBuffer(view);
    // Each work shows on the model in the form its set-up's spindle gives it.
    for (int s = 0; s < kWudCount; ++s)
        if (const tagWUD* wud = GetWorkJigList(s); wud != nullptr)
            for (const tagWrkJigItem* work = wud->works; work != nullptr; work = work->next)
                ShowWorkItemSpecComp(work, wud->spindleState);
    const long jigs = RebuildJigModels();
    long chucks = 0;
    for (int s = 0; s < kWudCount; ++s) {
        tagWUD* wud = GetWorkJigList(s);
        if (wud == nullptr) continue;
        for (tagWrkJigItem* chuck = wud->chucks; chuck != nullptr; chuck = chuck->next) {
            chuck->chucking = chuck->clamp;
            if (const long r = BuildJigOrChuckItem(s, kKindChuck, chuck); r != 0) chucks = r;
        }
    }
    if (chucks != 0) return chucks;
    return jigs != 0 ? jigs : works;
}

long SetChuckingOnWorkList(int slot, int16_t state) {
    tagWUD* wud = GetWorkJigList(slot);
    if (wud == nullptr) return 0;
    long result = 0;
    for (tagWrkJigItem* chuck = wud->chucks; chuck != nullptr; chuck = chuck->next) {
        chuck->chucking = state;
        chuck->flags = (chuck->flags & ~kItemSaved) | kItemChanged;
        if (const long r = BuildJigOrChuckItem(slot, kKindChuck, chuck); r != 0) result = r;
        // Built in its new state, the chuck still differs from what was saved.
        chuck->flags = (chuck->flags & ~kItemSaved) | kItemChanged;
    }
    return result;
}

long MapShapeFailure(long code, const tagWrkJigShape& shape, const ShapeFailureOrigins& origins) {
    switch (code) {
    case -1200:
        SetMessageWordText(shape.path);
        SetMessageOrigin(origins.unreadable);
        return -1400;
    case -1011:
        SetMessageOrigin(origins.tooLarge);
        return -200;
    case -1006:
    case -6:
        SetMessageOrigin(origins.memory);
        return -100;
    case -14:
        SetMessageWordText(shape.path);
        SetMessageOrigin(origins.format);
        return -1804;
    case -5:
        if (origins.missing == 0) break;
        SetMessageWordText(shape.path);
        SetMessageOrigin(origins.missing);
        return -3;
    default:
        break;
    }
    SetMessageOrigin(origins.other);
    return -9998;
}
