// Builds the solids of sample mill and turning tools, writes each as a binary STL file, reads the
// files back and prints a table: triangles, whether the meshes are closed, and their volumes. With a
// tool file it also builds every tool of the file on the holder the tool names.
//
//   toolsolids <output folder> [tool file]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "cutsolid/slfacets.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using Key = std::tuple<long long, long long, long long>;

Key KeyOf(const double* v) {
    return Key{std::llround(v[0] * 1e5), std::llround(v[1] * 1e5), std::llround(v[2] * 1e5)};
}

// Closed: every welded edge is met once by its reverse (fan triangles with two welded corners aside).
bool Closed(const tagfacets* set) {
    if (set == nullptr || set->triCount == 0) return false;
    std::map<std::pair<Key, Key>, int> edges;
    for (int i = 0; i < set->triCount; ++i) {
        const int p = set->order[i];
        const double* v = set->vtxBlocks[p / kFacetsBlockTriangles] + 9 * (p % kFacetsBlockTriangles);
        const Key k[3] = {KeyOf(v), KeyOf(v + 3), KeyOf(v + 6)};
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;
        for (int j = 0; j < 3; ++j)
            ++edges[{k[j], k[(j + 1) % 3]}];
    }
    for (const auto& [e, n] : edges) {
        const auto it = edges.find({e.second, e.first});
        if (n != 1 || it == edges.end() || it->second != 1) return false;
    }
    return true;
}

double Volume(const tagfacets* set) {
    double v = 0;
    for (int i = 0; set != nullptr && i < set->triCount; ++i) {
        const int p = set->order[i];
        const double* a = set->vtxBlocks[p / kFacetsBlockTriangles] + 9 * (p % kFacetsBlockTriangles);
        const double* b = a + 3;
        const double* c = a + 6;
        v += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
              a[2] * (b[0] * c[1] - b[1] * c[0])) /
             6;
    }
    return v;
}

// The same rings turned as true circles: frusta between consecutive rings.
double RoundVolume(const tagToolShape& s, int from, int to) {
    double v = 0;
    for (int i = from; i < to; ++i) {
        const double r1 = s.ringxy[i][0], r2 = s.ringxy[i + 1][0];
        v += kPi * (s.ringz[i + 1] - s.ringz[i]) * (r1 * r1 + r1 * r2 + r2 * r2) / 3;
    }
    return v;
}

// Area of a closed outline with its arcs as true arcs (shoelace plus circular segments).
double OutlineArea(const tagBiteForms* list) {
    const tagBiteForms* last = list;
    while (last != nullptr && last->next != nullptr)
        last = last->next;
    if (last == nullptr) return 0;
    double area = 0;
    qxpos start = last->end;
    for (const tagBiteForms* e = list; e != nullptr; e = e->next) {
        area += (start.x * e->end.z - e->end.x * start.z) / 2;
        if (e->kind != kBiteLine) {
            const double r = std::hypot(start.x - e->centre.x, start.z - e->centre.z);
            const double a0 = std::atan2(start.x - e->centre.x, start.z - e->centre.z);
            const double a1 = std::atan2(e->end.x - e->centre.x, e->end.z - e->centre.z);
            double sweep = a1 - a0;
            if (e->kind == kBiteArcCw && sweep > 0) sweep -= 2 * kPi;
            if (e->kind == kBiteArcCcw && sweep < 0) sweep += 2 * kPi;
            // The segment between chord and arc; its sign follows the turn in the (x, z) plane.
            const double th = std::fabs(sweep);
            area += (sweep < 0 ? 1 : -1) * r * r * (th - std::sin(th)) / 2;
        }
        start = e->end;
    }
    return std::fabs(area);
}

// Writes the set as a binary STL file and reads it back; with `closed`, whether the read mesh is
// closed, else whether it has every triangle.
bool RoundTrip(const tagfacets* set, const std::filesystem::path& path, bool closed = true) {
    if (slOutputSTLFacets(path.wstring().c_str(), 0, set) != 0) return false;
    tagfacets* back = slBuildFacetsSTL(path.wstring().c_str(), 1, qxpos{0, 0, 0});
    const bool ok = back != nullptr && back->triCount == set->triCount && (!closed || Closed(back));
    slDestroyFacets(back);
    return ok;
}

struct Mill {
    const char* name;
    int type;
    double D, L, E, R, A, H, W;
};

struct Bite {
    const char* name;
    int type;
    uint32_t letter;
    int hand;
    std::vector<double> p, h;
};

