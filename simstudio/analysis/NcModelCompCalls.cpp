#include "simstudio/analysis/NcModelCompCalls.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiModelCompare.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/WrkJigInterface.h"

namespace {
qxpos ToPos(const ModelCompPoint& p) {
    return qxpos{p.x, p.y, p.z};
}
ModelCompPoint FromPos(const qxpos& p) {
    return {p.x, p.y, p.z};
}
} // namespace

void NcModelCompCalls::guiGetModelComp(tagGUIPackParams* pack) {
    ::guiGetModelComp(pack);
}
long NcModelCompCalls::guiSetDesignModelComp(tagGUIPackParams* pack) {
    return ::guiSetDesignModelComp(pack);
}
void NcModelCompCalls::guiSetTolModelComp(tagGUIPackParams* pack) {
    ::guiSetTolModelComp(pack);
}
void NcModelCompCalls::guiGetMinTolModelComp(double* tolerance) {
    ::guiGetMinTolModelComp(tolerance);
}
void NcModelCompCalls::guiSetTargetIDModelComp(long target) {
    ::guiSetTargetIDModelComp(target);
}
void NcModelCompCalls::guiSetAreaModelComp(bool on, long divisions, const ModelCompPoint& min,
                                           const ModelCompPoint& max) {
    const qxpos lo = ToPos(min), hi = ToPos(max);
    ::guiSetAreaModelComp(on ? 1 : 0, divisions, &lo, &hi);
}
void NcModelCompCalls::guiSetShowElmModelComp(long flags) {
    ::guiSetShowElmModelComp(flags);
}
long NcModelCompCalls::guiGetModelCompMinMax(ModelCompPoint* min, ModelCompPoint* max) {
    qxpos lo{0, 0, 0}, hi{0, 0, 0};
    const long result = ::guiGetModelCompMinMax(&lo, &hi);
    if (result == 0) {
        *min = FromPos(lo);
        *max = FromPos(hi);
    }
    return result;
}
long NcModelCompCalls::guiGetRubberBandAreaModelComp(long view, ModelCompPoint* min, ModelCompPoint* max) {
    qxpos lo{0, 0, 0}, hi{0, 0, 0};
    ::guiGetRubberBandAreaModelComp(view, &lo, &hi);
    *min = FromPos(lo);
    *max = FromPos(hi);
    return 0;
}
long NcModelCompCalls::guiGetResultModelComp(long* gouge, long* uncut) {
    return ::guiGetResultModelComp(gouge, uncut);
}
void NcModelCompCalls::guiTermModelComp() {
    ::guiTermModelComp();
}
long NcModelCompCalls::guiGetAllItemCntWJ() {
    long works = 0;
    ::guiGetAllItemCntWJ(&works, nullptr, nullptr);
    return works;
}
std::vector<ModelCompWorkItem> NcModelCompCalls::guiGetWorkParamsWJ(long count) {
    if (count <= 0) return {};
    std::vector<tagWrkJigInterface> records(static_cast<std::size_t>(count));
    const long got = ::guiGetWorkParamsWJ(-1, count, records.data());
    // -1: more items than room; the room is full.
    const long n = got < 0 ? count : (got < count ? got : count);
    std::vector<ModelCompWorkItem> items;
    for (long i = 0; i < n; ++i) {
        const auto& r = records[static_cast<std::size_t>(i)];
        std::wstring name;
        for (int k = 0; k < kWorkNameLen && r.name[k]; ++k)
            name += r.name[k];
        items.push_back({r.id, name});
    }
    return items;
}
long NcModelCompCalls::guiLoadModelInfo(const wchar_t* path, tagGUIPackParams* pack) {
    return ::guiLoadModelInfo(path, pack);
}
void NcModelCompCalls::guiInitProgressWJ(tagGUIPackParams* pack) {
    ::guiInitProgressWJ(pack);
}
long NcModelCompCalls::guiFileSaveWrk(long id, long mode, const wchar_t* path) {
    return ::guiFileSaveWrk(id, mode, path);
}
long NcModelCompCalls::guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) {
    return ::guiFileSaveWrkForBatch(id, mode, path);
}
long NcModelCompCalls::guiFileOpenWrk(long id, const wchar_t* path) {
    return ::guiFileOpenWrk(id, path);
}
