/*
 * Carries the work set-ups and the records of works, jigs and chucks between the kernel and the
 * project lines. CollectState fills the members from the kernel before a save and before a load
 * alike, so what a file does not mention keeps its present value; ApplyState sends them back,
 * set-ups before items. A group line selects m_pCurRecord and the lines below it act on that
 * record, so a group line has to come before its sub-lines. The keywords of the oldest files work
 * on m_works[0] and a few separate members, which ApplyState merges into the first work.
 */
#include "simstudio/project/PrjSrWrkJig.h"

#include "simstudio/project/PrjKernelApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kBox = 8451;
constexpr int32_t kBar = 8706;
constexpr int32_t kBarX = 11266;
constexpr int32_t kBarY = 11522;
constexpr int32_t kStlShape = 11904;
// Tells shapes taken from a file from those built from parameters. kStlShape is 0x2E80 and has the
// bit; kBox is 0x2103 and does not, so a box gets no path line.
constexpr int32_t kFromFileBit = 0x80;
constexpr int32_t kEditionTool = 0x4;

constexpr int32_t kWork = 1424;
constexpr int32_t kJig = 1425;
constexpr int32_t kChuck = 1426;
constexpr int32_t kStockDef = 1447;

// Leftovers of rounding such as 1e-12 count as zero, so that they do not bring a line into the
// file.
bool IsZero(double v) {
    return std::fabs(v) <= 1e-10;
}
bool IsZeroPoint(const double (&p)[3]) {
    return IsZero(p[0]) && IsZero(p[1]) && IsZero(p[2]);
}

// An id of -1 marks a free slot. Clearing to zero would not be enough, because 0 is the id of a
// real item, the first work.
void ClearRecord(tagWrkJigInterface& record) {
    record = tagWrkJigInterface{};
    record.id = -1;
}

// Every other kind counts as machine zero, including the -1 of a set-up that is written just
// because items stand in it.
const wchar_t* SetupKindWord(int32_t kind) {
    if (kind == 1) return L"SPECIFIED_POINT";
    if (kind == 2) return L"WORKSETCOMP_POINT";
    return L"MACHINE_ZERO";
}

} // namespace

CQxPrjSrWrkJig::CQxPrjSrWrkJig(const PrjKernelApi* api) : CQxPrjSerializer(api) {
    ClearRecords();
}

bool CQxPrjSrWrkJig::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetWUDCnt && api.guiGetWUDParamsWJ && api.guiSetWUDParamsWJ && api.guiCreateWUD &&
           api.guiGetAllItemCntWJ && api.guiGetWorkParamsWJ && api.guiGetJigParamsWJ &&
           api.guiGetChuckParamsWJ && api.guiSetWorkParamsWJ && api.guiSetJigParamsWJ &&
           api.guiSetChuckParamsWJ && api.guiGetDefaultParamWJ && api.guiConvShapeParamWJ &&
           api.guiGetMasterModel && api.guiSetMasterModel;
}

void CQxPrjSrWrkJig::ClearRecords() {
    for (auto& r : m_works)
        ClearRecord(r);
    for (auto& r : m_jigs)
        ClearRecord(r);
    for (auto& r : m_chucks)
        ClearRecord(r);
    // The pointer leads into the arrays just cleared; kept, it would let a sub-line write into a
    // free slot.
    m_pCurRecord = nullptr;
}

