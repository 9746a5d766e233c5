/*
 * Cuts a region's solid of revolution out of a B-rep by three boolean subtractions, one for each
 * overlapping sector. SubtractRegion works on a copy that passes through the sectors in turn and
 * replaces the stock only when none reported a negative result. For each sector, SectorSolid
 * sweeps the region into a mesh, has it faced outward and converts it to the tool body, which
 * SubtractSector subtracts, retrying with shifted profiles. Failures and retry entries go into
 * process-wide atomic counters, which SectorCount reads and WriteLog puts on disk.
 */
#include "toolform/legacy/TCStockSectors.h"

#include <atomic>
#include <cmath>
#include <string>
#include <utility>

#include "common/QxFormat.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

namespace tcstock {

namespace {

// Start and end angles in degrees. Neighbours share 30 degrees at 100 to 130 and at 220 to 250,
// and 20 degrees across zero, so no joint between sectors leaves a wall standing.
constexpr double kSector[3][2] = {{-10, 130}, {100, 250}, {220, 370}};
// Multiplies the base distance: 0.01 gives shifts of 0.01, 0.05, 0.1 and 1 in the four stages.
constexpr double kStageFactor[4] = {1, 5, 10, 100};
// The y part is zero throughout, which keeps a shifted profile in its half-plane. The two diagonal
// entries move it further, by the square root of two.
constexpr qxpos kDirection[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {1, 0, 1}, {-1, 0, -1}};

std::atomic<long> failedSectors{0};
std::atomic<long> stageEntries[4]{};

// Must not be copied, since both copies would destroy the same B-rep. Creation can fail, so users
// test b first.
struct Owned {
    tagBreps* b = slCreateBrep();
    ~Owned() { slDestroyBrep(b); }
};

// Sums the signed tetrahedra between the origin and each triangle; the result is positive when
// corners run counter-clockwise seen from outside. The triangle (1,0,0), (0,1,0), (0,0,1)
// contributes 1/6.
double SignedVolume(const SLfacet* m) {
    double v = 0;
    for (const tagfacetlist* p = m->head; p != nullptr; p = p->next) {
        const qxpos &a = p->vtx[0], &b = p->vtx[1], &c = p->vtx[2];
        v += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    }
    return v / 6;
}

// The region, moved by `shift` (ends falling below the axis put on it), swept over one sector.
long SectorSolid(const tagRvls& region, int sector, const SectorSettings& s, qxpos shift, tagBreps* out) {
    // The shift edits the elements in place, so it is applied to a copy; the retries need the
    // original region again.
    tagRvls* copy = slCreateRvl();
    SLfacet* mesh = slCreateFacet();
    long rc = copy != nullptr && mesh != nullptr ? slCopyRvl(copy, &region) : -6;
    if (rc == 0) {
        for (tagRvlForms* f = copy->forms; f != nullptr; f = f->next)
            for (qxpos* p : {&f->start, &f->end}) {
                *p = {p->x + shift.x, p->y + shift.y, p->z + shift.z};
                // An end at radius 2 shifted by -3 lands on 0 instead of crossing the axis.
                if (p->x < 0) p->x = 0;
            }
        rc =
            slCnvRvlToDivFacet(mesh, copy, kSector[sector][0], kSector[sector][1], s.divisions / 3, 1, 0, {});
    }
    if (rc == 0) {
        FaceOutward(mesh);
        rc = slCnvFacetToBrep(out, mesh);
    }
    // Moved only after the sweep, because the profile has to revolve about the axis itself.
    if (rc == 0 && s.eccentricity != 0) {
        MoveBrep(out, {0, -s.eccentricity, 0});
    }
    if (mesh != nullptr) slDestroyFacet(mesh);
    if (copy != nullptr) slDestroyRvl(copy);
    return rc;
}

void WriteLog() {
    std::wstring folder;
    if (!platform::GetTempFolder(folder)) return;
    folder += L"QxDebug/";
    if (!platform::CreateFolders(folder)) return;
    std::wstring text = FormatWindowsWideText(L"演算エラー回数:    %ld\n", failedSectors.load());
    for (int k = 0; k < 4; ++k)
        text += FormatWindowsWideText(L"TRY%d回数:    %ld  (%lf)\n", k + 1, stageEntries[k].load(),
                                      kStageFactor[k]);
    // Replaced on every write. The folder is shared with other users: a link or file planted under
    // the name is not written through.
    const platform::UniqueFd f(platform::OpenPrivateForWrite(folder + L"tcForMill.log"));
    if (f.get() < 0) return;
    const std::string bytes = platform::Utf8FromWide(text);
    platform::WriteAll(f.get(), bytes.data(), bytes.size());
}

// One sector subtracted from `work`, with the retry stages.
long SubtractSector(tagBreps* work, const tagRvls& region, int sector, const SectorSettings& s) {
    Owned tool, backup;
    if (tool.b == nullptr || backup.b == nullptr) return -6;
    if (const long rc = SectorSolid(region, sector, s, {0, 0, 0}, tool.b)) return rc;
    if (slCopyBrep(backup.b, work) != 0) return -6;
    long rc = slBooleanBrep(work, tool.b, 2, nullptr);
    for (int stage = 0; stage < 4 && rc < 0; ++stage) {
        stageEntries[stage].fetch_add(1);
        for (const qxpos& u : kDirection) {
            // The boolean changes its operand in place, so each attempt starts again from the
            // saved state.
            if (slCopyBrep(work, backup.b) != 0) return -6;
            const double k = s.distance * kStageFactor[stage];
            slResetBrep(tool.b);
            rc = SectorSolid(region, sector, s, {u.x * k, u.y * k, u.z * k}, tool.b);
            if (rc == 0) rc = slBooleanBrep(work, tool.b, 2, nullptr);
            if (rc > 0) break;
        }
    }
    if (rc < 0) {
        slCopyBrep(work, backup.b);
        failedSectors.fetch_add(1);
        WriteLog();
    }
    return rc;
}

} // namespace

long SubtractRegion(tagBreps* brep, const tagRvls& region, const SectorSettings& s) {
    Owned work;
    if (work.b == nullptr || slCopyBrep(work.b, brep) != 0) return -6;
    for (int sector = 0; sector < 3; ++sector)
        if (const long rc = SubtractSector(work.b, region, sector, s); rc < 0) return rc;
    // The stock keeps its record: the result's tables take the place of the old ones.
    std::swap(*brep, *work.b);
    return 0;
}

void FaceOutward(SLfacet* m) {
    // One decision serves the whole mesh, so its triangles must already be wound consistently with
    // each other.
    const bool flip = SignedVolume(m) < 0;
    for (tagfacetlist* p = m->head; p != nullptr; p = p->next) {
        if (p->count != 3) continue;
        if (flip) {
            std::swap(p->vtx[1], p->vtx[2]);
            // The packed corner data has to travel with its vertex.
            std::swap(p->pack[1], p->pack[2]);
        }
        const qxpos &a = p->vtx[0], &b = p->vtx[1], &c = p->vtx[2];
        const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (l > 0) n = {n.x / l, n.y / l, n.z / l};
        for (int i = 0; i < 3; ++i) {
            // The cast truncates towards zero: 0.7071 becomes 89. A triangle without area keeps a
            // zero normal.
            p->pack[i].nx = static_cast<int8_t>(n.x * 127);
            p->pack[i].ny = static_cast<int8_t>(n.y * 127);
            p->pack[i].nz = static_cast<int8_t>(n.z * 127);
        }
    }
}

void MoveBrep(tagBreps* b, qxpos v) {
    slTransBrep(b, v); // boxes follow
}

long SectorCount(int which) {
    if (which == 0) return failedSectors.load();
    return which >= 1 && which <= 4 ? stageEntries[which - 1].load() : 0;
}

} // namespace tcstock
