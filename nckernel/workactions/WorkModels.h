#pragma once

// Building the models of the set-up items: the facets of a shape, a work's stock through the
// kernel's stock hooks (with its standard-stock file), the jigs' and chucks' facets, and placing
// them in machine coordinates.

#include <cstdint>
#include <string>

struct tagWrkJigItem;
struct tagWrkJigShape;

long RebuildWorkAndJigModels();
// While one lives, the builds leave every work's stock to the next build and keep it marked changed:
// the reset between the passes of a machine-file read, whose stocks the finishing reset builds
// again from the file's values. Nothing reads the stocks in between.
class WorkStockBuildsDeferred {
public:
    WorkStockBuildsDeferred();
    ~WorkStockBuildsDeferred();
    WorkStockBuildsDeferred(const WorkStockBuildsDeferred&) = delete;
    WorkStockBuildsDeferred& operator=(const WorkStockBuildsDeferred&) = delete;

private:
    bool m_kept;
};
// id < 0: every work; an unknown id gives 0.
long BuildWorkModels(int32_t id, int retry);
long RebuildJigModels();
long BuildOneWorkItem(int slot, tagWrkJigItem* work, int retry);
long BuildJigOrChuckItem(int slot, int kind, tagWrkJigItem* item);
long PlaceAndAttachWorkItem(int slot, tagWrkJigItem* work);
long PlaceAndAttachJigItem(int slot, int kind, tagWrkJigItem* item);
// A failed shape build as the kernel reports it: the kernel's code, with the message origin (and,
// for an unreadable, badly formed or missing file, the path as the message's text) recorded for the
// caller's message. A missing origin of 0 reports a missing file as any other failure.
struct ShapeFailureOrigins {
    uint32_t unreadable, tooLarge, memory, format, missing, other;
};
long MapShapeFailure(long code, const tagWrkJigShape& shape, const ShapeFailureOrigins& origins);
// mode 0 builds the main facets, mode 1 the revolved-view facets.
long LoadWorkModelFacets(tagWrkJigShape* shape, long divisions, int mode);

// The work's standard-stock file: application data folder, "_qx$stdstock__", run number and id.
std::wstring StdStockFileName(int32_t id);
// Every chuck of the set-up closes (state 1) or opens (0) and is built again in that state: 0, or
// the last failed build's result; 0 for an empty or missing set-up.
long SetChuckingOnWorkList(int slot, int16_t state);
