// Converting STEP and IGES models: the STL must hold the model (closed, right volume), land in the
// private folder under a new name, and failures must leave nothing behind.
#include "cadbridge/cadbridge.h"
#include "cadbridge/convert/CadShape.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include "cadbridge/CadFixtures.h"
#include "cadbridge/StlMesh.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <gp_Pnt.hxx>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace cadbridge_test {
namespace {

struct Converted {
    long result = 0;
    std::wstring output;
    std::wstring source;
    StlMesh mesh;
    bool readBack = false;
};

Converted Convert(const std::string& source, double linear = 0.0, double angular = 0.0, long mode = 1,
                  bool readBack = true) {
    OCCExecute converter(linear, angular);
    wchar_t buffer[260];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    Converted c;
    c.result = converter.Perform(Widen(source).c_str(), buffer, mode);
    c.output = buffer;
    c.source = converter.SourcePath();
    if (c.result == 0 && readBack) c.readBack = ReadBinaryStl(Narrow(c.output), c.mesh);
    return c;
}

double RelativeVolumeError(const StlMesh& mesh) {
    return std::abs(MeshVolume(mesh.triangles) - BoxWithHoleVolume()) / BoxWithHoleVolume();
}

class ConversionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_models = std::make_unique<ScratchFolder>();
        const TopoDS_Shape part = BoxWithHole();
        ASSERT_TRUE(WriteStepFile(part, Model("part.step")));
        ASSERT_TRUE(WriteIgesFile(part, Model("part.igs")));
        ASSERT_TRUE(WriteIgesFile(part, Model("part-solid.igs"), IgesMode::Solid));
        ASSERT_TRUE(WriteStepFile(TwoPlacedParts(), Model("two.step")));
        ASSERT_TRUE(WriteIgesFile(TwoPlacedParts(), Model("two.igs")));
        // The same models under extensions that lie about their content.
        std::filesystem::copy_file(Model("part.step"), Model("part-step.igs"));
        std::filesystem::copy_file(Model("part.igs"), Model("part-iges.stp"));
        std::filesystem::copy_file(Model("part.step"), Model("part-step.dat"));
        ASSERT_TRUE(WriteStepFile(SquareWire(), Model("wire.step")));
        ASSERT_TRUE(WriteIgesFile(SquareWire(), Model("wire.igs")));
    }
    static void TearDownTestSuite() { s_models.reset(); }
    static std::string Model(const std::string& name) { return s_models->File(name); }

    ScratchFolder m_scratch; // this test's cache: where its outputs go

private:
    static inline std::unique_ptr<ScratchFolder> s_models;
};

TEST_F(ConversionTest, BoxWithHoleBecomesClosedMeshOfItsVolume) {
    for (const char* name :
         {"part.step", "part.igs", "part-solid.igs", "part-step.igs", "part-iges.stp", "part-step.dat"}) {
        SCOPED_TRACE(name);
        const Converted c = Convert(Model(name));
        ASSERT_EQ(c.result, 0);
        ASSERT_TRUE(c.readBack);
        EXPECT_EQ(c.source, Widen(Model(name)));
        EXPECT_EQ(std::filesystem::path(Narrow(c.output)).parent_path(), m_scratch.OutputFolder());
        // A binary STL must not look like an ASCII one to readers that test the first word.
        EXPECT_NE(std::string(c.mesh.header.begin(), c.mesh.header.begin() + 5), "solid");
        EXPECT_TRUE(IsClosedMesh(c.mesh.triangles));
        EXPECT_LT(RelativeVolumeError(c.mesh), 0.005);
    }
}

TEST_F(ConversionTest, PlacedPartsLandWhereTheyAre) {
    for (const char* name : {"two.step", "two.igs"}) {
        SCOPED_TRACE(name);
        const Converted c = Convert(Model(name));
        ASSERT_EQ(c.result, 0);
        ASSERT_TRUE(c.readBack);
        EXPECT_TRUE(IsClosedMesh(c.mesh.triangles));
        EXPECT_NEAR(MeshVolume(c.mesh.triangles), 2 * BoxWithHoleVolume(), 0.01 * BoxWithHoleVolume());
        // Volume cannot see a missing placement; the extent can.
        const Bounds box = MeshBounds(c.mesh.triangles);
        EXPECT_NEAR(box.min[0], 0.0, 1e-3);
        EXPECT_NEAR(box.max[0], 300.0, 1e-3);
        EXPECT_NEAR(box.max[1], 80.0, 1e-3);
        EXPECT_NEAR(box.max[2], 40.0, 1e-3);
    }
}