void CQxPrjSrWrkJig::RegisterItems() {
    const auto path = [this](const wchar_t* keyword, int32_t id, std::wstring* target, int32_t lo,
                             int32_t hi) {
        SetCommandAttributes(BindPath(keyword, id, target), lo, hi, false, -1, false);
    };
    const auto custom = [this](const wchar_t* keyword, int32_t id, int32_t lo, int32_t hi, bool repeat,
                               int32_t parent) {
        SetCommandAttributes(AddCommand(keyword, id), lo, hi, repeat, parent, false);
    };
    const auto oldDouble = [this](const wchar_t* keyword, int32_t id, double* target) {
        SetCommandAttributes(BindDouble(keyword, id, target, 0), 1, 1, false, -1, false);
    };

    // The numbered keywords start at the ids that the unnumbered .wrkfile and .mastermdlfile use
    // further down, and .wrkfile1 and .wrkfile share the first file name. The format ranges 2 to 3
    // and 1 to 1 keep the two forms apart.
    for (int32_t i = 0; i < 8; ++i)
        path((L".wrkfile" + std::to_wstring(i + 1)).c_str(), 9 + i, &m_strWorkFiles[static_cast<size_t>(i)],
             2, 3);
    BindOnOffShort(L".operation.master_mdl", 817, &m_bMasterModel);
    BindOnOffShort(L".operation.lastmdl_open", 818, &m_bLastModelOpen);
    for (int32_t i = 0; i < 8; ++i)
        path((L".mastermdlfile" + std::to_wstring(i + 1)).c_str(), 1303 + i,
             &m_strMasterFiles[static_cast<size_t>(i)], 2, 3);
    custom(L".WUD0.stdpostype", 1422, 2, 2, false, -1);
    custom(L".WUD.stdpostype", 1423, 3, 3, true, -1);
    custom(L".WUD0.work", kWork, 2, 3, true, -1);
    custom(L".WUD0.jig", kJig, 2, 3, true, -1);
    custom(L".WUD0.chuck", kChuck, 2, 3, true, -1);
    struct Sub {
        const wchar_t* keyword;
        int32_t id;
    };
    // The three lists use the same ids for the same kind of value, so an id such as 1429 does not
    // tell whether a work, a jig or a chuck is meant. That follows from m_pCurRecord alone. A new
    // sub-line has to be added to the list of each group that may hold it.
    static const Sub kWorkSubs[] = {{L".wrkjig.param", 1427},
                                    {L".wrkjig.path", 1428},
                                    {L".wrkjig.pos", 1429},
                                    {L".wrkjig.rot", 1430},
                                    {L".wrkjig.col", 1431},
                                    {L".wrkjig.prec", 1432},
                                    {L".wrkjig.fineness", 1433},
                                    {L".wrkjig.chucktype", 1434},
                                    {L".wrkjig.vmstl", 1435},
                                    {L".wrkjig.vmstlpath", 1436},
                                    {L".wrkjig.vmdiff", 1437},
                                    {L".wrkjig.donotcut", 1442},
                                    {L".wrkjig.donot_collisioncheck", 1443}};
    static const Sub kJigSubs[] = {{L".wrkjig.param", 1427}, {L".wrkjig.path", 1428},
                                   {L".wrkjig.pos", 1429},   {L".wrkjig.rot", 1430},
                                   {L".wrkjig.col", 1431},   {L".wrkjig.donot_collisioncheck", 1443}};
    static const Sub kChuckSubs[] = {{L".wrkjig.param", 1427},    {L".wrkjig.path", 1428},
                                     {L".wrkjig.pos", 1429},      {L".wrkjig.rot", 1430},
                                     {L".wrkjig.col", 1431},      {L".wrkjig.jawparam", 1438},
                                     {L".wrkjig.jawpath", 1439},  {L".wrkjig.clamp", 1440},
                                     {L".wrkjig.clampval", 1441}, {L".wrkjig.donot_collisioncheck", 1443}};
    for (const Sub& s : kWorkSubs)
        custom(s.keyword, s.id, 2, 3, false, kWork);
    for (const Sub& s : kJigSubs)
        custom(s.keyword, s.id, 2, 3, false, kJig);
    for (const Sub& s : kChuckSubs)
        custom(s.keyword, s.id, 2, 3, false, kChuck);

    // The single-work keywords of the oldest files.
    path(L".wrkfile", 9, &m_strWorkFiles[0], 1, 1);
    path(L".mastermdlfile", 1303, &m_strMasterFiles[0], 1, 1);
    custom(L".setting.StockDef", kStockDef, 1, 1, true, -1);
    custom(L".setting.ChuckDef", 1448, 1, 1, true, -1);
    custom(L".setting.JawDef", 1449, 1, 1, true, -1);
    for (int32_t parent : {kStockDef, 1448, 1449}) {
        custom(L".CWJDEF-I", 1450, 1, 1, false, parent);
        custom(L".CWJDEF-P", 1451, 1, 1, false, parent);
        custom(L".CWJDEF-F", 1452, 1, 1, false, parent);
    }
    custom(L".setting.dChuckPositionA", 1453, 1, 1, true, -1);
    custom(L".setting.dJawAngleB", 1454, 1, 1, true, -1);
    custom(L".setting.dStockPositionC", 1455, 1, 1, true, -1);
    custom(L".setting.dStockAnglenD", 1456, 1, 1, true, -1);
    custom(L".setting.dJawClamp", 1457, 1, 1, true, -1);
    // These targets lie inside the first work's record, so a line read here changes m_works[0]
    // directly, without a group line or m_pCurRecord.
    oldDouble(L".setting.precision", 1458, &m_works[0].prec);
    custom(L".setting.turnwork_chucking", 1459, 1, 1, false, -1);
    oldDouble(L".setting.part0p.x", 1460, &m_works[0].pos[0]);
    oldDouble(L".setting.part0p.y", 1461, &m_works[0].pos[1]);
    oldDouble(L".setting.part0p.z", 1462, &m_works[0].pos[2]);
    custom(L".setting.workform", 1463, 1, 1, false, -1);
    oldDouble(L".setting.work_width", 1464, &m_dOldWidth);
    oldDouble(L".setting.work_depth", 1465, &m_dOldDepth);
    oldDouble(L".setting.work_height", 1466, &m_dOldHeight);
    oldDouble(L".setting.work_dia", 1467, &m_dOldDia);
    oldDouble(L".setting.work_length", 1468, &m_dOldLength);
    SetCommandAttributes(BindLong(L".operation.finenessno", 1469, &m_works[0].fineness, 1), 1, 1, false, -1,
                         false);
    custom(L".vm_env.wrkstlfname", 1470, 1, 1, false, -1);
}

