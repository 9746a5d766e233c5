// Batch loads of works and jigs from files and shapes, and the batch readings of the work settings.
#include "nckernel/GuiWork.h"

#include "nckernel/guiapi/GuiFilesInternal.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

constexpr long Origin(long place, long index) {
    return (index << 24) | place;
}

// Fineness levels of the stock model: the neutral level is that of scale 1.0.
constexpr long kFinenessMin = 1, kFinenessMax = 14, kFinenessNeutral = 5;

void CopyPath(wchar_t (&to)[kWorkPathLen], const wchar_t* from) {
    std::wmemset(to, 0, kWorkPathLen);
    if (from != nullptr) std::wcsncpy(to, from, kWorkPathLen - 1);
}

// A path longer than the record's slot would be cut to another file's name: the load is refused as a
// file that cannot be opened (-5), posted as -1990 with the whole path. True when the path fits.
bool PathFitsRecord(const wchar_t* path) {
    if (path == nullptr || FitsPathSlot(path)) return true;
    SetMessageWordText(path);
    PostNcMessage(-1990, -5, Origin(108, 2), 0);
    return false;
}

// The item's record and its set-up list, or the defaults (jigs: a name and colour) in list 0.
int FindRecord(int kind, long id, tagWrkJigInterface& record) {
    record = tagWrkJigInterface{};
    record.id = static_cast<int32_t>(id);
    int list = 0;
    if (const tagWrkJigItem* item = FindWorkJigItem(kind, record.id, &list); item != nullptr) {
        CopyWorkJigItemToInterface(kind, item, &record);
        return list;
    }
    if (kind == kKindWork)
        SetDefaultWorkInterface(&record);
    else
        record.SetDefaultName();
    return 0;
}

void Place(tagWrkJigInterface& record, int posFlag, qxpos pos, int rotFlag, qxpos rot) {
    const qxpos zero{0, 0, 0};
    const qxpos& p = posFlag != 0 ? pos : zero;
    const qxpos& r = rotFlag != 0 ? rot : zero;
    record.pos[0] = p.x, record.pos[1] = p.y, record.pos[2] = p.z;
    record.rot[0] = r.x, record.rot[1] = r.y, record.rot[2] = r.z;
}

// A load the work lists refuse (an id of 8 or more) is reported rather than dropped silently: 0, or
// the negative code posted.
long StoreWork(int list, tagWrkJigInterface& record) {
    const long stored = SetWorkItem(list, &record);
    if (stored == 0 && record.id >= 0 && record.id < WorkIdLimit()) return 0;
    const long code = stored < 0 ? stored : -1;
    PostNcMessage(-1990, stored != 0 ? stored : -1, Origin(108, 2), 0);
    return code;
}

// 0, or -1 (posted) when the jig lists refuse the record.
long StoreJig(int list, tagWrkJigInterface& record) {
    if (SetJigItem(list, &record) == 0) return 0;
    PostNcMessage(-1990, -1, Origin(108, 2), 0);
    return -1;
}

// Builds the stored jig's model now rather than in the next reset, whose result no batch step sees:
// 0, or the build's code (its -3919 posted) with -1990 posted naming `word`, when it gives no model.
long BuildStoredJig(int32_t id, const std::wstring& word) {
    int slot = 0;
    tagWrkJigItem* jig = FindWorkJigItem(kKindJig, id, &slot);
    if (jig == nullptr) return -1;
    const long built = BuildJigOrChuckItem(slot, kKindJig, jig);
    if (jig->shape.facets != nullptr) return 0;
    const long code = built < 0 ? built : -1;
    SetMessageWordText(word);
    PostNcMessage(-1990, code, Origin(108, 2), 0);
    return code;
}

// The sizes of a shape jig as its message word, e.g. "100 0 50".
std::wstring SizesWord(std::initializer_list<double> sizes) {
    std::wstring word;
    for (const double size : sizes) {
        wchar_t text[32];
        std::swprintf(text, std::size(text), L"%g", size);
        if (!word.empty()) word += L' ';
        word += text;
    }
    return word;
}

void RebuildAll() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    RebuildWorkAndJigModels();
}

} // namespace

void guiBatchSetLoadBoxMaterial(long id, double sizeX, double sizeY, double sizeZ, int posFlag, qxpos pos,
                                int rotFlag, qxpos rot) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    tagWrkJigInterface record;
    const int list = FindRecord(kKindWork, id, record);
    record.hasWrkfile = 0;
    record.form = kShapeBox;
    record.param[0] = sizeX, record.param[1] = sizeY, record.param[4] = sizeZ;
    Place(record, posFlag, pos, rotFlag, rot);
    StoreWork(list, record);
    RebuildAll();
}

void guiBatchSetLoadBarMaterial(long id, double diameter, double length, int posFlag, qxpos pos, int rotFlag,
                                qxpos rot) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    tagWrkJigInterface record;
    const int list = FindRecord(kKindWork, id, record);
    record.hasWrkfile = 0;
    record.form = kShapeCylinder;
    record.param[1] = diameter, record.param[5] = length;
    Place(record, posFlag, pos, rotFlag, rot);
    StoreWork(list, record);
    RebuildAll();
}

