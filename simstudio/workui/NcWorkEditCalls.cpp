#include "simstudio/workui/NcWorkEditCalls.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiWorkEdit.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/WrkJigInterface.h"

namespace {
qxpos ToPos(const WorkEditPoint& p) {
    return qxpos{p.x, p.y, p.z};
}
} // namespace

long NcWorkEditCalls::guiInitWorkEdit(tagGUIPackParams* pack) {
    return ::guiInitWorkEdit(pack);
}
long NcWorkEditCalls::guiWorkEdit(int16_t type, long item, long value, const WorkEditPoint& point,
                                  const WorkEditPoint& angles) {
    const qxpos p = ToPos(point);
    const qxpos a = ToPos(angles);
    return ::guiWorkEdit(type, item, value, &p, &a);
}
long NcWorkEditCalls::guiResetWorkEdit(long item, int16_t restore) {
    return ::guiResetWorkEdit(item, restore);
}
long NcWorkEditCalls::guiSaveTmpWrkWorkEdit(long item) {
    return ::guiSaveTmpWrkWorkEdit(item);
}
void NcWorkEditCalls::guiDeleteTmpWrkWorkEdit() {
    ::guiDeleteTmpWrkWorkEdit();
}
bool NcWorkEditCalls::guiIsValidWorkEditScrap(long item) {
    return ::guiIsValidWorkEditScrap(item);
}
long NcWorkEditCalls::guiSaveWorkEdit(long item, const wchar_t* path) {
    return ::guiSaveWorkEdit(item, path);
}
long NcWorkEditCalls::guiTermWorkEdit() {
    return ::guiTermWorkEdit();
}
void NcWorkEditCalls::guiShowAxisWorkEdit(const WorkEditPoint* point) {
    if (point == nullptr) {
        ::guiShowAxisWorkEdit(nullptr);
        return;
    }
    const qxpos p = ToPos(*point);
    ::guiShowAxisWorkEdit(&p);
}
long NcWorkEditCalls::guiPropertyWorkEdit(tagGUIPackParams* pack) {
    return ::guiPropertyWorkEdit(pack);
}
long NcWorkEditCalls::guiCalcCenterPosWorkEdit(tagGUIPackParams* pack) {
    return ::guiCalcCenterPosWorkEdit(pack);
}
long NcWorkEditCalls::guiGetAllItemCntWJ() {
    long works = 0;
    ::guiGetAllItemCntWJ(&works, nullptr, nullptr);
    return works;
}
std::vector<WorkItemEntry> NcWorkEditCalls::guiGetWorkParamsWJ(long count) {
    if (count <= 0) return {};
    std::vector<tagWrkJigInterface> records(static_cast<std::size_t>(count));
    const long got = ::guiGetWorkParamsWJ(-1, count, records.data());
    // -1: more items than room; the room is full.
    const long n = got < 0 ? count : (got < count ? got : count);
    std::vector<WorkItemEntry> items;
    for (long i = 0; i < n; ++i) {
        const auto& r = records[static_cast<std::size_t>(i)];
        std::wstring name;
        for (int k = 0; k < kWorkNameLen && r.name[k]; ++k)
            name += r.name[k];
        items.push_back({r.id, name});
    }
    return items;
}
long NcWorkEditCalls::guiGetPathName(tagGUIPackParams* pack) {
    return ::guiGetPathName(pack);
}
wchar_t NcWorkEditCalls::guiCheckStdWrk(const wchar_t* path) {
    return ::guiCheckStdWrk(path);
}
void NcWorkEditCalls::guiGetColor(tagGUIPackParams* pack) {
    ::guiGetColor(pack);
}
long NcWorkEditCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
}
long NcWorkEditCalls::guiFileSaveWrk(long id, long mode, const wchar_t* path) {
    return ::guiFileSaveWrk(id, mode, path);
}
long NcWorkEditCalls::guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) {
    return ::guiFileSaveWrkForBatch(id, mode, path);
}