void CQxPrjSrWrkJig::CollectState() {
    const PrjKernelApi& api = Api();
    for (size_t i = 0; i < m_setups.size(); ++i) {
        // A fresh pack each time: with a machine model the kernel answers 0 for a set-up it does not
        // have and writes no values, which must not be taken from the entry before.
        tagGUIPackParams pack{};
        if (api.guiGetWUDParamsWJ(static_cast<int32_t>(i), &pack) == 0) {
            m_setups[i].kind = PackIntSlot(pack, 3);
            m_setups[i].position = {pack.dValueEx[3], pack.dValueEx[4], pack.dValueEx[5]};
        } else {
            // A kind of -1 means that the kernel gave no such set-up. ApplyState leaves it alone
            // unless a line sets the kind or an item refers to it.
            m_setups[i].kind = -1;
        }
    }
    ClearRecords();
    int32_t works = 0;
    int32_t jigs = 0;
    int32_t chucks = 0;
    api.guiGetAllItemCntWJ(&works, &jigs, &chucks);
    // Keeps the kernel from being asked for more records than an array can hold: a negative count
    // becomes 0 and one above the size becomes the size. The same limited count must go to
    // markFree, or slots that were filled would be freed.
    const auto limit = [](int32_t n, size_t size) {
        return std::clamp<int32_t>(n, 0, static_cast<int32_t>(size));
    };
    if (limit(works, m_works.size()) > 0)
        api.guiGetWorkParamsWJ(-1, limit(works, m_works.size()), m_works.data());
    if (limit(jigs, m_jigs.size()) > 0) api.guiGetJigParamsWJ(-1, limit(jigs, m_jigs.size()), m_jigs.data());
    if (limit(chucks, m_chucks.size()) > 0)
        api.guiGetChuckParamsWJ(-1, limit(chucks, m_chucks.size()), m_chucks.data());
    // The kernel clears the records it was given; what it did not fill stays free.
    const auto markFree = [](auto& records, int32_t filled) {
        for (size_t i = static_cast<size_t>(std::max(filled, 0)); i < records.size(); ++i)
            ClearRecord(records[i]);
    };
    markFree(m_works, limit(works, m_works.size()));
    markFree(m_jigs, limit(jigs, m_jigs.size()));
    markFree(m_chucks, limit(chucks, m_chucks.size()));

    // The single-work keywords can describe a box or a bar and nothing else, so any other shape is
    // represented by a box of 100 x 100 x 100. On load these values also stand in for dimension
    // lines the file lacks. The parameter places, 0, 1 and 4 for a box, 1 and 5 for a bar, must
    // match those in ApplyState.
    const tagWrkJigInterface& work0 = m_works[0];
    if (work0.form == kBox) {
        m_nOldWorkForm = kBox;
        m_dOldWidth = work0.param[0];
        m_dOldDepth = work0.param[1];
        m_dOldHeight = work0.param[4];
    } else if (work0.form == kBar || work0.form == kBarX || work0.form == kBarY) {
        m_nOldWorkForm = work0.form;
        m_dOldDia = work0.param[1];
        m_dOldLength = work0.param[5];
    } else {
        m_nOldWorkForm = kBox;
        m_dOldWidth = m_dOldDepth = m_dOldHeight = 100.0;
    }

    wchar_t masterFlag = 0;
    wchar_t lastOpenFlag = 0;
    std::vector<std::wstring> masterFiles;
    std::vector<std::wstring> workFiles;
    api.guiGetMasterModel(masterFlag, masterFiles, lastOpenFlag, workFiles);
    m_bMasterModel = masterFlag ? 1 : 0;
    m_bLastModelOpen = lastOpenFlag ? 1 : 0;
    // There is room for eight names: further ones from the kernel are dropped, and places without
    // a name are emptied so that nothing stays from an earlier run.
    for (size_t i = 0; i < 8; ++i) {
        m_strMasterFiles[i] = i < masterFiles.size() ? masterFiles[i] : std::wstring();
        m_strWorkFiles[i] = i < workFiles.size() ? workFiles[i] : std::wstring();
    }
}

