// Cut-feature recorder: the pick records, their lookup by tile for the per-tile hit test, and the
// exports with which the kernel numbers picks, switches recording on and off and drains the hits.
#include "cutsolid/stock/bassfeaturepick.h"

#include <algorithm>
#include <new>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/stock/bassext.h"

void CBassFeaturePick::GetTileList(std::vector<int32_t>& tiles) {
    tiles.clear();
    for (const PICK_DATA& r : records)
        tiles.push_back(r.tile);
    // unique removes only equal neighbours, so the sort comes first: 7, 3, 7 gives 3, 7.
    std::sort(tiles.begin(), tiles.end());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
}

void CBassFeaturePick::GetCodeSet(std::set<int32_t>& codes) {
    codes.clear();
    for (const PICK_DATA& r : records) {
        const bool lower = r.flag != 0 && (r.element.aux & BassAux::Up);
        codes.insert(lower ? r.element.colL : r.element.colU);
    }
}

// Looks at the number alone, so a pick that was reached but not yet drained still counts.
bool CBassFeaturePick::AnyPending() {
    return std::any_of(records.begin(), records.end(), [](const PICK_DATA& r) { return r.number > 0; });
}

// The index counts only the tile's numbered records without a hit. Of three such records, marking
// index 0 makes the second one index 0, so a caller that marks one must not advance its index.
CBassFeaturePick::PICK_DATA* CBassFeaturePick::FindPendingRecord(int32_t tile, int32_t index) {
    int32_t seen = 0;
    for (PICK_DATA& r : records) {
        if (r.tile != tile || r.hit != 0 || r.number == 0) continue;
        if (seen++ == index) return &r;
    }
    return nullptr;
}

const BassBar* CBassFeaturePick::FindPending(int32_t tile, int32_t index, uint8_t* flag) {
    PICK_DATA* r = FindPendingRecord(tile, index);
    if (!r) return nullptr;
    if (flag) *flag = r->flag;
    // Points into records, so it is valid only until an append moves the vector.
    return &r->element;
}

void CBassFeaturePick::MarkHit(int32_t, int32_t tile, int32_t index) {
    if (PICK_DATA* r = FindPendingRecord(tile, index)) r->hit = 1;
}

void CBassFeaturePick::Evaluate(SLbass* stock, const qxpos& start, const qxpos& end, const tagSLm4x4s* tool) {
    if (!stock || !stock->pExt || stock->pExt->nOpStatus == 0) return;
    // The tool axis is a direction: the matrix's translation must not tilt it.
    qxpos axis{0, 0, 1};
    if (tool) axis = qxpos{tool->m[2][0], tool->m[2][1], tool->m[2][2]};
    // Depth starts at -1, so a pick is measured once; one that CalcPickDepth leaves unchanged is
    // tried again on a later move while its hit stands.
    for (PICK_DATA& r : records)
        if (r.hit == 1 && r.depth < 0) CalcPickDepth(r, stock, start, end, axis);
}

bool BassAppendFeaturePick(SLbass* stock, const qxpos& point, const qxpos& normal, int32_t tile,
                           const BassBar& element, uint8_t flag) {
    if (!stock || !stock->pExt) return false;
    SLbassExt* e = stock->pExt;
    if (!e->pFeature) {
        e->pFeature = new (std::nothrow) CBassFeaturePick();
        if (!e->pFeature) return false;
    }
    try {
        // Number 0 keeps the new pick out of the search until slSetFeaturePickNumberBass numbers
        // it.
        e->pFeature->records.push_back({point, normal, tile, element, flag, 0, 0, -1.0});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void BassReleaseFeature(SLbassExt* e) {
    if (!e) return;
    // Without this the active pointer would be left pointing to the deleted recorder.
    if (e->pFeaturePick == e->pFeature) e->pFeaturePick = nullptr;
    delete e->pFeature;
    e->pFeature = nullptr;
}

void slBassFeatureFree(SLbass* bass) {
    if (bass) BassReleaseFeature(bass->pExt);
}

void slSetFeatureTargetBass(SLbass* bass, BassFeatureTarget target) {
    if (!bass || !bass->pExt) return;
    SLbassExt* e = bass->pExt;
    e->pFeaturePick = target == BassFeatureTargetPick ? e->pFeature : nullptr;
    CBassFeature* f = e->pFeaturePick;
    if (!f) return;
    // The code set and tile list are snapshots: picks appended later are missing from them until
    // the target is set again.
    f->Clear();
    f->pCodeSet = new (std::nothrow) std::set<int32_t>();
    if (f->pCodeSet) f->GetCodeSet(*f->pCodeSet);
    f->pTileList = new (std::nothrow) std::vector<int32_t>();
    if (f->pTileList) f->GetTileList(*f->pTileList);
}

bool slNeedSearchFeatureBass(SLbass* bass, long code) {
    if (!bass || !bass->pExt || !bass->pExt->pFeaturePick) return false;
    CBassFeature* f = bass->pExt->pFeaturePick;
    // Without a code set this filter lets each code pass. With codes 2 and 5, code 3 is refused
    // before the records are read.
    if (f->pCodeSet && !f->pCodeSet->contains(static_cast<int32_t>(code))) return false;
    return f->AnyPending();
}

void slSetFeaturePickNumberBass(SLbass* bass, long number) {
    if (!bass || !bass->pExt || !bass->pExt->pFeature) return;
    auto& records = bass->pExt->pFeature->records;
    // Reaches only the last appended pick, so each one has to be numbered before the next is
    // appended.
    if (!records.empty()) records.back().number = static_cast<int32_t>(number);
}

bool slGetDataFeaturePickBass(SLbass* bass, long& number, qxpos& point, qxpos& normal, double& depth) {
    if (!bass || !bass->pExt || !bass->pExt->pFeature) return false;
    auto& records = bass->pExt->pFeature->records;
    const auto it = std::find_if(records.begin(), records.end(),
                                 [](const CBassFeaturePick::PICK_DATA& r) { return r.hit != 0; });
    if (it == records.end() || it->number <= 0) return false;
    number = it->number;
    point = it->point;
    normal = it->normal;
    depth = it->depth;
    // Clearing both fields takes the record out of the pending set and lets the next call find the
    // next hit. The record itself stays in the vector.
    it->hit = 0;
    it->number = 0;
    return true;
}
