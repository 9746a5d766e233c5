#include "cadbridge/convert/ModelConverter.h"

#include "cadbridge/convert/CadShape.h"
#include "cadbridge/convert/Deflection.h"
#include "cadbridge/convert/OutputFolder.h"
#include "cadbridge/convert/StlBounds.h"
#include "cadbridge/convert/StlWriter.h"

#include <unistd.h>

namespace cadbridge {
namespace {

bool WriteNewOutput(const std::vector<StlFacet>& facets, const std::string& stem, std::string& outputPath) {
  std::string folder;
  if (!PrepareOutputFolder(folder)) return false;
  RemoveStaleOutputs(folder, kStaleOutputAge);
  std::string path;
  const int fd = CreateUniqueOutput(folder, stem, path);
  if (fd < 0) return false;
  bool written = WriteBinaryStl(fd, facets);
  // close() can report a deferred write error (NFS, quota): such a file is not complete.
  written = (::close(fd) == 0) && written;
  if (!written) {
    ::unlink(path.c_str());
    return false;
  }
  outputPath = std::move(path);
  return true;
}

}  // namespace

bool ConvertCadModel(const std::string& sourcePath, ModelFormat format, double linearDeflection,
                     double angularDeflection, const std::string& stem, std::string& outputPath) {
  TopoDS_Shape shape;
  if (!ReadCadShape(sourcePath, format, shape)) return false;
  double diagonal = 0.0;
  if (!ShapeDiagonal(shape, diagonal) || !SewLooseFaces(shape, diagonal)) return false;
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

}  // namespace cadbridge
