// Machine files: format detection, the line reader and the load driver that finishes a model.
#include "machmodel/model/vmreader.h"

#include <cwchar>
#include <memory>
#include <string>

#include "common/QxFile.h"
#include "cutsolid/slutil.h"

namespace {

tagVmErrList g_loadErr{};
const tagExtInterfaces* g_ext = nullptr;

constexpr uint32_t kBoth = 0xff000000u;
constexpr uint32_t kMsfx = 0x20000000u;
constexpr uint32_t kMsf = 0x10000000u;

struct KeywordRow {
    const wchar_t* word;
    int32_t code;
    uint32_t mask;
};

const KeywordRow kKeywords[] = {
    {L"VM_MACHINENAME", 1000, kBoth},
    {L"VM_COL_MINMARGIN", 1047, kBoth},
    {L"COMP_START", 1001, kBoth},
    {L"COMP_END", 1002, kBoth},
    {L"COMP_ID", 1003, kBoth},
    {L"COMP_NAME", 1004, kBoth},
    {L"COMP_PRIMTYPE", 1005, kBoth},
    {L"PARENT_ID", 1006, kBoth},
    {L"COMP_OFFSET", 1010, kBoth},
    {L"COMP_COLOR", 1012, kBoth},
    {L"COLLISION_CHECK", 1013, kBoth},
    {L"COMP_SHOW", 1014, kBoth},
    {L"COMP_TRANSPARENT", 1015, kBoth},
    {L"COLCHK_SPECID", 1016, kBoth},
    {L"COMP_TYPE", 1033, kBoth},
    {L"COMP_CTRLPOINT", 1035, kBoth},
    {L"COMP_NOT_COLLISION_ID", 1200, kBoth},
    {L"COMP_ORIENTATION", 1210, kBoth},
    {L"TEXTUREFILE", 1300, kBoth},
    {L"COMP_TEXTURE", 1301, kBoth},
    {L"WORK_TEXTURE", 1302, kBoth},
    {L"CHUCK_TEXTURE", 1303, kBoth},
    {L"JAW_TEXTURE", 1304, kBoth},
    {L"VM_TOUCH_STOCK", 1043, kBoth},
    {L"MSFVER", 10000, kMsfx},
    {L"MSFver", 10000, kMsfx},
    {L"MCHAXIS_ANGLE", 1250, kMsfx},
    {L"VM_TRANSPARENCY", 1048, kMsfx},
    {L"COMP_OFFSET_ANGLE", 1011, kMsfx},
    {L"COMP_SETPOINT", 1120, kMsfx},
    {L"COMP_STATION", 1121, kMsfx},
    {L"COMP_ROTSTATION", 1122, kMsfx},
    {L"COMP_SLIDESTATION", 1123, kMsfx},
    {L"AXIS_START", 3101, kMsfx},
    {L"AXIS_MOVE", 3102, kMsfx},
    {L"AXIS_LIMIT", 3104, kMsfx},
    {L"AXIS_COMP", 3106, kMsfx},
    {L"AXIS_END", 3107, kMsfx},
    {L"AXIS_NAME", 3108, kMsfx},
    {L"SPAXIS_START", 3111, kMsfx},
    {L"SPAXIS_END", 3112, kMsfx},
    {L"VM_COLLISION_MARGIN", 1046, kMsf},
    {L"COMP_SIZE", 1007, kMsf},
    {L"COMP_ASSMP", 1008, kMsf},
    {L"PARENT_ASSMP", 1009, kMsf},
    {L"COMP_FACETFILE", 1034, kMsf},
    {L"COMP_TOOLSETPOINT", 1036, kMsf},
    {L"COMP_WORKSETPOINT", 1037, kMsf},
    {L"COMP_CHUCKPOINT", 1061, kMsf},
    {L"COMP_CHUCKPOINT1", 1062, kMsf},
    {L"TUD_NO", 1044, kMsf},
    {L"WRK_NO", 1045, kMsf},
    {L"COMP_AXIS1", 2118, kMsf},
    {L"COMP_AXIS2", 2123, kMsf},
    {L"COMP_AXIS3", 2128, kMsf},
    {L"COMP_AXIS_INIT1", 2119, kMsf},
    {L"COMP_AXIS_INIT2", 2124, kMsf},
    {L"COMP_AXIS_INIT3", 2129, kMsf},
    {L"COMP_AXIS_MINMAX1", 2120, kMsf},
    {L"COMP_AXIS_MINMAX2", 2125, kMsf},
    {L"COMP_AXIS_MINMAX3", 2130, kMsf},
    {L"COMP_AXIS_CENTER1", 2121, kMsf},
    {L"COMP_AXIS_CENTER2", 2126, kMsf},
    {L"COMP_AXIS_CENTER3", 2131, kMsf},
    {L"COMP_AXIS1_MPX", 2018, kMsf},
    {L"COMP_AXIS2_MPX", 2023, kMsf},
    {L"COMP_AXIS3_MPX", 2028, kMsf},
    {L"COMP_AXIS_INIT1_MPX", 2019, kMsf},
    {L"COMP_AXIS_INIT2_MPX", 2024, kMsf},
    {L"COMP_AXIS_INIT3_MPX", 2029, kMsf},
    {L"COMP_AXIS_MINMAX1_MPX", 2020, kMsf},
    {L"COMP_AXIS_MINMAX2_MPX", 2025, kMsf},
    {L"COMP_AXIS_MINMAX3_MPX", 2030, kMsf},
    {L"COMP_AXIS_CENTER1_MPX", 2021, kMsf},
    {L"COMP_AXIS_CENTER2_MPX", 2026, kMsf},
    {L"COMP_AXIS_CENTER3_MPX", 2031, kMsf},
    {L"TURRET_STATION", 1042, kMsf},
    {L"TURRET_TYPE", 1052, kMsf},
    {L"TURRET_ACTV_STATION", 1100, kMsf},
};

const KeywordRow* findKeyword(const wchar_t* word) {
    for (const KeywordRow& row : kKeywords)
        if (std::wcscmp(row.word, word) == 0) return &row;
    return nullptr;
}

// One split line: the items of slGetItem with '#' as the comment character.
struct SplitLine {
    std::unique_ptr<tagSLitem[]> items{new tagSLitem[SL_ITEM_COUNT]};
    int count = 0;
};

bool readLine(CQxFile& file, std::wstring& line) {
    if (!file.ReadLine(line)) return false;
    if (line.size() > 255) line.resize(255);
    return true;
}

int split(std::wstring& line, SplitLine& out) {
    std::wstring copy = line;
    copy.push_back(0);
    const int n = slGetItem(copy.data(), out.items.get(), L'#');
    out.count = n < 0 ? 0 : n;
    return out.count;
}

void clearLoadErr() {
    g_loadErr = tagVmErrList{};
}

void setLoadErr(long code, long severity, long number, const wchar_t* text) {
    if (g_loadErr.code != 0) return; // the first fatal error is kept
    g_loadErr.code = static_cast<int32_t>(code);
    g_loadErr.severity = static_cast<int32_t>(severity);
    g_loadErr.number = static_cast<int32_t>(number);
    vmCopyName(g_loadErr.text, text, VM_PATH_LENGTH);
}

long readFile(tagVmMchStructures* model, const wchar_t* path) {
    if (!model && !path) return -200;
    clearLoadErr();
    long format = 0;
    if (long r = vmlGetMsfFileVersion(path, &format)) return r;
    if (format == VM_FORMAT_MSF && !g_ext) return -21102;
    CQxFile file;
    if (!file.OpenForRead(path)) return -5;
    VmReader r{};
    r.model = model;
    r.format = static_cast<int32_t>(format);
    r.ext = g_ext;
    for (VmAxisSlot& s : r.slots)
        vmResetSlot(s);
    r.line = 1;
    SplitLine items;
    std::wstring line;
    while (readLine(file, line)) {
        if (split(line, items) > 0) {
            const KeywordRow* row = findKeyword(items.items[0]);
            if (row && (row->mask & static_cast<uint32_t>(format))) {
                r.n = items.count;
                r.it = items.items.get();
                r.text = line.c_str();
                r.notFinite = false;
                long result = row->code == 1210 ? vmReadWarn(r, -23504) : vmReadKeyword(r, row->code);
                if (result == 0 && r.notFinite) result = vmReadFatal(r, -23004);
                if (result) {
                    file.Close();
                    return result;
                }
            }
        }
        ++r.line;
    }
    if (r.inComp || r.inAxis) {
        // The block that is still open, the earlier one when both are: a file cut short within it.
        const bool comp = r.inComp && (!r.inAxis || r.compLine <= r.axisLine);
        r.line = comp ? r.compLine : r.axisLine;
        r.text = comp ? r.compText.c_str() : r.axisText.c_str();
        file.Close();
        return vmReadFatal(r, comp ? -23002 : -23003);
    }
    if (g_ext) vmApplyLegacyFrame(r);
    file.Close();
    return r.finished;
}

// Gives components with IDs outside 0..99 the lowest free IDs; parents, axis lists, the partners that
// components exclude from collision checks, the companions of the stock touch and the same-group
// collision records follow (left at the old ID they would no longer name the component: the pair the
// file exempts would be reported, the companion would stay behind the probe, the pair the file asks
// for would never be tested).
long renumber(tagVmMchStructures* model) {
    for (VmCompNode* n = model->list ? model->list->next : nullptr; n; n = n->next) {
        if (n->id >= 0 && n->id <= 99) continue;
        const long fresh = vmNewCompId(model);
        if (fresh < 0) return fresh;
        const int32_t old = n->id;
        n->id = static_cast<int32_t>(fresh);
        model->compIds.set(fresh);
        for (VmCompNode* m = model->list->next; m; m = m->next) {
            if (m->parentId == old) m->parentId = n->id;
            tagVmComponents* c = m->comp;
            for (int i = 0; c && i < c->excludedCount && i < VM_MAX_EXCLUDED; ++i)
                if (c->excluded[i] == old) c->excluded[i] = n->id;
        }
        for (VmAxis* axes : {model->axes, model->specAxes}) {
            const int count = axes == model->axes ? VM_AXIS_COUNT : VM_SPEC_AXIS_COUNT;
            for (int i = 0; i < count; ++i)
                for (VmAxisComp* e = axes[i].comps; e; e = e->next)
                    if (e->id == old) e->id = n->id;
        }
        for (int32_t& companion : model->touchValues) {
            if (companion == -1) break; // the end of the list
            if (companion == old) companion = n->id;
        }
        for (tagVmSameGrpCol* record : model->sameGroup)
            for (int i = 0; record && i < record->count && i < 32; ++i)
                if (record->ids[i] == old) record->ids[i] = n->id;
    }
    // The same-group records keep component IDs 1 to 99 only.
    for (tagVmSameGrpCol* record : model->sameGroup)
        if (record)
            record->count =
                vmDropIds(record->ids, record->count, 32, [](int32_t id) { return id < 1 || id > 99; });
    return 0;
}

long finishModel(tagVmMchStructures* model, long tolerant) {
    for (VmCompNode* n = model->list->next; n; n = n->next) {
        if (n->id < 0 || n->id > 99) continue;
        if (model->compIds.test(n->id)) {
            setLoadErr(-23006, 1, n->id, nullptr);
            return -23006;
        }
        model->compIds.set(n->id);
    }
    if (long r = renumber(model)) return r;
    for (VmCompNode* n = model->list->next; n; n = n->next) {
        const bool known = n->parentId >= 0 && n->parentId <= 99 && model->compIds.test(n->parentId);
        if (!known) {
            n->parentId = 0;
            vmAddErr(model, -23505, 1, n->id, nullptr);
        }
    }
    // A parent chain that never reaches the root (a component its own ancestor) would make the tree a
    // cycle: such a component goes under the root like one with a missing parent.
    for (VmCompNode* n = model->list->next; n; n = n->next) {
        int32_t at = n->parentId;
        int steps = 0;
        while (at != 0 && steps++ <= 100) {
            const VmCompNode* up = vmFindComp(model->list, at);
            at = up ? up->parentId : 0;
        }
        if (at != 0) {
            n->parentId = 0;
            vmAddErr(model, -23505, 1, n->id, nullptr);
        }
    }
    for (VmAxis& a : model->axes)
        vmBindAxisComps(model, &a);
    for (VmAxis& a : model->specAxes)
        vmBindAxisComps(model, &a);
    if (long r = vmLinkTree(model)) return r;
    if (long r = vmRebuildGroups(model)) return r;
    for (int g = 0; g < model->groupCount; ++g) {
        const uint32_t kind = model->groups[g].kind;
        long code = 0;
        if ((kind & VM_SETSPEC_TOOL) && (kind & VM_SETSPEC_WORK))
            code = -23011;
        else if (model->groups[g].members > 1)
            code = -23012;
        if (!code) continue;
        if (!tolerant) {
            setLoadErr(code, 0, 0, nullptr);
            return code;
        }
        vmAddErr(model, code, 4, 0, nullptr);
    }
    if (long r = vmWalkComponents(27, model, nullptr)) return r;
    vmResetWorldBox(model);
    return vmWalkComponents(1, model, nullptr);
}

} // namespace

