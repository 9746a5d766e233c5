/*
 * Builds test models whose volume and extent follow from a few constants, writes them to disk as
 * STEP, IGES or plain bytes, and sets up the temporary folder the tests work in. The shape
 * builders return OpenCASCADE shapes, which the tests hand to a writer before converting the
 * resulting file. Both CAD writers take the same mutex, so only one of them runs at a time. The
 * scratch folder changes the environment of the whole process for as long as it lives.
 */
#include "cadbridge/CadFixtures.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numbers>
#include <stdexcept>

namespace cadbridge_test {
namespace {

// The shape, its expected volume and its diagonal all use these. The placement test repeats them
// as literals, such as 300 = 200 + 100 for the largest x.
constexpr double kLength = 100.0;
constexpr double kWidth = 80.0;
constexpr double kHeight = 40.0;
constexpr double kHoleRadius = 15.0;

// The writers share OpenCASCADE's static parameters.
std::mutex g_writerMutex;

} // namespace

TopoDS_Shape BoxWithHole() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kLength, kWidth, kHeight).Shape();
    // The cylinder runs from z = -1 to z = 41, past both faces of the box, so the cut has no
    // coinciding end faces to resolve.
    const gp_Ax2 axis(gp_Pnt(kLength / 2, kWidth / 2, -1.0), gp_Dir(0, 0, 1));
    const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(axis, kHoleRadius, kHeight + 2.0).Shape();
    BRepAlgoAPI_Cut cut(box, hole);
    if (!cut.IsDone()) throw std::runtime_error("boolean cut failed");
    return cut.Shape();
}

double BoxWithHoleVolume() {
    // 320000 - pi * 225 * 40, about 291725.7.
    return kLength * kWidth * kHeight - std::numbers::pi * kHoleRadius * kHoleRadius * kHeight;
}

double BoxWithHoleDiagonal() {
    return std::sqrt(kLength * kLength + kWidth * kWidth + kHeight * kHeight);
}

TopoDS_Shape TwoPlacedParts() {
    const TopoDS_Shape part = BoxWithHole();
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(200.0, 0.0, 0.0));
    BRep_Builder builder;
    TopoDS_Compound both;
    builder.MakeCompound(both);
    builder.Add(both, part);
    builder.Add(both, part.Moved(TopLoc_Location(shift)));
    return both;
}

TopoDS_Shape InwardBoxFaces() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape();
    BRep_Builder builder;
    TopoDS_Compound faces;
    builder.MakeCompound(faces);
    for (TopExp_Explorer it(box, TopAbs_FACE); it.More(); it.Next())
        builder.Add(faces, it.Current().Reversed());
    return faces;
}

TopoDS_Shape HollowBoxFaces() {
    // Spans 2..8, 2..18 and 2..28. These faces keep their own outward direction, so like the outer
    // ones they point into the wall between the boxes.
    const TopoDS_Shape cavity = BRepPrimAPI_MakeBox(gp_Pnt(2.0, 2.0, 2.0), 6.0, 16.0, 26.0).Shape();
    BRep_Builder builder;
    TopoDS_Compound faces;
    builder.MakeCompound(faces);
    for (TopExp_Explorer it(InwardBoxFaces(), TopAbs_FACE); it.More(); it.Next())
        builder.Add(faces, it.Current());
    for (TopExp_Explorer it(cavity, TopAbs_FACE); it.More(); it.Next())
        builder.Add(faces, it.Current());
    return faces;
}

TopoDS_Shape InwardBoxShell() {
    BRepBuilderAPI_Sewing sewing(1e-6);
    sewing.Add(InwardBoxFaces());
    sewing.Perform();
    const TopoDS_Shape shell = sewing.SewedShape();
    // Sewing can also return a compound or a single face when edges do not join.
    if (shell.ShapeType() != TopAbs_SHELL) throw std::runtime_error("sewing gave no shell");
    return shell;
}

TopoDS_Shape SquareWire() {
    // The last argument closes the polygon with an edge from (0, 10, 0) back to the start.
    BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0),
                                       Standard_True);
    return polygon.Shape();
}

bool WriteStepFile(const TopoDS_Shape& shape, const std::string& path) {
    std::lock_guard<std::mutex> lock(g_writerMutex);
    STEPControl_Writer writer;
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone) return false;
    return writer.Write(path.c_str()) == IFSelect_RetDone;
}

bool WriteIgesFile(const TopoDS_Shape& shape, const std::string& path, IgesMode mode) {
    std::lock_guard<std::mutex> lock(g_writerMutex);
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", mode == IgesMode::Solid ? 1 : 0);
    if (!writer.AddShape(shape)) return false;
    writer.ComputeModel();
    return writer.Write(path.c_str());
}

bool WriteTextFile(const std::string& path, const std::string& contents) {
    // Contents may hold NUL bytes and CR LF line ends, which must reach the file unchanged.
    std::ofstream out(path, std::ios::binary);
    out << contents;
    return static_cast<bool>(out);
}

std::wstring Widen(const std::string& ascii) {
    // Converts byte by byte without decoding, so it is right for ASCII only.
    return std::wstring(ascii.begin(), ascii.end());
}

std::string Narrow(const std::wstring& ascii) {
    std::string out;
    for (wchar_t c : ascii)
        out += static_cast<char>(c);
    return out;
}

ScratchFolder::ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or relative TMPDIR falls back to /tmp.
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/cadbridge-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // mkdtemp has replaced the X's in place. CacheRoot() builds on m_path, so this must come
    // before the variable is set.
    m_path = pattern;
    // Copied because setenv may invalidate the pointer. The flag tells an unset variable from an
    // empty one.
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) {
        m_hadCache = true;
        m_savedCache = cache;
    }
    ::setenv("XDG_CACHE_HOME", CacheRoot().c_str(), 1);
}

// Restores the value found at construction, so folders that overlap must be destroyed in reverse
// order.
ScratchFolder::~ScratchFolder() {
    if (m_hadCache)
        ::setenv("XDG_CACHE_HOME", m_savedCache.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> ScratchFolder::CachedFiles() const {
    std::vector<std::string> files;
    std::error_code error;
    // The constructor does not create the cache folder, so before the first output the list is
    // empty.
    if (!std::filesystem::exists(CacheRoot(), error)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CacheRoot())) {
        if (!entry.is_directory()) files.push_back(entry.path().string());
    }
    return files;
}

} // namespace cadbridge_test