// Surface models carry no solid to say where the material is; their faces may all point inward (an
// IGES surface's normal follows its parametrisation). A closed model must still face outward.
TEST_F(ConversionTest, InwardSurfaceModelsComeOutFacingOutward) {
    const struct {
        const char* name;
        TopoDS_Shape shape;
        double volume;
    } models[] = {
        {"loose-faces.step", InwardBoxFaces(), kInwardBoxVolume},
        {"loose-faces.igs", InwardBoxFaces(), kInwardBoxVolume},
        {"closed-shell.step", InwardBoxShell(), kInwardBoxVolume},
        {"closed-shell.igs", InwardBoxShell(), kInwardBoxVolume},
        // A cavity's wall must face into the cavity, away from the material around it.
        {"hollow.step", HollowBoxFaces(), kHollowBoxVolume},
        {"hollow.igs", HollowBoxFaces(), kHollowBoxVolume},
    };
    for (const auto& model : models) {
        SCOPED_TRACE(model.name);
        const std::string path = m_scratch.File(model.name);
        const std::string name = model.name;
        const bool iges = name.ends_with(".igs");
        ASSERT_TRUE(iges ? WriteIgesFile(model.shape, path) : WriteStepFile(model.shape, path));
        const Converted c = Convert(path);
        ASSERT_EQ(c.result, 0);
        ASSERT_TRUE(c.readBack);
        EXPECT_TRUE(IsClosedMesh(c.mesh.triangles));
        EXPECT_NEAR(MeshVolume(c.mesh.triangles), model.volume, 1e-6 * model.volume);
        // The stored normals agree: on the face x = 0 they point to -x.
        int onFace = 0;
        int outward = 0;
        for (const Triangle& t : c.mesh.triangles) {
            if (t.vertex[0][0] == 0.0f && t.vertex[1][0] == 0.0f && t.vertex[2][0] == 0.0f) {
                ++onFace;
                if (t.normal[0] == -1.0f) ++outward;
            }
        }
        EXPECT_GT(onFace, 0);
        EXPECT_EQ(outward, onFace);
    }
}

TEST_F(ConversionTest, SmallerDeflectionGivesMoreTrianglesAndCloserVolume) {
    for (const char* name : {"part.step", "part.igs"}) {
        SCOPED_TRACE(name);
        const Converted coarse = Convert(Model(name));
        const Converted fine = Convert(Model(name), 0.01, 0.05);
        ASSERT_TRUE(coarse.readBack);
        ASSERT_TRUE(fine.readBack);
        EXPECT_GT(fine.mesh.triangles.size(), coarse.mesh.triangles.size());
        EXPECT_LT(RelativeVolumeError(fine.mesh), RelativeVolumeError(coarse.mesh));
        EXPECT_TRUE(IsClosedMesh(fine.mesh.triangles));
        // Inscribed polygons leave the hole smaller, so the mesh is never lighter than the solid.
        EXPECT_GE(MeshVolume(fine.mesh.triangles), BoxWithHoleVolume() * (1 - 1e-6));
    }
}