long vmReadFatal(VmReader& r, long code) {
    setLoadErr(code, 4, r.line, r.text);
    return code;
}

long vmReadWarn(VmReader& r, long code) {
    vmAddErr(r.model, code, 4, r.line, r.text);
    return 0;
}

long vmlSetExtIF(const tagExtInterfaces* record) {
    g_ext = record;
    return 0;
}

const tagVmErrList* vmlGetLoadErr() {
    return g_loadErr.code ? &g_loadErr : nullptr;
}

long vmlGetMsfFileVersion(const wchar_t* path, long* format) {
    if (!path || !format) return -200;
    CQxFile file;
    if (!file.OpenForRead(path)) return -5;
    std::wstring line;
    if (!readLine(file, line)) return -7;
    SplitLine items;
    const int n = split(line, items);
    const KeywordRow* row = n == 2 ? findKeyword(items.items[0]) : nullptr;
    *format = row && row->code == 10000 ? VM_FORMAT_MSFX : VM_FORMAT_MSF;
    return 0;
}

long vmlLoadVM(const wchar_t* path, long slot, long tolerant) {
    // The model keeps the path and its folder in 259 characters: cut, the folder would send the shapes
    // named beside the file elsewhere.
    if (path && std::wcslen(path) >= VM_PATH_LENGTH) {
        clearLoadErr(); // no read: an earlier load's error would be reported for this one
        return -200;
    }
    std::wstring keep = path ? path : L"";
    const long created = vmlCreateVM(slot);
    if (created < 0) return created;
    slot = created;
    tagVmMchStructures* model = vmGetModel(slot);
    for (VmAxis& a : model->axes)
        vmClearAxis(&a);
    for (VmAxis& a : model->specAxes)
        vmClearAxis(&a);
    vmResetFileInfo(model);
    vmResetOptions(&model->options);
    if (!path || path[0] == 0) {
        model->worldMin = {-100, -100, -100};
        model->worldMax = {100, 100, 100};
        g_ext = nullptr;
        return slot;
    }
    vmCopyName(model->path, keep.c_str(), VM_PATH_LENGTH);
    // The folder keeps the separator the path uses, so relative shape paths combine into names that open.
    const size_t cut = keep.find_last_of(L"\\/");
    vmCopyName(model->folder, cut == std::wstring::npos ? L"" : keep.substr(0, cut + 1).c_str(),
               VM_PATH_LENGTH);
    long result = readFile(model, keep.c_str());
    if (result >= 0) result = finishModel(model, tolerant);
    if (result < 0) {
        vmlUnloadVM(slot);
        return result;
    }
    model->modified = 0;
    g_ext = nullptr;
    return slot;
}