std::string ToolName(const tagToolList& t) {
    if (t.number != -2) {
        // Appended, not "T" + to_string(): g++ 12 warns falsely (-Wrestrict) on that form at -O2.
        std::string name = "T";
        name += std::to_string(t.number);
        return name;
    }
    std::string name;
    for (const wchar_t* c = t.name; *c; ++c)
        name += *c < 128 && *c != L'$' ? static_cast<char>(*c) : '_';
    return name;
}

std::string TypeWord(const tagToolList& t) {
    for (const tagToolDefLang* row : {qxl_tooldeflang, qxl_bitedeflang})
        for (; row->word; ++row)
            if (row->code == t.type) return std::string(row->word, row->word + std::wcslen(row->word));
    return "?";
}

// Every T tool of a tool file on its holder: the whole mill solid or the turning tool's insert and
// holder. Tools that cannot be built are listed with the code; false when one of them fails.
bool BuildToolFile(const char* file, const std::filesystem::path& out) {
    tagToolMagazine* magazine = qxlCreateToolMagazine();
    const std::filesystem::path path(file);
    long rc = qxlBuildToolMagazine(magazine, path.wstring().c_str(), 40, 100, false);
    if (rc != 0) {
        std::printf("%s: not read (%ld)\n", file, rc);
        qxlDestroyToolMagazine(magazine);
        return false;
    }
    std::filesystem::create_directories(out);
    bool ok = true;
    std::printf("\n%-8s %-13s %9s %7s %12s %7s\n", "tool", "type", "triangles", "closed", "mesh volume",
                "STL");
    for (tagToolList* t = magazine->tools; t; t = t->next) {
        if (t->kind != L'T') continue;
        const tagfacets* set = nullptr;
        if (qxlIsMillTool(t)) {
            rc = qxlBuildToolShape(t, magazine->holders, 1, 0, 36);
            if (rc == 0) set = t->GetFacet();
        } else if (qxlIsTurnTool(t)) {
            rc = qxlBuildBiteShape(qxlCreateBiteShape(), 0, 0, t);
            if (rc == 0) set = t->biteshape->allFacets;
        } else {
            continue;
        }
        const std::string name = ToolName(*t);
        if (set == nullptr) {
            std::printf("%-8s %-13s not built (%ld)\n", name.c_str(), TypeWord(*t).c_str(), rc);
            ok = false;
            continue;
        }
        // The whole tool is several touching solids (edge, shank, holder): closed part by part.
        // Face mills and chamfer tools with a tip: tip and shank solids; other mills: tool and holder.
        bool closed = false;
        if (t->IsUserDefToolEx())
            closed = Closed(t->GetEdgeFacet()) && Closed(t->GetShankFacet());
        else if (qxlIsMillTool(t))
            closed = Closed(t->shape->toolfacet) && Closed(t->shape->holderfacet);
        else
            closed = Closed(t->biteshape->insertFacets) && Closed(t->biteshape->holderFacets);
        const bool stl = RoundTrip(set, out / (name + ".stl"), false);
        ok = ok && closed && stl;
        std::printf("%-8s %-13s %9d %7s %12.3f %7s\n", name.c_str(), TypeWord(*t).c_str(), set->triCount,
                    closed ? "closed" : "OPEN", std::fabs(Volume(set)), stl ? "read" : "FAILED");
    }
    qxlDestroyToolMagazine(magazine);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: toolsolids <output folder> [tool file]\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    bool ok = true;

    tagHolderList holder{};
    holder.id = 1;
    holder.type = kHolderStd;
    holder.paramCount = 2;
    holder.params[0] = 40;
    holder.params[1] = 60;
    const Mill mills[] = {{"FLAT", kToolFlat, 10, 50, 20, 0, 0, 0, 0},
                          {"BALL", kToolBall, 10, 50, 20, 0, 0, 0, 0},
                          {"BULLNOSE", kToolBullnose, 10, 50, 20, 2, 0, 0, 0},
                          {"TAPERED", kToolTapered, 6, 60, 25, 0, 10, 20, 0},
                          {"STEPTAPER", kToolStepTaper, 6, 60, 15, 5, 10, 20, 10},
                          {"TSLOT", kToolTslot, 20, 50, 6, 8, 0, 0, 2},
                          {"CHAMFER", kToolChamfer, 10, 60, 3.004303, 0, 0, 0, 0},
                          {"DRILL", kToolDrill, 10, 60, 3.004303, 0, 0, 0, 0}};
    std::printf("%-10s %9s %7s %7s %12s %12s %7s\n", "mill", "triangles", "tool", "holder", "mesh volume",
                "round volume", "STL");
    for (const Mill& m : mills) {
        tagToolList tool;
        tool.kind = L'T';
        tool.number = 1;
        tool.type = m.type;
        tool.diameter = m.D;
        tool.length = m.L;
        tool.edgelength = m.E;
        tool.subvalue1 = m.R;
        tool.angle = m.A;
        tool.sublength = m.H;
        tool.subvalue2 = m.W;
        tool.shankdia = m.D;
        tool.cutcolor = 136;
        tool.holderid = 1;
        if (qxlBuildToolShape(&tool, &holder, 1, 0, 36) != 0) {
            std::printf("%-10s build failed\n", m.name);
            ok = false;
            continue;
        }
        const tagToolShape& s = *tool.shape;
        const bool toolClosed = Closed(s.toolfacet), holderClosed = Closed(s.holderfacet);
        const bool stl = RoundTrip(s.toolfacet, out / (std::string(m.name) + ".stl")) &&
                         RoundTrip(s.holderfacet, out / (std::string(m.name) + "_holder.stl"));
        ok = ok && toolClosed && holderClosed && stl;
        std::printf("%-10s %9d %7s %7s %12.3f %12.3f %7s\n", m.name, s.wholefacet->triCount,
                    toolClosed ? "closed" : "OPEN", holderClosed ? "closed" : "OPEN", Volume(s.toolfacet),
                    RoundVolume(s, 0, s.toolend), stl ? "closed" : "OPEN");
    }

    const Bite bites[] = {
        {"OUTERCUT", 80000, 'S', 1, {80, 20, 25, 100, 12, 30}, {12.7, 0.8}},
        {"OUTERGROOVE", 80002, 'L', 1, {40, 15, 20, 25}, {10, 4, 0.4}},
        {"INNERCUT", 80004, 'T', 1, {93, 10, 6, 10, 1, 20, 150, 16, 16}, {6.35, 0.4}},
        {"INNERPROFILE", 80005, 'Q', 1, {0, 16, -9, 6, 10, 1, 20, 150, 16, 16}, {55, 12.7, 0.8}},
        {"LDRILL", 80008, 0, 3, {120, 60, 10, 118}, {}},
        {"ROUND", 80001, 'R', 1, {20, 25, 100, 12, 30}, {10}}};
    std::printf("\n%-12s %9s %7s %12s %12s %9s %7s %7s\n", "turning", "triangles", "insert", "mesh volume",
                "exact volume", "holder", "closed", "STL");
    for (const Bite& b : bites) {
        tagToolList tool;
        tool.kind = L'T';
        tool.number = 2;
        tool.type = tool.bitetype = b.type;
        tool.letter2 = b.letter;
        tool.hand = b.hand;
        tool.cutcolor = 140;
        for (size_t i = 0; i < b.p.size(); ++i)
            tool.cells[i].value = b.p[i];
        for (size_t i = 0; i < b.h.size(); ++i)
            tool.cells[48 + i].value = b.h[i];
        tool.count1 = static_cast<int>(b.p.size());
        tool.count2 = static_cast<int>(b.h.size());
        tagBiteShape* shape = qxlCreateBiteShape();
        const long rc = qxlBuildBiteShape(shape, 0, 0, &tool); // the tool owns the shape from here
        if (rc != 0) {
            std::printf("%-12s build failed (%ld)\n", b.name, rc);
            ok = false;
            continue;
        }
        const bool insertClosed = Closed(shape->insertFacets), holderClosed = Closed(shape->holderFacets);
        const bool stl = RoundTrip(shape->insertFacets, out / (std::string(b.name) + "_insert.stl")) &&
                         RoundTrip(shape->holderFacets, out / (std::string(b.name) + "_holder.stl"));
        // Plate inserts: the outline's true area times the plate thickness; drills are revolved.
        const bool plate = b.type <= 80007;
        const double thickness = b.type <= 80003 ? 0.2 * shape->height : 0.1 * shape->height;
        const double exact = plate ? OutlineArea(shape->insertOutline) * thickness : 0;
        ok = ok && insertClosed && holderClosed && stl;
        std::printf("%-12s %9d %7s %12.3f %12.3f %9d %7s %7s\n", b.name, shape->allFacets->triCount,
                    insertClosed ? "closed" : "OPEN", std::fabs(Volume(shape->insertFacets)), exact,
                    shape->holderFacets->triCount, holderClosed ? "closed" : "OPEN", stl ? "closed" : "OPEN");
    }
    if (argc > 2) ok = BuildToolFile(argv[2], out / "file") && ok;
    std::printf("\nSTL files in %s\n", out.string().c_str());
    return ok ? 0 : 1;
}
