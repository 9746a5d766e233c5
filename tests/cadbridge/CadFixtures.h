// Models built with OpenCASCADE for the conversion tests, a scratch folder, and a private cache.
#pragma once

#include <string>
#include <vector>

class TopoDS_Shape;

namespace cadbridge_test {

// A 100 x 80 x 40 box with a through hole of radius 15 along Z at its centre.
TopoDS_Shape BoxWithHole();
double BoxWithHoleVolume();
double BoxWithHoleDiagonal();

// Two copies of BoxWithHole in one compound, the second placed by a location 200 along X, sharing
// the first one's geometry (as an assembly does).
TopoDS_Shape TwoPlacedParts();

// The six faces of a 10 x 20 x 30 box at the origin, each turned to face inward: as loose faces
// in a compound, and sewn into one closed shell (no solid) whose faces point inward.
TopoDS_Shape InwardBoxFaces();
TopoDS_Shape InwardBoxShell();
inline constexpr double kInwardBoxVolume = 10.0 * 20.0 * 30.0;

// A hollow box as a surface model: the inward faces of InwardBoxFaces and, inside, the outward faces
// of a 6 x 16 x 26 box 2 from each wall (the cavity's wall, its faces turned away from the
// material), all loose in one compound.
TopoDS_Shape HollowBoxFaces();
inline constexpr double kHollowBoxVolume = kInwardBoxVolume - 6.0 * 16.0 * 26.0;

// A closed square wire and nothing else.
TopoDS_Shape SquareWire();

// Writers through OpenCASCADE; false when the writer reports a failure.
bool WriteStepFile(const TopoDS_Shape& shape, const std::string& path);
// IGES faces mode writes trimmed surfaces (as most CAD systems do); solid mode writes a B-rep solid.
enum class IgesMode { Faces, Solid };
bool WriteIgesFile(const TopoDS_Shape& shape, const std::string& path, IgesMode mode = IgesMode::Faces);
bool WriteTextFile(const std::string& path, const std::string& contents);

std::wstring Widen(const std::string& ascii);
std::string Narrow(const std::wstring& ascii);

// A new empty folder under the system's temporary folder, removed with everything in it on
// destruction. While it lives, XDG_CACHE_HOME points to its "cache" sub-folder, so conversions
// write into it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    std::string CacheRoot() const { return m_path + "/cache"; }
    std::string OutputFolder() const { return CacheRoot() + "/simstudio/cadbridge"; }
    // Every regular file below the cache root.
    std::vector<std::string> CachedFiles() const;

private:
    std::string m_path;
    std::string m_savedCache;
    bool m_hadCache = false;
};

} // namespace cadbridge_test
