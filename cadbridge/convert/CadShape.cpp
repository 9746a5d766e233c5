#include "cadbridge/convert/CadShape.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace cadbridge {
namespace {

// The data-exchange readers share process-wide state (the static parameter table, the protocol and
// controller registries set up on first use), so one translation runs at a time. Tessellation works
// on the caller's own shape and runs in parallel.
std::mutex g_readerMutex;

// Gaps between loose faces up to this fraction of the model's size are closed by sewing.
constexpr double kSewingRatio = 1e-5;
constexpr double kMinimumSewingTolerance = 1e-6;

// The readers report progress and statistics through the default messenger, which prints to
// standard output; the host has no console to show them, so only failures get through.
void QuietenReaderMessages() {
    for (Message_SequenceOfPrinters::Iterator it(Message::DefaultMessenger()->Printers()); it.More();
         it.Next()) {
        it.Value()->SetTraceLevel(Message_Fail);
    }
}

template <class Reader> bool ReadWith(Reader& reader, const std::string& utf8Path, TopoDS_Shape& shape) {
    if (reader.ReadFile(utf8Path.c_str()) != IFSelect_RetDone) return false;
    if (reader.TransferRoots() <= 0) return false;
    shape = reader.OneShape();
    return !shape.IsNull();
}

bool HasFace(const TopoDS_Shape& shape) {
    return TopExp_Explorer(shape, TopAbs_FACE).More();
}

// Faces that belong to no shell share no edges with their neighbours (IGES trimmed surfaces), and
// surface models in STEP often come as one open shell per face: their meshes would not meet along
// the seams.
bool HasLooseFace(const TopoDS_Shape& shape) {
    if (TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SHELL).More()) return true;
    for (TopExp_Explorer it(shape, TopAbs_SHELL, TopAbs_SOLID); it.More(); it.Next()) {
        if (!BRep_Tool::IsClosed(it.Current())) return true;
    }
    return false;
}

std::array<float, 3> ToFloats(const gp_XYZ& v) {
    return {static_cast<float>(v.X()), static_cast<float>(v.Y()), static_cast<float>(v.Z())};
}

// A binary STL stores single-precision numbers; a point beyond their range has no value there (and
// its conversion is undefined).
bool FitsFloat(const gp_XYZ& v) {
    constexpr double kLimit = std::numeric_limits<float>::max();
    return std::fabs(v.X()) <= kLimit && std::fabs(v.Y()) <= kLimit && std::fabs(v.Z()) <= kLimit;
}

} // namespace