// The order matters: set-ups must exist before items are placed in them, and the old keywords must
// be merged into the first work before the works are sent.
void CQxPrjSrWrkJig::ApplyState() {
    const PrjKernelApi& api = Api();
    const int32_t existing = api.guiGetWUDCnt();
    for (size_t i = 0; i < m_setups.size(); ++i) {
        if (m_setups[i].kind < 0) continue;
        if (existing <= static_cast<int32_t>(i)) api.guiCreateWUD(static_cast<int32_t>(i));
        api.guiSetWUDParamsWJ(static_cast<int32_t>(i), m_setups[i].kind, m_setups[i].position, 0);
    }
    // A file may place items in a set-up at machine zero that it gives no line for; the kernel takes
    // no item into a set-up that does not exist, so such a set-up is created at its default.
    for (size_t i = 1; i < m_setups.size(); ++i)
        if (m_setups[i].kind < 0 && HoldsItems(static_cast<int32_t>(i)))
            api.guiCreateWUD(static_cast<int32_t>(i));
    tagWrkJigInterface& work0 = m_works[0];
    // An STL path from the old keyword becomes the work's real shape in this edition alone;
    // elsewhere it remains a value of the record. The whole 260-character buffer is copied,
    // terminator included.
    if ((api.productMode & kEditionTool) && m_bOldStlRead && work0.vmstl && work0.vmstlpath[0]) {
        work0.form = kStlShape;
        std::wmemcpy(work0.path, work0.vmstlpath, 260);
    }
    // Only the oldest files describe work 0 by the single-work keywords; a newer file without a work
    // line keeps the work the kernel has.
    if (FormatClass() == 1 && (work0.form == 0 || !m_bWorkRead)) {
        work0.form = m_nOldWorkForm;
        if (m_nOldWorkForm == kBox) {
            work0.param[0] = m_dOldWidth;
            work0.param[1] = m_dOldDepth;
            work0.param[4] = m_dOldHeight;
        } else {
            work0.param[1] = m_dOldDia;
            work0.param[5] = m_dOldLength;
        }
    }
    // Free slots are passed over, and each record goes to the set-up its own wud names.
    for (auto& r : m_works)
        if (r.id >= 0) api.guiSetWorkParamsWJ(r.wud, &r);
    for (auto& r : m_jigs)
        if (r.id >= 0) api.guiSetJigParamsWJ(r.wud, &r);
    for (auto& r : m_chucks)
        if (r.id >= 0) api.guiSetChuckParamsWJ(r.wud, &r);
    // The last opened model takes precedence: with both flags set, the work files are sent and not
    // the master files. With neither set, the kernel receives eight empty names.
    std::vector<std::wstring> files(8);
    if (m_bLastModelOpen)
        files.assign(m_strWorkFiles.begin(), m_strWorkFiles.end());
    else if (m_bMasterModel)
        files.assign(m_strMasterFiles.begin(), m_strMasterFiles.end());
    api.guiSetMasterModel(static_cast<wchar_t>(m_bMasterModel), static_cast<wchar_t>(m_bLastModelOpen),
                          files);
}

int32_t CQxPrjSrWrkJig::GetItemCount(int32_t id) {
    int32_t works = 0;
    int32_t jigs = 0;
    int32_t chucks = 0;
    switch (id) {
    case 1423:
        // Every entry: the kernel's set-ups need not be consecutive, so their number is no bound.
        return static_cast<int32_t>(m_setups.size());
    case kWork:
    case kJig:
    case kChuck:
        Api().guiGetAllItemCntWJ(&works, &jigs, &chucks);
        // This is the kernel's own count, which may be larger than the array; RecordAt refuses the
        // repeats beyond it.
        return id == kWork ? works : id == kJig ? jigs : chucks;
    case 1447:
    case 1448:
    case 1449:
    case 1453:
    case 1454:
    case 1455:
    case 1456:
    case 1457:
        // The old form has a fixed four lines of each of these, whatever the number of items.
        return 4;
    default:
        return 0;
    }
}

// StockDef lines describe works, so they share the array of the work lines. An unknown kind gives
// size 0, which makes the callers' loops end at once.
tagWrkJigInterface* CQxPrjSrWrkJig::ArrayOf(int32_t kindId, size_t& size) {
    switch (kindId) {
    case kWork:
    case kStockDef:
        size = m_works.size();
        return m_works.data();
    case kJig:
        size = m_jigs.size();
        return m_jigs.data();
    case kChuck:
        size = m_chucks.size();
        return m_chucks.data();
    default:
        size = 0;
        return nullptr;
    }
}

// The id test is needed because a cleared slot still has some wud value and would otherwise count
// as an item of that set-up.
bool CQxPrjSrWrkJig::HoldsItems(int32_t entry) const {
    const auto holds = [entry](const auto& records) {
        return std::any_of(records.begin(), records.end(),
                           [entry](const tagWrkJigInterface& r) { return r.id >= 0 && r.wud == entry; });
    };
    return holds(m_works) || holds(m_jigs) || holds(m_chucks);
}