long guiBatchSetLoadBoxJig(long id, double sizeX, double sizeY, double sizeZ, int posFlag, qxpos pos,
                           int rotFlag, qxpos rot) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    tagWrkJigInterface record;
    const int list = FindRecord(kKindJig, id, record);
    record.form = kShapeBox;
    record.param[0] = sizeX, record.param[1] = sizeY, record.param[4] = sizeZ;
    Place(record, posFlag, pos, rotFlag, rot);
    if (const long stored = StoreJig(list, record); stored != 0) return stored;
    return BuildStoredJig(record.id, SizesWord({sizeX, sizeY, sizeZ}));
}

long guiBatchSetLoadWork(long id, const wchar_t* path, int posFlag, qxpos pos, int rotFlag, qxpos rot) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (!PathFitsRecord(path)) return -5;
    tagWrkJigInterface record;
    const int list = FindRecord(kKindWork, id, record);
    record.hasWrkfile = 1;
    CopyPath(record.wrkfile, path);
    Place(record, posFlag, pos, rotFlag, rot);
    long status = StoreWork(list, record);
    long built = BuildWorkModels(record.id, 0);
    // The build puts the work's shape, under a standard-stock file, in the place of a file that does
    // not load, and answers 0: the stock is not the file's all the same.
    if (built >= 0 && status == 0 && GetKernelPath(4, record.id) != record.wrkfile) built = -1;
    if (built < 0) {
        SetMessageWordText(record.wrkfile);
        PostNcMessage(-1990, built, Origin(108, 2), 0);
        if (status == 0) status = built;
    }
    const QXLstock* stock = GetStockSlot(0);
    // A lathe by its machine definition (LATHE), whatever toolform's mill-turn switch says.
    if (GetNcMachineSettings().lathe != 0 && IsDexelEdition() && stock != nullptr && stock->rvl == nullptr) {
        SetMessageWordText(record.wrkfile);
        PostNcMessage(-1706, 0, Origin(108, 3), 0);
    }
    return status;
}

long guiBatchSetLoadWorkEx(long id, long kind, const wchar_t* path, int posFlag, qxpos pos, int rotFlag,
                           qxpos rot) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (!PathFitsRecord(path)) return -5;
    tagWrkJigInterface record;
    const int list = FindRecord(kKindWork, id, record);
    record.hasWrkfile = 0;
    record.form = static_cast<int32_t>(kind);
    CopyPath(record.path, path);
    Place(record, posFlag, pos, rotFlag, rot);
    const long status = StoreWork(list, record);
    RebuildAll();
    if (status != 0) return status;
    // The rebuild gives a work whose model file does not build the default shape in its place.
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, record.id);
    if (work != nullptr && work->shape.form == record.form) return 0;
    SetMessageWordText(record.path);
    PostNcMessage(-1990, -1, Origin(108, 2), 0);
    return -1;
}

long guiBatchSetLoadFileJig(long id, long kind, const wchar_t* path, int posFlag, qxpos pos, int rotFlag,
                            qxpos rot) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (!PathFitsRecord(path)) return -5;
    tagWrkJigInterface record;
    const int list = FindRecord(kKindJig, id, record);
    record.form = static_cast<int32_t>(kind);
    CopyPath(record.path, path);
    Place(record, posFlag, pos, rotFlag, rot);
    if (const long stored = StoreJig(list, record); stored != 0) return stored;
    return BuildStoredJig(record.id, record.path);
}

long guiBatchSetLoadBarJig(long id, double diameter, double length, int posFlag, qxpos pos, int rotFlag,
                           qxpos rot) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    tagWrkJigInterface record;
    const int list = FindRecord(kKindJig, id, record);
    record.form = kShapeCylinder;
    record.param[1] = diameter, record.param[5] = length;
    Place(record, posFlag, pos, rotFlag, rot);
    if (const long stored = StoreJig(list, record); stored != 0) return stored;
    return BuildStoredJig(record.id, SizesWord({diameter, length}));
}

void guiBatchSetWorkVM(int flag, const wchar_t* path) {
    if (flag != 0 && !PathFitsRecord(path)) return;
    int list = 0;
    if (const tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0, &list); work != nullptr) {
        tagWrkJigInterface record;
        CopyWorkJigItemToInterface(kKindWork, work, &record);
        record.vmstl = flag != 0 ? 1 : 0;
        if (flag != 0 && path != nullptr) CopyPath(record.vmstlpath, path);
        SetWorkItem(list, &record);
    }
    RebuildAll();
}

double guiBatchGetEnthick() {
    return GetMinWorkItemThickness();
}

long guiBatchGetFinenessSlider(long step) {
    return std::clamp(step + kFinenessNeutral, kFinenessMin, kFinenessMax);
}

double guiBatchGetPrecision() {
    return 0.0;
}
