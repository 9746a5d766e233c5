// Diagnostic files of revolved tool solids: sections as text, mesh and volumes as STL and facet dumps,
// and the build record of a move (start, end, posture, profile), which can be read back and replayed.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "common/QxFile.h"
#include "common/QxFormat.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slutil.h"
#include "platform/FileSystem.h"
#include "toolform/toolshape/ToolShapeEx.h"

namespace {

// Guards dumpFolder, which all shapes share. The getter returns a copy made under the lock, so
// callers never hold a reference to a string that another thread may replace.
std::mutex folderLock;
std::wstring dumpFolder;

// The per-user data folder: where the dumps go unless a folder was set.
std::wstring DefaultFolder() {
    const std::string base = platform::UserBaseFolder("XDG_DATA_HOME", "/.local/share");
    // The suffix belongs to the second branch only: an empty base gives plain ".", a base of /data
    // gives /data/simstudio.
    return base.empty() ? L"." : platform::WideFromNative(base) + L"/simstudio";
}

// The head is a format that takes the section's index through its one %d. A section without
// vertices still gets its heading, so the numbering in the file matches the table.
bool WriteSections(const std::wstring& path, const wchar_t* head,
                   const std::vector<ToolVertexArray>& sections) {
    CQxFile file;
    if (!file.OpenForWrite(path.c_str())) return false;
    for (size_t i = 0; i < sections.size(); ++i) {
        file.WriteString(FormatWindowsWideText(head, static_cast<int>(i)).c_str());
        for (const ToolVertex& v : sections[i])
            file.WriteString(CQxlToolShapeEx::FormatToolVertex(v).c_str());
    }
    return file.Close();
}

// Copies the fixed section table into a vector, so that WriteSections needs to accept only one
// type.
std::vector<ToolVertexArray> AsVector(const ToolSections& sections) {
    return std::vector<ToolVertexArray>(sections.begin(), sections.end());
}

} // namespace

// Null or an empty text drops the folder set before and brings the default back.
void CQxlToolShapeEx::SetDumpFolder(const wchar_t* folder) {
    std::lock_guard<std::mutex> lock(folderLock);
    dumpFolder = folder ? folder : L"";
}

std::wstring CQxlToolShapeEx::GetDumpFolder() {
    std::lock_guard<std::mutex> lock(folderLock);
    return dumpFolder.empty() ? DefaultFolder() : dumpFolder;
}

// Produces one line with its own line end, so callers write the results back to back. Either bit
// of 0x30 is enough for SWP; an attribute of 0x81 prints as "SEC, Smooth, ".
std::wstring CQxlToolShapeEx::FormatToolVertex(const ToolVertex& v) {
    std::wstring attr;
    if (v.attr & 0x80) attr += L"SEC, ";
    if (v.attr & 0x30) attr += L"SWP, ";
    if (v.attr & 0x1) attr += L"Smooth, ";
    return FormatWindowsWideText(
        L"pos(%8.3f, %8.3f, %8.3f), nrm[0](%8.3f, %8.3f, %8.3f), nrm[1](%8.3f, %8.3f, %8.3f), "
        L"index(%2d, %2d, %2d), Radian(%2.5f), Attr:%s\n",
        v.pos.x, v.pos.y, v.pos.z, v.nrm[0].x, v.nrm[0].y, v.nrm[0].z, v.nrm[1].x, v.nrm[1].y, v.nrm[1].z,
        v.index[0], v.index[1], v.index[2], v.radian, attr.c_str());
}

void CQxlToolShapeEx::Dump() const {
    // Each file only when the one before it could be written.
    const std::wstring folder = GetDumpFolder() + L"/";
    if (!WriteSections(folder + L"SectionComponent.txt", L"##### SectionComponent[%d] #####\n",
                       sectioncomponent))
        return;
    if (!WriteSections(folder + L"SweptSectionComponent.txt", L"##### SweptSectionComponent[%d] #####\n",
                       sweptsectioncomponent))
        return;
    if (!WriteSections(folder + L"Component.txt", L"##### Component[%d] #####\n", AsVector(component)))
        return;
    WriteSections(folder + L"ConvexComponent.txt", L"##### ConvexComponent[%d] #####\n",
                  AsVector(convexcomponent));
}

// The mesh is written as stored, in the tool's own coordinates, while the volumes go out in world
// placement. The two kinds of file therefore do not overlay unless matrixtowcs is the identity.
void CQxlToolShapeEx::DumpFacet() const {
    const std::wstring folder = GetDumpFolder();
    if (facet) {
        slOutputSTLFacets((folder + L"/ToolShapeEx-Facet.stl").c_str(), 1, facet);
        slOutputDbgSLfacets((folder + L"/ToolShapeEx-Facet.fct").c_str(), 1, facet);
    }
    DumpVolumeFacet(folder);
}

void CQxlToolShapeEx::DumpVolumeFacet(const std::wstring& folder) const {
    DumpVolumeFacet(folder, L"ToolShapeEx-FrontVolumeFacet", L"ToolShapeEx-BackVolumeFacet");
}