// Searches by id, where RecordAt goes by place. With works 0, 2 and 5 in the array, RecordAt finds
// work 2 at position 1, but looking up id 1 here gives null. The pointer leads into the member
// array and is of use until the records are next cleared.
tagWrkJigInterface* CQxPrjSrWrkJig::FindRecord(int32_t kindId, int32_t itemId) {
    size_t size = 0;
    tagWrkJigInterface* records = ArrayOf(kindId, size);
    for (size_t i = 0; i < size; ++i)
        if (records[i].id == itemId) return &records[i];
    return nullptr;
}

tagWrkJigInterface* CQxPrjSrWrkJig::RecordAt(int32_t kindId, int32_t position) {
    size_t size = 0;
    tagWrkJigInterface* records = ArrayOf(kindId, size);
    if (!records || position < 0 || static_cast<size_t>(position) >= size) return nullptr;
    return records[position].id >= 0 ? &records[position] : nullptr;
}

// Takes the first free slot for a new item and returns null when there is none, which makes a
// group line fail the load.
tagWrkJigInterface* CQxPrjSrWrkJig::AddDefaultRecord(int32_t kindId, int32_t itemId) {
    size_t size = 0;
    tagWrkJigInterface* records = ArrayOf(kindId, size);
    for (size_t i = 0; i < size; ++i) {
        if (records[i].id != -1) continue;
        ClearRecord(records[i]);
        records[i].id = itemId;
        const int32_t kind = kindId == kJig ? 2 : kindId == kChuck ? 3 : 1;
        Api().guiGetDefaultParamWJ(kind, &records[i]);
        // Set again because the kernel was given the whole record to fill; the slot must end up
        // with the id the caller looks for.
        records[i].id = itemId;
        return &records[i];
    }
    return nullptr;
}

// The caller passes a tagWrkJigInterface whose id says which item is wanted, and it is overwritten
// with the whole record. An unknown id leaves it unchanged and still returns 0; -1 is kept for a
// kind outside 1 to 3.
int32_t CQxPrjSrWrkJig::QueryRecord(int32_t kind, void* record) {
    if (kind < 1 || kind > 3) return -1;
    if (!record) return 0;
    auto* out = static_cast<tagWrkJigInterface*>(record);
    const int32_t kindId = kind == 1 ? kWork : kind == 2 ? kJig : kChuck;
    if (const tagWrkJigInterface* found = FindRecord(kindId, out->id)) *out = *found;
    return 0;
}

// Besides answering, this selects the record: the test of a group line sets m_pCurRecord, and the
// tests of its sub-lines then look at that record. Calling it for another group line in between
// would change what the sub-lines see.
bool CQxPrjSrWrkJig::IsItemToWrite(int32_t id) {
    const int32_t r = m_nRepeat;
    const tagWrkJigInterface* cur = m_pCurRecord;
    switch (id) {
    case 1422:
        return m_setups[0].kind != 0;
    case 1423: {
        if (r < 0 || r >= static_cast<int32_t>(m_setups.size())) return false;
        // Entry 0 exists after every reset; another one only when its line creates it, and the
        // kernel takes no item into a set-up that does not exist. An entry it does not have is not
        // written.
        const int32_t kind = m_setups[static_cast<size_t>(r)].kind;
        // Kind 0 may also come from a set-up the kernel does not have, so it counts for entries
        // above 0 only when items are placed there. Entry 2 at kind 0 with a jig in it is written;
        // without any item it is left out.
        return kind > 0 || (r > 0 && HoldsItems(r));
    }
    case kWork:
    case kJig:
    case kChuck:
        // Works are written by their place in the list: ids need not be consecutive.
        m_pCurRecord = RecordAt(id, r);
        return m_pCurRecord != nullptr;
    default:
        break;
    }
    // Without a selected record there is nothing to test or write, and the cases below use cur
    // unchecked.
    if (id >= 1427 && id <= 1443 && !cur) return false;
    switch (id) {
    case 1428:
        return (cur->form & kFromFileBit) != 0;
    case 1439:
        return (cur->jawform & kFromFileBit) != 0;
    case 1429:
        return !IsZeroPoint(cur->pos);
    case 1430:
        return !IsZeroPoint(cur->rot);
    case 1437:
        return !IsZeroPoint(cur->vmdiff);
    case 1434:
        return cur->chucktype != 0;
    case 1435:
        return cur->vmstl != 0;
    case 1436:
        return cur->vmstlpath[0] != L'\0';
    case 1440:
        return cur->clamp != 0;
    case 1441:
        return !IsZero(cur->clampval);
    case 1442:
        return cur->donotcut != 0;
    case 1443:
        return cur->donot_collisioncheck != 0;
    default:
        // The remaining sub-lines, such as param, col, prec and fineness, are written for each
        // record even when zero.
        return true;
    }
}