TEST_F(ConversionTest, UnreadableInputsFailAndWriteNothing) {
    std::mt19937 random(12345);
    std::string noise(1000, '\0'); // 1000 is no binary STL size (84 + 50 n)
    for (char& c : noise)
        c = static_cast<char>(random());
    ASSERT_TRUE(WriteTextFile(m_scratch.File("empty.step"), ""));
    ASSERT_TRUE(WriteTextFile(m_scratch.File("noise.step"), noise));
    ASSERT_TRUE(
        WriteTextFile(m_scratch.File("text.step"), "These are not the droids you are looking for.\n"));
    ASSERT_TRUE(WriteTextFile(m_scratch.File("header-only.step"), "ISO-10303-21;\nHEADER;\nENDSEC;\n"));
    std::filesystem::create_directory(m_scratch.File("folder.step"));

    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing file", m_scratch.File("missing.step")},
        {"empty file", m_scratch.File("empty.step")},
        {"random bytes", m_scratch.File("noise.step")},
        {"text renamed .step", m_scratch.File("text.step")},
        {"STEP cut short after its header", m_scratch.File("header-only.step")},
        {"STEP holding only a wire", Model("wire.step")},
        {"IGES holding only a wire", Model("wire.igs")},
        {"a folder", m_scratch.File("folder.step")},
        {"empty path", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Converted converted = Convert(c.path);
        EXPECT_EQ(converted.result, -1);
        EXPECT_EQ(converted.output, L"");
        EXPECT_TRUE(m_scratch.CachedFiles().empty());
    }
}

// A placement may mirror a part (an assembly's left-hand twin): the mirror turns the triangles'
// winding round, which must be undone so that the material stays inside.
TEST(TessellationTest, MirroredPlacementKeepsTheMaterialInside) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape();
    gp_Trsf mirror;
    mirror.SetMirror(gp_Ax2(gp_Pnt(100.0, 0.0, 0.0), gp_Dir(1.0, 0.0, 0.0)));
    const struct {
        const char* what;
        TopoDS_Shape shape;
        float minX, maxX;
    } cases[] = {
        {"as built", box, 0.0f, 10.0f},
        {"mirrored", box.Located(TopLoc_Location(mirror), Standard_False), 190.0f, 200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<cadbridge::StlFacet> facets;
        ASSERT_TRUE(cadbridge::TessellateShape(c.shape, 0.1, 0.5, facets));
        std::vector<Triangle> triangles;
        for (const auto& f : facets)
            triangles.push_back({f.normal, f.vertex});
        EXPECT_TRUE(IsClosedMesh(triangles));
        EXPECT_NEAR(MeshVolume(triangles), 6000.0, 1e-6 * 6000.0);
        const Bounds bounds = MeshBounds(triangles);
        EXPECT_FLOAT_EQ(bounds.min[0], c.minX);
        EXPECT_FLOAT_EQ(bounds.max[0], c.maxX);
    }
}