void CQxlToolShapeEx::DumpVolumeFacet(const std::wstring& folder, const std::wstring& front,
                                      const std::wstring& back) const {
    const std::wstring base = folder.empty() ? GetDumpFolder() : folder;
    // A missing volume writes nothing, so files of that name from an earlier dump stay as they
    // were.
    auto dump = [&](const tagfacets* set, const std::wstring& name) {
        if (set == nullptr) return;
        // The transform changes a set in place, so it is given a copy. Moving the member itself
        // would place it twice at the next draw, which applies matrixtowcs again. The pointer's
        // deleter frees the copy on every way out.
        std::unique_ptr<tagfacets, tagfacets* (*)(tagfacets*)> world(slCopyFacets(set), slDestroyFacets);
        if (!world) return;
        slMultiM4x4Facets(world.get(), &matrixtowcs);
        slOutputSTLFacets((base + L"/" + name + L".stl").c_str(), 1, world.get());
        slOutputDbgSLfacets((base + L"/" + name + L".fct").c_str(), 1, world.get());
    };
    dump(frontvolume, front);
    dump(backvolume, back);
}

void CQxlToolShapeEx::DumpOutBuildVolume() const {
    DumpOutBuildVolume(GetDumpFolder() + L"/DumpBuildVolume.txt");
}

// DumpInBuildVolume checks the keywords, their order and the item counts, so a change of layout
// here must be made there too. Of each profile point only x, z and radius are written; the reader
// derives the fourth field from the radius.
void CQxlToolShapeEx::DumpOutBuildVolume(const std::wstring& path) const {
    CQxFile file;
    if (!file.OpenForWrite(path.c_str())) return;
    file.WriteString(
        FormatWindowsWideText(L"start %.16f %.16f %.16f\n", startpos.x, startpos.y, startpos.z).c_str());
    file.WriteString(FormatWindowsWideText(L"end %.16f %.16f %.16f\n", endpos.x, endpos.y, endpos.z).c_str());
    std::wstring pst = L"pst";
    // Sixteen numbers row by row, which together with the keyword make the 17 items the reader
    // asks for.
    for (const auto& row : posture.m)
        for (double v : row)
            pst += FormatWindowsWideText(L" %.16f", v);
    file.WriteString((pst + L"\n").c_str());
    file.WriteString(L"param\n");
    for (const udefparam& p : profile)
        file.WriteString(FormatWindowsWideText(L"%.16f %.16f %.16f\n", p.x, p.z, p.radius).c_str());
    file.Close();
}

// Reads everything into locals first: each return of false comes before any member is changed, so
// a file that is refused leaves the shape as it was. True means that the file was read and the
// rebuild was run.
bool CQxlToolShapeEx::DumpInBuildVolume(const std::wstring& path) {
    CQxFile file;
    if (!file.OpenForRead(path.c_str())) return false;
    std::unique_ptr<tagSLitem[]> items(new tagSLitem[SL_ITEM_COUNT]);
    // Every call refills the one items buffer, so values must be taken out of it before the next
    // line is read.
    auto next = [&](std::wstring& line, int& count) {
        if (!file.ReadLine(line)) return false;
        count = slGetItem(line.data(), items.get(), 0);
        return true;
    };
    std::wstring line;
    int count = 0;
    auto value = [&](int i) { return ParseDouble(items[i]); };
    if (!next(line, count) || count != 4 || std::wstring(items[0]) != L"start") return false;
    const qxpos start{value(1), value(2), value(3)};
    if (!next(line, count) || count != 4 || std::wstring(items[0]) != L"end") return false;
    const qxpos end{value(1), value(2), value(3)};
    if (!next(line, count) || count != 17 || std::wstring(items[0]) != L"pst") return false;
    // The replayed move starts at the origin; the dumped posture is read but the identity is used.
    while (next(line, count))
        if (count >= 1 && std::wstring(items[0]) == L"param") break;
    std::vector<udefparam> points;
    while (next(line, count)) {
        if (count != 3) {
            // A line without exactly three items still adds a point, all zero, so the later points
            // keep their positions in the profile.
            points.push_back(udefparam{0, 0, 0, false});
            continue;
        }
        // A negative radius is a clockwise (hollow) arc, written so by the dump.
        const double r = value(2);
        // The last field marks an arc, and the absolute value lets negative radii count: "10 5 -5"
        // is an arc, "10 5 0" is not.
        points.push_back(udefparam{value(0), value(1), r, std::fabs(r) >= 1e-10});
    }
    startpos = qxpos{0, 0, 0};
    // Only the difference is kept: a start of (10, 0, 5) and an end of (30, 0, 5) replay as a move
    // from the origin to (20, 0, 0).
    endpos = qxpos{end.x - start.x, end.y - start.y, end.z - start.z};
    // Both the posture and its inverse: a stale inverse would turn the replayed move.
    slM4x4pReset(&posture);
    slM4x4pReset(&invposture);
    profile = points;
    // The rebuild comes last, once the ends, both matrices and the profile all belong to the
    // replayed move.
    UpdateMoveVector();
    UpdateParams();
    Dispatch(false);
    return true;
}