int32_t CQxPrjSrWrkJig::WriteItem(int32_t id) {
    // Both helpers return 1 for an id they handle. The second is asked only when the first
    // declines, and -1 is left for ids that neither knows, such as those with bound targets.
    return ExchangeRecordItem(id) || ExchangeOldItem(id) ? 0 : -1;
}

int32_t CQxPrjSrWrkJig::ReadItem(int32_t id) {
    if (id == kWork || id == kJig || id == kChuck) return ExchangeGroupLine(id);
    return ExchangeRecordItem(id) || ExchangeOldItem(id) ? 0 : -1;
}

// A group line on load: the record it names, created with the kernel's defaults when new. A line
// beyond the array's room fails the load instead of dropping the item and its sub-lines silently.
int32_t CQxPrjSrWrkJig::ExchangeGroupLine(int32_t id) {
    // ExchangeRecordItem returns 1 even when it found no room, so the pointer has to be tested as
    // well.
    return ExchangeRecordItem(id) && m_pCurRecord ? 0 : -1;
}

// Handles both directions in one place so that the token order of a line is the same for reading
// and writing. A return of 0 means the id is not one of these, or a sub-line came without a
// record.
int32_t CQxPrjSrWrkJig::ExchangeRecordItem(int32_t id) {
    const bool load = IsLoading();
    PrjTokenList* list = CurrentTokens();
    if (!list) return 1;
    switch (id) {
    case 1422:
        if (load)
            m_setups[0].kind = PrjTokenRead(*list, 0) == L"WORKSETCOMP_POINT" ? 2 : 0;
        else
            WriteStringToken(*list, 0, m_setups[0].kind == 2 ? L"WORKSETCOMP_POINT" : L"MACHINE_ZERO");
        return 1;
    case 1423: {
        if (!load) {
            // The clamp protects the array access alone; the number written is the repeat itself.
            // A position follows just for kind 1, so the other kinds take two tokens.
            const WorkSetupEntry& e = m_setups[static_cast<size_t>(std::clamp(m_nRepeat, 0, 3))];
            WriteLongToken(*list, 0, m_nRepeat);
            WriteStringToken(*list, 1, SetupKindWord(e.kind));
            if (e.kind == 1) WritePointTokens(*list, 2, e.position);
            return 1;
        }
        const int32_t index = ReadLongToken(*list, 0);
        const std::wstring& word = PrjTokenRead(*list, 1);
        if (index < 0 || index > 3) return 1; // no such entry: the line is ignored
        WorkSetupEntry& e = m_setups[static_cast<size_t>(index)];
        if (word == L"SPECIFIED_POINT") {
            e.kind = 1;
            // A line without coordinates leaves the position that CollectState got from the
            // kernel.
            if (list->values.size() > 2) ReadPointTokens(*list, 2, e.position);
        } else {
            e.kind = word == L"WORKSETCOMP_POINT" ? 2 : 0;
        }
        return 1;
    }
    case kWork:
    case kJig:
    case kChuck: {
        const bool chuck = id == kChuck;
        if (!load) {
            m_pCurRecord = RecordAt(id, m_nRepeat);
            if (!m_pCurRecord) return 1;
            WriteLongToken(*list, 0, m_pCurRecord->id);
            WriteLongToken(*list, 1, m_pCurRecord->form);
            // An empty name is written as "" so that the values after it keep their places.
            if (m_pCurRecord->name[0] == L'\0')
                PrjTokenAt(*list, 2) = L"\"\"";
            else
                WriteTextToken(*list, 2, m_pCurRecord->name);
            if (chuck) WriteLongToken(*list, 3, m_pCurRecord->jawform);
            // A chuck line has the jaw form in front of the set-up number, so the number moves
            // from token 3 to token 4. Reading below has to follow the same shift.
            WriteLongToken(*list, chuck ? 4 : 3, m_pCurRecord->wud);
            return 1;
        }
        const int32_t itemId = ReadLongToken(*list, 0);
        // An item the kernel already has is updated in place; a new id gets a slot with the
        // kernel's defaults. Tokens missing at the end of the line leave those values as they are.
        m_pCurRecord = FindRecord(id, itemId);
        if (!m_pCurRecord) m_pCurRecord = AddDefaultRecord(id, itemId);
        if (!m_pCurRecord) return 1;
        const size_t n = list->values.size();
        if (n > 1) m_pCurRecord->form = ReadLongToken(*list, 1);
        if (n > 2) {
            const std::wstring& name = list->values[2];
            // The buffer has 16 characters, one of them for the terminator. A name of 20
            // characters is cut to 15, and clearing the buffer first ends it properly.
            const size_t len = std::min<size_t>(name.size(), 15);
            std::wmemset(m_pCurRecord->name, L'\0', 16);
            std::wmemcpy(m_pCurRecord->name, name.data(), len);
        }
        if (chuck) {
            if (n > 3) m_pCurRecord->jawform = ReadLongToken(*list, 3);
            if (n > 4) m_pCurRecord->wud = ReadLongToken(*list, 4);
        } else if (n > 3) {
            m_pCurRecord->wud = ReadLongToken(*list, 3);
        }
        // A line with nothing but an id does not count as a description of the work.
        if (id == kWork && n >= 2) m_bWorkRead = true;
        return 1;
    }
    default:
        break;
    }
    if (id < 1427 || id > 1443) return 0;
    tagWrkJigInterface* cur = m_pCurRecord;
    if (!cur) return 0;
    switch (id) {
    case 1427:
    case 1438: {
        double* params = id == 1427 ? cur->param : cur->jawparam;
        // Has to be set before the values are written. Shape parameters get 4 decimals, jaw
        // parameters 6.
        list->decimals = id == 1427 ? 4 : 6;
        if (!load) {
            for (int32_t i = 0; i < 13; ++i)
                WriteDoubleToken(*list, i, params[i]);
        } else {
            // A short param line changes just the values it has: with 6 tokens, parameters 6 to 12
            // keep what the record held.
            const int32_t count =
                id == 1427 ? std::min<int32_t>(static_cast<int32_t>(list->values.size()), 13) : 13;
            for (int32_t i = 0; i < count; ++i)
                ReadDoubleToken(*list, i, params[i]);
        }
        return 1;
    }
    case 1428:
        ExchangePathBuffer(cur->path, 260);
        return 1;
    case 1436:
        ExchangePathBuffer(cur->vmstlpath, 260);
        return 1;
    case 1439:
        ExchangePathBuffer(cur->jawpath, 260);
        return 1;
    case 1429:
        ExchangeTriple(cur->pos);
        return 1;
    case 1430:
        ExchangeTriple(cur->rot);
        return 1;
    case 1437:
        ExchangeTriple(cur->vmdiff);
        return 1;
    case 1431:
        ExchangeDword(&cur->col);
        return 1;
    case 1433:
        ExchangeLong(0, &cur->fineness);
        return 1;
    case 1432:
        ExchangeDouble(0, &cur->prec, 0);
        return 1;
    case 1441:
        ExchangeDouble(0, &cur->clampval, 0);
        return 1;
    case 1434:
        if (load)
            cur->chucktype = PrjTokenRead(*list, 0) == L"OUTER" ? 0 : 1;
        else
            WriteStringToken(*list, 0, cur->chucktype ? L"INNER" : L"OUTER");
        return 1;
    case 1435:
        ExchangeFlag(&cur->vmstl);
        return 1;
    case 1440:
        ExchangeFlag(&cur->clamp);
        return 1;
    case 1442:
        ExchangeFlag(&cur->donotcut);
        return 1;
    case 1443:
        ExchangeFlag(&cur->donot_collisioncheck);
        return 1;
    default:
        return 0;
    }
}

