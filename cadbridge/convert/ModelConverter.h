// One conversion from a STEP or IGES file to a binary STL file in the private output folder.
#pragma once

#include "cadbridge/convert/ModelFormat.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <string>

namespace cadbridge {

// Model paths come from files written the Windows way: a backslash separates folders there too.
inline std::wstring SlashedPath(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

// The bytes the file system names a model by, a backslash turned into '/' (see platform::NativePath),
// as the reader and the child process get it. False for what names no file: U+0000 would cut the
// name short, and a character that is no Unicode scalar value, unless it stands for an undecodable
// byte of a listed name, has no bytes at all.
inline bool NativeModelPath(const std::wstring& path, std::string& native) {
    std::string bytes = platform::NativePath(path);
    if (bytes.find('\0') != std::string::npos || platform::WideFromNative(bytes) != SlashedPath(path))
        return false;
    native = std::move(bytes);
    return true;
}

// Reads, tessellates (deflections as the caller gave them; the rule of Deflection.h applies) and
// writes a new STL file named after stem. Returns true with the output's path; on failure no file is
// left behind. Stale outputs of earlier calls are removed on the way. The reading and meshing run in
// a child process (a crash there is a failure here).
bool ConvertCadModel(const std::string& sourcePath, ModelFormat format, double linearDeflection,
                     double angularDeflection, const std::string& stem, std::string& outputPath);

// Bounding-box diagonal of a model file of any accepted format (STEP, IGES, STL); STEP and IGES
// files are read in a child process as well.
bool ModelFileDiagonal(const std::string& path, double& diagonal);

} // namespace cadbridge