// The IGES reader builds what it finds, so a file cut short converted into a model with faces missing.
TEST_F(ConversionTest, IgesCutShortFails) {
    std::ifstream in(Model("two.igs"), std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < whole.size();) {
        const std::size_t end = whole.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(whole.substr(at, end + 1 - at));
        at = end + 1;
    }
    ASSERT_GT(lines.size(), 40u);
    const auto joined = [&](std::size_t first, std::size_t last, const char* lineEnd = nullptr) {
        std::string text;
        for (std::size_t i = first; i < last; ++i)
            text += lineEnd ? lines[i].substr(0, lines[i].size() - 1) + lineEnd : lines[i];
        return text;
    };
    const std::size_t n = lines.size();
    const std::string terminate = lines[n - 1];
    const struct {
        const char* what;
        std::string contents;
        long expected;
    } cases[] = {
        {"whole", whole, 0},
        {"CR LF line ends and a blank line after the end", joined(0, n, "\r\n") + "\r\n", 0},
        {"a DOS end-of-file mark after the end", whole + "\x1a", 0},
        {"start section miscounted by its writer", joined(0, n - 1) + "S      9" + terminate.substr(8), 0},
        {"without its terminate record", joined(0, n - 1), -1},
        {"cut in the middle of a record", whole.substr(0, whole.size() * 7 / 10), -1},
        {"records lost before the terminate record", joined(0, n - 11) + terminate, -1},
        {"a record after the terminate record", whole + lines[n - 2], -1},
        {"terminate record with a damaged count",
         joined(0, n - 1) + "S      1G      xD" + terminate.substr(17), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_scratch.File("cut.igs");
        ASSERT_TRUE(WriteTextFile(path, c.contents));
        const Converted converted = Convert(path);
        EXPECT_EQ(converted.result, c.expected);
        if (c.expected == 0) {
            ASSERT_TRUE(converted.readBack);
            EXPECT_NEAR(MeshVolume(converted.mesh.triangles), 2 * BoxWithHoleVolume(),
                        0.01 * BoxWithHoleVolume());
            ::unlink(Narrow(converted.output).c_str());
        }
        EXPECT_TRUE(m_scratch.CachedFiles().empty());
        OCCFileConvertFactory factory;
        OCCFileConvert* query = factory.CreateInstance(1);
        double deflection = -7.0;
        EXPECT_EQ(query->GetDefaultDeflection(Widen(path), deflection), c.expected);
        factory.DestroyInstance(query);
    }
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files that the readers' translators trust too far: a reference to an entity of the wrong kind,
// and an entity that contains itself. They must fail like any unreadable file, and the host (this
// test program) must live on.
TEST_F(ConversionTest, HostileModelsFailWithoutTakingTheHostDown) {
    // STEP: a line through a direction where its point belongs.
    std::string step = ReadWhole(Model("part.step"));
    const std::size_t directionAt = step.rfind("\n#", step.find("DIRECTION("));
    ASSERT_NE(directionAt, std::string::npos);
    const std::string directionId =
        step.substr(directionAt + 1, step.find(' ', directionAt) - directionAt - 1);
    const std::size_t lineAt = step.find("LINE('',#");
    ASSERT_NE(lineAt, std::string::npos);
    const std::size_t pointAt = lineAt + 8;
    step.replace(pointAt, step.find(',', pointAt) - pointAt, directionId);

    // IGES: a composite curve (type 102) whose last member is the curve itself.
    std::string iges = ReadWhole(Model("part.igs"));
    const std::size_t curveAt = iges.find("\n102,") + 1;
    ASSERT_NE(curveAt, 0u);
    const std::string record = iges.substr(curveAt, 80);
    ASSERT_EQ(record[72], 'P');
    const std::size_t end = record.find(';');
    ASSERT_LT(end, 64u);
    const std::string self = std::to_string(std::stoi(record.substr(64, 8)));
    std::string params = record.substr(0, record.rfind(',', end) + 1) + self + ";";
    ASSERT_LE(params.size(), 64u);
    params.resize(64, ' ');
    iges.replace(curveAt, 64, params);

    const struct {
        const char* name;
        const std::string& contents;
    } cases[] = {{"wrong-kind.step", step}, {"self-containing.igs", iges}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_scratch.File(c.name);
        ASSERT_TRUE(WriteTextFile(path, c.contents));
        const Converted converted = Convert(path);
        EXPECT_EQ(converted.result, -1);
        EXPECT_EQ(converted.output, L"");
        EXPECT_TRUE(m_scratch.CachedFiles().empty());
        OCCFileConvertFactory factory;
        OCCFileConvert* query = factory.CreateInstance(1);
        double deflection = 42.0;
        EXPECT_EQ(query->GetDefaultDeflection(Widen(path), deflection), -1);
        EXPECT_EQ(deflection, 42.0);
        factory.DestroyInstance(query);
    }
    // The readers still work afterwards.
    EXPECT_EQ(Convert(Model("part.igs")).result, 0);
}

// A binary STL holds single-precision numbers: a model beyond their range cannot be written as one.
TEST_F(ConversionTest, AModelBeyondTheSinglePrecisionRangeFails) {
    const TopoDS_Shape huge = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 1e39, 1e39, 1e39).Shape();
    ASSERT_TRUE(WriteStepFile(huge, m_scratch.File("huge.step")));
    const Converted c = Convert(m_scratch.File("huge.step"));
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.output, L"");
    EXPECT_TRUE(m_scratch.CachedFiles().empty());
    // Just inside the range the model converts.
    const TopoDS_Shape large = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 1e37, 1e37, 1e37).Shape();
    ASSERT_TRUE(WriteStepFile(large, m_scratch.File("large.step")));
    const Converted ok = Convert(m_scratch.File("large.step"));
    ASSERT_EQ(ok.result, 0);
    ASSERT_TRUE(ok.readBack);
    const Bounds box = MeshBounds(ok.mesh.triangles);
    EXPECT_NEAR(box.max[0], 1e37, 1e31);
}

