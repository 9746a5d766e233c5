// cadbridge: converts CAD models (STEP, IGES) into binary STL files for the simulator's mesh readers.
//
// The library is built on OpenCASCADE, which stays behind this header: no caller compiles against it.
// Paths are wide strings in memory and UTF-8 on disk, or any bytes for names made elsewhere (read as
// platform::WideFromNative gives them); a backslash separates folders as a slash does.
//
// Tessellation rule, shared by OCCExecute and OCCFileConvert:
// - Linear deflection (largest distance between a facet and the surface it stands for, in model
//   units): when the value given is not positive or not finite, the default is 0.001 times the
//   diagonal of the model's bounding box, but at least 1e-4. A value smaller than 1e-5 times the
//   diagonal is raised to that, so a tiny value cannot make the mesh grow without bound.
// - Angular deflection (largest angle between a facet and the surface, in radians): when the value
//   given is not positive or not finite, the default is 0.5.
#pragma once

#include "cadbridge/cadbridge_export.h"

#include <memory>
#include <string>

// Converts one model file into an STL file.
//
// Perform(source, output, mode) with mode 1 (the only mode) reads the source by its content, not its
// extension:
// - STEP (ISO 10303-21) or IGES: the model's faces are tessellated with the deflections given to the
//   constructor (faces that share no edges, such as IGES trimmed surfaces, are sewn first, so that a
//   closed model gives a closed mesh, and a closed surface model faces outward whichever way its
//   surfaces point) and written as a binary STL into the caller's private cache folder
//   ($XDG_CACHE_HOME, else ~/.cache, then simstudio/cadbridge; mode 0700), under a new unique name
//   ("<source stem>-XXXXXX.stl"); no existing file is ever replaced. Outputs older than a day are
//   removed by later calls; the caller may delete an output whenever it likes.
// - STL (binary or ASCII, or any other file named .stl of at least 84 bytes, since a binary STL has no
//   signature): passes through; the output buffer gets the source path itself.
// Result 0: output (260 wide characters) holds the NUL-terminated path of the STL file. Result -1:
// any failure (no such file, unreadable, cut short, unknown format, no faces, tessellation failed, a
// model beyond the single-precision range of STL numbers, write error, path longer than 259
// characters, mode other than 1); output is then empty and no file is left.
// Objects are independent: two threads may convert at the same time with their own objects. STEP and
// IGES models are read and meshed in a child process, so that a damaged file that crashes the CAD
// readers fails only its own conversion (or deflection query).
class CADBRIDGE_API OCCExecute {
public:
    OCCExecute(double linearDeflection, double angularDeflection);
    virtual ~OCCExecute();
    OCCExecute(const OCCExecute&) = delete;
    OCCExecute& operator=(const OCCExecute&) = delete;

    virtual long Perform(const wchar_t* sourcePath, wchar_t* outputPath, long mode);

    // The source path of the last Perform (empty before the first and for a null or empty source),
    // so that a caller that replaced its path by the output can restore it.
    const std::wstring& SourcePath() const { return m_sourcePath; }

private:
    struct Impl;
    std::wstring m_sourcePath; // the first data member, right behind the table of virtual functions
    std::unique_ptr<Impl> m_impl;
};

// The model query of the converter, made by OCCFileConvertFactory.
class CADBRIDGE_API OCCFileConvert {
public:
    virtual ~OCCFileConvert();
    OCCFileConvert(const OCCFileConvert&) = delete;
    OCCFileConvert& operator=(const OCCFileConvert&) = delete;

    // The default linear deflection for the model in path (STEP, IGES or STL, by content), by the rule
    // at the top of this header. Returns 0 and sets deflection; -1 when the model cannot be read, in
    // which case deflection is left unchanged.
    virtual long GetDefaultDeflection(const std::wstring& path, double& deflection);

private:
    friend class OCCFileConvertFactory;
    OCCFileConvert() = default;
};

// Makes and frees OCCFileConvert objects. Type 1 is the only type; CreateInstance returns null for
// any other type. DestroyInstance takes null as well.
class CADBRIDGE_API OCCFileConvertFactory {
public:
    OCCFileConvert* CreateInstance(long type);
    void DestroyInstance(OCCFileConvert* instance);
};