bool ReadCadShape(const std::string& utf8Path, ModelFormat format, TopoDS_Shape& shape) {
    // The IGES reader takes a file cut short for a smaller model.
    if (format == ModelFormat::Iges && !IgesRecordsComplete(utf8Path)) return false;
    try {
        std::lock_guard<std::mutex> lock(g_readerMutex);
        static const bool quiet = (QuietenReaderMessages(), true);
        (void)quiet;
        bool read = false;
        if (format == ModelFormat::Step) {
            STEPControl_Reader reader;
            read = ReadWith(reader, utf8Path, shape);
        } else if (format == ModelFormat::Iges) {
            IGESControl_Reader reader;
            read = ReadWith(reader, utf8Path, shape);
        }
        return read && HasFace(shape);
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool ShapeDiagonal(const TopoDS_Shape& shape, double& diagonal) {
    try {
        Bnd_Box box;
        BRepBndLib::Add(shape, box, Standard_False);
        if (box.IsVoid() || box.IsOpen()) return false;
        const double d = std::sqrt(box.SquareExtent());
        if (!std::isfinite(d)) return false;
        diagonal = d;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool SewLooseFaces(TopoDS_Shape& shape, double diagonal) {
    if (!HasLooseFace(shape)) return true;
    try {
        BRepBuilderAPI_Sewing sewing(std::max(kSewingRatio * diagonal, kMinimumSewingTolerance));
        sewing.Add(shape);
        sewing.Perform();
        const TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull() || !HasFace(sewn)) return false;
        shape = sewn;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool OrientClosedShells(TopoDS_Shape& shape) {
    if (!TopExp_Explorer(shape, TopAbs_SHELL, TopAbs_SOLID).More()) return true;
    try {
        BRep_Builder builder;
        TopoDS_Compound result;
        builder.MakeCompound(result);
        for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next())
            builder.Add(result, it.Current());
        // Each closed shell first becomes a solid with the material inside it (reversed when the
        // material would be outside); a shell whose inside cannot be told (incoherent faces) is kept
        // as it is.
        struct Closed {
            TopoDS_Solid solid;
            Bnd_Box box;
            gp_Pnt point; // one of its vertices
        };
        std::vector<Closed> closed;
        for (TopExp_Explorer it(shape, TopAbs_SHELL, TopAbs_SOLID); it.More(); it.Next()) {
            TopExp_Explorer vertex(it.Current(), TopAbs_VERTEX);
            if (BRep_Tool::IsClosed(it.Current()) && vertex.More()) {
                Closed c;
                builder.MakeSolid(c.solid);
                builder.Add(c.solid, it.Current());
                if (BRepLib::OrientClosedSolid(c.solid)) {
                    BRepBndLib::Add(c.solid, c.box, Standard_False);
                    c.point = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
                    closed.push_back(std::move(c));
                    continue;
                }
            }
            builder.Add(result, it.Current());
        }
        // A shell inside an odd number of others is the wall of a cavity: its material is outside.
        for (std::size_t i = 0; i < closed.size(); ++i) {
            int enclosing = 0;
            for (std::size_t j = 0; j < closed.size(); ++j) {
                if (i == j || closed[j].box.IsOut(closed[i].box.CornerMin()) ||
                    closed[j].box.IsOut(closed[i].box.CornerMax())) {
                    continue;
                }
                BRepClass3d_SolidClassifier where(closed[j].solid, closed[i].point, Precision::Confusion());
                if (where.State() == TopAbs_IN) ++enclosing;
            }
            builder.Add(result, enclosing % 2 == 1 ? closed[i].solid.Reversed() : closed[i].solid);
        }
        for (TopExp_Explorer it(shape, TopAbs_FACE, TopAbs_SHELL); it.More(); it.Next())
            builder.Add(result, it.Current());
        shape = result;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool TessellateShape(const TopoDS_Shape& shape, double linearDeflection, double angularDeflection,
                     std::vector<StlFacet>& facets) {
    try {
        BRepMesh_IncrementalMesh mesher(shape, linearDeflection, Standard_False, angularDeflection,
                                        Standard_False);
        if (!mesher.IsDone()) return false;
        facets.clear();
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            const TopoDS_Face& face = TopoDS::Face(it.Current());
            TopLoc_Location location;
            const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
            if (mesh.IsNull()) return false;
            const gp_Trsf& toModel = location.Transformation();
            // A reversed face has its material on the other side of its surface's normal; a
            // mirroring placement turns the winding round once more.
            const bool reversed = (face.Orientation() == TopAbs_REVERSED) != toModel.IsNegative();
            for (Standard_Integer t = 1; t <= mesh->NbTriangles(); ++t) {
                Standard_Integer n[3];
                mesh->Triangle(t).Get(n[0], n[1], n[2]);
                if (reversed) std::swap(n[1], n[2]);
                if (n[0] == n[1] || n[1] == n[2] || n[0] == n[2]) continue;
                gp_XYZ p[3];
                for (int k = 0; k < 3; ++k) {
                    p[k] = mesh->Node(n[k]).Transformed(toModel).XYZ();
                    if (!FitsFloat(p[k])) return false;
                }
                gp_XYZ normal = (p[1] - p[0]).Crossed(p[2] - p[0]);
                const double length = normal.Modulus();
                normal = length > 0.0 ? normal / length : gp_XYZ(0.0, 0.0, 0.0);
                facets.push_back({ToFloats(normal), {ToFloats(p[0]), ToFloats(p[1]), ToFloats(p[2])}});
            }
        }
        return !facets.empty();
    } catch (const Standard_Failure&) {
        return false;
    }
}

} // namespace cadbridge