// ExchangePoint works on a qxpos, so the three values go through a copy; the copy back is what
// brings a loaded point into the record.
void CQxPrjSrWrkJig::ExchangeTriple(double (&v)[3]) {
    qxpos p{v[0], v[1], v[2]};
    ExchangePoint(0, &p);
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
}

// ExchangeOnOff needs a signed 16-bit value, while the record's flags are unsigned, hence the copy
// in and out.
void CQxPrjSrWrkJig::ExchangeFlag(uint16_t* v) {
    auto flag = static_cast<int16_t>(*v);
    ExchangeOnOff(&flag);
    *v = static_cast<uint16_t>(flag);
}

// Handles the keywords of the oldest files in both directions. Most act on the first work; the
// chuck and jaw definitions are accepted on load but change no record.
int32_t CQxPrjSrWrkJig::ExchangeOldItem(int32_t id) {
    const bool load = IsLoading();
    PrjTokenList* list = CurrentTokens();
    if (!list) return 1;
    const int32_t r = m_nRepeat;
    tagWrkJigInterface& work0 = m_works[0];
    switch (id) {
    case kStockDef:
        if (load) {
            if (ReadLongToken(*list, 0) != 0) {
                // Only definition 0 is used. Dropping the pointer makes the .CWJDEF lines under
                // definitions 1 to 3 pass without effect, where they would otherwise overwrite the
                // first work.
                m_pCurRecord = nullptr;
                return 1;
            }
            m_pCurRecord = FindRecord(kStockDef, 0);
            if (!m_pCurRecord) m_pCurRecord = AddDefaultRecord(kStockDef, 0);
            m_bWorkRead = true;
            if (m_pCurRecord) {
                m_nOldDefCount = ReadLongToken(*list, 1);
                m_pCurRecord->form = ReadLongToken(*list, 2);
                m_nOldParamCount = ReadLongToken(*list, 3);
            }
            return 1;
        } else {
            // Four definitions are written, but only the first has a form and parameters; the
            // others go out with form 0 and zeros as parameters.
            int32_t kind = 0;
            m_pCurRecord = nullptr;
            if (r == 0) {
                m_pCurRecord = FindRecord(kStockDef, 0);
                kind = m_pCurRecord ? m_pCurRecord->form : 0;
            }
            WriteLongToken(*list, 0, r);
            WriteLongToken(*list, 1, m_nOldDefCount);
            WriteLongToken(*list, 2, kind);
            WriteLongToken(*list, 3, m_nOldParamCount);
            return 1;
        }
    case 1448:
    case 1449:
        // No record is selected, so the sub-lines that follow store nothing on load and write
        // zeros and no path on save.
        m_pCurRecord = nullptr;
        if (!load) {
            WriteLongToken(*list, 0, r);
            WriteLongToken(*list, 1, m_nOldDefCount);
            WriteLongToken(*list, 2, 0);
            WriteLongToken(*list, 3, m_nOldParamCount);
        }
        return 1;
    case 1450:
        return 1;
    case 1451: {
        list->decimals = 4;
        double old[16] = {};
        if (load) {
            if (!m_pCurRecord) return 1;
            const int32_t count = std::min<int32_t>(static_cast<int32_t>(list->values.size()), 16);
            for (int32_t i = 0; i < count; ++i)
                ReadDoubleToken(*list, i, old[i]);
            // The old 16 numbers are converted for the work's form, so the StockDef line that sets
            // the form must have been read before. Clearing first keeps parameters of the earlier
            // shape from surviving where the conversion sets nothing.
            std::fill(std::begin(work0.param), std::end(work0.param), 0.0);
            Api().guiConvShapeParamWJ(work0.form, work0.param, old, 0);
            return 1;
        }
        if (m_pCurRecord) {
            Api().guiConvShapeParamWJ(work0.form, work0.param, old, 1);
            for (int32_t i = 0; i < 16; ++i)
                WriteDoubleToken(*list, i, old[i]);
        } else {
            // The count may come from a file, so it is limited to the 16 values this line can
            // have.
            for (int32_t i = 0; i < std::clamp(m_nOldParamCount, 0, 16); ++i)
                WriteDoubleToken(*list, i, 0.0);
        }
        return 1;
    }
    case 1452:
        if (m_pCurRecord) ExchangePathBuffer(work0.path, 260);
        return 1;
    case 1453:
    case 1454:
    case 1455:
    case 1456:
    case 1457:
        if (!load) {
            // These lines are written as placeholders with the value 0; on load they are accepted
            // and ignored.
            list->decimals = 4;
            WriteLongToken(*list, 0, r);
            WriteLongToken(*list, 1, m_nOldDefCount);
            WriteDoubleToken(*list, 2, 0.0);
        }
        return 1;
    case 1459:
        if (load)
            work0.chucktype = PrjTokenRead(*list, 0) == L"OUTER" ? 0 : 1;
        else
            WriteStringToken(*list, 0, work0.chucktype ? L"INNER" : L"OUTER");
        return 1;
    case 1463:
        if (load) {
            const std::wstring& word = PrjTokenRead(*list, 0);
            // A word that is not listed, or none at all, is read as the plain bar.
            m_nOldWorkForm = word == L"BOXMATERIAL"     ? kBox
                             : word == L"BARMATERIAL_X" ? kBarX
                             : word == L"BARMATERIAL_Y" ? kBarY
                                                        : kBar;
        } else {
            WriteStringToken(*list, 0,
                             m_nOldWorkForm == kBox    ? L"BOXMATERIAL"
                             : m_nOldWorkForm == kBarX ? L"BARMATERIAL_X"
                             : m_nOldWorkForm == kBarY ? L"BARMATERIAL_Y"
                                                       : L"BARMATERIAL");
        }
        return 1;
    case 1470:
        ExchangePathBuffer(work0.vmstlpath, 260);
        if (load) {
            // The flag follows from the path: an empty one switches the STL work off. Together
            // with m_bOldStlRead it lets ApplyState turn the first work into an STL shape.
            work0.vmstl = work0.vmstlpath[0] ? 1 : 0;
            m_bOldStlRead = true;
        }
        return 1;
    default:
        return 0;
    }
}
