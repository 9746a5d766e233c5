#include "cadbridge/convert/ModelConverter.h"

#include "cadbridge/convert/CadShape.h"
#include "cadbridge/convert/Deflection.h"
#include "cadbridge/convert/OutputFolder.h"
#include "cadbridge/convert/StlBounds.h"
#include "cadbridge/convert/StlWriter.h"

#include <unistd.h>

namespace cadbridge {
namespace {

// Removes the new file unless the caller commits it, also when an exception unwinds the write.
class NewOutputFile {
public:
    NewOutputFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~NewOutputFile() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_committed) ::unlink(m_path.c_str());
    }
    NewOutputFile(const NewOutputFile&) = delete;
    NewOutputFile& operator=(const NewOutputFile&) = delete;

    int Fd() const { return m_fd; }
    // close() can report a deferred write error (NFS, quota): such a file is not complete.
    bool Close() {
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        return closed;
    }
    std::string Commit() {
        m_committed = true;
        return m_path;
    }

private:
    int m_fd;
    std::string m_path;
    bool m_committed = false;
};

bool WriteNewOutput(const std::vector<StlFacet>& facets, const std::string& stem, std::string& outputPath) {
    std::string folder;
    if (!PrepareOutputFolder(folder)) return false;
    RemoveStaleOutputs(folder, kStaleOutputAge);
    std::string path;
    const int fd = CreateUniqueOutput(folder, stem, path);
    if (fd < 0) return false;
    NewOutputFile file(fd, std::move(path));
    const bool written = WriteBinaryStl(file.Fd(), facets);
    if (!file.Close() || !written) return false;
    outputPath = file.Commit();
    return true;
}

} // namespace

bool ConvertCadModel(const std::string& sourcePath, ModelFormat format, double linearDeflection,
                     double angularDeflection, const std::string& stem, std::string& outputPath) {
    TopoDS_Shape shape;
    if (!ReadCadShape(sourcePath, format, shape)) return false;
    double diagonal = 0.0;
    if (!ShapeDiagonal(shape, diagonal) || !SewLooseFaces(shape, diagonal) || !OrientClosedShells(shape)) {
        return false;
    }
    std::vector<StlFacet> facets;
    if (!TessellateShape(shape, EffectiveLinearDeflection(linearDeflection, diagonal),
                         EffectiveAngularDeflection(angularDeflection), facets)) {
        return false;
    }
    return WriteNewOutput(facets, stem, outputPath);
}

bool ModelFileDiagonal(const std::string& path, double& diagonal) {
    const ModelFormat format = DetectModelFileFormat(path);
    if (format == ModelFormat::Stl) return StlFileDiagonal(path, diagonal);
    if (format != ModelFormat::Step && format != ModelFormat::Iges) return false;
    TopoDS_Shape shape;
    return ReadCadShape(path, format, shape) && ShapeDiagonal(shape, diagonal);
}

} // namespace cadbridge