TEST_F(ConversionTest, BadArgumentsFail) {
    wchar_t buffer[260] = L"stale";
    OCCExecute converter(0.0, 0.0);
    EXPECT_EQ(converter.Perform(nullptr, buffer, 1), -1);
    EXPECT_EQ(std::wstring(buffer), L"");
    EXPECT_EQ(converter.Perform(Widen(Model("part.step")).c_str(), nullptr, 1), -1);
    for (long mode : {0L, 2L, -1L}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Convert(Model("part.step"), 0.0, 0.0, mode).result, -1);
    }
    // Not a Unicode scalar value: no file name can be made of it.
    const std::wstring badName = Widen(m_scratch.File("x")) + static_cast<wchar_t>(0xD800);
    EXPECT_EQ(converter.Perform(badName.c_str(), buffer, 1), -1);
    EXPECT_TRUE(m_scratch.CachedFiles().empty());
}

TEST_F(ConversionTest, StlInputPassesThrough) {
    const Converted first = Convert(Model("part.step"));
    ASSERT_EQ(first.result, 0);
    const std::string ascii = m_scratch.File("facet.txt");
    ASSERT_TRUE(WriteTextFile(
        ascii, "SOLID\n  FACET NORMAL 0 0 1\n    OUTER LOOP\n      VERTEX 0 0 0\n      VERTEX 1 0 0\n"
               "      VERTEX 0 1 0\n    ENDLOOP\n  ENDFACET\nENDSOLID\n"));
    // Many exporters leave the triangle count of a binary STL at zero.
    std::string zeroCount(84 + 50, '\0');
    const std::string zeroCountPath = m_scratch.File("zero-count.STL");
    ASSERT_TRUE(WriteTextFile(zeroCountPath, zeroCount));
    for (const std::string& stl : {Narrow(first.output), ascii, zeroCountPath}) {
        SCOPED_TRACE(stl);
        const auto before = m_scratch.CachedFiles().size();
        const Converted c = Convert(stl);
        EXPECT_EQ(c.result, 0);
        EXPECT_EQ(c.output, Widen(stl));
        EXPECT_EQ(m_scratch.CachedFiles().size(), before);
    }
}

