// The default tessellation rule, and the query that hands it to the host.
#include "cadbridge/cadbridge.h"
#include "cadbridge/convert/Deflection.h"

#include "cadbridge/CadFixtures.h"

#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadbridge_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string Backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST(DeflectionRuleTest, RequestedValuesAndDefaults) {
    const struct {
        double requested;
        double diagonal;
        double expected;
    } linear[] = {
        {0.0, 200.0, 0.2}, // default: 0.001 of the diagonal
        {-1.0, 200.0, 0.2},  {kNaN, 200.0, 0.2},
        {kInf, 200.0, 0.2},  {0.0, 0.01, 1e-4}, // default floor for tiny models
        {0.05, 200.0, 0.05},                    // a sound request is kept
        {1e-9, 200.0, 2e-3},                    // too fine for the model: raised to 1e-5 of the diagonal
        {5.0, 200.0, 5.0},
    };
    for (const auto& c : linear) {
        SCOPED_TRACE(testing::Message() << c.requested << " on " << c.diagonal);
        EXPECT_DOUBLE_EQ(cadbridge::EffectiveLinearDeflection(c.requested, c.diagonal), c.expected);
    }
    EXPECT_DOUBLE_EQ(cadbridge::EffectiveAngularDeflection(0.0), 0.5);
    EXPECT_DOUBLE_EQ(cadbridge::EffectiveAngularDeflection(-0.1), 0.5);
    EXPECT_DOUBLE_EQ(cadbridge::EffectiveAngularDeflection(kNaN), 0.5);
    EXPECT_DOUBLE_EQ(cadbridge::EffectiveAngularDeflection(0.2), 0.2);
}

TEST(DeflectionQueryTest, FactoryMakesOnlyTypeOne) {
    OCCFileConvertFactory factory;
    for (long type : {0L, 2L, -1L})
        EXPECT_EQ(factory.CreateInstance(type), nullptr) << type;
    OCCFileConvert* converter = factory.CreateInstance(1);
    ASSERT_NE(converter, nullptr);
    factory.DestroyInstance(converter);
    factory.DestroyInstance(nullptr);
}

TEST(DeflectionQueryTest, DefaultFollowsTheModelSize) {
    ScratchFolder scratch;
    ASSERT_TRUE(WriteStepFile(BoxWithHole(), scratch.File("part.step")));
    ASSERT_TRUE(WriteIgesFile(BoxWithHole(), scratch.File("part.igs")));
    // A converted STL of the same part, and an ASCII STL of one triangle spanning (0,0,0)-(3,4,12).
    wchar_t converted[260];
    OCCExecute converter(0.0, 0.0);
    ASSERT_EQ(converter.Perform(Widen(scratch.File("part.step")).c_str(), converted, 1), 0);
    ASSERT_TRUE(WriteTextFile(scratch.File("tri.stl"),
                              "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 3 4 0\n"
                              "vertex 3 4 12\nendloop\nendfacet\nendsolid t\n"));
    ASSERT_TRUE(WriteTextFile(scratch.File("upper.stl"),
                              "SOLID\nFACET NORMAL 0 0 1\nOUTER LOOP\nVERTEX 0 0 -1\nVERTEX 2 0 -1\n"
                              "VERTEX 2 0 +1.5e1\nENDLOOP\nENDFACET\nENDSOLID\n"));
    // The same triangle in a solid whose name holds the keyword: only a line's first word is one.
    ASSERT_TRUE(
        WriteTextFile(scratch.File("named.stl"),
                      "solid vertex cloud\n  facet normal 0 0 1\n    outer loop\n      vertex 0 0 0\n"
                      "\tvertex 3 4 0\n      vertex 3 4 12\n    endloop\n  endfacet\nendsolid vertex\n"));
    const struct {
        std::string path;
        double expected;
    } cases[] = {
        {scratch.File("named.stl"), 1e-3 * 13.0},
        {scratch.File("part.step"), 1e-3 * BoxWithHoleDiagonal()},
        {scratch.File("part.igs"), 1e-3 * BoxWithHoleDiagonal()},
        {Narrow(converted), 1e-3 * BoxWithHoleDiagonal()},
        {scratch.File("tri.stl"), 1e-3 * 13.0},
        {scratch.File("upper.stl"), 1e-3 * std::sqrt(4.0 + 16.0 * 16.0)},
        {Backslashed(scratch.File("part.igs")), 1e-3 * BoxWithHoleDiagonal()}, // written the Windows way
    };
    OCCFileConvertFactory factory;
    OCCFileConvert* query = factory.CreateInstance(1);
    ASSERT_NE(query, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        double deflection = -1.0;
        EXPECT_EQ(query->GetDefaultDeflection(Widen(c.path), deflection), 0);
        // The box of a B-rep is widened by its tolerances; a per mille of slack covers that.
        EXPECT_NEAR(deflection, c.expected, 1e-3 * c.expected);
    }
    factory.DestroyInstance(query);
}

TEST(DeflectionQueryTest, UnreadableModelLeavesTheValue) {
    ScratchFolder scratch;
    ASSERT_TRUE(WriteTextFile(scratch.File("text.step"), "no model here\n"));
    ASSERT_TRUE(WriteStepFile(SquareWire(), scratch.File("wire.step")));
    OCCFileConvertFactory factory;
    OCCFileConvert* query = factory.CreateInstance(1);
    ASSERT_NE(query, nullptr);
    for (const std::string& path : {scratch.File("missing.step"), scratch.File("text.step"),
                                    scratch.File("wire.step"), std::string()}) {
        SCOPED_TRACE(path);
        double deflection = 42.0;
        EXPECT_EQ(query->GetDefaultDeflection(Widen(path), deflection), -1);
        EXPECT_EQ(deflection, 42.0);
    }
    factory.DestroyInstance(query);
}

} // namespace
} // namespace cadbridge_test
