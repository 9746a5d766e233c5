// Smoothing of vertex normals across shared vertices, and fan tessellation of polygons.
#include "cutsolid/slfacets.h"

#include <new>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cutsolid/facets/facetinternal.h"
#include "cutsolid/slrevolved.h"

using namespace cutsolid::facets;

namespace {

constexpr int kBuckets = 100;

struct SharedVertex {
    qxpos pos;
    std::vector<int32_t> polygons;
};

struct PolygonEntry {
    std::vector<int32_t> corners; // shared-vertex number of each corner
    qxpos normal;
};

// Shared vertices are found through 100 buckets along the mesh's longest axis; a vertex within 1 % of a
// bucket border also sits in (and is searched in) the neighbouring bucket, so matches across the border
// are not missed.
class SharedVertexTable {
public:
    SharedVertexTable(const qxpos& mn, const qxpos& mx) {
        const double ex = mx.x - mn.x;
        const double ey = mx.y - mn.y;
        const double ez = mx.z - mn.z;
        m_axis = (ex >= ey && ex >= ez) ? 0 : (ey >= ez ? 1 : 2);
        const double lo = Coord(mn);
        const double hi = Coord(mx);
        m_start = lo - 0.001;
        m_width = (hi + 0.001 - m_start) / kBuckets;
    }

    int32_t Find(const qxpos& p, int32_t polygon) {
        const double off = Coord(p) - m_start;
        int b = static_cast<int>(off / m_width);
        if (b < 0) b = 0;
        if (b >= kBuckets) b = kBuckets - 1;
        const double r = std::fmod(off, m_width) / m_width;
        int other = -1;
        if (r < 0.01 && b > 0)
            other = b - 1;
        else if (r > 0.99 && b < kBuckets - 1)
            other = b + 1;
        int32_t found = Search(b, p);
        if (found < 0 && other >= 0) found = Search(other, p);
        if (found < 0) {
            found = static_cast<int32_t>(vertices.size());
            vertices.push_back(SharedVertex{p, {}});
            m_buckets[b].push_back(found);
            if (other >= 0) m_buckets[other].push_back(found);
        }
        vertices[found].polygons.push_back(polygon);
        return found;
    }

    std::vector<SharedVertex> vertices;

private:
    double Coord(const qxpos& p) const { return m_axis == 0 ? p.x : (m_axis == 1 ? p.y : p.z); }

    int32_t Search(int b, const qxpos& p) const {
        const auto& list = m_buckets[b];
        for (auto it = list.rbegin(); it != list.rend(); ++it) // newest entry first
            if (Length(Sub(vertices[*it].pos, p)) < 1e-4) return *it;
        return -1;
    }

    int m_axis;
    double m_start;
    double m_width;
    std::vector<int32_t> m_buckets[kBuckets];
};

} // namespace

static long SmoothFacet(SLfacet* mesh, double angle) {
    if (mesh == nullptr) return -626;
    qxpos mn;
    qxpos mx;
    slMinMaxFacet(&mn, &mx, mesh);
    if (mesh->head == nullptr) return 0;
    std::vector<PolygonEntry> polys;
    SharedVertexTable table(mn, mx);
    int32_t number = 0;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next, ++number) {
        PolygonEntry e;
        e.normal = slGetNrmFacet(p, 1);
        for (int i = 0; i < p->count; ++i)
            e.corners.push_back(table.Find(p->vtx[i], number));
        polys.push_back(std::move(e));
    }
    const double k = std::cos(angle * 0.017453292519943295);
    number = 0;
    for (tagfacetlist* p = mesh->head; p != nullptr; p = p->next, ++number) {
        const PolygonEntry& e = polys[number];
        for (int i = 0; i < p->count; ++i) {
            qxpos sum{0, 0, 0};
            for (int32_t q : table.vertices[e.corners[i]].polygons)
                if (Dot(polys[q].normal, e.normal) > k) sum = Add(sum, polys[q].normal);
            const double len = Length(sum);
            // No normal passes the test (only for degenerate polygons): keep the stored normal.
            if (len > 0.0) PackNormal(p->pack[i], Scale(sum, 1.0 / len));
        }
    }
    return 0;
}

long slTessFacet(SLfacet* mesh) {
    if (mesh == nullptr || mesh->head == nullptr) return -1;
    SLfacet* fan = slCreateFacet();
    if (fan == nullptr) return -1;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        const uint8_t colour = p->pack[0].color;
        for (int k = 1; k + 1 < p->count; ++k) {
            tagfacetlist* t = slBeginFacetList3(fan, 3, colour);
            if (t == nullptr) {
                slDestroyFacet(fan);
                return -1;
            }
            const int idx[3] = {0, k, k + 1};
            for (int c = 0; c < 3; ++c) {
                t->vtx[c] = p->vtx[idx[c]];
                PackNormal(t->pack[c], UnpackNormal(p->pack[idx[c]]));
            }
            t->next = fan->head;
            fan->head = t;
        }
    }
    slResetFacet(mesh);
    *mesh = *fan;
    std::free(fan);
    long rc = slSetMinMaxFacet(mesh);
    if (rc == 0) rc = slMakeSphere4Facet(mesh);
    return rc;
}

double slGetSubGrid(tagRvls* rvl) {
    return rvl != nullptr ? rvl->subGrid : 0.0;
}

long slSmoothFacet(SLfacet* mesh, double angle) {
    try {
        return SmoothFacet(mesh, angle);
    } catch (const std::bad_alloc&) {
        return -6;
    }
}