TEST_F(ConversionTest, OutputsGetNewNamesInAPrivateFolder) {
    const Converted a = Convert(Model("part.step"));
    const Converted b = Convert(Model("part.step"));
    ASSERT_EQ(a.result, 0);
    ASSERT_EQ(b.result, 0);
    EXPECT_NE(a.output, b.output);
    EXPECT_TRUE(a.readBack);
    EXPECT_TRUE(b.readBack);
    EXPECT_EQ(std::filesystem::path(Narrow(a.output)).filename().string().rfind("part-", 0), 0u);

    struct stat info {};
    ASSERT_EQ(::stat(m_scratch.OutputFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(Narrow(a.output).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST_F(ConversionTest, SharedOutputFolderIsMadePrivate) {
    std::filesystem::create_directories(m_scratch.OutputFolder());
    ::chmod(m_scratch.OutputFolder().c_str(), 0777);
    ASSERT_EQ(Convert(Model("part.step")).result, 0);
    struct stat info {};
    ASSERT_EQ(::stat(m_scratch.OutputFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ConversionTest, OutputFolderThatIsALinkIsRefused) {
    // Someone else could own the link's target; outputs must not follow it.
    const std::string elsewhere = m_scratch.File("elsewhere");
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(m_scratch.CacheRoot() + "/simstudio");
    std::filesystem::create_directory_symlink(elsewhere, m_scratch.OutputFolder());
    const Converted c = Convert(Model("part.step"));
    EXPECT_EQ(c.result, -1);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(ConversionTest, LaterCallsRemoveOnlyStaleOutputs) {
    ASSERT_EQ(Convert(Model("part.step")).result, 0);
    const std::string folder = m_scratch.OutputFolder();
    const std::string stale = folder + "/old-abcdef.stl";
    const std::string recent = folder + "/recent-abcdef.stl";
    const std::string other = folder + "/old-notes.txt";
    for (const std::string& path : {stale, recent, other})
        ASSERT_TRUE(WriteTextFile(path, "x"));
    const auto twoDaysAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    const auto twentyHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(20);
    std::filesystem::last_write_time(stale, twoDaysAgo);
    std::filesystem::last_write_time(other, twoDaysAgo);
    std::filesystem::last_write_time(recent, twentyHoursAgo);

    ASSERT_EQ(Convert(Model("part.igs")).result, 0);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(recent));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(ConversionTest, OutputIsNamedAfterTheSource) {
    const std::string longStem(70, 'x'); // cut to 64 bytes
    const std::string cutInsideCharacter = std::string(63, 'y') + "\xE9\x83\xA8.step";
    const struct {
        std::string source; // UTF-8
        std::string expectedStem;
    } cases[] = {
        {"\xE9\x83\xA8\xE5\x93\x81.step", "\xE9\x83\xA8\xE5\x93\x81"},
        {"no-extension", "no-extension"},
        {"two.dots.igs", "two.dots"},
        {longStem + ".step", std::string(64, 'x')},
        {cutInsideCharacter, std::string(63, 'y')}, // never half a character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string path = m_scratch.File(c.source);
        std::filesystem::copy_file(Model("part.step"), path);
        OCCExecute converter(0.0, 0.0);
        std::wstring wideSource;
        ASSERT_TRUE(platform::WideFromUtf8Strict(path, wideSource));
        wchar_t buffer[260];
        ASSERT_EQ(converter.Perform(wideSource.c_str(), buffer, 1), 0);
        EXPECT_EQ(converter.SourcePath(), wideSource);
        std::string output;
        ASSERT_TRUE(platform::Utf8FromWideStrict(buffer, output));
        const std::string name = std::filesystem::path(output).filename().string();
        EXPECT_EQ(name.substr(0, name.size() - std::string("-XXXXXX.stl").size()), c.expectedStem);
        EXPECT_TRUE(std::filesystem::is_regular_file(output));
    }
}

TEST_F(ConversionTest, BackslashesSeparateFolders) {
    // Model paths from machine and project files are written the Windows way.
    std::wstring source = Widen(Model("part.step"));
    std::replace(source.begin(), source.end(), L'/', L'\\');
    OCCExecute converter(0.0, 0.0);
    wchar_t buffer[260];
    ASSERT_EQ(converter.Perform(source.c_str(), buffer, 1), 0);
    EXPECT_EQ(converter.SourcePath(), source);
    const std::filesystem::path output(Narrow(buffer));
    EXPECT_EQ(output.parent_path(), m_scratch.OutputFolder());
    EXPECT_EQ(output.filename().string().substr(0, 5), "part-");
    StlMesh mesh;
    ASSERT_TRUE(ReadBinaryStl(output.string(), mesh));
    EXPECT_LT(RelativeVolumeError(mesh), 0.005);

    // An STL passes through under the name it was given.
    std::filesystem::copy_file(output, m_scratch.File("part.stl"));
    std::wstring stl = Widen(m_scratch.File("part.stl"));
    std::replace(stl.begin(), stl.end(), L'/', L'\\');
    ASSERT_EQ(converter.Perform(stl.c_str(), buffer, 1), 0);
    EXPECT_EQ(std::wstring(buffer), stl);
}

// A model in a folder named in Shift-JIS ("部品"), as a folder listing gives it, is read under its
// own bytes; the output keeps them in its name and is delivered so that it opens.
TEST_F(ConversionTest, NamesThatAreNotUtf8AreReadUnderTheirOwnBytes) {
    const std::string folder = m_scratch.File("\x95\x94\x95\x69");
    std::filesystem::create_directory(folder);
    const std::string source = folder + "/\x8c\x60.step"; // "形"
    std::filesystem::copy_file(Model("part.step"), source);
    const std::wstring wide = platform::WideFromNative(source);

    OCCExecute converter(0.0, 0.0);
    wchar_t buffer[260];
    ASSERT_EQ(converter.Perform(wide.c_str(), buffer, 1), 0);
    const std::string output = platform::NativePath(buffer);
    EXPECT_EQ(std::filesystem::path(output).parent_path(), m_scratch.OutputFolder());
    EXPECT_EQ(std::filesystem::path(output).filename().string().rfind("\x8c\x60-", 0), 0u) << output;
    StlMesh mesh;
    ASSERT_TRUE(ReadBinaryStl(output, mesh));
    EXPECT_LT(RelativeVolumeError(mesh), 0.005);

    OCCFileConvertFactory factory;
    OCCFileConvert* query = factory.CreateInstance(1);
    double deflection = -7.0;
    EXPECT_EQ(query->GetDefaultDeflection(wide, deflection), 0);
    EXPECT_GT(deflection, 0.0);
    // A NUL would cut the name short and name another file.
    std::filesystem::copy_file(Model("part.step"), folder + "/a");
    const std::wstring cut = platform::WideFromNative(folder + "/a") + L'\0' + L"b";
    EXPECT_EQ(query->GetDefaultDeflection(cut, deflection), -1);
    factory.DestroyInstance(query);
}

TEST_F(ConversionTest, PathsBeyondTheBufferFail) {
    // Inputs may be long; only a result that does not fit the caller's 260 characters fails.
    const std::string deep = m_scratch.File(std::string(150, 'd') + "/" + std::string(150, 'e'));
    std::filesystem::create_directories(deep);
    std::filesystem::copy_file(Model("part.step"), deep + "/part.step");
    const Converted converted = Convert(deep + "/part.step");
    ASSERT_EQ(converted.result, 0);
    std::filesystem::copy_file(Narrow(converted.output), deep + "/part.stl");
    EXPECT_EQ(Convert(deep + "/part.stl").result, -1);

    // A cache folder so deep that the output's name would not fit: nothing may stay there.
    const std::string deepCache =
        m_scratch.CacheRoot() + "/" + std::string(150, 'c') + "/" + std::string(100, 'c');
    ::setenv("XDG_CACHE_HOME", deepCache.c_str(), 1);
    const auto before = m_scratch.CachedFiles().size();
    const Converted tooLong = Convert(Model("part.step"));
    EXPECT_EQ(tooLong.result, -1);
    EXPECT_EQ(tooLong.output, L"");
    EXPECT_EQ(m_scratch.CachedFiles().size(), before);
}

TEST_F(ConversionTest, WriteErrorLeavesNoFile) {
    // A file-size limit below the STL's size makes the write fail part-way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Converted c = Convert(Model("part.step"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(c.result, -1);
    EXPECT_EQ(c.output, L"");
    EXPECT_TRUE(m_scratch.CachedFiles().empty());
}

TEST_F(ConversionTest, TwoThreadsConvertAtOnce) {
    // Different files and formats, several rounds, so that reading and tessellating overlap.
    // Each call runs whole under one lock, and the outputs are read back after both threads end:
    // the address sanitizer's allocator does not prepare for fork, so a thread allocating while the
    // other forks leaves the child waiting on its lock for ever. Conversions run one at a time in any
    // case; what is checked is that calls from two threads each get their own, correct output.
    Converted results[2][3];
    std::mutex oneCall;
    std::thread step([&] {
        for (auto& r : results[0]) {
            const std::lock_guard<std::mutex> lock(oneCall);
            r = Convert(Model("part.step"), 0.0, 0.0, 1, false);
        }
    });
    std::thread iges([&] {
        for (auto& r : results[1]) {
            const std::lock_guard<std::mutex> lock(oneCall);
            r = Convert(Model("part.igs"), 0.05, 0.2, 1, false);
        }
    });
    step.join();
    iges.join();
    for (auto& perThread : results) {
        for (Converted& c : perThread) {
            if (c.result == 0) c.readBack = ReadBinaryStl(Narrow(c.output), c.mesh);
        }
    }
    for (const auto& perThread : results) {
        for (const Converted& c : perThread) {
            ASSERT_EQ(c.result, 0);
            ASSERT_TRUE(c.readBack);
            EXPECT_TRUE(IsClosedMesh(c.mesh.triangles));
            EXPECT_LT(RelativeVolumeError(c.mesh), 0.005);
        }
    }
    EXPECT_EQ(m_scratch.CachedFiles().size(), 6u);
}

} // namespace
} // namespace cadbridge_test
